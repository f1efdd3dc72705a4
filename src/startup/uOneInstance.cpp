#include "uOneInstance.h"
#include "uFailures.h"

#include "fMain.h"
#include "uApplication.h"
#include "uInstance.h"
#include "uTestLog.h"

#include <QObject>

namespace {

TInstanceChannel *Channel = nullptr;
TInstanceClaim Claim = TInstanceClaim::Failed;
bool Subclassed = false;

} // namespace

void OneInstanceInit()
{
    CheckRunningInstance();
}

void OneInstanceDone()
{
    // Closing the server frees the name for the next copy.
    delete Channel;
    Channel = nullptr;
    Subclassed = false;
}

void CheckRunningInstance()
{
    Channel = new TInstanceChannel;
    Claim = Channel->claim(instanceSocketPath(OneInstanceName));
    if (Claim == TInstanceClaim::OtherRunning)
        SignalFirstInstance();
    else
        BecomeFirstInstance();
}

void SignalFirstInstance()
{
    Application.ShowMainForm = false;
    // Posted: this copy does not wait for the first to handle it.
    Channel->post(InstanceProtocol::Front);
}

void BecomeFirstInstance()
{
    // The channel already owns the name (or could not take it, which is not
    // reported: this copy then simply does not answer later ones).
    SubclassApplicationWindow();
}

void SubclassApplicationWindow()
{
    if (Claim != TInstanceClaim::First || Subclassed)
        return;
    QObject::connect(Channel, &TInstanceChannel::frontRequested, Channel, [] {
        try {
            SingleInstanceWndProc();
        } catch (...) {
            ReportFailure(QStringLiteral("SubclassApplicationWindow"), CurrentExceptionText());
        }
    });
    Subclassed = true;
}

void SingleInstanceWndProc()
{
    if (!frmMain)
        return;
    if (frmMain->isMinimized())
        frmMain->showNormal();
    frmMain->raise();
    frmMain->activateWindow();
    TestLogEvent(QStringLiteral("front"));
}

TInstanceChannel *InstanceChannel()
{
    return Channel;
}
