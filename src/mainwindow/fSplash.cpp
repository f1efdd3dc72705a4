/*
 * A frameless, always-on-top splash window: PaintSplashPicture draws the background, and three
 * labels sit on top for the version, the start-up status and the notice. Constructing it centres
 * it, shows it and starts a timer. release() then deletes it either at once or after a delay. The
 * destructor clears the global frmSplash only if it still points to this window.
 */
#include "fSplash.h"

#include "uOptions.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TfrmSplash *frmSplash = nullptr;

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The splash never keeps the program alive once the main frame has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(484, 308);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblVersion->setGeometry(24, 196, 436, 20);

    lblStatus = new QLabel(QStringLiteral("Status : "), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(24, 252, 436, 20);

    lblNotice = new QLabel(SplashNotice, this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    QFont small = lblNotice->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    lblNotice->setFont(small);
    lblNotice->setGeometry(24, 278, 436, 16);

    // Transparent label backgrounds let the painted picture show behind the white text.
    for (QLabel *label : {lblVersion, lblStatus, lblNotice})
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    QString version = QStringLiteral("Version ");
    // Without options the label reads only "Version ".
    if (VantorOptions)
        version += VantorOptions->Version() + QLatin1Char('.') + VantorOptions->Revision();
    lblVersion->setText(version);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // The timer starts after show(), so release() measures the time the window has actually been
    // on screen.
    m_shown.start();
}

TfrmSplash::~TfrmSplash()
{
    if (frmSplash == this)
        frmSplash = nullptr;
}

void TfrmSplash::release()
{
    constexpr qint64 minimumShownMs = 1500;
    // For example, if released 400 ms after showing, the window is deleted by a single-shot timer
    // 1100 ms later; if released after 2000 ms, it is deleted at once. Either way the caller must
    // not use the pointer afterwards.
    const qint64 left = minimumShownMs - m_shown.elapsed();
    if (left <= 0)
        delete this;
    else
        QTimer::singleShot(left, this, [this] { delete this; });
}

void TfrmSplash::SetStatus(const QString &text)
{
    lblStatus->setText(text);
    // repaint() paints now instead of waiting for the event loop, so the new text appears even
    // while the caller's work keeps that loop from running.
    lblStatus->repaint();
}

void TfrmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintSplashPicture(painter, rect());
}

void PaintSplashPicture(QPainter &Painter, const QRect &Area)
{
    QLinearGradient background(0, 0, 0, Area.height());
    background.setColorAt(0.0, QColor(0x1c, 0x3f, 0x7a));
    background.setColorAt(1.0, QColor(0x08, 0x16, 0x33));
    Painter.fillRect(Area, background);

    QFont title = Painter.font();
    title.setPointSize(26);
    title.setBold(true);
    Painter.setFont(title);
    Painter.setPen(Qt::white);
    Painter.drawText(QRect(24, 60, Area.width() - 48, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Vantor Professional 6"));
    Painter.setPen(QColor(0x9f, 0xb8, 0xe0));
    // The rectangle is shrunk by one pixel on the right and bottom so that the border's far edges
    // fall inside Area.
    Painter.drawRect(Area.adjusted(0, 0, -1, -1));
}
