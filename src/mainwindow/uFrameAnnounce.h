#pragma once
// The one place that tells the outside world that the main frame has closed.
// Every shut-down path ends here; listeners (the session-bus service) connect
// to frameClosed.
#include <QObject>

class TFrameAnnouncer : public QObject
{
    Q_OBJECT
public:
    // The announcement's number in the old window-message protocol.
    static constexpr int FrameClosedMessage = 1024 + 124;

signals:
    void frameClosed();
};

TFrameAnnouncer &FrameAnnouncer();

// Emits frameClosed; never raises.
void AnnounceFrameClosed();
