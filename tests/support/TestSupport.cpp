/*
 * Implements the shared test helpers. The folders come from environment variables, and the source
 * folder falls back to the build-time VANTOR_SOURCE_DIR. freeTcpPort listens on port 0 so the
 * system picks a port, then closes it when the server goes out of scope. Returns 0 if listening
 * fails.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace testsupport {

QString sourceDir()
{
    return qEnvironmentVariable("VANTOR_SOURCE_DIR", QStringLiteral(VANTOR_SOURCE_DIR));
}

QString binaryDir()
{
    return qEnvironmentVariable("VANTOR_BINARY_DIR");
}

QString systemPython()
{
    return QStringLiteral("/usr/bin/python3");
}

quint16 freeTcpPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // A short write fails the test; the ASSERT ends this function early.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

bool serveEventsUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace testsupport
