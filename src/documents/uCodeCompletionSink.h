#pragma once
// Receives the code-completion service's three notifications (started,
// candidates ready, stopped) and calls the handler of each.
#include "uTextBufferSink.h"

class TVantorCodeCompletionSink : public vantor::CodeCompletionEvents
{
public:
    TNotifyEvent OnCompletionEvent1;
    TNotifyEvent OnCompletionEvent2;
    TNotifyEvent OnCompletionEvent3;

    int completionEvent(int place) override;
};
