#pragma once
// The start-up routine: creates the settings objects, decides whether a
// second copy goes on, honours the start-up switches, shows the splash,
// migrates old settings and creates the main frame.
#include <QString>
#include <QStringList>

class TfrmMain;

void InitialiseProgram();

// True when one of Arguments after the program name equals Switch without
// regard to case; the whole argument must match.
bool HasStartupSwitch(const QStringList &arguments, const QString &switchText);

// Creates the main frame in the class the options choose.
TfrmMain *CreateMainFrame();

// Shown when the hosted web-browser preview was chosen but cannot be used.
inline const QString IEUnavailableMessage = QStringLiteral(
    "Vantor can not use Internet Explorer as Pavix at the moment and will use the Standard Pavix. "
    "Please make sure Internet Explorer is installed correctly on your system. ");
