#pragma once
// One way to report a failure caught at a boundary (a command, a slot, a
// step of start-up or shut-down): one line on stderr naming where it
// happened, and the frame's status line once the frame has set its sink.
// Cores report here too, so a failure never vanishes in an empty catch.
#include <QString>

#include <functional>

// Writes "Vantor: <Where>: <What>" to stderr and hands both to the sink.
void ReportFailure(const QString &Where, const QString &What);

// Inside a catch block: the text of the exception being handled.
QString CurrentExceptionText();

// Runs Step; a failure it throws is reported under Where. True when the
// step ran to its end.
template <typename F>
bool ReportFailures(const QString &Where, F &&Step)
{
    try {
        Step();
        return true;
    } catch (...) {
        ReportFailure(Where, CurrentExceptionText());
    }
    return false;
}

// Where reported failures are shown besides stderr (the frame's status
// line); an empty sink shows them nowhere else.
using TFailureSink = std::function<void(const QString &Where, const QString &What)>;
void SetFailureSink(TFailureSink Sink);
