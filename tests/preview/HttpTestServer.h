/*
 * Runs the Python http.server script as a child process on a free loopback port, serving a
 * temporary folder for the object's lifetime. The constructor waits up to 20 seconds for the
 * script's first line and counts the server ready only if that line starts with ready. The
 * destructor kills the process. Tests put files into the folder and fetch them through url().
 */
#pragma once
// A web server on 127.0.0.1 for as long as the object lives: Python's
// http.server over a temporary folder (tests/preview/httpserver.py).
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class HttpTestServer
{
public:
    HttpTestServer()
    {
        m_port = testsupport::freeTcpPort();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(testsupport::systemPython(),
                        {testsupport::sourceDir() + QStringLiteral("/tests/preview/httpserver.py"),
                         QString::number(m_port), m_root.path()});
        const QDeadlineTimer deadline(20000);
        // Stops waiting on a full line, on the deadline or when the process ends, whichever comes
        // first.
        while (!m_process.canReadLine() && !deadline.hasExpired()
               && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(100);
        m_ready = m_process.readLine().startsWith("ready");
    }
    ~HttpTestServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path);
    }
    void put(const QString &name, const QByteArray &bytes) const
    {
        testsupport::writeFile(m_root.filePath(name), bytes);
    }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
};
