/*
 * Moves window geometry between widgets and the registry, and does small widget chores: enabling a
 * container, centring a child, painting a colour-keyed wizard bitmap and toggling a toolbar button
 * by index. LoadFormPosition gets its values from ReadFormPosition, which can throw EConvertError,
 * and applies the stored window state before any geometry. SaveFormPosition writes a capitalised
 * state that ReadFormPosition lower-cases on the way back, so the two match.
 */
#include "uFormHelpers.h"

#include "uDefinitions.h"
#include "uGeneralHelpers.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

bool LoadFormPosition(TRegIniFile *RegIni, QWidget *Form, const QString &FormName)
{
    const TFormPosition position = ReadFormPosition(RegIni, FormName);
    bool result = false;
    // The comparisons are lower-case because ReadFormPosition lower-cases what SaveFormPosition
    // writes. An empty or unknown state leaves the window state alone and the result false.
    if (position.State == QLatin1String("max")) {
        Form->setWindowState(Qt::WindowMaximized);
        result = true;
    } else if (position.State == QLatin1String("min")) {
        Form->setWindowState(Qt::WindowMinimized);
        result = true;
    } else if (position.State == QLatin1String("normal")) {
        Form->setWindowState(Qt::WindowNoState);
        result = true;
    }
    // A maximised, minimised or full-screen window keeps the stored geometry unapplied; the result
    // then only tells whether a state was set.
    if (Form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return result;

    // A field of -999 was never stored and is left as it is. A missing Top also makes the result
    // false, so true needs both a known state and a stored Top.
    if (position.Top == -999)
        result = false;
    else
        Form->move(Form->x(), position.Top);
    if (position.Left != -999)
        Form->move(position.Left, Form->y());
    if (position.Width != -999)
        Form->resize(position.Width, Form->height());
    if (position.Height != -999)
        Form->resize(Form->width(), position.Height);
    return result;
}

bool SaveFormPosition(TRegIniFile *RegIni, QWidget *Form, const QString &FormName)
{
    const Qt::WindowStates state = Form->windowState();
    TFormPosition position;
    position.Top = Form->y();
    position.Left = Form->x();
    position.Width = Form->width();
    position.Height = Form->height();
    // Minimised is tested first, so a window flagged both ways is saved as "Min".
    position.State = state & Qt::WindowMinimized   ? QStringLiteral("Min")
                     : state & Qt::WindowMaximized ? QStringLiteral("Max")
                                                   : QStringLiteral("Normal");
    return WriteFormPosition(RegIni, FormName, position);
}

void SetControlsEnabled(QWidget *Container, bool Enabled)
{
    if (!Container)
        return;
    const auto children = Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->setEnabled(Enabled);
    Container->setEnabled(Enabled);
}

void CenterImageInParent(QWidget *Image)
{
    if (!Image || !Image->parentWidget())
        return;
    const QWidget *parent = Image->parentWidget();
    // Halves are taken with integer division and clamped at 0. A 101-pixel picture in a 300-pixel
    // parent lands at 150 - 50 = 100; one wider than its parent stays at the left edge.
    const int left = std::max(0, parent->width() / 2 - Image->width() / 2);
    const int top = std::max(0, parent->height() / 2 - Image->height() / 2);
    Image->move(left, top);
}

void PaintWizardImage(const QString &ResName256, const QString &ResNameFull, QPainter &Painter)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, the full-colour resource is used.
    const bool fewColours = screen && screen->depth() <= 8;
    QImage image(QStringLiteral(":/bitmaps/") + (fewColours ? ResName256 : ResNameFull));
    if (image.isNull())
        return;
    // The bottom-left pixel gives the transparent colour.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        // The cast is valid because ARGB32 stores one 32-bit QRgb per pixel.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    Painter.drawImage(0, 0, image);
}

void SetToolbarButtonEnabled(int ButtonId, bool Flag)
{
    // Ids outside the button table are ignored, and so are entries that are null or have no
    // button.
    if (ButtonId < 0 || ButtonId >= ButtonCount)
        return;
    const auto &details = ButtonDetails[ButtonId];
    if (details && details->Button)
        details->Button->setEnabled(Flag);
}
