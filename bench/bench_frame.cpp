// The whole program's path around a large page, offscreen: the real main
// frame starts as the program starts it, then OpenDocumentFile opens the
// 20 MB page; timed until the document window first paints it. Then a small
// page is opened and the tabs are switched to the large page and back, each
// switch timed until the window has painted the document; then the frame is
// closed and deleted as the program ends, the large page unchanged. Peak
// memory is read with the large page open, and in a second run with two
// small pages open beside an empty Qt Widgets window. The peer is a bare
// QScintilla editor that loads and colours the same file. Every side runs
// in a child process of its own; medians of the rounds.
//
//   bench_frame DATA_DIR [ROUNDS]      (default: $VANTOR_BENCH_DATA, 3 rounds)
//
// DATA_DIR is a folder written by bench/make-data (doc-20mb.html, site/).
#include "PelidorTextEditorLib_TLB.h"
#include "fMain.h"
#include "uApplication.h"
#include "uFileCommands.h"
#include "uInitialise.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>

#include <Qsci/qscilexerhtml.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Base = QsciScintillaBase;
constexpr int WaitMs = 120000;

double peakMemory()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void print(const char *key, double value)
{
    std::printf("%s %.3f\n", key, value);
    std::fflush(stdout);
}

// Notes every paint of an editor's viewport, with the length of the text
// the editor showed then.
class PaintWatch : public QObject
{
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    long paintedLength = -1;

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        auto *editor = w ? qobject_cast<QsciScintilla *>(w->parentWidget()) : nullptr;
        if (editor && editor->viewport() == w && editor->isVisible())
            paintedLength = editor->SendScintilla(Base::SCI_GETLENGTH);
        return false;
    }
};

// Serves events until an editor has painted a text of the given length.
bool waitForPaintOf(PaintWatch &watch, long length)
{
    watch.paintedLength = -1;
    QDeadlineTimer deadline(WaitMs);
    while (watch.paintedLength != length && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The paint has been handled once the loop turns again.
    QCoreApplication::processEvents();
    return watch.paintedLength == length;
}

bool startFrame()
{
    Application.Title = QStringLiteral("Vantor Professional 6");
    InitialiseProgram();
    if (!frmMain || Application.Terminated)
        return false;
    frmMain->resize(1024, 768);
    frmMain->show();
    QDeadlineTimer deadline(WaitMs);
    while (!frmMain->IsStarted() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return frmMain->IsStarted();
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// The document tab whose caption names the file.
int tabOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    for (int i = 0; i < frmMain->tabPages->count(); ++i) {
        if (frmMain->tabPages->tabText(i).contains(name))
            return i;
    }
    return -1;
}

// The frame with the large page: open, switch, close.
int runFrameLarge(const QString &large, const QString &small)
{
    if (!startFrame())
        return 2;
    PaintWatch watch;
    QElapsedTimer t;
    t.start();
    OpenDocumentFile(large);
    print("open_call", ms(t));
    if (!waitForPaintOf(watch, long(fileSize(large))))
        return 3;
    print("first_paint", ms(t));
    print("peak_open", peakMemory());

    OpenDocumentFile(small);
    if (!waitForPaintOf(watch, long(fileSize(small))))
        return 4;
    const int largeTab = tabOf(large), smallTab = tabOf(small);
    if (largeTab < 0 || smallTab < 0)
        return 7;
    t.restart();
    frmMain->SetTabIndex(largeTab);
    if (!waitForPaintOf(watch, long(fileSize(large))))
        return 5;
    print("switch_to_large", ms(t));
    t.restart();
    frmMain->SetTabIndex(smallTab);
    if (!waitForPaintOf(watch, long(fileSize(small))))
        return 6;
    print("switch_to_small", ms(t));

    // The program's end: the frame closes (no question: nothing changed),
    // the event loop ends and the frame is deleted.
    t.restart();
    frmMain->close();
    QCoreApplication::processEvents();
    delete frmMain;
    frmMain = nullptr;
    print("close", ms(t));
    print("peak", peakMemory());
    return 0;
}

int runFrameSmall(const QString &a, const QString &b)
{
    if (!startFrame())
        return 2;
    PaintWatch watch;
    OpenDocumentFile(a);
    if (!waitForPaintOf(watch, long(fileSize(a))))
        return 3;
    OpenDocumentFile(b);
    if (!waitForPaintOf(watch, long(fileSize(b))))
        return 4;
    print("peak_small", peakMemory());
    delete frmMain;
    frmMain = nullptr;
    return 0;
}

int runEmptyWindow()
{
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    print("peak_empty", peakMemory());
    return 0;
}

int runPeer(const QString &large)
{
    PaintWatch watch;
    QElapsedTimer t;
    t.start();
    QFile f(large);
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    auto *editor = new QsciScintilla();
    editor->setUtf8(true);
    editor->resize(1024, 700);
    {
        const QByteArray bytes = f.readAll();
        editor->SendScintilla(Base::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
    }
    editor->setLexer(new QsciLexerHTML(editor));
    editor->show();
    if (!waitForPaintOf(watch, long(fileSize(large))))
        return 3;
    print("first_paint", ms(t));
    print("peak_open", peakMemory());
    t.restart();
    delete editor;
    print("close", ms(t));
    return 0;
}

using Figures = std::map<std::string, double>;

bool runChild(const QStringList &args, const QString &home, Figures &out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOR_HOME"), home);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "child %s failed (exit %d)\n", qPrintable(args.value(0)), p.exitCode());
        return false;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> kv = line.split(' ');
        if (kv.size() == 2)
            out[kv[0].toStdString()] = kv[1].toDouble();
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("--frame-large"))
        return runFrameLarge(args.value(2), args.value(3));
    if (mode == QLatin1String("--frame-small"))
        return runFrameSmall(args.value(2), args.value(3));
    if (mode == QLatin1String("--empty"))
        return runEmptyWindow();
    if (mode == QLatin1String("--peer"))
        return runPeer(args.value(2));

    const QString dataDir = args.size() > 1 ? args[1] : qEnvironmentVariable("VANTOR_BENCH_DATA");
    const int rounds = std::max(1, args.value(2, QStringLiteral("3")).toInt());
    const QDir data(dataDir);
    const QString large = data.filePath(QStringLiteral("doc-20mb.html"));
    const QString smallA = data.filePath(QStringLiteral("site/page1.htm"));
    const QString smallB = data.filePath(QStringLiteral("site/page2.htm"));
    if (!QFile::exists(large) || !QFile::exists(smallA)) {
        std::fprintf(stderr, "cannot read %s (run: /usr/bin/python3 bench/make-data DIR)\n", qPrintable(large));
        return 2;
    }

    std::map<std::string, std::vector<double>> ours, peer;
    for (int r = 0; r < rounds; ++r) {
        // A fresh program folder each run, as a new user starts.
        QTemporaryDir home;
        const std::vector<QStringList> children = {
            {QStringLiteral("--frame-large"), large, smallA},
            {QStringLiteral("--peer"), large},
            {QStringLiteral("--frame-small"), smallA, smallB},
            {QStringLiteral("--empty")},
        };
        for (size_t k = 0; k < children.size(); ++k) {
            const QStringList &child = children[(k + size_t(r)) % children.size()];
            QTemporaryDir own;
            Figures f;
            if (!runChild(child, own.path(), f))
                return 1;
            for (const auto &[key, value] : f)
                (child[0] == QLatin1String("--peer") ? peer : ours)[key].push_back(value);
        }
    }

    auto m = [](std::map<std::string, std::vector<double>> &side, const char *key) { return median(side[key]); };
    std::printf("The program's main frame, offscreen, each run in a process of its own, fresh program folder;\n"
                "peer: a bare QScintilla editor loading and colouring the same file. Median of %d rounds.\n\n",
                rounds);
    std::printf("%-52s %10s %10s %8s\n", "step", "ours", "peer", "ratio");
    const double firstPaint = m(ours, "first_paint"), peerPaint = m(peer, "first_paint");
    std::printf("%-52s %10.1f %10.1f %8.2f\n", "OpenDocumentFile(20 MB) until first paint (ms)", firstPaint,
                peerPaint, firstPaint / peerPaint);
    std::printf("%-52s %10.1f\n", "tab switch to the 20 MB page until painted (ms)", m(ours, "switch_to_large"));
    std::printf("%-52s %10.1f\n", "tab switch back to a small page until painted (ms)", m(ours, "switch_to_small"));
    std::printf("%-52s %10.1f %10.1f\n", "close the program, 20 MB page unchanged (ms)", m(ours, "close"),
                m(peer, "close"));
    const double peakOpen = m(ours, "peak_open"), peerPeak = m(peer, "peak_open");
    std::printf("%-52s %10.1f %10.1f %8.2f\n", "peak memory with the 20 MB page open (MB)", peakOpen, peerPeak,
                peakOpen / peerPeak);
    const double small = m(ours, "peak_small"), empty = m(ours, "peak_empty");
    std::printf("%-52s %10.1f %10.1f %8.1f\n", "peak memory, two small pages / empty window (MB)", small, empty,
                small - empty);
    std::printf("\ntargets: first paint at most 0.30 of the peer; tab switch under 100 ms; close under 1000 ms;\n"
                "peak memory at most 1.50 of the peer with the 20 MB page, at most 60 MB above the empty window\n"
                "with two small pages (last column: the difference)\n");
    return 0;
}
