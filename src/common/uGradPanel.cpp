/*
 * Keeps a 64-entry ramp built by the shared ::BuildRamp from the palette's Dark and Light colours,
 * and paints it stretched across the widget.
 */
#include "uGradPanel.h"

#include "uControlRules.h"

#include <QImage>
#include <QPainter>

TGradPanel::TGradPanel(QWidget *Parent) : QWidget(Parent) { BuildRamp(true); }

void TGradPanel::BuildRamp(bool Reversed)
{
    const QPalette pal = palette();
    // Alpha is masked off; paintEvent adds an opaque alpha back.
    m_ramp = ::BuildRamp(pal.color(QPalette::Dark).rgb() & 0xFFFFFF, pal.color(QPalette::Light).rgb() & 0xFFFFFF,
                         Reversed);
    update();
}

void TGradPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // At 8 bits or fewer, a flat Light fill replaces the ramp.
    if (depth() <= 8) {
        p.fillRect(rect(), palette().color(QPalette::Light));
        return;
    }
    // A one-pixel row of 64 colours is stretched by drawImage to the whole widget.
    QImage strip(64, 1, QImage::Format_RGB32);
    for (int i = 0; i < 64; ++i)
        strip.setPixel(i, 0, 0xFF000000u | m_ramp[static_cast<std::size_t>(i)]);
    p.drawImage(rect(), strip);
}
