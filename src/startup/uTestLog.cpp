/*
 * Appends one UTF-8 line per event to the file named by the test-log environment variable.
 */
#include "uTestLog.h"

#include <QFile>

void TestLogEvent(const QString &event)
{
    const QString path = qEnvironmentVariable("VANTOR_TEST_LOG");
    if (path.isEmpty())
        return;
    QFile log(path);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(event.toUtf8() + '\n');
}
