#include "fMain.h"

#include "fSplash.h"
#include "uApplication.h"
#include "uDefinitions.h"
#include "uFolders.h"
#include "uInstance.h"
#include "uOneInstance.h"
#include "uTestLog.h"

#include <QCloseEvent>
#include <QFileIconProvider>
#include <QFileInfo>

TfrmMain *frmMain = nullptr;

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    // The frame is freed when it has closed, which ends the program.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
    timConfig.setSingleShot(true);
    timConfig.setInterval(100);
    connect(&timConfig, &QTimer::timeout, this, [this] {
        try {
            timConfigTimer();
        } catch (...) {
        }
    });
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    if (TInstanceChannel *channel = InstanceChannel())
        channel->probeAnswer = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormCreate()
{
    setWindowTitle(QStringLiteral(" ") + Application.Title);
    Started = false;
    try {
        InitProgramFolder();
    } catch (...) {
    }
    try {
        InstallInstanceHandlers();
    } catch (...) {
    }
    RecentFileList.clear();
    Created = true;
}

void TfrmMain::InitProgramFolder()
{
    ProgramFolder = VantorFolders::programFolder();
}

// The requests other copies and programs send through the instance channel:
// the probe (answered 1 while the frame exists), close the frame, and the
// DDE execute request.
void TfrmMain::InstallInstanceHandlers()
{
    TInstanceChannel *channel = InstanceChannel();
    if (!channel)
        return;
    channel->probeAnswer = [] { return frmMain ? 1 : 0; };
    connect(channel, &TInstanceChannel::closeRequested, this, [this] {
        try {
            close();
        } catch (...) {
        }
    });
    connect(channel, &TInstanceChannel::executeRequested, this, [this](const QStringList &lines) {
        try {
            VTORDDEExecuteMacro(lines);
        } catch (...) {
        }
    });
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    TestLogEvent(QStringLiteral("shown ") + QString::fromLatin1(metaObject()->className()));
    // The splash stays in front of the frame until the deferred start-up frees it.
    if (frmSplash)
        frmSplash->raise();
    timConfig.start();
}

void TfrmMain::timConfigTimer()
{
    if (frmSplash) {
        frmSplash->release();
        frmSplash = nullptr;
    }
    Started = true;
    TestLogEvent(QStringLiteral("started"));
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!Started) {
        event->ignore();
        return;
    }
    Closing = true;
    Started = false;
    TestLogEvent(QStringLiteral("closing"));
    event->accept();
}

void TfrmMain::OpenFile(const QString &fileName)
{
    TestLogEvent(QStringLiteral("open ") + fileName);
}

void TfrmMain::VTORDDEExecuteMacro(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    OpenFile(lines.last());
}

int TfrmMain::GetFileIconIndex(const QString &fileName, bool small)
{
    Q_UNUSED(small);
    const QFileInfo info(fileName);
    if (!info.exists())
        return -1;
    const QIcon icon = QFileIconProvider().icon(info);
    // The same themed icon keeps one index, as a shared image list does.
    if (!icon.name().isEmpty()) {
        for (int i = 0; i < ilstSystemSmall.size(); ++i)
            if (ilstSystemSmall[i].name() == icon.name())
                return i;
    }
    ilstSystemSmall.append(icon);
    ilstSystemLarge.append(icon);
    return int(ilstSystemSmall.size()) - 1;
}

void TfrmMain::ShowSplashStatus(const QString &text)
{
    if (frmSplash)
        frmSplash->SetStatus(text);
}
