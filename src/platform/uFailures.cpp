/*
 * Writes each reported failure to stderr and then passes it to one process-wide sink, held in a
 * function-local static that SetFailureSink replaces.
 */
#include "uFailures.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

TFailureSink &sink()
{
    static TFailureSink current;
    return current;
}

} // namespace

void ReportFailure(const QString &Where, const QString &What)
{
    std::fprintf(stderr, "Vantor: %s: %s\n", Where.toLocal8Bit().constData(), What.toLocal8Bit().constData());
    std::fflush(stderr);
    // A sink that fails itself must not turn one report into a crash.
    if (const TFailureSink current = sink()) {
        try {
            current(Where, What);
        } catch (...) {
            std::fprintf(stderr, "Vantor: the failure could not be shown\n");
        }
    }
}

QString CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception &e) {
        const QString text = QString::fromLocal8Bit(e.what());
        return text.isEmpty() ? QStringLiteral("unexpected error") : text;
    } catch (...) {
        return QStringLiteral("unexpected error");
    }
}

void SetFailureSink(TFailureSink Sink)
{
    sink() = std::move(Sink);
}
