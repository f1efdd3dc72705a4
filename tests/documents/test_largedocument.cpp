// A large page opened in the document window: the window takes events while
// the rest of the text is still being coloured, and saving meanwhile writes
// the file back byte for byte.
#include "PelidorTextEditorLib_TLB.h"
#include "fDoc.h"
#include "uDefinitions.h"
#include "uDocumentArea.h"
#include "uFileCommands.h"
#include "uFolders.h"
#include "uMDI.h"
#include "uOptions.h"
#include "uVTDocument.h"
#include "uVantorReg.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Base = QsciScintillaBase;

// Answers every question with no and keeps each error text, so the test can print them at the end;
// information and status texts are dropped.
class QuietPrompts : public IDocWindowPrompts, public IDocumentMessages
{
public:
    QStringList errors;
    int AskYesNoCancel(const QString &) override { return mrNo; }
    bool AskYesNo(const QString &) override { return false; }
    void ShowError(const QString &Text) override { errors << Text; }
    void ShowInformation(const QString &) override {}
    void ShowStatus(const QString &) override {}
};

// A page of about Size bytes: tables, lists, paragraphs with letters
// outside ASCII; lines end with LineEnd.
QByteArray largePage(int size, const QByteArray &lineEnd)
{
    QByteArray page = "<html><head><title>Large</title></head>" + lineEnd + "<body bgcolor=\"#FFFFFF\">" + lineEnd;
    // Whole blocks are appended until the size is reached, so the page ends a little past Size.
    // Every block carries two- and three-byte UTF-8 sequences and a counter, so the lines are not
    // all alike.
    for (int i = 0; page.size() < size; ++i) {
        page += "<table border=\"1\"><tr><td width=\"20%\">cell " + QByteArray::number(i)
                + " caf\xC3\xA9</td><td>Z\xC3\xBCrich &amp; more</td></tr></table>" + lineEnd;
        page += "<ul><li>item one</li><li>item two \xE2\x80\x94 dash</li></ul>" + lineEnd;
        page += "<p>Some text of paragraph " + QByteArray::number(i)
                + " with <b>bold</b> and <a href=\"page.htm\">a link</a> in it.</p>" + lineEnd;
    }
    return page + "</body></html>" + lineEnd;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array, which then fails the byte comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LargeDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry database opens before EnsureVantorReg, and the owned options object is
        // published through the global VantorOptions before its setters are called. Autosave is
        // pointed into the temporary directory.
        ASSERT_TRUE(RegistryDatabase::open(dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
        ProgramFolder = VantorFolders::programFolder();
        options = std::make_unique<TVantorOptions>();
        VantorOptions = options.get();
        VantorOptions->SetAutoSaveDirectory(dir.path());
        VantorOptions->SetReopenFiles(false);
        // Wrapped lines are the costly case for a large text.
        VantorOptions->SetEditWordWrap(true);
        // The MDI manager needs the document area as its host before any document is opened. The
        // same QuietPrompts object serves both prompt hooks.
        manager = CreateMDI();
        area = std::make_unique<TDocumentArea>();
        MDI->SetHost(area.get());
        SetDocumentHost(area.get());
        SetDocWindowPrompts(&prompts);
        SetDocumentMessages(&prompts);
        area->resize(800, 600);
        area->show();
    }
    void TearDown() override
    {
        // The steps run roughly in the reverse order of SetUp. Documents are closed and deferred
        // deletions are run before the area and the manager are reset. Global hooks are cleared
        // before the objects they point to are destroyed. The registry is closed before
        // RegistryDatabase::open() is called with no path.
        CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDocumentHost(nullptr);
        area.reset();
        manager.reset();
        SetDocWindowPrompts(nullptr);
        SetDocumentMessages(nullptr);
        VantorOptions = nullptr;
        options.reset();
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }

    // The editor pane that shows the document.
    TGenericTextEditor *shownEditor() const
    {
        // Returns null when there is no document window, or when no editor in it is both visible
        // and holding text. The window can contain several editor children.
        TfrmDoc *window = area->DocumentWindow();
        if (!window)
            return nullptr;
        for (TGenericTextEditor *editor : window->findChildren<TGenericTextEditor *>()) {
            if (editor->isVisible() && editor->SendScintilla(Base::SCI_GETLENGTH) > 0)
                return editor;
        }
        return nullptr;
    }

    static bool allColoured(TGenericTextEditor *editor)
    {
        // SCI_GETENDSTYLED is the position up to which Scintilla has styled the text, so reaching
        // the length means every character is coloured.
        return editor->SendScintilla(Base::SCI_GETENDSTYLED) >= editor->SendScintilla(Base::SCI_GETLENGTH);
    }

    QTemporaryDir dir;
    std::unique_ptr<TVantorOptions> options;
    std::unique_ptr<TMDI> manager;
    std::unique_ptr<TDocumentArea> area;
    QuietPrompts prompts;
};

TEST_F(LargeDocument, TakesEventsWhileTheRestIsColouredAndSavesEveryByte)
{
    const QString path = dir.filePath(QStringLiteral("large.html"));
    // About 6 MiB with CRLF line ends.
    const QByteArray bytes = largePage(6 * 1024 * 1024, "\r\n");
    testsupport::writeFile(path, bytes);

    OpenDocumentFile(path);
    bool handled = false;
    bool colouredWhenHandled = true;
    TGenericTextEditor *editor = nullptr;
    // The zero-delay timer fires on the first pass through the event loop after the open. Its
    // lambda records whether the text was already fully coloured by then, and the test expects
    // that it was not.
    QTimer::singleShot(0, [&] {
        handled = true;
        editor = shownEditor();
        colouredWhenHandled = editor && allColoured(editor);
    });
    // Up to 60 seconds, with events processed in 10 ms slices.
    QDeadlineTimer soon(60000);
    while (!handled && !soon.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(handled);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(colouredWhenHandled) << "the whole text was coloured before the window took an event";

    // A key reaches the text while colouring goes on.
    const long before = editor->SendScintilla(Base::SCI_GETLENGTH);
    editor->SendScintilla(Base::SCI_DOCUMENTEND);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &key);
    EXPECT_EQ(editor->SendScintilla(Base::SCI_GETLENGTH), before + 1);
    MDI->ActiveDocument->GetDocument()->Undo();
    EXPECT_EQ(editor->SendScintilla(Base::SCI_GETLENGTH), before);

    // Saving before the colouring ends writes the whole text.
    const QString copy = dir.filePath(QStringLiteral("copy.html"));
    // The save happens while colouring may still be running. The copy must match the original
    // bytes, CRLF ends included.
    ASSERT_TRUE(MDI->ActiveDocument->GetDocument()->SaveToFile(copy));
    EXPECT_EQ(readFile(copy), bytes);

    // Afterwards the test waits up to two minutes for styling to reach the end.
    QDeadlineTimer later(120000);
    while (!allColoured(editor) && !later.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(allColoured(editor)) << "the rest of the text was never coloured";
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(QLatin1Char('\n')).toStdString();
}

// Every encoding a file can be read in comes back byte for byte, also past
// the size up to which the text is coloured at once.
TEST_F(LargeDocument, SavesTheBytesItReadInEachEncoding)
{
    // The cases cover LF UTF-8, UTF-8 with a byte-order mark and CRLF, windows-1252 bytes that are
    // not valid UTF-8, a short file and an empty one.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf-8", largePage(1024 * 1024, "\n")},
        {"utf-8 with byte-order mark", "\xEF\xBB\xBF" + largePage(1024 * 1024, "\r\n")},
        {"windows-1252", "<p>caf\xE9 \x80 \x93 na\xEFve</p>\r\n" + largePage(700 * 1024, "\r\n")},
        {"small utf-8", QByteArray("<p>\xC3\xA9t\xC3\xA9</p>\n")},
        {"empty", QByteArray()},
    };
    // n gives each case its own pair of input and output names.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("in%1.html").arg(n));
        const QString out = dir.filePath(QStringLiteral("out%1.html").arg(n++));
        testsupport::writeFile(path, c.bytes);
        // A fresh TVTDocument per case, with no window, loads the file and saves it straight back.
        TVTDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(path));
        ASSERT_TRUE(doc.SaveToFile(out));
        EXPECT_EQ(readFile(out), c.bytes);
    }
}

} // namespace
