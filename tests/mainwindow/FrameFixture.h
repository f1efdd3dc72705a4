/*
 * Supplies a gtest fixture that builds a TfrmMain over scripted document and prompt objects, so
 * the frame's own behaviour can be checked without real editors. StandInDocuments keeps an ordered
 * list of name and modified pairs. It mirrors every add and close onto the frame's tab bar through
 * frmMain and hands out one StandInWindow, which answers for whichever entry is active.
 * ScriptedPrompts records every question, error and message and answers all yes/no questions from
 * one flag. FrameTest opens a fresh registry in a temporary directory, creates VantorOptions and
 * installs both objects before a test calls startFrame; TearDown removes them in reverse order.
 */
#pragma once
// A main frame over stand-in documents and prompts: each "document" has a
// name and a modified flag, the document window records the operations the
// frame calls on it, and the prompts answer from a script.
#include "fMain.h"
#include "uCommandRouting.h"
#include "uDefinitions.h"
#include "uFolders.h"
#include "uFrameServices.h"
#include "uOptions.h"
#include "uRegistry.h"
#include "uVantorReg.h"
#include "RecordingDocumentWindow.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using testsupport::serveEventsUntil;

// Reads its file name, modified flag and HTML test from the entry owner->active names, so one
// window object serves every document; owner must be set before any of those three is called.
class StandInWindow : public RecordingDocumentWindow
{
public:
    // The caption the frame places after "Undo ", which is why the Edit menu test expects "&Undo
    // Typing".
    StandInWindow() { undoText = QStringLiteral("Typing"); }
    bool GetModified() override;
    QString GetFileName() override;
    bool IsHTMLDocument() override;
    // Returns its input unchanged, so table commands reach SetSelText with exactly the markup the
    // frame built.
    QString TextToTable(const QString &Text) override { return Text; }
    // Records the inserted text after the command name, so the table-cell command appears in calls
    // as "SetSelText <TD></TD>".
    void SetSelText(const QString &Text) override { calls << QStringLiteral("SetSelText ") + Text; }

    // Set by StandInDocuments' constructor; the three lookups defined after that class dereference
    // it without a check.
    class StandInDocuments *owner = nullptr;
};

class StandInDocuments : public IFrameDocuments
{
public:
    // One open document; the order of docs is the tab order, and add and close keep the frame's
    // tab bar in step with it.
    struct Doc { QString name; bool modified; };
    QList<Doc> docs;
    // Index of the shown document. Only SwitchTo, close and reset write it, and it is -1 whenever
    // docs is empty.
    int active = -1;
    StandInWindow window;
    QStringList opened;       // every OpenDocumentFile call
    // Counts NewFromNormalTemplate calls; the start-up tests use it to tell a new-document start
    // from a reopened session.
    int newFromNormal = 0;
    // Answers to "Save changes to ...?": 'y', 'n' or 'c'; asked questions are kept.
    QString answers;
    // Each question as "Save changes to <name>?", in the order CloseAllDocuments asked them.
    QStringList questions;
    // Names of documents answered 'y'; nothing is written anywhere.
    QStringList saved;

    StandInDocuments() { window.owner = this; }
    // Copying is deleted because window.owner points back at this object, so a copy's window would
    // still read the original's list.
    StandInDocuments(const StandInDocuments &) = delete;
    StandInDocuments &operator=(const StandInDocuments &) = delete;
    // Returns the object to its just-built state between rounds of a looped test, keeping
    // window.owner and undoText. It does not touch the frame's tabs, and each test calls it only
    // when no frame is running.
    void reset()
    {
        docs.clear();
        active = -1;
        window.calls.clear();
        window.selLength = 0;
        window.canUndo = false;
        opened.clear();
        newFromNormal = 0;
        answers.clear();
        questions.clear();
        saved.clear();
    }

    int GetCount() override { return int(docs.size()); }
    // No active window once the list is empty, which is what the frame's commands and enable pass
    // see after CloseAllDocuments.
    IDocumentCommands *GetActiveWindow() override { return docs.isEmpty() ? nullptr : &window; }
    IFindReplaceHost *GetFindReplaceTarget() override { return nullptr; }
    // QList::value returns a value-initialized Doc (empty name, modified false) for an
    // out-of-range index, so index -1 reads as an unnamed clean document.
    QString GetDocumentName(int Index) override { return docs.value(Index).name; }
    bool GetDocumentModified(int Index) override { return docs.value(Index).modified; }
    bool IsBusy() override { return false; }
    void SwitchTo(int Index) override { active = Index; }
    bool IsTabSwitchEnabled() override { return true; }
    void FocusEditor() override {}
    // Every request is logged in opened, then the file is added as a clean document and selected.
    void OpenDocumentFile(const QString &FileName) override
    {
        opened << FileName;
        add(FileName, false);
    }
    void NewFromNormalTemplate() override
    {
        ++newFromNormal;
        add(QString(), false);
    }
    void NewFromTemplate() override {}
    void NewFromTemplateFile(const QString &FileName) override { add(FileName, false); }
    void NewDocument(int) override { add(QString(), false); }
    void OpenFilesDialog() override {}
    void OpenRemoteFile() override {}
    void ImportTextFile() override {}
    void SaveAllDocuments() override {}
    // Closes from the last document down to the first, selecting each tab before deciding. An
    // unmodified document closes without a question. A modified one takes the next scripted
    // answer: 'c' stops and returns false with the rest still open, 'y' logs the name in saved,
    // and 'n' just closes. Example: two modified documents with answers "y" close the last one,
    // then the first meets an empty script and cancels.
    bool CloseAllDocuments() override
    {
        while (!docs.isEmpty()) {
            const int index = int(docs.size()) - 1;
            frmMain->SelectDocumentTab(index);
            if (docs[index].modified) {
                questions << QStringLiteral("Save changes to ") + docs[index].name + QStringLiteral("?");
                // An exhausted script counts as Cancel, so an unscripted question keeps the
                // document open.
                const QChar answer = answers.isEmpty() ? QLatin1Char('c') : answers.at(0);
                // Consumes the answer; removing from an empty string does nothing.
                answers.remove(0, 1);
                if (answer == QLatin1Char('c'))
                    return false;
                if (answer == QLatin1Char('y'))
                    saved << docs[index].name;
            }
            // close also appends the name to the reopen list while recording is on; with docs
            // [new.htm, clean.htm], clean.htm goes first, giving "/w/clean.htm,/w/new.htm".
            close(index);
        }
        return true;
    }
    void ShowPreferences() override {}

    // Adds a document as the document manager does: a tab, then selects it.
    void add(const QString &Name, bool Modified)
    {
        // The tab caption is the text after the last '/', so "/w/b.htm" shows as "b.htm", and an
        // empty name shows as "Untitled"; the tab is appended before it is selected, so the index
        // passed exists.
        docs.append({Name, Modified});
        frmMain->AppendTab(Name.isEmpty() ? QStringLiteral("Untitled") : Name.section(QLatin1Char('/'), -1));
        // add never sets active itself; it relies on the frame answering the tab selection with
        // SwitchTo, which the tab tests check through TabIndex() == active.
        frmMain->SelectDocumentTab(int(docs.size()) - 1);
    }
    // Closes one document; a recorded close adds its name to the files to reopen.
    void close(int Index)
    {
        // Names join the reopen list only while VantorOptions exists, RecordingFiles is on and the
        // document has a name; the list is comma-separated with no leading comma, going from "" to
        // "/w/clean.htm" to "/w/clean.htm,/w/new.htm".
        if (VantorOptions && VantorOptions->RecordingFiles() && !docs[Index].name.isEmpty()) {
            QString files = VantorOptions->FilestoReopen();
            VantorOptions->SetFilestoReopen(files.isEmpty() ? docs[Index].name : files + QLatin1Char(',') + docs[Index].name);
        }
        docs.removeAt(Index);
        frmMain->DeleteTab(Index);
        // The next document takes the closed one's place, or the previous one when the last was
        // closed: closing index 2 of 3 leaves two and selects index 1.
        if (!docs.isEmpty())
            frmMain->SelectDocumentTab(qMin(Index, int(docs.size()) - 1));
        else
            active = -1;
    }
};

// All three read through owner->active, so they describe the entry the frame last switched to.
inline bool StandInWindow::GetModified() { return owner->docs.value(owner->active).modified; }
inline QString StandInWindow::GetFileName() { return owner->docs.value(owner->active).name; }
// Only a ".htm" suffix counts as HTML here; ".html" does not.
inline bool StandInWindow::IsHTMLDocument() { return owner->docs.value(owner->active).name.endsWith(QLatin1String(".htm")); }

// Each prompt goes to its own list, and AskYesNo answers every question with the yes field; tests
// start a round afresh by assigning a new ScriptedPrompts.
class ScriptedPrompts : public IFramePrompts
{
public:
    bool yes = false;
    QStringList asked;
    QStringList errors;
    QStringList messages;
    // Counts ShowCrashNotice calls; the first-run test expects none.
    int crashNotices = 0;
    bool AskYesNo(const QString &Text) override { asked << Text; return yes; }
    void ShowError(const QString &Text) override { errors << Text; }
    void ShowMessage(const QString &Text) override { messages << Text; }
    void ShowCrashNotice() override { ++crashNotices; }
    QStringList fatal;
    // Collects each FatalStartupError text; the catalogue test expects exactly FatalStartupMessage
    // here.
    void FatalStartupError(const QString &Text) override { fatal << Text; }
};

// A fresh registry, options object, stand-ins and (on demand) a started frame.
class FrameTest : public ::testing::Test
{
protected:
    // The registry database is opened before EnsureVantorReg. The options, documents and prompts
    // are all in place before any test builds a frame, since TfrmMain's start-up uses them.
    void SetUp() override
    {
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
        // The shipped files, the element catalogue among them.
        VantorFolders::seedProgramFolder();
        VantorOptions = new TVantorOptions;
        SetFrameDocuments(&documents);
        SetFramePrompts(&prompts);
        // Both are globals that earlier tests may have changed, so each test starts with no recent
        // files and ShowReadMe off.
        RecentFileList.clear();
        ShowReadMe = false;
    }
    // Runs in reverse of SetUp: the frame is deleted while its documents, prompts and options
    // still exist, and frmMain is cleared before those are removed.
    void TearDown() override
    {
        // frame is a QPointer, so a frame that already closed and deleted itself reads null here
        // and is not deleted twice.
        if (frame) {
            delete frame.data();
        }
        frmMain = nullptr;
        SetFrameDocuments(nullptr);
        SetFramePrompts(nullptr);
        delete VantorOptions;
        VantorOptions = nullptr;
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }

    // Creates and shows the frame, and waits for the deferred start-up.
    TfrmMain *startFrame()
    {
        // frmMain is the global through which StandInDocuments calls the frame's tab methods, so
        // it is set before start-up adds any document.
        frame = new TfrmMain;
        frmMain = frame;
        frame->show();
        // Start-up runs later from the event loop, so events are served until IsStarted turns
        // true; the QPointer check ends the wait if the frame was deleted meanwhile.
        serveEventsUntil([&] { return frame && frame->IsStarted(); });
        EXPECT_TRUE(frame && frame->IsStarted());
        return frame;
    }

    QTemporaryDir m_dir;
    StandInDocuments documents;
    ScriptedPrompts prompts;
    // A QPointer, so tests and TearDown can tell when a closed frame has deleted itself.
    QPointer<TfrmMain> frame;
};
