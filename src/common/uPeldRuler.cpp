/*
 * Draws a ruler strip, 20 pixels deep, along a horizontal or a vertical edge. RulerTicks supplies
 * the tick positions, their lengths and their labels for the strip's length starting from Offset,
 * so scrolling a view only needs SetOffset. Every setter repaints, and SetOrientation also
 * switches which dimension is fixed.
 */
#include "uPeldRuler.h"

#include "uControlRules.h"

#include <QPainter>

TPeldRuler::TPeldRuler(QWidget *Parent) : QWidget(Parent), m_color(palette().color(QPalette::Button))
{
    resize(20, 20);
    // Matches the default horizontal orientation.
    setFixedHeight(20);
}

void TPeldRuler::SetOrientation(TRulerOrientation Value)
{
    // Values outside the two orientations are ignored.
    if (Value != roHorizontal && Value != roVertical)
        return;
    m_orientation = Value;
    // Along the top: fixed height; along the left: fixed width.
    setMinimumSize(0, 0);
    // A fixed height sets both the minimum and maximum height, so the limits are reset first;
    // otherwise a ruler switched to vertical would stay 20 pixels high.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (Value == roHorizontal)
        setFixedHeight(20);
    else
        setFixedWidth(20);
    update();
}

void TPeldRuler::SetOffset(int Value)
{
    m_offset = Value;
    update();
}

void TPeldRuler::SetShowBorder(bool Value)
{
    m_showBorder = Value;
    update();
}

void TPeldRuler::SetColor(const QColor &Value)
{
    m_color = Value;
    update();
}

void TPeldRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    p.setPen(palette().color(QPalette::WindowText));
    if (m_showBorder)
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    // "Arial" is served by its metric twin.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(7);
    p.setFont(font);
    const bool horizontal = m_orientation == roHorizontal;
    const int length = horizontal ? width() : height();
    const int depth = horizontal ? height() : width();
    for (const TRulerTick &tick : RulerTicks(length, m_offset)) {
        // Ticks run from the far edge inward: on a 20-pixel strip, a long tick spans 20 to 10 and
        // a short one 20 to 15.
        const int end = tick.Long ? 10 : 15;
        if (horizontal)
            p.drawLine(tick.Pos, depth, tick.Pos, end);
        else
            p.drawLine(depth, tick.Pos, end, tick.Pos);
        if (!tick.Label.isEmpty()) {
            // The label starts 6 pixels before its tick, inside a 30 by 10 pixel box.
            const QPoint at = horizontal ? QPoint(tick.Pos - 6, 1) : QPoint(2, tick.Pos - 6);
            p.drawText(QRect(at, QSize(30, 10)), Qt::AlignLeft | Qt::AlignTop, tick.Label);
        }
    }
}
