/*
 * Checks the main frame's own behaviour: file icons, the deferred start-up, which documents open
 * at start, how commands are routed and enabled, tabs and the Window and recent-file menus,
 * closing with unsaved work, the temporary-file sweep, drops, the window list and several small
 * dialogs. The first two tests build a TfrmMain directly. The rest use FrameTest, so the frame
 * talks to StandInDocuments and ScriptedPrompts and each check reads what those objects recorded.
 * Most of them call startFrame and then drive the frame through its menu handlers, actions or
 * events, opening a menu first where a test reads enable states.
 */
#include "FrameFixture.h"
#include "fMain.h"
#include "fSplash.h"
#include "uDefinitions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>


// A missing file gives -1. An existing file gets an index that is valid in both image lists, which
// stay the same length so one index serves small and large icons.
TEST(MainFrame, FileIconIndexesAreSharedPerIconAndMissingFilesGiveMinusOne)
{
    // Seeded here because this test has no FrameTest SetUp to do it.
    VantorFolders::seedProgramFolder();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.htm"));
    const QString b = dir.filePath(QStringLiteral("b.htm"));
    for (const QString &path : {a, b}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TfrmMain frame;
    EXPECT_EQ(frame.GetFileIconIndex(dir.filePath(QStringLiteral("missing.htm")), true), -1);
    const int first = frame.GetFileIconIndex(a, true);
    ASSERT_GE(first, 0);
    EXPECT_LT(first, frame.ilstSystemSmall.size());
    EXPECT_EQ(frame.ilstSystemSmall.size(), frame.ilstSystemLarge.size());
    EXPECT_FALSE(frame.ilstSystemSmall.at(first).isNull());
    // The running executable is a second existing file of another kind; only a non-negative index
    // is required for it.
    const int program = frame.GetFileIconIndex(QCoreApplication::applicationFilePath(), false);
    EXPECT_GE(program, 0);
}

TEST(MainFrame, RefusesToCloseUntilTheDeferredStartHasRun)
{
    VantorFolders::seedProgramFolder();
    auto *frame = new TfrmMain;
    QPointer<TfrmMain> alive(frame);
    frmMain = frame;
    // The deferred start-up is expected to release this splash and set frmSplash to null, checked
    // below.
    frmSplash = new TfrmSplash;
    EXPECT_FALSE(ProgramFolder.isEmpty());
    EXPECT_TRUE(ProgramFolder.endsWith(QLatin1Char('/')));

    // Before show no start-up has run, so the close is refused and the QPointer still holds the
    // frame.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(alive);

    frame->show();
    serveEventsUntil([&] { return frame->IsStarted(); });
    ASSERT_TRUE(frame->IsStarted());
    EXPECT_EQ(frmSplash, nullptr); // released by the deferred start-up

    EXPECT_TRUE(frame->close());
    // The frame is deleted only after close returns, so events are served until the QPointer
    // clears; frmMain is expected to be null by then.
    serveEventsUntil([&] { return alive.isNull(); });
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(frmMain, nullptr);
}

// ---------------------------------------------------------------------------
// The frame over stand-in documents.

#include "FrameFixture.h"
#include "fAbout.h"
#include "fTagProperty.h"
#include "uSyntaxManagers.h"
#include "uApplication.h"
#include "fEditMacro.h"
#include "fPublishMsg.h"
#include "fWindowList.h"
#include "uFrameAnnounce.h"
#include "uFolders.h"
#include "uRecentFiles.h"
#include "uStartupState.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

// With an empty FilestoReopen the start creates exactly one document through NewFromNormalTemplate
// and asks no question.
TEST_F(FrameTest, FirstRunStartsWithANewDocumentFromTheNormalTemplate)
{
    startFrame();
    EXPECT_EQ(documents.newFromNormal, 1);
    EXPECT_TRUE(documents.opened.isEmpty());
    EXPECT_EQ(frame->TabCount(), 1);
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.crashNotices, 0);
    // Running: started, not yet closed.
    EXPECT_TRUE(VantorOptions->VantorLoaded());
    EXPECT_TRUE(VantorOptions->VantorCrashed());
}

// Files are reopened in their listed order, and the frame ends with its current tab on the active
// document.
TEST_F(FrameTest, LastSessionsDocumentsReopenInOrderUnlessSwitchedOffForTheRun)
{
    VantorOptions->SetFilestoReopen(QStringLiteral("/w/a.htm,/w/b.css,/w/c.js"));
    startFrame();
    EXPECT_EQ(documents.opened, QStringList({"/w/a.htm", "/w/b.css", "/w/c.js"}));
    EXPECT_EQ(documents.newFromNormal, 0);
    EXPECT_EQ(frame->TabIndex(), documents.active);
    // Deleting the frame directly leaves documents holding the three entries, hence the reset
    // before the second start.
    delete frame.data();

    // "/nf": nothing is reopened and the run starts with a new document.
    documents.reset();
    // FilestoReopen still holds the three paths; only the per-run switch keeps them from opening.
    VantorOptions->SetReopenForSession(false);
    startFrame();
    EXPECT_TRUE(documents.opened.isEmpty());
    EXPECT_EQ(documents.newFromNormal, 1);
}

// A "Version" value under the product key makes start-up open the read-me from HTMLHelp before the
// session's files and then delete the value, so it opens once.
TEST_F(FrameTest, TheReadMeMarkerOpensTheReadMeAndStillReopensTheSession)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QString(VantorProductKey), true));
        reg.WriteString(QStringLiteral("Version"), QStringLiteral("New"));
    }
    VantorOptions->SetFilestoReopen(QStringLiteral("/w/a.htm"));
    startFrame();
    ASSERT_EQ(documents.opened.size(), 2);
    EXPECT_TRUE(documents.opened[0].endsWith(QLatin1String("HTMLHelp/ReadMe.htm")));
    EXPECT_EQ(documents.opened[1], QStringLiteral("/w/a.htm"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QString(VantorProductKey), false));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Version")));
}

// An unfinished start makes the frame ask StartupRepairQuestion once. Answering yes turns off both
// reopening and the new-document start, while no keeps both on, so no reopens "/w/a.htm" and yes
// opens nothing.
TEST_F(FrameTest, AnUnfinishedStartAsksTheRepairQuestion)
{
    // What a start killed inside the deferred start-up leaves behind.
    BeginStartupCrashCheck(*VantorOptions, false);
    VantorOptions->SetFilestoReopen(QStringLiteral("/w/a.htm"));
    for (const bool yes : {false, true}) {
        // Fresh prompts and documents each round, since the previous round's frame left its
        // question and documents behind.
        prompts = ScriptedPrompts();
        prompts.yes = yes;
        documents.reset();
        BeginStartupCrashCheck(*VantorOptions, false);
        startFrame();
        EXPECT_EQ(prompts.asked, QStringList{StartupRepairQuestion});
        // For yes both flags read false; for no both stay true.
        EXPECT_EQ(VantorOptions->ReopenFiles(), !yes);
        EXPECT_EQ(VantorOptions->StartWithNewDoc(), !yes);
        // Yes: neither the session nor a new document opens.
        EXPECT_EQ(documents.opened.size(), yes ? 0 : 1);
        // No new document in either round: with no the session file opens instead, and with yes
        // the new-document start is off.
        EXPECT_EQ(documents.newFromNormal, 0);
        delete frame.data();
    }
}

// Commands go through CommandAction to the active window, which records them in calls. With no
// document the same triggers record nothing and every Edit entry is disabled.
TEST_F(FrameTest, MenuCommandsReachTheActiveDocumentAndFollowTheDocumentCount)
{
    startFrame();
    // The start-up document is unmodified, so it closes without a question and leaves no active
    // window.
    documents.CloseAllDocuments();
    ASSERT_EQ(documents.GetCount(), 0);
    const char *names[] = {"mnuFileSave", "mnuFormatBold", "mnuFormatHeading2", "mnuTableCell", "mnuInsertDateTime"};
    for (const char *name : names) {
        QAction *action = frame->CommandAction(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    EXPECT_TRUE(documents.window.calls.isEmpty());

    // Edit menu with no document: all disabled (Preferences too, while it
    // is not built: it says so on the status line).
    frame->mnuEditClick();
    for (QAction *action : frame->mnuEdit->actions()) {
        if (action->isSeparator())
            continue;
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    EXPECT_EQ(frame->FindMenuAction(QStringLiteral("mnuEditPreferences"))->statusTip(),
              QStringLiteral("Preferences is not available yet."));
    frame->mnuDocumentMenuClick(TCommandMenu::Insert);
    EXPECT_FALSE(frame->CommandAction(QStringLiteral("mnuInsertImage"))->isEnabled());

    // Run with one document and again with two, so the check holds for more than one open
    // document.
    for (int count : {1, 2}) {
        documents.OpenDocumentFile(QStringLiteral("/w/doc%1.htm").arg(count));
        // Cleared after the open so only the commands triggered below are compared.
        documents.window.calls.clear();
        // Menus are enabled as they open.
        frame->mnuFileClick();
        for (TCommandMenu menu : {TCommandMenu::Insert, TCommandMenu::Format, TCommandMenu::Table, TCommandMenu::Form})
            frame->mnuDocumentMenuClick(menu);
        for (const char *name : names)
            frame->CommandAction(QLatin1String(name))->trigger();
        // The table-cell command reaches the window as inserted text, and the heading command
        // carries its level.
        EXPECT_EQ(documents.window.calls,
                  QStringList({"Save", "FormatBold", "InsertHeading 2", "SetSelText <TD></TD>", "InsertDateTime"}));
        frame->mnuDocumentMenuClick(TCommandMenu::Insert);
        EXPECT_TRUE(frame->CommandAction(QStringLiteral("mnuInsertDateTime"))->isEnabled());
        // A command whose dialog is not built yet stays disabled with its hint.
        EXPECT_FALSE(frame->CommandAction(QStringLiteral("mnuInsertImage"))->isEnabled());
        EXPECT_EQ(frame->CommandAction(QStringLiteral("mnuInsertImage"))->statusTip(),
                  QStringLiteral("Image is not available yet."));
        frame->mnuEditClick();
        // Cut needs a selection, so it stays disabled while selLength is 0 and is enabled once it
        // is 4 below.
        EXPECT_FALSE(frame->CommandAction(QStringLiteral("mnuEditCut"))->isEnabled());
        EXPECT_FALSE(frame->CommandAction(QStringLiteral("mnuEditAccessibility"))->isEnabled());
    }
    documents.window.selLength = 4;
    documents.window.canUndo = true;
    frame->mnuEditClick();
    EXPECT_TRUE(frame->CommandAction(QStringLiteral("mnuEditCut"))->isEnabled());
    // The caption is "&Undo " followed by the window's undoText.
    EXPECT_EQ(frame->CommandAction(QStringLiteral("mnuEditUndo"))->text(), QStringLiteral("&Undo Typing"));
    frame->mnuDocumentMenuClick(TCommandMenu::Format);
    EXPECT_TRUE(frame->CommandAction(QStringLiteral("mnuFormatUnix"))->isChecked());
    EXPECT_FALSE(frame->CommandAction(QStringLiteral("mnuFormatWindows"))->isChecked());
}

// After every open and close the frame's tabs must match docs one to one, captions included, and
// the current tab must equal active.
TEST_F(FrameTest, TabIndexStaysTheDocumentIndexAfterOpensAndCloses)
{
    startFrame();
    for (const char *name : {"/w/b.htm", "/w/c.css", "/w/d.js", "/w/e.txt"})
        documents.OpenDocumentFile(QLatin1String(name));
    // An ASSERT failure here ends only this lambda, not the test.
    const auto inStep = [&] {
        ASSERT_EQ(frame->TabCount(), documents.GetCount());
        for (int i = 0; i < documents.GetCount(); ++i) {
            const QString name = documents.docs[i].name;
            EXPECT_EQ(frame->tabPages->tabText(i), name.isEmpty() ? QStringLiteral("Untitled") : name.section('/', -1));
        }
        EXPECT_EQ(frame->TabIndex(), documents.active);
    };
    inStep();
    // Starting from Untitled, b, c, d, e: closing index 2 removes c.css and selects d.js, then
    // closing 0 removes Untitled and selects b.htm.
    documents.close(2);
    inStep();
    documents.close(0);
    inStep();
    // A click on a tab shows its document.
    frame->tabPages->setCurrentIndex(0);
    EXPECT_EQ(documents.active, 0);
    // Closing e.txt, the last of b, d, e, selects d.js, which the Window menu below checks.
    documents.close(documents.GetCount() - 1);
    inStep();

    // The Window menu lists the documents and checks the shown one.
    frame->mnuWindowClick();
    QStringList items;
    for (QAction *action : frame->mnuWindow->actions())
        if (action->objectName().startsWith(QLatin1String("pop")))
            items << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
    EXPECT_EQ(items, QStringList({"&1 /w/b.htm", "&2 /w/d.js *"}));
}

// Twelve documents are open (the start-up Untitled plus eleven), so entry &1 is Untitled, &10 is
// /w/8.htm, and mnuWindowMore follows.
TEST_F(FrameTest, TheWindowMenuStopsAtTenDocuments)
{
    startFrame();
    for (int i = 0; i < 11; ++i)
        documents.OpenDocumentFile(QStringLiteral("/w/%1.htm").arg(i));
    frame->mnuWindowClick();
    const QList<QAction *> actions = frame->mnuWindow->actions();
    EXPECT_EQ(actions.last()->objectName(), QStringLiteral("mnuWindowMore"));
    EXPECT_EQ(actions.at(actions.size() - 2)->text(), QStringLiteral("&10 /w/8.htm"));
}

// Eleven files are added; the menu shows the newest first, so p11 is &1 and p2 is &10.
TEST_F(FrameTest, RecentFilesShowNewestFirstAndAMissingFileIsDropped)
{
    startFrame();
    QTemporaryDir dir;
    for (int i = 1; i <= 11; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.htm").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        AddRecentFile(RecentFileList, path);
    }
    frame->mnuFileClick();
    EXPECT_EQ(frame->mnuFileMRU[0]->text(), QStringLiteral("&1 ") + dir.filePath(QStringLiteral("p11.htm")));
    EXPECT_EQ(frame->mnuFileMRU[9]->text(), QStringLiteral("&10 ") + dir.filePath(QStringLiteral("p2.htm")));
    EXPECT_TRUE(frame->mnuFileMRU[9]->isVisible());

    // Opening entry 3 moves it to the top.
    frame->mnuFileMRU[2]->trigger();
    EXPECT_EQ(documents.opened.last(), dir.filePath(QStringLiteral("p9.htm")));
    EXPECT_EQ(RecentFileList.first(), dir.filePath(QStringLiteral("p9.htm")));

    // After the move the list reads p9, p11, p10, p8, p7, so index 4 is p7, the fifth menu entry.
    const QString gone = RecentFileList.at(4);
    QFile::remove(gone);
    frame->mnuFileClick();
    frame->mnuFileMRU[4]->trigger();
    // A vanished file gives one error and leaves the list, which then has one entry fewer than the
    // ten slots, so the tenth is hidden.
    EXPECT_EQ(prompts.errors, QStringList{QStringLiteral("The file ") + gone + QStringLiteral(" could not be found.")});
    EXPECT_FALSE(RecentFileList.contains(gone));
    frame->mnuFileClick();
    EXPECT_FALSE(frame->mnuFileMRU[9]->isVisible());
}

// Three rounds: Cancel keeps the frame and the modified document, while Yes and No both close, and
// Yes also logs a save.
TEST_F(FrameTest, ClosingWithADirtyDocumentFollowsTheAnswer)
{
    struct Case { char answer; bool closes; bool saved; };
    const Case cases[] = {{'c', false, false}, {'y', true, true}, {'n', true, false}};
    for (const Case &c : cases) {
        documents.reset();
        prompts = ScriptedPrompts();
        VantorOptions->SetFilestoReopen(QString()); // each round starts with one new document
        startFrame();
        ASSERT_EQ(documents.GetCount(), 1);
        // The start-up document is renamed and marked modified, so the close meets one unsaved
        // named document beneath a clean one opened on top.
        documents.docs[0].name = QStringLiteral("/w/new.htm");
        documents.docs[0].modified = true;
        documents.OpenDocumentFile(QStringLiteral("/w/clean.htm"));
        AddRecentFile(RecentFileList, QStringLiteral("/w/recent.htm"));
        // One answer is enough: clean.htm, the last document, closes without a question, then
        // new.htm is asked about.
        documents.answers = QString(QLatin1Char(c.answer));
        QSignalSpy announced(&FrameAnnouncer(), &TFrameAnnouncer::frameClosed);

        EXPECT_EQ(frame->close(), c.closes) << c.answer;
        // A successful close deletes the frame later, so events are served until the QPointer
        // clears; a cancelled close needs no wait.
        serveEventsUntil([&] { return frame.isNull() || !c.closes; });
        EXPECT_EQ(documents.questions, QStringList{"Save changes to /w/new.htm?"}) << c.answer;
        EXPECT_EQ(documents.saved.size(), c.saved ? 1 : 0) << c.answer;
        EXPECT_EQ(frame.isNull(), c.closes) << c.answer;
        EXPECT_EQ(announced.size(), c.closes ? 1 : 0) << c.answer;
        if (!c.closes) {
            // Still running and usable; the clean document was closed already.
            EXPECT_FALSE(frame->IsClosing());
            EXPECT_TRUE(frame->IsStarted());
            EXPECT_EQ(documents.GetCount(), 1);
            // The crash marker set by start-up stays set while the frame keeps running.
            EXPECT_TRUE(VantorOptions->VantorCrashed());
            delete frame.data();
            continue;
        }
        // A completed close clears the crash marker, stores the reopen list in close order and
        // writes RecentFileList to the registry.
        EXPECT_FALSE(VantorOptions->VantorCrashed());
        EXPECT_EQ(VantorOptions->FilestoReopen().toStdString(), "/w/clean.htm,/w/new.htm");
        QStringList stored;
        ReadRecentFileList(*VantorReg, stored);
        EXPECT_EQ(stored, QStringList{"/w/recent.htm"});
        VantorOptions->SetVantorCrashed(true);
    }
}

// ~vtother.tmp, written before this frame started, and ~vtprev.htm, which does not end in .tmp,
// survive shut-down; ~vtown.tmp, written after the start, is removed.
TEST_F(FrameTest, ShutDownSweepsOnlyTheTemporaryFilesOfThisCopy)
{
    const QDir temp(VantorFolders::tempFolder());
    const QString foreign = temp.filePath(QStringLiteral("~vtother.tmp"));
    testsupport::writeFile(foreign, "other copy");
    startFrame();
    const QString own = temp.filePath(QStringLiteral("~vtown.tmp"));
    testsupport::writeFile(own, "ours");
    const QString kept = temp.filePath(QStringLiteral("~vtprev.htm"));
    testsupport::writeFile(kept, "not a match");
    // Closing the one unmodified document first lets the frame close without a question.
    documents.CloseAllDocuments();
    ASSERT_TRUE(frame->close());
    serveEventsUntil([&] { return frame.isNull(); });
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFile::exists(kept));
}

// A "[FileOpen]" macro opens only its last line, and an empty macro opens nothing.
TEST_F(FrameTest, DroppedFilesOpenByTypeAndDdeOpensTheLastLine)
{
    startFrame();
    frame->VTORDDEExecuteMacro({QStringLiteral("[FileOpen]"), QStringLiteral("/x/one.htm"), QStringLiteral("/x/two.htm")});
    frame->VTORDDEExecuteMacro({});
    EXPECT_EQ(documents.opened, QStringList{"/x/two.htm"});
}

// Files dropped on the frame's document area go through the frame's drop
// handling: documents of a known type open, others are refused with a message.
TEST_F(FrameTest, FilesDroppedOnTheFrameOpenByType)
{
    startFrame();
    // Clears anything start-up opened, so only the dropped files are compared.
    documents.opened.clear();
    QWidget *target = frame->mdiClient->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/x/page.htm")), QUrl::fromLocalFile(QStringLiteral("/x/style.css")),
                  QUrl::fromLocalFile(QStringLiteral("/x/picture.bmp")), QUrl(QStringLiteral("http://example.com/a.htm"))});
    const QPointF where(10, 10);
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(documents.opened, QStringList({"/x/page.htm", "/x/style.css"}));
    EXPECT_EQ(prompts.messages, QStringList{"Vantor cannot open a file of this type."});

    // Something that is not a file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("plain text"));
    QDragEnterEvent textEnter(where.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts unaccepted, so a false result shows the frame refused the text drag rather than a
    // default left in place.
    textEnter.setAccepted(false);
    QCoreApplication::sendEvent(target, &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
}

// The list shows every document and starts on the first row, and OK switches to the chosen row; OK
// with no selection leaves the active document unchanged.
TEST_F(FrameTest, SelectWindowShowsTheChosenDocument)
{
    startFrame();
    documents.OpenDocumentFile(QStringLiteral("/w/b.htm"));
    documents.OpenDocumentFile(QStringLiteral("/w/c.htm"));
    TfrmWindowList list(frame);
    ASSERT_EQ(list.lstWindows->count(), 3);
    // The start-up document has no name, so its row reads "Untitled" like its tab.
    EXPECT_EQ(list.lstWindows->item(0)->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(list.lstWindows->currentRow(), 0);
    list.lstWindows->setCurrentRow(1);
    list.btnOk->click();
    EXPECT_EQ(frame->TabIndex(), 1);
    EXPECT_EQ(documents.active, 1);

    TfrmWindowList none(frame);
    none.lstWindows->clearSelection();
    none.btnOk->click();
    EXPECT_EQ(documents.active, 1);
}

// The About box adds ".<revision>" only when a revision is set, and ticking the publish notice's
// box turns ShowPublishMsg off even on Cancel.
TEST_F(FrameTest, SmallWindows)
{
    VantorOptions->SetVersion(QStringLiteral("6"));
    VantorOptions->SetRevision(QString());
    EXPECT_EQ(TfrmAbout().lblVersion->text(), QStringLiteral("Version 6"));
    VantorOptions->SetRevision(QStringLiteral("02"));
    EXPECT_EQ(TfrmAbout().lblVersion->text(), QStringLiteral("Version 6.02"));

    for (const bool tick : {false, true}) {
        TfrmPublishMsg notice;
        notice.chkNoShow->setChecked(tick);
        notice.btnCancel->click();
        EXPECT_EQ(VantorOptions->ShowPublishMsg(), !tick);
    }

    // The text before "}}{{" is dropped, the part between "}}{{" and "{{}}" is the start text, and
    // the part after "{{}}" is the end text; with no markers both functions return the whole
    // string.
    EXPECT_EQ(MacroStartText(QStringLiteral("Bold}}{{<B>{{}}</B>")), QStringLiteral("<B>"));
    EXPECT_EQ(MacroEndText(QStringLiteral("Bold}}{{<B>{{}}</B>")), QStringLiteral("</B>"));
    EXPECT_EQ(MacroStartText(QStringLiteral("no markers")), QStringLiteral("no markers"));
    EXPECT_EQ(MacroEndText(QStringLiteral("no markers")), QStringLiteral("no markers"));
}

// Buttons registered in ButtonDetails follow the enable pass. With one untitled document Save and
// Bold are on and Cut waits for a selection; with no document all five are off.
TEST_F(FrameTest, TheEnablePassSwitchesTheCommandButtons)
{
    QToolButton save, cut, bold, image, pavix;
    const std::pair<int, QToolButton *> buttons[] = {
        {btnidSave, &save}, {btnidCut, &cut}, {btnidBold, &bold}, {btnidImage, &image}, {btnidPavix, &pavix}};
    for (const auto &[id, button] : buttons) {
        // ButtonDetails is a global table, so each entry is reset at the end rather than left
        // pointing at these local buttons.
        ButtonDetails[id] = std::make_unique<TButtonDetails>();
        ButtonDetails[id]->Button = button;
    }
    startFrame(); // one new, untitled document
    EXPECT_TRUE(save.isEnabled());
    EXPECT_FALSE(cut.isEnabled());
    EXPECT_TRUE(bold.isEnabled());
    EXPECT_FALSE(image.isEnabled()); // its dialog is not built yet
    EXPECT_FALSE(pavix.isEnabled()); // the plain frame has no preview pane

    documents.window.selLength = 2;
    frame->UpdateCommandStates();
    EXPECT_TRUE(cut.isEnabled());

    documents.CloseAllDocuments();
    frame->UpdateCommandStates();
    for (const auto &[id, button] : buttons) {
        EXPECT_FALSE(button->isEnabled()) << id;
        ButtonDetails[id].reset();
    }
}

// Without Syntax/Syntax.bin the TfrmMain constructor itself reports FatalStartupMessage, sets
// Application.Terminated and never shows the frame.
TEST_F(FrameTest, AMissingElementCatalogueEndsTheStart)
{
    // Renamed rather than deleted so it can be put back for the tests that follow.
    ASSERT_TRUE(QFile::rename(VantorFolders::programFolder() + QStringLiteral("Syntax/Syntax.bin"),
                              VantorFolders::programFolder() + QStringLiteral("Syntax/Syntax.old")));
    frame = new TfrmMain;
    EXPECT_EQ(prompts.fatal, QStringList{FatalStartupMessage});
    EXPECT_TRUE(Application.Terminated);
    EXPECT_FALSE(frame->isVisible());
    // Terminated is global state, so it is cleared and the file restored before later tests run.
    Application.Terminated = false;
    QFile::rename(VantorFolders::programFolder() + QStringLiteral("Syntax/Syntax.old"),
                  VantorFolders::programFolder() + QStringLiteral("Syntax/Syntax.bin"));
}

// Selecting an element shows its catalogue description, the closing-tag note and one list line per
// set flag bit; selecting an attribute shows a non-empty description.
TEST_F(FrameTest, TagPropertiesDescribeTheSelectedNode)
{
    startFrame();
    const auto catalogue = GetElementSyntaxManager();
    ASSERT_TRUE(catalogue);
    const vantor::CatalogueElement *table = catalogue->findElement(u"TABLE");
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->attributes.isEmpty());
    TfrmTagProperty viewer;
    auto *element = new QTreeWidgetItem(viewer.treeElement, {QStringLiteral("TABLE")});
    auto *attribute = new QTreeWidgetItem(element, {table->attributes.first().name});
    viewer.treeElement->setCurrentItem(element);
    EXPECT_EQ(viewer.lblDesc->text(),
              table->description.isEmpty() ? QStringLiteral("No description available") : table->description);
    EXPECT_EQ(viewer.lblExtraDesc->text(), QStringLiteral("Closing tag required."));
    // Counts the set bits among the low 32 of flags: flags 0b1011 give 3 lines.
    int bits = 0;
    for (int bit = 0; bit < 32; ++bit)
        bits += (table->flags >> bit) & 1;
    EXPECT_EQ(viewer.lstSyntaxDefined->count(), bits);
    viewer.treeElement->setCurrentItem(attribute);
    EXPECT_FALSE(viewer.lblDesc->text().isEmpty());
    // With no flags set the list is emptied.
    viewer.ListSyntaxFlags(0);
    EXPECT_EQ(viewer.lstSyntaxDefined->count(), 0);
}
