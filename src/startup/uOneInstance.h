#pragma once
// The single-instance guard. It runs before the program's own start-up: the
// first copy takes the instance name and answers later copies; a later copy
// asks the first to come to the front and starts with its main frame hidden
// (Application.ShowMainForm false), so that start-up can decide whether it
// goes on.
#include <QString>

class TInstanceChannel;

// The instance name; the same text as the application title, but a constant
// of its own because the guard runs before the title is set.
inline const QString OneInstanceName = QStringLiteral("Vantor Professional 6");

void OneInstanceInit();
void OneInstanceDone();

void CheckRunningInstance();
void SignalFirstInstance();
void BecomeFirstInstance();
void SubclassApplicationWindow();

// The first copy's answer to a later copy: restore and raise the main frame.
// Ignored while the main frame does not exist yet.
void SingleInstanceWndProc();

// The channel of this copy: the server in the first copy (the main frame
// hooks its probe, close and execute requests to it), the connection to the
// first copy in a later one. Null when the guard has not run or failed.
TInstanceChannel *InstanceChannel();
