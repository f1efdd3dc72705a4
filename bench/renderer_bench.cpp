// Reading the 5 MB benchmark page: our tokeniser beside Qt's own rich-text
// engine (QTextDocument::setHtml) on the same page, in the same run.
//
//   bench_renderer [DATA_DIR]     (else $VANTOR_BENCH_DATA)
//
// The data folder is written by the project's make-data script.
#include "ureadHTML.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Peak resident memory since the last reset, in kB.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

long currentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

struct Figure
{
    double ms = 0;
    long peakKb = 0;
};

template <class F>
Figure measure(F &&work, int rounds)
{
    Figure best{1e18, 0};
    for (int i = 0; i < rounds; ++i) {
        resetPeak();
        const long before = currentKb();
        QElapsedTimer t;
        t.start();
        work();
        const double ms = t.nsecsElapsed() / 1e6;
        best.ms = std::min(best.ms, ms);
        best.peakKb = std::max(best.peakKb, peakKb() - before);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("VANTOR_BENCH_DATA");
    QFile f(dir + QStringLiteral("/page-5mb.html"));
    if (dir.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: %s DATA_DIR (or set VANTOR_BENCH_DATA); page-5mb.html not found\n", argv[0]);
        return 2;
    }
    const QByteArray bytes = f.readAll();
    const QString text = DecodeHtmlBytes(bytes);

    long tokenCount = 0;
    const Figure ours = measure([&] {
        THtmlReader r;
        r.SetSourceBuffer(bytes.constData(), bytes.size());
        r.Start();
        tokenCount = 0;
        do {
            r.NextToken();
            ++tokenCount;
        } while (r.Token != EndOfInput);
    }, 3);

    const Figure qt = measure([&] {
        QTextDocument doc;
        doc.setHtml(text);
    }, 3);

    std::printf("page-5mb.html: %lld bytes, %ld tokens\n", (long long)bytes.size(), tokenCount);
    std::printf("%-36s %10s %12s\n", "", "time ms", "peak +kB");
    std::printf("%-36s %10.1f %12ld\n", "renderer: read and tokenise", ours.ms, ours.peakKb);
    std::printf("%-36s %10.1f %12ld\n", "Qt QTextDocument::setHtml", qt.ms, qt.peakKb);
    std::printf("ratio Qt / renderer (time): %.2f\n", qt.ms / ours.ms);
    return 0;
}
