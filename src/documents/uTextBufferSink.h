#pragma once
// Receives a text buffer's 21 change notifications and turns each into a
// call of a plain handler, so that documents and the document window can
// treat buffer changes like component events.
#include "uLanguageExpert.h"
#include "uTextBuffer.h"

#include <QObject>

#include <functional>

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TBufferEvent2 = std::function<void(int, int)>;
using TBufferEvent3 = std::function<void(int, int, int)>;
using TBufferEvent4 = std::function<void(int, int, int, int)>;

// Result of a notification whose handler failed.
inline constexpr int SinkFailure = int(0x80004005);

class TVantorTextBufferSink : public vantor::TextBufferEvents
{
public:
    TBufferEvent3 OnBufferEvent1;
    TBufferEvent2 OnBufferEvent2;
    TBufferEvent4 OnBufferEvent3;
    TNotifyEvent OnBufferEvent4;
    TBufferEvent3 OnBufferEvent5;
    TNotifyEvent OnBufferEvent6;
    TNotifyEvent OnBufferEvent7;
    TBufferEvent3 OnBufferEvent8;
    TBufferEvent2 OnBufferEvent9;
    TBufferEvent4 OnBufferEvent10;
    TNotifyEvent OnBufferEvent11;
    TBufferEvent3 OnBufferEvent12;
    TNotifyEvent OnBufferEvent13;
    TNotifyEvent OnBufferEvent14;
    TBufferEvent3 OnBufferEvent15;
    TBufferEvent2 OnBufferEvent16;
    TBufferEvent4 OnBufferEvent17;
    TNotifyEvent OnBufferEvent18;
    TBufferEvent3 OnBufferEvent19;
    TNotifyEvent OnBufferEvent20;
    TNotifyEvent OnBufferEvent21;

    // Calls the handler of the place, when assigned; 0, or SinkFailure when
    // the handler failed (the change itself stays).
    int bufferEvent(int place, int a1, int a2, int a3, int a4) override;
};
