/*
 * Builds the tip window with a hidden preview label, and ShowImageTip fills it. The image is read
 * and drawn scaled into a 65 x 65 square of the button colour at the place ThumbnailRect gives.
 * That square becomes the label's pixmap, and the window is sized to the label and kept on screen
 * by PlaceInside.
 */
#include "fTooltip.h"

#include "uControlRules.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScreen>

TfrmTooltip::TfrmTooltip(QWidget *Parent)
    : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmTooltip"));
    resize(120, 114);
    pmimgPreview = new QLabel(this);
    pmimgPreview->setObjectName(QStringLiteral("pmimgPreview"));
    pmimgPreview->hide();
}

void ShowImageTip(TfrmTooltip *Tip, const QString &FileName, QPoint ScreenPoint)
{
    QImageReader reader(FileName);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    QImage square(65, 65, QImage::Format_RGB32);
    square.fill(Tip->palette().color(QPalette::Button));
    {
        // The painter is scoped so that it finishes before square is turned into a pixmap.
        QPainter p(&square);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(ThumbnailRect(image.width(), image.height()), image);
    }
    QLabel *preview = Tip->pmimgPreview;
    preview->setFrameStyle(QFrame::Box | QFrame::Plain);
    preview->setLineWidth(1);
    preview->setPixmap(QPixmap::fromImage(square));
    preview->move(0, 0);
    preview->adjustSize();
    preview->show();
    preview->raise();
    // The tip takes the label's size, which includes the one-pixel box frame.
    Tip->resize(preview->size());
    QScreen *screen = QGuiApplication::screenAt(ScreenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen, the area is the tip's own rectangle at the point, so PlaceInside leaves
    // the tip there.
    const QRect area = screen ? screen->geometry() : QRect(ScreenPoint, Tip->size());
    Tip->move(PlaceInside(ScreenPoint, Tip->size(), area));
}
