#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// The project's source folder (for fixture data under tests/ and data/).
QString sourceDir();

// The build folder (where the built programs are).
QString binaryDir();

// Debian's own Python, which has pyftpdlib and olefile.
QString systemPython();

// A TCP port on 127.0.0.1 that was free a moment ago.
quint16 freeTcpPort();

// Reads and writes whole files; failures fail the calling test.
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

// Serves the event loop until Done holds or the time-out passes; Done's last
// answer.
bool serveEventsUntil(const std::function<bool()> &done, int timeoutMs = 20000);

} // namespace testsupport
