#pragma once
// The main frame with the built-in preview pane. For now it is the plain
// frame; the pane comes with the preview browser.
#include "fMain.h"

class TfrmMainPavix : public TfrmMain
{
    Q_OBJECT
public:
    using TfrmMain::TfrmMain;
};
