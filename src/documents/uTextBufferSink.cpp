/*
 * Dispatches a buffer notification, numbered by place, to the matching assignable handler,
 * forwarding as many of the four integers as that handler takes.
 */
#include "uTextBufferSink.h"

#include <exception>

namespace {

// Unassigned handlers are skipped, so a place without a handler returns 0.
template<typename F, typename... Args>
void callIf(const F &handler, Args... args)
{
    if (handler)
        handler(args...);
}

} // namespace

int TVantorTextBufferSink::bufferEvent(int place, int a1, int a2, int a3, int a4)
{
    try {
        switch (place) {
        // The sender-only handlers (places 4, 6, 7, 11, 13, 14, 18, 20 and 21) get a null sender.
        // An unknown place does nothing and returns 0.
        case 1: callIf(OnBufferEvent1, a1, a2, a3); break;
        case 2: callIf(OnBufferEvent2, a1, a2); break;
        case 3: callIf(OnBufferEvent3, a1, a2, a3, a4); break;
        case 4: callIf(OnBufferEvent4, nullptr); break;
        case 5: callIf(OnBufferEvent5, a1, a2, a3); break;
        case 6: callIf(OnBufferEvent6, nullptr); break;
        case 7: callIf(OnBufferEvent7, nullptr); break;
        case 8: callIf(OnBufferEvent8, a1, a2, a3); break;
        case 9: callIf(OnBufferEvent9, a1, a2); break;
        case 10: callIf(OnBufferEvent10, a1, a2, a3, a4); break;
        case 11: callIf(OnBufferEvent11, nullptr); break;
        case 12: callIf(OnBufferEvent12, a1, a2, a3); break;
        case 13: callIf(OnBufferEvent13, nullptr); break;
        case 14: callIf(OnBufferEvent14, nullptr); break;
        case 15: callIf(OnBufferEvent15, a1, a2, a3); break;
        case 16: callIf(OnBufferEvent16, a1, a2); break;
        case 17: callIf(OnBufferEvent17, a1, a2, a3, a4); break;
        case 18: callIf(OnBufferEvent18, nullptr); break;
        case 19: callIf(OnBufferEvent19, a1, a2, a3); break;
        case 20: callIf(OnBufferEvent20, nullptr); break;
        case 21: callIf(OnBufferEvent21, nullptr); break;
        default: break;
        }
    } catch (...) {
        // Any exception from a handler is absorbed here and reported as SinkFailure instead of
        // reaching the caller.
        return SinkFailure;
    }
    return 0;
}
