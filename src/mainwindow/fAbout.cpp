/*
 * Builds the frameless, fixed-size about box: two white labels over the splash picture, with the
 * version label extended from the options when they exist. Releasing any mouse button or key
 * closes the dialog.
 */
#include "fAbout.h"

#include "fSplash.h"
#include "uOptions.h"

#include <QLabel>
#include <QPainter>

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(484, 308);

    lblVersion = new QLabel(QStringLiteral("Version "), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblVersion->setGeometry(24, 196, 436, 20);
    lblNotice = new QLabel(SplashNotice, this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setGeometry(24, 278, 436, 16);
    for (QLabel *label : {lblVersion, lblNotice})
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // The version alone when there is no revision text.
    if (VantorOptions) {
        // Appends to the label's own prefix. For example, version 6.0 with revision 12 gives
        // "Version 6.0.12", and an empty revision leaves "Version 6.0".
        QString version = lblVersion->text() + VantorOptions->Version();
        if (!VantorOptions->Revision().isEmpty())
            version += QLatin1Char('.') + VantorOptions->Revision();
        lblVersion->setText(version);
    }
}

void TfrmAbout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Paints across the whole dialog rectangle, behind the child labels, whose transparent
    // backgrounds let the picture show through.
    PaintSplashPicture(painter, rect());
}

void TfrmAbout::mouseReleaseEvent(QMouseEvent *)
{
    close();
}

void TfrmAbout::keyReleaseEvent(QKeyEvent *)
{
    close();
}
