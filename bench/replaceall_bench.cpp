// Replace All of a 5-letter word by a 9-letter one in the 20 MB document,
// file to file on both sides: ours loads the file into a document's text
// buffer, replaces every occurrence in one undo step as the editing
// commands do, and saves it, in a child process of its own; the peer is
// GNU sed reading the file and writing the result. The in-memory Replace
// All (the buffer already loaded) is reported apart. Median of the rounds;
// the side that goes first turns every round. The two output files must be
// byte-identical.
//
//   bench_replaceall DATA_DIR [ROUNDS]   (default: $VANTOR_BENCH_DATA, 3 rounds)
//
// DATA_DIR is a folder written by bench/make-data (it needs doc-20mb.html).
#include "uDocCommands.h"
#include "uDocTextBuffer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString FindWord = QStringLiteral("water");
const QString ReplaceWord = QStringLiteral("lemonade!");

int fail(const char *what)
{
    std::fprintf(stderr, "bench_replaceall: %s\n", what);
    return 1;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The child: load, Replace All, save; prints "load replace save count undo".
int runOurs(const QString &input, const QString &output)
{
    vantor::UndoManager undo;
    vantor::TextBuffer buffer;
    buffer.setUndoManager(&undo);
    QElapsedTimer t;
    t.start();
    if (!buffer.load(input).ok)
        return fail("cannot load the document");
    const double load = ms(t);
    t.restart();
    TDocTextBuffer text(&buffer);
    const int count = TDocCommands::ReplaceAllInDocument(&text, FindWord, ReplaceWord);
    const double replace = ms(t);
    t.restart();
    if (!buffer.save(output).ok)
        return fail("cannot save the document");
    const double save = ms(t);
    std::printf("%.3f %.3f %.3f %d %d\n", load, replace, save, count, undo.undoCount());
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--ours"))
        return runOurs(args.value(2), args.value(3));

    const QString dataDir = args.size() > 1 ? args[1] : qEnvironmentVariable("VANTOR_BENCH_DATA");
    const int rounds = std::max(1, args.value(2, QStringLiteral("3")).toInt());
    const QString input = dataDir + QStringLiteral("/doc-20mb.html");
    if (dataDir.isEmpty() || !QFile::exists(input))
        return fail("doc-20mb.html not found (run: /usr/bin/python3 bench/make-data DIR)");

    QTemporaryDir temp;
    const QString oursOut = temp.filePath(QStringLiteral("ours.html"));
    const QString sedOut = temp.filePath(QStringLiteral("sed.html"));
    std::vector<double> oursTotal, sedTotal, load, replace, save;
    QByteArray report;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer t;
            if ((k + r) % 2 == 0) {
                t.start();
                p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ours"), input, oursOut});
                if (!p.waitForFinished(-1) || p.exitCode() != 0)
                    return fail("our side failed");
                oursTotal.push_back(ms(t));
                report = p.readAllStandardOutput();
                const QList<QByteArray> f = report.simplified().split(' ');
                load.push_back(f.value(0).toDouble());
                replace.push_back(f.value(1).toDouble());
                save.push_back(f.value(2).toDouble());
            } else {
                // Case-insensitive like the buffer's search.
                p.setStandardOutputFile(sedOut);
                t.start();
                p.start(QStringLiteral("sed"),
                        {QStringLiteral("-e"), QStringLiteral("s/%1/%2/gI").arg(FindWord, ReplaceWord), input});
                if (!p.waitForFinished(-1) || p.exitCode() != 0)
                    return fail("sed failed");
                sedTotal.push_back(ms(t));
            }
        }
    }
    const QList<QByteArray> f = report.simplified().split(' ');
    const bool same = readAll(oursOut) == readAll(sedOut) && QFileInfo(sedOut).size() > 0;

    const double ours = median(oursTotal), sed = median(sedTotal);
    std::printf("document: %s (%lld bytes)\n", qPrintable(input), QFileInfo(input).size());
    std::printf("replace all \"%s\" -> \"%s\", case-insensitive: %s replacements, %s undo step(s)\n",
                qPrintable(FindWord), qPrintable(ReplaceWord), f.value(3).constData(), f.value(4).constData());
    std::printf("median of %d rounds, ms; the side that goes first turns every round\n\n", rounds);
    std::printf("file to file (a process each: start, read, replace, write):\n");
    std::printf("  ours: load + Replace All + save   %10.1f  (load %.1f, replace %.1f, save %.1f)\n", ours,
                median(load), median(replace), median(save));
    std::printf("  sed, file to file                 %10.1f\n", sed);
    std::printf("  ratio ours / sed                  %10.2f   (target: at most 2)\n", sed > 0 ? ours / sed : 0.0);
    std::printf("in memory (the text already in the buffer):\n");
    std::printf("  ours: Replace All                 %10.1f\n", median(replace));
    std::printf("output files byte-identical:        %s\n", same ? "yes" : "NO");
    return same ? 0 : 2;
}
