/*
 * Implements the user-interface services over Qt Widgets, checking before each widget call that
 * the application object is a QApplication, so console or GUI-only programs get the window-less
 * behaviour. Busy-cursor calls work on Qt's override-cursor stack, with the busy shape taken from
 * the optional image given to SetBusyCursorImage. Sounds are measured with libsndfile, played by a
 * QSoundEffect that deletes itself, and can be waited for in a local event loop.
 */
#include "uWidgetUiServices.h"

#include <sndfile.h>

#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinterInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

bool haveWidgets()
{
    // Message boxes need widgets, so a QGuiApplication alone does not count.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void toStderr(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The longest a sound may hold up its caller, beyond its own length.
const int kSoundGraceMs = 2000;
// Sound lengths are capped here, so with the grace no wait lasts beyond 32 seconds.
const int kSoundLimitMs = 30000;

// Length of a sound file in milliseconds; -1 when it is no sound file.
int soundLength(const QString &file)
{
    SF_INFO info{};
    SNDFILE *sound = sf_open(QFile::encodeName(file).constData(), SFM_READ, &info);
    if (!sound)
        return -1;
    sf_close(sound);
    if (info.samplerate <= 0)
        return -1;
    // Frames over sample rate, in milliseconds: 44100 frames at 22050 Hz give 2000.
    return int(std::min<sf_count_t>(info.frames * 1000 / info.samplerate, kSoundLimitMs));
}

} // namespace

bool TWidgetUiServices::AskYesNo(const QString &Question)
{
    if (!haveWidgets())
        return false;
    return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(), Question,
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void TWidgetUiServices::ShowError(const QString &Message)
{
    // Errors reach stderr with or without a window.
    toStderr(Message);
    if (haveWidgets())
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), Message,
                              QMessageBox::Ok);
}

void TWidgetUiServices::ShowInformation(const QString &Message)
{
    if (haveWidgets())
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), Message,
                                 QMessageBox::Ok);
}

QCursor TWidgetUiServices::BusyCursorShape() const
{
    return m_busyCursor ? *m_busyCursor : QCursor(Qt::WaitCursor);
}

void TWidgetUiServices::BeginBusy()
{
    if (haveWidgets())
        QGuiApplication::setOverrideCursor(BusyCursorShape());
}

void TWidgetUiServices::EndBusy()
{
    // Pops only when an override exists, so an EndBusy after SetNormalCursor does nothing.
    if (haveWidgets() && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TWidgetUiServices::SetBusyCursor()
{
    if (!haveWidgets())
        return;
    const QCursor cursor = BusyCursorShape();
    // Replaces the top override instead of pushing one, so repeated calls leave a single busy
    // cursor.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

void TWidgetUiServices::SetNormalCursor()
{
    if (!haveWidgets())
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TWidgetUiServices::SetBusyCursorImage(const QImage &Image, int HotX, int HotY)
{
    if (!haveWidgets() || Image.isNull())
        return;
    // Applies to busy cursors set from now on; one already shown keeps its shape.
    m_busyCursor = QCursor(QPixmap::fromImage(Image), HotX, HotY);
}

QString TWidgetUiServices::ClipboardText()
{
    // The clipboard needs only a GUI application, not widgets.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::clipboard()->text();
}

int TWidgetUiServices::PrinterCount()
{
    return int(QPrinterInfo::availablePrinterNames().size());
}

void TWidgetUiServices::PlaySoundFile(const QString &FileName, bool Wait)
{
    if (!QFileInfo(FileName).isFile() || !QCoreApplication::instance())
        return;
    // Without an output device nothing can be heard, and the sound would
    // never report its end.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    const int length = soundLength(FileName);
    if (length < 0)
        return;
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    // The effect is parented to the application and deleted after length plus grace at the latest,
    // even if it never reports an end.
    QTimer::singleShot(length + kSoundGraceMs, effect, &QObject::deleteLater);
    auto finished = [effect] {
        return effect->status() == QSoundEffect::Error
            || (effect->status() == QSoundEffect::Ready && !effect->isPlaying());
    };
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    // Playback starts once the source has loaded; a load error deletes the effect at once.
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
        else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
    });
    effect->setSource(QUrl::fromLocalFile(FileName));
    if (!Wait)
        return;
    // The local loop ends on stop, error, deletion of the effect or the time limit; its
    // connections drop when the loop leaves scope.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&loop, effect] {
        if (!effect->isPlaying())
            loop.quit();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&loop, effect] {
        if (effect->status() == QSoundEffect::Error)
            loop.quit();
    });
    QObject::connect(effect, &QObject::destroyed, &loop, &QEventLoop::quit);
    limit.start(length + kSoundGraceMs);
    // When the effect has already failed or stopped, no further signal would end the loop, so it
    // is skipped; user input waits meanwhile.
    if (!finished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

TWidgetUiServices &InstallWidgetUiServices()
{
    // One instance for the program's life; calling again reinstalls the same object.
    static TWidgetUiServices services;
    SetUiServices(&services);
    return services;
}
