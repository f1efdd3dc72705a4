#include "uInitialise.h"
#include "uFailures.h"

#include "fMain.h"
#include "fMainIE.h"
#include "fMainPavix.h"
#include "fSplash.h"
#include "uApplication.h"
#include "uDefinitions.h"
#include "uFolders.h"
#include "uSystemHelpers.h"
#include "uMigrate.h"
#include "uOptions.h"
#include "uPavix.h"
#include "uVantorReg.h"

#include <QApplication>
#include <QMessageBox>

TApplication Application;

namespace {

void showIEUnavailable()
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), IEUnavailableMessage, QMessageBox::Ok);
    box.exec();
}

} // namespace

bool HasStartupSwitch(const QStringList &arguments, const QString &switchText)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].toLower() == switchText)
            return true;
    return false;
}

TfrmMain *CreateMainFrame()
{
    // Without an options object the defaults hold: LowMemDoc is on.
    if (!VantorOptions || VantorOptions->LowMemDoc())
        return new TfrmMain;
    if (!TPavix::GetUseIE())
        return new TfrmMainPavix;
    if (IEAvailable() <= 0) {
        showIEUnavailable();
        return new TfrmMainPavix;
    }
    try {
        return new TfrmMainIE;
    } catch (...) {
        ReportFailure(QStringLiteral("CreateMainFrame"), CurrentExceptionText());
        return new TfrmMainPavix;
    }
}

void InitialiseProgram()
{
    const QStringList arguments = QCoreApplication::arguments();

    // 1. The settings objects.
    try {
        EnsureVantorReg();
        VantorOptions = new TVantorOptions(qApp);
        VantorOptions->SetVersion(ProgramVersion);
        VantorOptions->SetRevision(ProgramRevision);
        VantorOptions->SetAppTitle(ProgramTitle);
    } catch (...) {
        ReportFailure(QStringLiteral("InitialiseProgram"), CurrentExceptionText());
    }

    // 2. The guard found another copy running.
    if (!Application.ShowMainForm)
        SecondCopy = true;

    // 3. A second copy ends when only one copy may run, unless told "/m".
    if (SecondCopy) {
        if (VantorOptions && VantorOptions->NoMultiVantor()) {
            if (!HasStartupSwitch(arguments, QStringLiteral("/m"))) {
                Application.Terminate();
                return;
            }
            Application.ShowMainForm = true;
        } else {
            Application.ShowMainForm = true;
        }
    }

    // 4. "/nf": do not reopen the last session's documents in this run.
    if (VantorOptions && HasStartupSwitch(arguments, QStringLiteral("/nf")))
        VantorOptions->SetReopenForSession(false);

    // The per-user program folder receives the shipped files it lacks.
    try {
        VantorFolders::seedProgramFolder();
        ProgramFolder = VantorFolders::programFolder();
    } catch (...) {
        ReportFailure(QStringLiteral("InitialiseProgram"), CurrentExceptionText());
    }

    // 5. The splash window, painted before the slow steps begin.
    try {
        frmSplash = new TfrmSplash;
        frmSplash->repaint();
        QCoreApplication::processEvents();
    } catch (...) {
        ReportFailure(QStringLiteral("InitialiseProgram"), CurrentExceptionText());
    }

    // 6. The first progress line.
    if (frmSplash)
        frmSplash->SetStatus(QStringLiteral("Initializing Vantor..."));

    // 7. Settings of an older version, on the first start after an upgrade.
    MigrateOldSettings();

    // 8. The main frame, in the class the options choose.
    frmMain = CreateMainFrame();

    // 9. The application icon is the program file's icon.
    try {
        const int index = frmMain->GetFileIconIndex(QCoreApplication::applicationFilePath(), true);
        if (index >= 0)
            QApplication::setWindowIcon(frmMain->ilstSystemSmall.at(index));
    } catch (...) {
        ReportFailure(QStringLiteral("InitialiseProgram"), CurrentExceptionText());
    }
}
