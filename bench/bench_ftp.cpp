// FTP transfer benchmark: uploads and then downloads 200 files of 50 KB and
// one file of 200 MB to a local pyftpdlib server, with our FTP component and
// with lftp (active mode, same server, same run). Both sides log in and
// enter their remote folder before the clocks start; within a round the
// side that goes first turns with every step, and with every round.
// Figures are the medians of the rounds.
//
//   bench_ftp DATA_DIR [ROUNDS]       (default: $VANTOR_BENCH_DATA, 3 rounds)
//
// DATA_DIR is the folder that "/usr/bin/python3 bench/make-data DATA_DIR"
// wrote; the files are cut from its doc-20mb.html.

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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The small-file count and sizes set both the inputs written to disk and the megabyte figures in
// the report. The user name and password are passed to the server and to both clients.
constexpr int smallCount = 200;
constexpr qint64 smallSize = 50 * 1024;
constexpr qint64 bigSize = 200 * 1024 * 1024;
const QString user = QStringLiteral("bench");
const QString password = QStringLiteral("bench-pass");

// Pads the number to three digits, so 7 gives "s007.dat" and the 200 names run from s000 to s199.
// That lets lftp's s*.dat glob pick up exactly the same set that our side transfers one by one.
QString smallName(int i)
{
    return QStringLiteral("s%1.dat").arg(i, 3, 10, QLatin1Char('0'));
}

// Each small file is a 50 KB slice taken at offset (i*smallSize) mod (source size - smallSize), so
// every slice fits inside the source. For a 1,000,000-byte source and i=30, the offset is
// 1,536,000 mod 948,800 = 587,200. big.dat is the source repeated until exactly 200 MB, with the
// last copy cut short.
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

// Returns the SHA-1 of the file's contents, or an empty array when the file cannot be opened or
// read.
QByteArray digest(const QString &path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    return h.result();
}

// Stops at the first small file whose digest differs, then checks big.dat.
bool sameFiles(const QString &a, const QString &b)
{
    for (int i = 0; i < smallCount; ++i) {
        if (digest(a + QLatin1Char('/') + smallName(i)) != digest(b + QLatin1Char('/') + smallName(i)))
            return false;
    }
    return digest(a + QStringLiteral("/big.dat")) == digest(b + QStringLiteral("/big.dat"));
}

// The four transfers, in the order they run.
enum Step { UpSmall, UpBig, DownSmall, DownBig, StepCount };
// Indexed by Step, so the order here must follow the enum.
const char *const StepNames[StepCount] = {"up small", "up big", "down small", "down big"};

// Our FTP component, logged in and in its own remote folder before any
// clock starts.
class OurSide
{
public:
    // ChangeDir is tried first; MakeDir runs only when that fails, as in the first round. The
    // folder stays on the server for later rounds because the server root is shared across rounds.
    bool login(quint16 port)
    {
        m_ftp.SetServer(QStringLiteral("127.0.0.1"));
        m_ftp.SetPort(port);
        m_ftp.SetUserName(user);
        m_ftp.SetUserPassword(password);
        m_ftp.SetTimeOut(30000);
        if (!m_ftp.Connect() || !(m_ftp.ChangeDir(QStringLiteral("ours")) || (m_ftp.MakeDir(QStringLiteral("ours"))
                                                                              && m_ftp.ChangeDir(QStringLiteral("ours"))))) {
            fprintf(stderr, "ours: %s\n", qPrintable(m_ftp.LastErrorString()));
            return false;
        }
        return true;
    }
    // Seconds for one step, -1 when it failed.
    double run(Step step, const QString &in, const QString &out)
    {
        QElapsedTimer clock;
        clock.start();
        bool ok = true;
        switch (step) {
        case UpSmall:
            for (int i = 0; ok && i < smallCount; ++i)
                ok = m_ftp.Put(in + QLatin1Char('/') + smallName(i), smallName(i));
            break;
        case UpBig: ok = m_ftp.Put(in + QStringLiteral("/big.dat"), QStringLiteral("big.dat")); break;
        case DownSmall:
            for (int i = 0; ok && i < smallCount; ++i)
                ok = m_ftp.Get(out + QLatin1Char('/') + smallName(i), smallName(i));
            break;
        case DownBig: ok = m_ftp.Get(out + QStringLiteral("/big.dat"), QStringLiteral("big.dat")); break;
        case StepCount: ok = false; break;
        }
        return ok ? clock.nsecsElapsed() / 1e9 : -1;
    }
    // A new OurSide is built each round, so each round logs in and disconnects again.
    ~OurSide() { m_ftp.Disconnect(); }

private:
    TPelidorFTP m_ftp;
};

// lftp reading its commands from a pipe: it logs in and enters its remote
// folder before any clock starts; each step is one command line followed by
// an echo of a mark, and the step ends when the mark comes back.
class LftpSide
{
public:
    // Started with no arguments, lftp reads its commands from the pipe. xfer:clobber lets later
    // rounds overwrite files already downloaded. cmd:fail-exit is set only after the mkdir, so
    // later failing commands end lftp, and command() then sees that it is no longer running.
    bool login(const QString &lftp, quint16 port)
    {
        m_lftp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_lftp.start(lftp, {});
        if (!m_lftp.waitForStarted(30000))
            return false;
        // The folder may be there from an earlier round: its mkdir may fail.
        const QString open = QStringLiteral("set ftp:passive-mode off; set net:max-retries 1; set xfer:clobber on; "
                                            "open -u %1,%2 -p %3 ftp://127.0.0.1; mkdir -f lftp; "
                                            "set cmd:fail-exit yes; cd lftp")
                                 .arg(user, password)
                                 .arg(port);
        return command(open);
    }
    double run(Step step, const QString &in, const QString &out)
    {
        // Indexed by Step. IN and OUT are replaced with the local folders, and the quotes keep
        // paths with spaces together.
        static const char *const scripts[StepCount] = {"lcd \"IN\"; mput s*.dat", "lcd \"IN\"; put big.dat",
                                                       "lcd \"OUT\"; mget s*.dat", "lcd \"OUT\"; get big.dat"};
        const QString line = QString::fromLatin1(scripts[step])
                                 .replace(QLatin1String("IN"), in)
                                 .replace(QLatin1String("OUT"), out);
        // The clock starts after the line is built, so only the command and its echoed mark are
        // timed.
        QElapsedTimer clock;
        clock.start();
        return command(line) ? clock.nsecsElapsed() / 1e9 : -1;
    }
    // Asks lftp to exit and kills it if it has not finished within 10 seconds.
    ~LftpSide()
    {
        m_lftp.write("exit\n");
        if (!m_lftp.waitForFinished(10000))
            m_lftp.kill();
        m_lftp.waitForFinished();
    }

private:
    // Output is gathered across reads because the mark may arrive split. The call fails if lftp is
    // no longer running, for example after fail-exit, or if no output arrives for 10 minutes.
    bool command(const QString &line)
    {
        const QByteArray mark = "mark-" + QByteArray::number(++m_marks);
        m_lftp.write(line.toUtf8() + "; echo " + mark + "\n");
        QByteArray seen;
        while (!seen.contains(mark)) {
            if (m_lftp.state() != QProcess::Running || !m_lftp.waitForReadyRead(600000))
                return false;
            seen += m_lftp.readAllStandardOutput();
        }
        return true;
    }

    QProcess m_lftp;
    int m_marks = 0;
};

// A single failed round, shown as -1, makes the whole median -1. With an even count the upper
// middle is taken: of four values, index 2.
double median(std::vector<double> v)
{
    if (v.empty() || *std::min_element(v.begin(), v.end()) < 0)
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A lftp/ours ratio above 1 means our side was faster.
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
        fprintf(stderr, "usage: bench_ftp DATA_DIR [ROUNDS] (or set VANTOR_BENCH_DATA)\n"
                        "DATA_DIR is written by: /usr/bin/python3 bench/make-data DATA_DIR\n");
        return 2;
    }
    const QByteArray bytes = source.readAll();
    // A non-numeric ROUNDS gives 0 from atoi, which std::max raises to 1.
    const int rounds = std::max(1, argc > 2 ? atoi(argv[2]) : 3);

    // Everything under the work folder, including the server root, is removed when the program
    // exits.
    QTemporaryDir work;
    const QString in = work.filePath(QStringLiteral("in"));
    const QString root = work.filePath(QStringLiteral("root"));
    QDir().mkpath(root);
    if (!writeInputs(bytes, in)) {
        fprintf(stderr, "cannot write the inputs into %s\n", qPrintable(in));
        return 1;
    }

    // The server is expected to print "PORT n" as its first line. Output is collected until a
    // newline arrives or the 30-second deadline passes, and a port of 0 stands for failure.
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

    // (200*51,200 + 209,715,200) / 1,048,576 ≈ 209.8 MB in total.
    const double megabytes = (smallCount * smallSize + bigSize) / (1024.0 * 1024.0);
    printf("FTP, active mode, pyftpdlib on 127.0.0.1: %d files of 50 KB and one of 200 MB (%.0f MB);\n"
           "both sides logged in before the clocks start; median of %d rounds\n",
           smallCount, megabytes, rounds);
    fflush(stdout);

    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (lftp.isEmpty()) {
        fprintf(stderr, "lftp is not installed\n");
        return 2;
    }
    const QString downOurs = work.filePath(QStringLiteral("down-ours"));
    const QString downLftp = work.filePath(QStringLiteral("down-lftp"));
    QDir().mkpath(downOurs);
    QDir().mkpath(downLftp);
    // One list of per-round times for each step and each side.
    std::vector<double> ours[StepCount], theirs[StepCount];
    for (int r = 0; r < rounds; ++r) {
        // Both sides log in afresh each round, and their destructors close the sessions at the end
        // of the iteration.
        OurSide our;
        LftpSide their;
        if (!our.login(port) || !their.login(lftp, port)) {
            fprintf(stderr, "login failed\n");
            return 1;
        }
        // The side that goes first turns with every step and every round.
        for (int k = 0; k < StepCount; ++k) {
            const Step step = Step(k);
            // In round 0 our side leads steps 0 and 2 and lftp leads steps 1 and 3; in round 1
            // this is reversed.
            if ((k + r) % 2 == 0) {
                ours[k].push_back(our.run(step, in, downOurs));
                theirs[k].push_back(their.run(step, in, downLftp));
            } else {
                theirs[k].push_back(their.run(step, in, downLftp));
                ours[k].push_back(our.run(step, in, downOurs));
            }
        }
    }
    // The server is stopped before the integrity checks, which read the uploaded copies straight
    // from its root folder on disk.
    server.kill();
    server.waitForFinished();

    // 10,240,000 bytes ≈ 9.77 MB for the small files and exactly 200 MB for big.dat.
    const double smallMB = smallCount * smallSize / (1024.0 * 1024.0);
    const double bigMB = bigSize / (1024.0 * 1024.0);
    double m[2][StepCount];
    for (int k = 0; k < StepCount; ++k) {
        m[0][k] = median(ours[k]);
        m[1][k] = median(theirs[k]);
        report(StepNames[k], m[0][k], m[1][k], k == UpSmall || k == DownSmall ? smallMB : bigMB);
    }
    // The upload and download totals are sums of the step medians.
    report("upload", m[0][UpSmall] + m[0][UpBig], m[1][UpSmall] + m[1][UpBig], megabytes);
    report("download", m[0][DownSmall] + m[0][DownBig], m[1][DownSmall] + m[1][DownBig], megabytes);
    // Checks both the downloaded copies and the uploads kept on the server, as they stand after
    // the last round.
    const bool oursIntact = sameFiles(in, downOurs) && sameFiles(in, root + QStringLiteral("/ours"));
    const bool lftpIntact = sameFiles(in, downLftp) && sameFiles(in, root + QStringLiteral("/lftp"));
    printf("round trip intact: ours %s, lftp %s\n", oursIntact ? "yes" : "NO", lftpIntact ? "yes" : "NO");
    // The exit code depends only on our side: its big download median and its integrity checks.
    // lftp's results do not affect it.
    return m[0][DownBig] > 0 && oursIntact ? 0 : 1;
}
