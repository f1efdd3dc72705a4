#pragma once
// The preview main frame that shows the preview in the hosted web browser.
// For now it is the built-in preview frame.
#include "fMainPavix.h"

class TfrmMainIE : public TfrmMainPavix
{
    Q_OBJECT
public:
    using TfrmMainPavix::TfrmMainPavix;
};
