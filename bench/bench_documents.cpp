// Times opening, colouring and closing the 20 MB benchmark page as a
// document, and 10,000 small edits at scattered positions, beside a bare
// QScintilla editor doing the same in the same run. Reports the time of
// each step and the memory in use after it, and the peak.
//
//   bench_documents [DATA_DIR]      (default: $VANTOR_BENCH_DATA)
//
// DATA_DIR is a folder written by make-data (it needs doc-20mb.html).
#include "PelidorTextEditorLib_TLB.h"
#include "uVTActiveDocument.h"
#include "uVTHTMLDocument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <Qsci/qscilexerhtml.h>

#include <cstdio>
#include <functional>
#include <random>

namespace {

// Resident and peak resident memory of the process, in MB.
double procStatus(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed() / 1e6;
}

void row(const char *what, double ours, double peer)
{
    std::printf("%-34s %10.1f %10.1f %8.2f %10.1f\n", what, ours, peer, peer > 0 ? ours / peer : 0.0,
                procStatus("VmRSS:"));
}

// The same scattered positions for both editors.
std::vector<int> positions(int length, int count)
{
    std::mt19937 rnd(42);
    std::vector<int> p(count);
    for (int &x : p)
        x = int(rnd() % unsigned(length));
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dataDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("VANTOR_BENCH_DATA");
    const QString page = QDir(dataDir).filePath(QStringLiteral("doc-20mb.html"));
    if (!QFile::exists(page)) {
        std::fprintf(stderr, "cannot read %s (run make-data first)\n", qPrintable(page));
        return 2;
    }
    constexpr int edits = 10000;
    std::printf("%-34s %10s %10s %8s %10s\n", "step", "vantor ms", "qsci ms", "ratio", "RSS MB");

    // The peer: a bare QScintilla editor with its own HTML lexer and undo.
    // Its change notifications are limited as our buffer limits them: as it
    // comes, QScintilla counts characters from the start of the text on
    // every change (measured on a sample below).
    double peerOpen = 0, peerColour = 0, peerEdits = 0, peerClose = 0, peerDefaultPerEdit = 0;
    {
        QsciScintilla *editor = nullptr;
        peerOpen = timed([&] {
            QFile f(page);
            f.open(QIODevice::ReadOnly);
            editor = new QsciScintilla();
            editor->setUtf8(true);
            const QByteArray bytes = f.readAll();
            editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
        });
        peerColour = timed([&] {
            editor->setLexer(new QsciLexerHTML(editor));
            editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        });
        const std::vector<int> at = positions(editor->length(), edits);
        auto insertAt = [&](int i) {
            const long pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, at[i] + 1);
            editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, pos, "ab ");
        };
        constexpr int sample = 100;
        peerDefaultPerEdit = timed([&] {
            for (int i = 0; i < sample; ++i)
                insertAt(i);
        }) / sample;
        editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                              QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE);
        peerEdits = timed([&] {
            for (int i = 0; i < edits; ++i)
                insertAt(i);
        });
        peerClose = timed([&] { delete editor; });
    }
    const double peerPeak = procStatus("VmHWM:");

    TVTHTMLDocument *doc = nullptr;
    TGenericTextEditor *view = nullptr;
    TVTActiveDocument active;
    double open = timed([&] {
        doc = new TVTHTMLDocument();
        if (!doc->LoadFromFile(page))
            std::fprintf(stderr, "load failed\n");
    });
    row("open 20 MB page", open, peerOpen);
    double colour = timed([&] {
        view = new TGenericTextEditor();
        view->resize(800, 600);
        active.SetEditor(view);
        active.AttachDocument(doc, false);
        view->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    });
    row("colour it in an editor", colour, peerColour);
    const std::vector<int> at = positions(doc->GetLength(), edits);
    double edit = timed([&] {
        for (int i = 0; i < edits; ++i)
            doc->InsertText(at[i], QStringLiteral("ab "));
    });
    row("10,000 scattered insertions", edit, peerEdits);
    double undo = timed([&] { doc->UndoTo(edits - 1); });
    row("undo all 10,000", undo, 0);
    double close = timed([&] {
        active.DetachDocument();
        delete view;
        delete doc;
    });
    row("close", close, peerClose);
    std::printf("bare QScintilla with its default change notifications: %.1f ms per insertion\n",
                peerDefaultPerEdit);
    std::printf("peak RSS: %.1f MB (after the bare editor alone: %.1f MB)\n", procStatus("VmHWM:"), peerPeak);
    return 0;
}
