#include "uInitialise.h"

#include "fMain.h"
#include "fMainIE.h"
#include "fMainPavix.h"
#include "fSplash.h"
#include "uApplication.h"
#include "uDefinitions.h"
#include "uFolders.h"
#include "uIEAvailable.h"
#include "uPavix.h"
#include "uVantorReg.h"

#include <QApplication>
#include <QMessageBox>

TApplication Application;

namespace {

enum class StartupOption { NoMultiVantor, LowMemDoc };

// The options start-up reads before anything else exists.
bool startupOption(StartupOption option)
{
    switch (option) {
    case StartupOption::NoMultiVantor:
        return VantorReg && OpenProductKey(VantorReg, rnOptionsSave, false)
                   ? ReadRegBool(rnAllowMultiVantor, false)
                   : false;
    case StartupOption::LowMemDoc:
        return VantorReg && OpenProductKey(VantorReg, rnOptionsEditing, false)
                   ? ReadRegBool(rnLowMemDoc, true)
                   : true;
    }
    return false;
}

// Whether the last session's documents are reopened in this run.
bool ReopenForSession = true;

void setReopenForSession(bool flag)
{
    ReopenForSession = flag;
}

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
    if (startupOption(StartupOption::LowMemDoc))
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
        return new TfrmMainPavix;
    }
}

void InitialiseProgram()
{
    const QStringList arguments = QCoreApplication::arguments();

    // 1. The settings objects.
    try {
        EnsureVantorReg();
    } catch (...) {
    }

    // 2. The guard found another copy running.
    if (!Application.ShowMainForm)
        SecondCopy = true;

    // 3. A second copy ends when only one copy may run, unless told "/m".
    if (SecondCopy) {
        if (startupOption(StartupOption::NoMultiVantor)) {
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
    if (HasStartupSwitch(arguments, QStringLiteral("/nf")))
        setReopenForSession(false);

    try {
        VantorFolders::seedProgramFolder();
        ProgramFolder = VantorFolders::programFolder();
    } catch (...) {
    }

    // 5. The splash window, painted before the slow steps begin.
    try {
        frmSplash = new TfrmSplash;
        frmSplash->repaint();
        QCoreApplication::processEvents();
    } catch (...) {
    }

    // 6.
    if (frmSplash)
        frmSplash->SetStatus(QStringLiteral("Initializing Vantor..."));

    // 8. The main frame, in the class the options choose.
    frmMain = CreateMainFrame();

    // 9. The application icon is the program file's icon.
    try {
        const int index = frmMain->GetFileIconIndex(QCoreApplication::applicationFilePath(), true);
        if (index >= 0)
            QApplication::setWindowIcon(frmMain->ilstSystemSmall.at(index));
    } catch (...) {
    }
}
