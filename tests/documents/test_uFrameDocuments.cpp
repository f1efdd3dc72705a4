// The frame's commands on the real document window: every routed command
// either does something a user can see (text, selection, clipboard, a file,
// a question, a dialog) or is on the not-built-yet list, refused by the
// window and disabled in the menus with its hint.
#include "fDoc.h"
#include "fMain.h"
#include "uCommandRouting.h"
#include "uDocumentArea.h"
#include "uFindReplace.h"
#include "uFolders.h"
#include "uFrameServices.h"
#include "uMDI.h"
#include "uOptions.h"
#include "uRegistry.h"
#include "uVTDocument.h"
#include "uVantorReg.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Logs every prompt with a word for its kind, so an Observation counts a command that only asked
// or reported something as visible. Both question methods return no. ShowCrashNotice logs nothing.
class RecordingPrompts : public IDocWindowPrompts, public IDocumentMessages, public IFramePrompts
{
public:
    QStringList log;
    int AskYesNoCancel(const QString &Text) override
    {
        log << QStringLiteral("ask ") + Text;
        return mrNo;
    }
    bool AskYesNo(const QString &Text) override
    {
        log << QStringLiteral("ask ") + Text;
        return false;
    }
    void ShowError(const QString &Text) override { log << QStringLiteral("error ") + Text; }
    void ShowInformation(const QString &Text) override { log << QStringLiteral("information ") + Text; }
    void ShowStatus(const QString &Text) override { log << QStringLiteral("status ") + Text; }
    void ShowMessage(const QString &Text) override { log << QStringLiteral("message ") + Text; }
    void ShowCrashNotice() override {}
    void FatalStartupError(const QString &Text) override { log << QStringLiteral("fatal ") + Text; }
};

// What a user could notice after a command.
struct Observation
{
    QString text;
    int selStart = 0;
    int selLength = 0;
    QString clipboard;
    QStringList prompts;
    QByteArray file;
    QByteArray preview;
    int documents = 0;
    QStringList shownWindows;
    QStringList dialogs;
    // The defaulted == compares every field, so a difference in any one counts as a visible
    // effect.
    bool operator==(const Observation &) const = default;
};

using testsupport::serveEventsUntil;

class CommandWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry and a heap options object, deleted in TearDown, come first. The prompt
        // hooks are set before the frame is created, so any prompt it raises reaches the log.
        ASSERT_TRUE(RegistryDatabase::open(dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
        VantorFolders::seedProgramFolder();
        VantorOptions = new TVantorOptions;
        VantorOptions->SetReopenFiles(false);
        VantorOptions->SetBackupFiles(false);
        SetFramePrompts(&prompts);
        SetDocWindowPrompts(&prompts);
        SetDocumentMessages(&prompts);
        qputenv("ORGANIZATION", "Example Works");
        page = dir.filePath(QStringLiteral("walk.htm"));
        testsupport::writeFile(page, "<html><body></body></html>");

        // The frame is also published as frmMain. The test waits until IsStarted reports true, and
        // fails if it never does.
        frame = new TfrmMain;
        frmMain = frame;
        frame->show();
        serveEventsUntil([&] { return frame && frame->IsStarted(); });
        ASSERT_TRUE(frame && frame->IsStarted());

        // Modal dialogs are noted and sent away, so none waits for a user.
        QObject::connect(&dialogWatch, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialogs << QString::fromLatin1(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        // Polls every 20 ms. Class names of dialogs seen go into the observation, so a command
        // that opens a dialog counts as visible.
        dialogWatch.start(20);
    }
    void TearDown() override
    {
        dialogWatch.stop();
        // The QPointer is null once the frame has been destroyed, and then the close-and-delete
        // step is skipped.
        if (frame) {
            FrameDocuments().CloseAllDocuments();
            delete frame.data();
        }
        frmMain = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFramePrompts(nullptr);
        SetDocWindowPrompts(nullptr);
        SetDocumentMessages(nullptr);
        SetFrameDocuments(nullptr);
        delete VantorOptions;
        VantorOptions = nullptr;
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }

    // Null when there is no host or no document window.
    TfrmDoc *window() const { return DocumentHost() ? DocumentHost()->DocumentWindow() : nullptr; }

    // Collects the window's text, selection and preview file, the clipboard, the prompt log, the
    // page as saved on disk, the document count, the visible top-level windows and the dialogs
    // seen. The window list is sorted so its order cannot cause a difference.
    Observation observe() const
    {
        Observation seen;
        if (TfrmDoc *w = window()) {
            seen.text = w->GetText();
            seen.selStart = w->GetSelStart();
            seen.selLength = w->GetSelLength();
            QFile preview(w->GetPreviewFileName());
            if (preview.open(QIODevice::ReadOnly))
                seen.preview = preview.readAll();
        }
        seen.clipboard = QGuiApplication::clipboard()->text();
        seen.prompts = prompts.log;
        QFile file(page);
        if (file.open(QIODevice::ReadOnly))
            seen.file = file.readAll();
        seen.documents = FrameDocuments().GetCount();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                seen.shownWindows << widget->objectName() + QLatin1Char(':') + widget->metaObject()->className();
        seen.shownWindows.sort();
        seen.dialogs = dialogs;
        return seen;
    }

    // The walk's document: a saved page, its text reset and part selected.
    void prepare(bool WholeText = false)
    {
        // The page is reopened only when nothing is open or another file is shown; otherwise the
        // current window is reused and its text is reset.
        if (FrameDocuments().GetCount() == 0 || !window() || window()->GetFileName() != page)
            FrameDocuments().OpenDocumentFile(page);
        ASSERT_NE(window(), nullptr);
        if (FindReplace) {
            FindReplace->CloseFindIfOpen();
            FindReplace->CloseReplaceIfOpen();
        }
        // The first link is relative and the second is an absolute file URL, so the conversions in
        // either direction have something to change.
        const QString absolute = QUrl::fromLocalFile(dir.filePath(QStringLiteral("sub/two.htm"))).toString();
        window()->SetText(QStringLiteral("<p>hello <B>wORLD</B> <a href=\"sub/one.htm\">one</a> <a href=\"")
                          + absolute + QStringLiteral("\">two</a></p>"));
        // The link conversions work on the selection: it holds both links.
        if (WholeText)
            window()->SelectAll();
        else
            window()->SelectRange(3, 14);
        // Each step starts with the same clipboard text, so a copy in one step does not change the
        // next step's starting state.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\tb"));
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString page;
    RecordingPrompts prompts;
    QPointer<TfrmMain> frame;
    QTimer dialogWatch;
    QStringList dialogs;
};

TEST_F(CommandWalk, EveryRoutedCommandIsPerformedOrListedAsNotBuiltYet)
{
    const bool printers = !QPrinterInfo::availablePrinterNames().isEmpty();
    for (const TRoutedCommand &command : RoutedCommands()) {
        SCOPED_TRACE(command.Name);
        const QLatin1String name(command.Name);
        // Only the two link conversions get the whole text selected.
        prepare(name == QLatin1String("mnuFormatAbsRel") || name == QLatin1String("mnuFormatRelAbs"));
        // Something to redo: an edit, undone.
        if (name == QLatin1String("mnuEditRedo")) {
            window()->SetSelText(QStringLiteral("x"));
            window()->GetDocument()->Undo();
        }
        const Observation before = observe();
        bool refused = false;
        try {
            // RouteCommand receives the document count and the active window. ECommandNotBuiltYet
            // marks a refusal; any other exception is recorded as a failure, and the walk goes on.
            RouteCommand(command, FrameDocuments().GetCount(), FrameDocuments().GetActiveWindow());
        } catch (const ECommandNotBuiltYet &) {
            refused = true;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "failed: " << e.what();
        }
        // The condition never holds, so events run for the whole given time before the state is
        // observed.
        serveEventsUntil([] { return false; }, 60);
        const Observation after = observe();
        // A refused command must leave every observed field unchanged.
        if (IsNotBuiltYet(command)) {
            EXPECT_TRUE(refused) << "a command on the not-built-yet list ran";
            EXPECT_EQ(after, before) << "a refused command changed something";
            continue;
        }
        EXPECT_FALSE(refused);
        // With a printer installed, printing only counts the printers.
        if (printers && (name == QLatin1String("mnuFilePrint") || name == QLatin1String("mnuFilePrintSetup")))
            continue;
        EXPECT_FALSE(after == before) << "the command did nothing a user could see";
    }
}

TEST_F(CommandWalk, CommandsNotBuiltYetAreDisabledInTheMenusWithTheirHint)
{
    prepare();
    // The menus' click handlers run first, as when a user opens them, and the action states are
    // read afterwards.
    frame->mnuFileClick();
    frame->mnuEditClick();
    for (TCommandMenu menu : {TCommandMenu::Insert, TCommandMenu::Format, TCommandMenu::Table, TCommandMenu::Form,
                              TCommandMenu::Frame})
        frame->mnuDocumentMenuClick(menu);
    int listed = 0;
    for (const TRoutedCommand &command : RoutedCommands()) {
        QAction *action = frame->CommandAction(QLatin1String(command.Name));
        // Commands with no menu must have no action.
        if (command.Menu == TCommandMenu::None) {
            EXPECT_EQ(action, nullptr) << command.Name;
            continue;
        }
        ASSERT_NE(action, nullptr) << command.Name;
        if (IsNotBuiltYet(command)) {
            ++listed;
            EXPECT_FALSE(action->isEnabled()) << command.Name;
            EXPECT_EQ(action->statusTip(), NotBuiltYetHint(command)) << command.Name;
        } else if (command.MenuRule == TEnableRule::Document) {
            EXPECT_TRUE(action->isEnabled()) << command.Name;
        }
    }
    // An empty not-built-yet list would let the loop pass without checking anything.
    EXPECT_GT(listed, 0);

    // A disabled item's hint reaches the status line when the mouse is over it.
    QAction *spell = frame->CommandAction(QStringLiteral("mnuEditSpell"));
    // The menu is shown and the test waits until it is visible, because actionGeometry is needed
    // to place the mouse over the spelling item.
    frame->mnuEdit->popup(QPoint(0, 0));
    serveEventsUntil([&] { return frame->mnuEdit->isVisible(); }, 2000);
    const QPoint over = frame->mnuEdit->actionGeometry(spell).center();
    QMouseEvent move(QEvent::MouseMove, over, frame->mnuEdit->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(frame->mnuEdit, &move);
    EXPECT_EQ(frame->pnlStatus->text(), QStringLiteral("Check Spelling is not available yet."));
    frame->mnuEdit->hide();
}

// A failing command is reported, with its name on stderr and its message on
// the status line, and the frame goes on.
TEST_F(CommandWalk, AFailingCommandIsReportedOnTheStatusLine)
{
    prepare();
    QAction *spell = frame->CommandAction(QStringLiteral("mnuEditSpell"));
    spell->setEnabled(true); // as a toolbar button or a stale menu would reach it
    spell->trigger();
    // This text, "CheckSpelling", differs from the menu hint "Check Spelling", so the status line
    // shows the failure's own message rather than the item's status tip.
    EXPECT_EQ(frame->pnlStatus->text(), QStringLiteral("CheckSpelling is not available yet."));
}

} // namespace
