#pragma once
// The application object's state that the start-up steps hand to each other:
// the title, whether the main frame is shown when the event loop starts, and
// whether start-up decided to end the program.
#include <QString>

struct TApplication
{
    QString Title;
    // False while another copy owns the instance name and this copy has not
    // been allowed to go on.
    bool ShowMainForm = true;
    bool Terminated = false;

    // Ends the program once start-up returns: the event loop is not entered.
    void Terminate() { Terminated = true; }
};

extern TApplication Application;
