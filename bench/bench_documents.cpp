// Opening the 20 MB benchmark page in the editing layer beside a bare
// QScintilla editor with its HTML lexer, each side in a child process of its
// own so that the peak memory of one never hides the other's and neither
// inherits the other's heap. Every round runs both sides, the one that goes
// first turning each round; the figures are medians.
//
// Both sides: read the file, put it into an editor of 800x600 that is shown,
// colour it, paint the first screen and take a key; then 10,000 insertions
// at the same scattered positions, undo of those 10,000 steps, close.
// "first screen" ends when the window has painted coloured text and a typed
// key has reached the text; "all coloured" when the whole text is coloured
// (the bare editor colours it all before it shows it; ours colours the text
// in view first and the rest while idle).
//
//   bench_documents DATA_DIR [ROUNDS]      (default: $VANTOR_BENCH_DATA, 3 rounds)
//
// DATA_DIR is a folder written by bench/make-data (it needs doc-20mb.html).
#include "PelidorTextEditorLib_TLB.h"
#include "uVTActiveDocument.h"
#include "uVTHTMLDocument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>

#include <Qsci/qscilexerhtml.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Base = QsciScintillaBase;
constexpr int Edits = 10000;

// Peak resident memory of this process so far, in MB.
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

// The same scattered positions for both editors.
std::vector<int> positions(int length)
{
    std::mt19937 rnd(42);
    std::vector<int> p(Edits);
    for (int &x : p)
        x = int(rnd() % unsigned(length));
    return p;
}

// Tells when a widget has painted since the last reset.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void waitForPaint(QsciScintilla *editor)
{
    PaintWatch watch(editor->viewport());
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The paint event has been handled once the loop turns again.
    QCoreApplication::processEvents();
}

bool typeKey(QsciScintilla *editor, long lengthBefore)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &press);
    return editor->SendScintilla(Base::SCI_GETLENGTH) == lengthBefore + 1;
}

bool firstScreenColoured(QsciScintilla *editor)
{
    const long end = editor->SendScintilla(Base::SCI_GETLINEENDPOSITION,
                                           editor->SendScintilla(Base::SCI_LINESONSCREEN));
    return editor->SendScintilla(Base::SCI_GETENDSTYLED) >= end;
}

void waitUntilAllColoured(QsciScintilla *editor)
{
    while (editor->SendScintilla(Base::SCI_GETENDSTYLED) < editor->SendScintilla(Base::SCI_GETLENGTH))
        QCoreApplication::processEvents();
}

void print(const char *key, double value)
{
    std::printf("%s %.3f\n", key, value);
}

int runPeer(const QString &page)
{
    QElapsedTimer total;
    total.start();
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    auto *editor = new QsciScintilla();
    editor->setUtf8(true);
    editor->resize(800, 600);
    {
        const QByteArray bytes = f.readAll();
        editor->SendScintilla(Base::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
    }
    editor->setLexer(new QsciLexerHTML(editor));
    editor->show();
    waitForPaint(editor);
    const bool coloured = firstScreenColoured(editor);
    // The lexer coloured the whole text before the window showed it.
    waitUntilAllColoured(editor);
    const double allColoured = ms(total);
    const bool key = typeKey(editor, editor->SendScintilla(Base::SCI_GETLENGTH));
    print("first_screen", ms(total));
    print("all_coloured", allColoured);
    print("peak_open", peakMemory());

    // Change notifications limited as our buffer limits them: as it comes,
    // QScintilla counts characters from the start of the text on every change.
    editor->SendScintilla(Base::SCI_SETMODEVENTMASK, Base::SC_MOD_BEFOREINSERT | Base::SC_MOD_BEFOREDELETE);
    const std::vector<int> at = positions(int(editor->length()));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Edits; ++i) {
        const long pos = editor->SendScintilla(Base::SCI_POSITIONBEFORE, at[size_t(i)] + 1);
        editor->SendScintilla(Base::SCI_INSERTTEXT, pos, "ab ");
    }
    print("edits", ms(t));
    t.restart();
    for (int i = 0; i < Edits; ++i)
        editor->SendScintilla(Base::SCI_UNDO);
    print("undo", ms(t));
    t.restart();
    delete editor;
    print("close", ms(t));
    print("peak", peakMemory());
    print("checks", coloured && key ? 1 : 0);
    return 0;
}

int runOurs(const QString &page)
{
    QElapsedTimer total;
    total.start();
    auto *doc = new TVTHTMLDocument();
    if (!doc->LoadFromFile(page))
        return 2;
    auto *view = new TGenericTextEditor();
    view->resize(800, 600);
    TVTActiveDocument active;
    active.SetEditor(view);
    active.AttachDocument(doc, false);
    view->show();
    waitForPaint(view);
    const bool coloured = firstScreenColoured(view);
    const bool key = typeKey(view, view->SendScintilla(Base::SCI_GETLENGTH));
    print("first_screen", ms(total));
    // The key at the top makes Scintilla colour the text after it again.
    waitUntilAllColoured(view);
    print("all_coloured", ms(total));
    print("peak_open", peakMemory());

    const std::vector<int> at = positions(doc->GetLength());
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Edits; ++i)
        doc->InsertText(at[size_t(i)], QStringLiteral("ab "));
    print("edits", ms(t));
    t.restart();
    doc->UndoTo(Edits - 1);
    print("undo", ms(t));
    t.restart();
    active.DetachDocument();
    delete view;
    delete doc;
    print("close", ms(t));
    print("peak", peakMemory());
    print("checks", coloured && key ? 1 : 0);
    return 0;
}

using Figures = std::map<std::string, double>;

bool runSide(const QString &side, const QString &page, Figures &out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {side, page});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the %s side failed\n", qPrintable(side));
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
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--ours"))
        return runOurs(args.value(2));
    if (args.value(1) == QLatin1String("--peer"))
        return runPeer(args.value(2));

    const QString dataDir = args.size() > 1 ? args[1] : qEnvironmentVariable("VANTOR_BENCH_DATA");
    const int rounds = std::max(1, args.value(2, QStringLiteral("3")).toInt());
    const QString page = QDir(dataDir).filePath(QStringLiteral("doc-20mb.html"));
    if (!QFile::exists(page)) {
        std::fprintf(stderr, "cannot read %s (run: /usr/bin/python3 bench/make-data DIR)\n", qPrintable(page));
        return 2;
    }

    std::map<std::string, std::vector<double>> ours, peer;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool oursNow = (k + r) % 2 == 0;
            Figures f;
            if (!runSide(oursNow ? QStringLiteral("--ours") : QStringLiteral("--peer"), page, f))
                return 1;
            for (const auto &[key, value] : f)
                (oursNow ? ours : peer)[key].push_back(value);
        }
    }

    std::printf("20 MB page (%s); each side in its own process; median of %d rounds.\n"
                "Both: read the file into an 800x600 editor that is shown, HTML colouring, first paint\n"
                "and one key; 10,000 insertions at the same scattered positions; undo of those 10,000\n"
                "steps; close. ours: document + buffer + editor control; peer: bare QScintilla editor.\n\n",
                qPrintable(page), rounds);
    std::printf("%-44s %10s %10s %8s\n", "step", "ours", "peer", "ratio");
    const struct
    {
        const char *key;
        const char *label;
    } rows[] = {
        {"first_screen", "open until first screen coloured + key (ms)"},
        {"all_coloured", "open until all coloured (ms)"},
        {"edits", "10,000 scattered insertions (ms)"},
        {"undo", "undo of the 10,000 steps (ms)"},
        {"close", "close (ms)"},
        {"peak_open", "peak memory, document open (MB)"},
        {"peak", "peak memory, whole run (MB)"},
    };
    for (const auto &row : rows) {
        const double a = median(ours[row.key]), b = median(peer[row.key]);
        std::printf("%-44s %10.1f %10.1f %8.2f\n", row.label, a, b, b > 0 ? a / b : 0.0);
    }
    const double firstScreen = median(ours["first_screen"]) / median(peer["all_coloured"]);
    std::printf("\nfirst screen (ours) / load and colour all (peer): %.2f   (target: at most 0.30)\n", firstScreen);
    std::printf("peak memory with the page open, ours / peer:     %.2f   (target: at most 1.50)\n",
                median(ours["peak_open"]) / median(peer["peak_open"]));
    const bool checked = median(ours["checks"]) == 1 && median(peer["checks"]) == 1;
    std::printf("both showed coloured text and took the key:     %s\n", checked ? "yes" : "NO");
    return checked ? 0 : 1;
}
