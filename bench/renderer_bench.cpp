// The 5 MB benchmark page through the renderer, beside Qt's own rich-text
// engine (QTextDocument) on the same page, in the same run:
//  - read and tokenise; read, tokenise and build the document model
//    (beside QTextDocument::setHtml);
//  - build, lay out at 1024 pixels and paint the first screen, then lay out
//    again at 600 (beside QTextDocument laid out at the same widths).
//
//   bench_renderer [DATA_DIR]     (else $VANTOR_BENCH_DATA)
//
// The data folder is written by the project's make-data script.
#include "QtRenderCanvas.h"
#include "uhtmlsubs.h"
#include "ureadHTML.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <string>

namespace {

// Peak resident memory since the last reset, in kB.
void resetPeak()
{
    // Writing 5 to clear_refs is the Linux way to reset the process's peak resident size (VmHWM)
    // to its current size, so the next peak read covers only what follows.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the VmHWM line of /proc/self/status; substr(6) drops the tag, and stol skips the spaces
// and stops at the kB unit. Returns -1 when no such line is read.
long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Same parse for VmRSS, the resident size now, which measure subtracts from the peak.
long currentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Sent from the child through a pipe as raw bytes, so it must stay a plain struct with no owning
// members.
struct Figure
{
    double ms = 0;
    long peakKb = 0;
    // Numbers the work hands back to the parent, since the child's own variables die with it.
    double extra[3] = {0, 0, 0};
};

// Runs the work in a child process per round, so each figure's peak memory
// is its own; the best time of the rounds counts. The work may fill extra.
template <class F>
Figure measure(F &&work, int rounds)
{
    // Starting at 1e18 lets the first round that reports back win; if none does, ms stays 1e18 and
    // peakKb 0.
    Figure best;
    best.ms = 1e18;
    for (int i = 0; i < rounds; ++i) {
        int fds[2];
        if (pipe(fds) != 0)
            return best;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Figure f;
            resetPeak();
            const long before = currentKb();
            QElapsedTimer t;
            t.start();
            work(f.extra);
            f.ms = t.nsecsElapsed() / 1e6;
            f.peakKb = peakKb() - before;
            const ssize_t n = write(fds[1], &f, sizeof f);
            // _exit skips the destructors and exit handlers of everything the child inherited, the
            // application object included; the exit code only marks a short write.
            _exit(n == ssize_t(sizeof f) ? 0 : 1);
        }
        close(fds[1]);
        Figure f;
        const ssize_t n = read(fds[0], &f, sizeof f);
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        // A child that died or wrote fewer bytes is skipped, not counted as a zero.
        if (n != ssize_t(sizeof f))
            continue;
        // The fastest round supplies ms and extra, but the peak kept is the largest of all rounds
        // read. Example: 120 ms/9000 kB then 100 ms/8000 kB gives 100 ms with 9000 kB.
        if (f.ms < best.ms) {
            const long peak = std::max(best.peakKb, f.peakKb);
            best = f;
            best.peakKb = peak;
        } else {
            best.peakKb = std::max(best.peakKb, f.peakKb);
        }
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is only a default, so it runs without a display; a platform already set is kept.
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
    // Decoded once, outside every timed span: the renderer reads the raw bytes and Qt this text,
    // so Qt's figures leave out decoding.
    const QString text = DecodeHtmlBytes(bytes);

    long tokenCount = 0;
    const Figure ours = measure([&](double *extra) {
        THtmlReader r;
        r.SetSourceBuffer(bytes.constData(), bytes.size());
        r.Start();
        tokenCount = 0;
        // The do-while counts the final EndOfInput token too.
        do {
            r.NextToken();
            ++tokenCount;
        } while (r.Token != EndOfInput);
        extra[0] = double(tokenCount);
    }, 3);
    // The lambda ran in the forked child, so its write to tokenCount never reached this process;
    // the count comes back through extra[0].
    tokenCount = long(ours.extra[0]);

    // The list and names are destroyed when the lambda returns, still inside the timed span, so
    // their teardown is counted.
    const Figure build = measure([&](double *) {
        TSectionList list;
        TNameList names;
        BuildFromBuffer(list, names, bytes.constData(), bytes.size());
    }, 3);

    const Figure qt = measure([&](double *) {
        QTextDocument doc;
        doc.setHtml(text);
    }, 3);

    // Build, lay out at 1024 and paint the first screen; lay out again at 600.
    const Figure page = measure([&](double *extra) {
        TSectionList list;
        TNameList names;
        BuildFromBuffer(list, names, bytes.constData(), bytes.size());
        QtRenderCanvas measureCanvas;
        int maxWidth = 0;
        QElapsedTimer t;
        t.start();
        // DoLogic's result goes to extra[2] and is printed as the page height at 1024. Both sides
        // lay out at the same 1014 and 590 widths.
        extra[2] = list.DoLogic(measureCanvas, 1024 - 10, maxWidth);
        extra[0] = t.nsecsElapsed() / 1e6;
        QImage screen(1024, 768, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        QtRenderCanvas canvas(&painter);
        list.Draw(canvas, QRect(0, 0, 1024, 768), 5, 0);
        painter.end();
        t.restart();
        list.DoLogic(measureCanvas, 600 - 10, maxWidth);
        extra[1] = t.nsecsElapsed() / 1e6;
    }, 2);

    const Figure qtPage = measure([&](double *extra) {
        QTextDocument doc;
        doc.setHtml(text);
        QElapsedTimer t;
        t.start();
        doc.setTextWidth(1024 - 10);
        // The size is discarded; asking for it makes the document finish laying out at this width
        // before the timer is read.
        doc.size();
        extra[0] = t.nsecsElapsed() / 1e6;
        QImage screen(1024, 768, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        doc.drawContents(&painter, QRectF(0, 0, 1024, 768));
        painter.end();
        t.restart();
        doc.setTextWidth(600 - 10);
        doc.size();
        extra[1] = t.nsecsElapsed() / 1e6;
    }, 2);

    // Every extra comes from the fastest round of its measure.
    const double layout1024 = page.extra[0];
    const double layout600 = page.extra[1];
    const int height1024 = int(page.extra[2]);
    const double qtLayout1024 = qtPage.extra[0];
    const double qtLayout600 = qtPage.extra[1];
    std::printf("page-5mb.html: %lld bytes, %ld tokens, renderer page height %d px at 1024\n",
                (long long)bytes.size(), tokenCount, height1024);
    std::printf("%-48s %10s %12s\n", "", "time ms", "peak +kB");
    std::printf("%-48s %10.1f %12ld\n", "renderer: read and tokenise", ours.ms, ours.peakKb);
    std::printf("%-48s %10.1f %12ld\n", "renderer: read, tokenise and build the model", build.ms, build.peakKb);
    std::printf("%-48s %10.1f %12ld\n", "Qt: QTextDocument::setHtml", qt.ms, qt.peakKb);
    // Ratios above 1 mean Qt took longer: 300 ms against 150 ms prints 2.00.
    std::printf("ratio Qt / renderer (model): %.2f\n\n", qt.ms / build.ms);
    // This total includes the build and the paint, so it exceeds the two layout figures below.
    std::printf("%-48s %10.1f %12ld\n", "renderer: build, lay out 1024, paint, lay out 600", page.ms, page.peakKb);
    std::printf("%-48s %10.1f\n", "  renderer: layout at 1024", layout1024);
    std::printf("%-48s %10.1f\n", "  renderer: layout at 600", layout600);
    std::printf("%-48s %10.1f %12ld\n", "Qt: setHtml, lay out 1024, paint, lay out 600", qtPage.ms, qtPage.peakKb);
    std::printf("%-48s %10.1f\n", "  Qt: layout at 1024", qtLayout1024);
    std::printf("%-48s %10.1f\n", "  Qt: layout at 600", qtLayout600);
    std::printf("ratio Qt / renderer (whole page): %.2f, layout 1024: %.2f, layout 600: %.2f\n", qtPage.ms / page.ms,
                qtLayout1024 / layout1024, qtLayout600 / layout600);
    return 0;
}
