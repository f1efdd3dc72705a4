// The command keys on the real frame over real documents: each key is
// pressed in the focused editor, as the user presses it, and must reach its
// command; every keyed action exists and shows its key in its menu.
#include "PelidorTextEditorLib_TLB.h"
#include "fDoc.h"
#include "fMain.h"
#include "uDefinitions.h"
#include "uDocumentArea.h"
#include "uFindReplace.h"
#include "uFolders.h"
#include "uFrameServices.h"
#include "uMDI.h"
#include "uMenuKeys.h"
#include "uOptions.h"
#include "uRegistry.h"
#include "uVantorReg.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Serves events in slices of at most 10 ms until done returns true or the deadline passes; it
// returns either way, so callers check the condition again.
void serveUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Records what would be shown in message boxes.
class QuietPrompts : public IFramePrompts, public IDocWindowPrompts, public IDocumentMessages
{
public:
    // Every text any of the three interfaces would show, in the order shown.
    QStringList shown;
    bool AskYesNo(const QString &Text) override
    {
        shown << Text;
        // Every yes/no question is answered no.
        return false;
    }
    void ShowError(const QString &Text) override { shown << Text; }
    void ShowMessage(const QString &Text) override { shown << Text; }
    void ShowCrashNotice() override {}
    void FatalStartupError(const QString &Text) override { shown << Text; }
    int AskYesNoCancel(const QString &Text) override
    {
        shown << Text;
        // Every three-way question is answered mrNo.
        return mrNo;
    }
    void ShowInformation(const QString &Text) override { shown << Text; }
    void ShowStatus(const QString &) override {}
};

// Each test gets a fresh registry and options, a frame over the real document classes, and prompts
// that record texts instead of showing them; the frame is started and ready before the test body
// runs.
class FrameKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
        VantorFolders::seedProgramFolder();
        VantorOptions = new TVantorOptions;
        // Reopening and the new-document start are off, so the frame starts with no document. The
        // strong, emphasis and paragraph options are off too, and the expected texts below, such
        // as "<B>one</B>", rely on these settings.
        VantorOptions->SetStartWithNewDoc(false);
        VantorOptions->SetReopenFiles(false);
        VantorOptions->SetBackupFiles(false);
        VantorOptions->SetHTMLStrongTag(false);
        VantorOptions->SetHTMLEMTag(false);
        VantorOptions->SetParaContainer(false);
        // Installed before the frame is built, so texts raised during start-up are recorded too.
        SetFramePrompts(&prompts);
        SetDocWindowPrompts(&prompts);
        SetDocumentMessages(&prompts);
        frame = new TfrmMain;
        frmMain = frame;
        frame->show();
        // The real start-up is given up to 30 seconds.
        serveUntil([&] { return frame->IsStarted(); }, 30000);
        ASSERT_TRUE(frame->IsStarted());
    }
    void TearDown() override
    {
        if (frame) {
            // Documents are closed through the frame's document list before the frame goes; a
            // three-way question there is answered mrNo.
            FrameDocuments().CloseAllDocuments();
            delete frame.data();
        }
        frmMain = nullptr;
        // Runs pending deferred deletions before the options and prompts are removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next frame installs the real documents again.
        SetFrameDocuments(nullptr);
        SetFramePrompts(nullptr);
        SetDocWindowPrompts(nullptr);
        SetDocumentMessages(nullptr);
        delete VantorOptions;
        VantorOptions = nullptr;
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }

    // Null when there is no document host; callers assert on it before use.
    static TfrmDoc *window() { return DocumentHost() ? DocumentHost()->DocumentWindow() : nullptr; }

    // The frame active and the shown document's editor focused.
    void focusEditor()
    {
        // QTest sends keys to the focus widget, so the frame must be the active window and the
        // shown editor must hold focus before any press.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_NE(window(), nullptr);
        window()->GetActiveEditor()->setFocus();
        serveUntil([] { return QApplication::focusWidget() == window()->GetActiveEditor(); });
        ASSERT_EQ(QApplication::focusWidget(), window()->GetActiveEditor());
    }

    // Presses a key in the focused editor and lets the edit settle.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The key goes to whatever has focus, so focusEditor must run first; processEvents lets
        // the command's posted work finish before the text is read.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    QuietPrompts prompts;
    QPointer<TfrmMain> frame;
};

TEST_F(FrameKeys, EveryKeyedCommandHasItsActionAndMenusShowTheirKeys)
{
    // Every MenuKeys entry must name an existing action whose shortcut equals its Keys text parsed
    // in portable form.
    for (const TMenuKey &key : MenuKeys) {
        auto *action = frame->findChild<QAction *>(QLatin1String(key.Action));
        ASSERT_NE(action, nullptr) << key.Action;
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(key.Keys), QKeySequence::PortableText))
            << key.Action;
    }
    // A menu entry shows its key beside its caption.
    for (const char *name : {"mnuFileSave", "mnuEditUndo", "mnuEditFind", "mnuFormatBold"}) {
        QAction *action = frame->FindMenuAction(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->shortcut().isEmpty()) << name;
    }
}

TEST_F(FrameKeys, KeysInTheFocusedDocumentReachTheirCommands)
{
    const QString page = m_dir.filePath(QStringLiteral("page.htm"));
    testsupport::writeFile(page, "<p>one</p>\r\n");
    FrameDocuments().OpenDocumentFile(page);
    // The page is the only document, since SetUp turned off every way of starting with one.
    ASSERT_EQ(MDI->GetCount(), 1);
    focusEditor();

    // Keys that edit the text: (text, selection) before, text after.
    struct Edit {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int selStart;
        int selLength;
        const char *expected;
    } edits[] = {
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, 3, 3, "<p><B>one</B></p>\r\n"},
        {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, 3, 3, "<p><I>one</I></p>\r\n"},
        {"Ctrl+U", Qt::Key_U, Qt::ControlModifier, 3, 3, "<p><U>one</U></p>\r\n"},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 3, 0, "<p><BR>one</p>\r\n"},
        {"Ctrl+Shift+Space", Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, 3, 0, "<p>&nbsp;one</p>\r\n"},
        {"Alt+Enter", Qt::Key_Return, Qt::AltModifier, 3, 0, "<p><P>one</p>\r\n"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, 3, 3, "<p></p>\r\n"},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, 3, 3, "<p></p>\r\n"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, 3, 0, "<p>zzone</p>\r\n"},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, 3, 0, "<p>zzone</p>\r\n"},
    };
    // Each edit resets the text and selects from offset 3, the start of "one": length 3 selects
    // "one" and length 0 puts the caret before it. The clipboard holds "zz", so the paste keys
    // give "zzone", and the enable pass runs before each press.
    for (const Edit &e : edits) {
        window()->SetText(QStringLiteral("<p>one</p>\r\n"));
        window()->SelectRange(e.selStart, e.selLength);
        QApplication::clipboard()->setText(QStringLiteral("zz"));
        frame->UpdateCommandStates();
        press(e.key, e.modifiers);
        EXPECT_EQ(window()->GetText(), QString::fromLatin1(e.expected)) << e.name;
    }

    // Copy keys leave the text and fill the clipboard.
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_C, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ControlModifier}}) {
        window()->SetText(QStringLiteral("<p>one</p>\r\n"));
        window()->SelectRange(3, 3);
        QApplication::clipboard()->clear();
        frame->UpdateCommandStates();
        press(key, modifiers);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one")) << int(key);
    }

    // Typing, then undo, redo and save by their keys.
    window()->SetText(QStringLiteral("<p>one</p>\r\n"));
    // Saving first makes the document clean, so the dirty flag below comes from the typing.
    ASSERT_TRUE(window()->SaveDocument());
    window()->SelectRange(3, 0);
    // Unmodified X is typed as text, inserting "x" at the caret.
    press(Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(window()->GetText(), QStringLiteral("<p>xone</p>\r\n"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window()->GetText(), QStringLiteral("<p>one</p>\r\n"));
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window()->GetText(), QStringLiteral("<p>xone</p>\r\n"));
    EXPECT_TRUE(window()->GetDirty());
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(testsupport::readFile(page), QByteArray("<p>xone</p>\r\n"));
    EXPECT_FALSE(window()->GetDirty());

    // F3 finds the next place of the last search.
    ASSERT_NE(FindReplace, nullptr);
    FindReplace->FindText = QStringLiteral("one");
    window()->SelectRange(0, 0);
    // F3 repeats the search held in FindText from the caret: starting at 0 in "<p>xone</p>", the
    // first "one" begins at 4.
    press(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(window()->GetSelStart(), 4);
    EXPECT_EQ(window()->GetSelLength(), 3);

    // The find and replace dialogs.
    struct Dialog {
        const char *name;
        Qt::Key key;
        std::function<QWidget *()> dialog;
    } dialogs[] = {
        {"Ctrl+F", Qt::Key_F, [] { return static_cast<QWidget *>(FindReplace->FindDialog()); }},
        {"Ctrl+R", Qt::Key_R, [] { return static_cast<QWidget *>(FindReplace->ReplaceDialog()); }},
    };
    // Each dialog is closed and the editor focused again, so the next key lands in the editor and
    // not in the dialog.
    for (const Dialog &d : dialogs) {
        press(d.key, Qt::ControlModifier);
        EXPECT_TRUE(d.dialog()->isVisible()) << d.name;
        d.dialog()->close();
        focusEditor();
    }

    // A new document from the Normal template, then Ctrl+Tab back and forth.
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(MDI->GetCount(), 2);
    focusEditor();
    EXPECT_EQ(frame->TabIndex(), 1);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frame->TabIndex(), 0);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frame->TabIndex(), 1);
}

} // namespace
