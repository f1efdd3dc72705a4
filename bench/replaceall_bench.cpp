// Replace All of a 5-character word by a 9-character one in the 20 MB
// document, through the editor's text buffer in one undo step, beside sed
// doing the same substitution on the same file in the same run.
//
//   bench_replaceall [DATA_DIR]   (default: $VANTOR_BENCH_DATA)
// The data folder is written by: /usr/bin/python3 /work/shared/bench/make-data DIR
#include "uDocCommands.h"
#include "uDocTextBuffer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString FindWord = QStringLiteral("brown");
const QString ReplaceWord = QStringLiteral("chocolate");

int fail(const char *what)
{
    std::fprintf(stderr, "bench_replaceall: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString dataDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("VANTOR_BENCH_DATA");
    if (dataDir.isEmpty())
        return fail("give the data folder as argument or in VANTOR_BENCH_DATA");
    const QString input = dataDir + QStringLiteral("/doc-20mb.html");
    if (!QFile::exists(input))
        return fail("doc-20mb.html not found in the data folder");

    // Ours: the text buffer of an open document, Replace All as the
    // editing commands run it (one undo step).
    vantor::UndoManager undo;
    vantor::TextBuffer buffer;
    buffer.setUndoManager(&undo);
    const vantor::FileResult loaded = buffer.load(input);
    if (!loaded.ok)
        return fail("cannot load the document");
    const int originalLength = buffer.length();
    TDocTextBuffer text(&buffer);
    QElapsedTimer clock;
    clock.start();
    const int count = TDocCommands::ReplaceAllInDocument(&text, FindWord, ReplaceWord);
    const double oursMs = double(clock.nsecsElapsed()) / 1e6;
    const int undoSteps = undo.undoCount();

    // The peer: GNU sed, case-insensitive like the buffer search.
    QTemporaryDir temp;
    const QString sedOut = temp.path() + QStringLiteral("/sed.html");
    QProcess sed;
    sed.setStandardOutputFile(sedOut);
    clock.restart();
    sed.start(QStringLiteral("sed"), {QStringLiteral("-e"),
                                       QStringLiteral("s/%1/%2/gI").arg(FindWord, ReplaceWord), input});
    if (!sed.waitForFinished(600000) || sed.exitCode() != 0)
        return fail("sed failed");
    const double sedMs = double(clock.nsecsElapsed()) / 1e6;

    QFile sedFile(sedOut);
    if (!sedFile.open(QIODevice::ReadOnly))
        return fail("cannot read the output of sed");
    const bool same = QString::fromUtf8(sedFile.readAll()) == buffer.text();

    std::printf("document: %s (%d characters)\n", qPrintable(input), originalLength);
    std::printf("replace all \"%s\" -> \"%s\": %d replacements, %d undo step(s)\n", qPrintable(FindWord),
                qPrintable(ReplaceWord), count, undoSteps);
    std::printf("ours (text buffer):  %10.1f ms\n", oursMs);
    std::printf("sed (same file):     %10.1f ms\n", sedMs);
    std::printf("ratio ours / sed:    %10.2f\n", sedMs > 0 ? oursMs / sedMs : 0.0);
    std::printf("same text as sed:    %s\n", same ? "yes" : "NO");
    return same ? 0 : 2;
}
