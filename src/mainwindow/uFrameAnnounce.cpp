/*
 * Keeps one announcer for the whole program and emits its frame-closed signal, reporting any
 * exception from listeners instead of raising it.
 */
#include "uFrameAnnounce.h"
#include "uFailures.h"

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
        ReportFailure(QStringLiteral("AnnounceFrameClosed"), CurrentExceptionText());
    }
}
