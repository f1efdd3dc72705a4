/*
 * Maps notification number 1, 2 or 3 to its handler and calls it with a null sender; other numbers
 * and unset handlers do nothing.
 */
#include "uCodeCompletionSink.h"

int TVantorCodeCompletionSink::completionEvent(int place)
{
    try {
        const TNotifyEvent *handler = place == 1 ? &OnCompletionEvent1
            : place == 2                         ? &OnCompletionEvent2
            : place == 3                         ? &OnCompletionEvent3
                                                 : nullptr;
        if (handler && *handler)
            (*handler)(nullptr);
    } catch (...) {
        return SinkFailure;
    }
    return 0;
}
