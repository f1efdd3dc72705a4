#include "uFrameAnnounce.h"

TFrameAnnouncer &FrameAnnouncer()
{
    static TFrameAnnouncer announcer;
    return announcer;
}

void AnnounceFrameClosed()
{
    try {
        emit FrameAnnouncer().frameClosed();
    } catch (...) {
    }
}
