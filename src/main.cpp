// The program body: the single-instance guard, the start-up routine, then
// the event loop until the main frame has closed.
#include "fMain.h"
#include "uApplication.h"
#include "uInitialise.h"
#include "uOneInstance.h"
#include "uWidgetUiServices.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The web-browser preview shares OpenGL contexts with the main window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The cores ask and show through message boxes, cursors and sounds.
    InstallWidgetUiServices();
    // The guard runs before any of the program's own start-up steps.
    OneInstanceInit();

    Application.Title = QStringLiteral("Vantor Professional 6");
    // Every message box and dialog without a title of its own carries it.
    QGuiApplication::setApplicationDisplayName(Application.Title);
    InitialiseProgram();

    int result = 0;
    if (frmMain && !Application.Terminated) {
        if (Application.ShowMainForm)
            frmMain->show();
        result = app.exec();
    }
    delete frmMain;
    OneInstanceDone();
    return result;
}
