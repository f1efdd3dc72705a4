/*
 * Runs a Python FTP server script as a child process for the life of the object. The constructor
 * turns each set option into a command-line flag, starts the system Python, and waits up to 30
 * seconds for a first output line of the form "PORT n". If the port is still 0 after that, m_error
 * holds the output read so far plus stderr, so callers must check error() before using port(). The
 * listing option is written to a file in the private work folder and passed by path. The
 * destructor kills the process, so the server ends with the object.
 */
#include "FtpTestServer.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

QString FtpTestServer::scriptPath()
{
    return testsupport::sourceDir() + QStringLiteral("/tests/websites/ftp/ftpserver.py");
}

QString FtpTestServer::scriptedServerPath()
{
    return testsupport::sourceDir() + QStringLiteral("/tests/websites/ftp/scriptedserver.py");
}

FtpTestServer::FtpTestServer()
    : FtpTestServer(Options())
{
}

FtpTestServer::FtpTestServer(const Options &options)
{
    QStringList args{options.scripted ? scriptedServerPath() : scriptPath(), QStringLiteral("--root"), m_root.path(), QStringLiteral("--user"),
                     user(), QStringLiteral("--password"), password()};
    if (!options.syst.isEmpty())
        args << QStringLiteral("--syst") << options.syst;
    // isNull rather than isEmpty, so an empty but set listing is still written and passed on.
    if (!options.listing.isNull()) {
        const QString listing = m_work.filePath(QStringLiteral("listing.txt"));
        QFile f(listing);
        if (f.open(QIODevice::WriteOnly))
            f.write(options.listing);
        args << QStringLiteral("--listing") << listing;
    }
    if (options.lf)
        args << QStringLiteral("--lf");
    if (options.multiline)
        args << QStringLiteral("--multiline");
    if (options.throttle > 0)
        args << QStringLiteral("--throttle") << QString::number(options.throttle);
    if (!options.fail426.isEmpty())
        args << QStringLiteral("--fail-426") << options.fail426;
    if (!options.failStor.isEmpty())
        args << QStringLiteral("--fail-stor") << options.failStor;
    if (options.rejectChmod)
        args << QStringLiteral("--reject-chmod");
    if (options.latin1)
        args << QStringLiteral("--latin1");
    if (options.split)
        args << QStringLiteral("--split");
    if (options.listingBytewise)
        args << QStringLiteral("--listing-bytewise");

    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(testsupport::systemPython(), args);
    // On a failed start the port stays 0 and the constructor returns with only m_error set.
    if (!m_process.waitForStarted(20000)) {
        m_error = QStringLiteral("cannot start ") + testsupport::systemPython();
        return;
    }
    QByteArray out;
    const QDeadlineTimer deadline(30000);
    // Reads until a line end arrives, with each wait bounded by the time left, so a slow or silent
    // script cannot stall past the 30 s deadline.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        out += m_process.readAllStandardOutput();
    }
    if (out.startsWith("PORT "))
        m_port = quint16(out.mid(5).trimmed().toUInt());
    if (m_port == 0)
        m_error = QStringLiteral("server did not start: ") + QString::fromLocal8Bit(out)
                  + QString::fromLocal8Bit(m_process.readAllStandardError());
}

FtpTestServer::~FtpTestServer()
{
    kill();
}

void FtpTestServer::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waiting here lets the process end before the member temporary folders are destroyed
        // after the destructor body.
        m_process.waitForFinished(10000);
    }
}
