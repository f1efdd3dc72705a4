// FTP transfer benchmark: uploads and then downloads 200 files of 50 KB and
// one file of 200 MB to a local pyftpdlib server, once with our FTP
// component and once with lftp (active mode, same server, same run).
//
//   bench_ftp [DATA_DIR]
//
// DATA_DIR (or $VANTOR_BENCH_DATA) is the folder that
// "/usr/bin/python3 /work/shared/bench/make-data DATA_DIR" wrote; the files
// are cut from its doc-20mb.html.

#include "uPeldFTP.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int smallCount = 200;
constexpr qint64 smallSize = 50 * 1024;
constexpr qint64 bigSize = 200 * 1024 * 1024;
const QString user = QStringLiteral("bench");
const QString password = QStringLiteral("bench-pass");

QString smallName(int i)
{
    return QStringLiteral("s%1.dat").arg(i, 3, 10, QLatin1Char('0'));
}

bool writeInputs(const QByteArray &source, const QString &dir)
{
    QDir().mkpath(dir);
    for (int i = 0; i < smallCount; ++i) {
        QFile f(dir + QLatin1Char('/') + smallName(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(source.mid((i * smallSize) % (source.size() - smallSize), smallSize)) != smallSize)
            return false;
    }
    QFile big(dir + QStringLiteral("/big.dat"));
    if (!big.open(QIODevice::WriteOnly))
        return false;
    qint64 left = bigSize;
    while (left > 0) {
        const qint64 n = std::min<qint64>(left, source.size());
        if (big.write(source.constData(), n) != n)
            return false;
        left -= n;
    }
    return true;
}

QByteArray digest(const QString &path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    return h.result();
}

bool sameFiles(const QString &a, const QString &b)
{
    for (int i = 0; i < smallCount; ++i) {
        if (digest(a + QLatin1Char('/') + smallName(i)) != digest(b + QLatin1Char('/') + smallName(i)))
            return false;
    }
    return digest(a + QStringLiteral("/big.dat")) == digest(b + QStringLiteral("/big.dat"));
}

struct Times
{
    double upSmall = -1;
    double upBig = -1;
    double downSmall = -1;
    double downBig = -1;
};

Times runOurs(quint16 port, const QString &in, const QString &out)
{
    Times t;
    TPelidorFTP ftp;
    ftp.SetServer(QStringLiteral("127.0.0.1"));
    ftp.SetPort(port);
    ftp.SetUserName(user);
    ftp.SetUserPassword(password);
    ftp.SetTimeOut(30000);
    if (!ftp.Connect() || !ftp.MakeDir(QStringLiteral("ours")) || !ftp.ChangeDir(QStringLiteral("ours"))) {
        fprintf(stderr, "ours: %s\n", qPrintable(ftp.LastErrorString()));
        return t;
    }
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < smallCount; ++i) {
        if (!ftp.Put(in + QLatin1Char('/') + smallName(i), smallName(i)))
            return t;
    }
    t.upSmall = clock.nsecsElapsed() / 1e9;
    clock.restart();
    if (!ftp.Put(in + QStringLiteral("/big.dat"), QStringLiteral("big.dat")))
        return t;
    t.upBig = clock.nsecsElapsed() / 1e9;

    QDir().mkpath(out);
    clock.restart();
    for (int i = 0; i < smallCount; ++i) {
        if (!ftp.Get(out + QLatin1Char('/') + smallName(i), smallName(i)))
            return t;
    }
    t.downSmall = clock.nsecsElapsed() / 1e9;
    clock.restart();
    if (!ftp.Get(out + QStringLiteral("/big.dat"), QStringLiteral("big.dat")))
        return t;
    t.downBig = clock.nsecsElapsed() / 1e9;
    ftp.Disconnect();
    return t;
}

double runLftp(const QString &lftp, quint16 port, const QString &script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString open = QStringLiteral("set ftp:passive-mode off; set cmd:fail-exit yes; "
                                        "set net:max-retries 1; set xfer:clobber on; "
                                        "open -u %1,%2 -p %3 ftp://127.0.0.1; ")
                             .arg(user, password)
                             .arg(port);
    QElapsedTimer clock;
    clock.start();
    p.start(lftp, {QStringLiteral("-c"), open + script});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

Times runLftpBoth(quint16 port, const QString &in, const QString &out)
{
    Times t;
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (lftp.isEmpty()) {
        fprintf(stderr, "lftp is not installed\n");
        return t;
    }
    QDir().mkpath(out);
    // Each figure is one lftp run; its login (one round of commands on
    // loopback) is part of it.
    t.upSmall = runLftp(lftp, port, QStringLiteral("mkdir lftp; cd lftp; lcd %1; mput s*.dat").arg(in));
    t.upBig = runLftp(lftp, port, QStringLiteral("cd lftp; lcd %1; put big.dat").arg(in));
    t.downSmall = runLftp(lftp, port, QStringLiteral("cd lftp; lcd %1; mget s*.dat").arg(out));
    t.downBig = runLftp(lftp, port, QStringLiteral("cd lftp; lcd %1; get big.dat").arg(out));
    return t;
}

void report(const char *what, double ours, double theirs, double megabytes)
{
    if (ours <= 0 || theirs <= 0) {
        printf("%-10s  failed (ours %.3f s, lftp %.3f s)\n", what, ours, theirs);
        return;
    }
    printf("%-10s  ours %8.3f s (%7.1f MB/s)   lftp %8.3f s (%7.1f MB/s)   lftp/ours %.2f\n", what, ours,
           megabytes / ours, theirs, megabytes / theirs, theirs / ours);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString dataDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("VANTOR_BENCH_DATA");
    QFile source(dataDir + QStringLiteral("/doc-20mb.html"));
    if (dataDir.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "usage: bench_ftp DATA_DIR (or set VANTOR_BENCH_DATA)\n"
                        "DATA_DIR is written by: /usr/bin/python3 /work/shared/bench/make-data DATA_DIR\n");
        return 2;
    }
    const QByteArray bytes = source.readAll();

    QTemporaryDir work;
    const QString in = work.filePath(QStringLiteral("in"));
    const QString root = work.filePath(QStringLiteral("root"));
    QDir().mkpath(root);
    if (!writeInputs(bytes, in)) {
        fprintf(stderr, "cannot write the inputs into %s\n", qPrintable(in));
        return 1;
    }

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VANTOR_SOURCE_DIR "/tests/websites/ftp/ftpserver.py"), QStringLiteral("--root"),
                  root, QStringLiteral("--user"), user, QStringLiteral("--password"), password});
    QByteArray line;
    const QDeadlineTimer deadline(30000);
    while (!line.contains('\n') && server.waitForReadyRead(int(deadline.remainingTime())))
        line += server.readAllStandardOutput();
    const quint16 port = line.startsWith("PORT ") ? quint16(line.mid(5).trimmed().toUInt()) : 0;
    if (port == 0) {
        fprintf(stderr, "the FTP server did not start\n");
        return 1;
    }

    const double megabytes = (smallCount * smallSize + bigSize) / (1024.0 * 1024.0);
    printf("FTP, active mode, pyftpdlib on 127.0.0.1: %d files of 50 KB and one of 200 MB (%.0f MB)\n",
           smallCount, megabytes);
    fflush(stdout);

    const Times ours = runOurs(port, in, work.filePath(QStringLiteral("down-ours")));
    const Times theirs = runLftpBoth(port, in, work.filePath(QStringLiteral("down-lftp")));
    server.kill();
    server.waitForFinished();

    const double smallMB = smallCount * smallSize / (1024.0 * 1024.0);
    const double bigMB = bigSize / (1024.0 * 1024.0);
    report("up small", ours.upSmall, theirs.upSmall, smallMB);
    report("up big", ours.upBig, theirs.upBig, bigMB);
    report("down small", ours.downSmall, theirs.downSmall, smallMB);
    report("down big", ours.downBig, theirs.downBig, bigMB);
    report("upload", ours.upSmall + ours.upBig, theirs.upSmall + theirs.upBig, megabytes);
    report("download", ours.downSmall + ours.downBig, theirs.downSmall + theirs.downBig, megabytes);
    const bool oursIntact = sameFiles(in, work.filePath(QStringLiteral("down-ours")))
                            && sameFiles(in, root + QStringLiteral("/ours"));
    const bool lftpIntact = sameFiles(in, work.filePath(QStringLiteral("down-lftp")));
    printf("round trip intact: ours %s, lftp %s\n", oursIntact ? "yes" : "NO", lftpIntact ? "yes" : "NO");
    return ours.downBig > 0 && oursIntact ? 0 : 1;
}
