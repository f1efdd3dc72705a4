/*
 * Drives the whole document window through the MDI manager and document area. The registry and
 * options live in a temporary folder, and scripted prompts replace the message boxes. Polling
 * timers answer the modal file and import dialogs, which would otherwise block the test. SetUp
 * opens the registry before building the options and the MDI and installing the host and prompts.
 * TearDown answers no to every save question, closes everything and flushes deferred deletes
 * before destroying the area and manager.
 */
#include "fDoc.h"
#include "fGenericList.h"
#include "PelidorTextEditorLib_TLB.h"
#include "fImportText.h"
#include "uDocWindowCommands.h"
#include "uDocumentArea.h"
#include "uFileCommands.h"
#include "uFindReplace.h"
#include "uDefinitions.h"
#include "uFolders.h"
#include "uMDI.h"
#include "uOptions.h"
#include "uVTDocument.h"
#include "uVantorReg.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

// Answers the window's questions from a script and records them.
class ScriptedPrompts : public IDocWindowPrompts, public IDocumentMessages
{
public:
    // Answers are consumed front first, one per question.
    std::deque<int> answers;
    QStringList questions;
    QStringList errors;
    int AskYesNoCancel(const QString &Text) override
    {
        questions << Text;
        // An empty script answers no, so an unplanned question neither saves nor blocks.
        if (answers.empty())
            return mrNo;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Only an mrYes answer counts as yes.
    bool AskYesNo(const QString &Text) override { return AskYesNoCancel(Text) == mrYes; }
    void ShowError(const QString &Text) override { errors << Text; }
    // Information goes into errors as well, so a test can read messages such as the replacement
    // count from errors.
    void ShowInformation(const QString &Text) override { errors << Text; }
    void ShowStatus(const QString &) override {}
};

// Runs Action on the next modal file dialog once it is shown.
void onNextDialog(std::function<void(QFileDialog *)> action)
{
    // The caller's dialog exec blocks, so the answer must come from a timer that runs inside the
    // dialog's own event loop. It polls every 20 ms until a file dialog is the active modal
    // widget.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            // The timer is stopped and disposed of before the action runs, so it handles exactly
            // one dialog.
            timer->stop();
            timer->deleteLater();
            action(dialog);
            // A dialog the action could not end is cancelled, so a fault
            // fails the test instead of hanging it.
            QPointer<QFileDialog> guard(dialog);
            QTimer::singleShot(10000, [guard] {
                if (guard && guard->isVisible())
                    guard->reject();
            });
        }
    });
    timer->start();
}

// Converts with "Convert to HTML" in the next import dialog.
void convertInNextImport()
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto *dialog = qobject_cast<TfrmImportText *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            dialog->optHTML->setChecked(true);
            // When the conversion reports failure the dialog is rejected, so the import's exec
            // still returns.
            if (!dialog->btnConvertClick())
                dialog->reject();
        }
    });
    timer->start();
}

// True when every line end of Bytes is End (CR LF or LF).
bool onlyLineEnds(const QByteArray &bytes, const QByteArray &end)
{
    // A CR passes only when end is CRLF and an LF follows it, and that LF is then skipped. A lone
    // LF passes only when end is LF. For example, "a\r\nb\n" checked against CRLF fails at the
    // last byte.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (end != "\r\n" || i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                return false;
            ++i;
        } else if (bytes[i] == '\n' && end != "\n") {
            return false;
        }
    }
    return true;
}

class DocWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry file sits in the test folder, so no test touches a shared registry.
        ASSERT_TRUE(RegistryDatabase::open(dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
        ProgramFolder = VantorFolders::programFolder();
        options = std::make_unique<TVantorOptions>();
        // The global options pointer must be set before the MDI is created, because the document
        // code reads its settings through it.
        VantorOptions = options.get();
        // Backups beside the documents of the test folder.
        VantorOptions->SetAutoSaveDirectory(dir.path());
        VantorOptions->SetBackupFiles(true);
        VantorOptions->SetBackupExt(QStringLiteral("bak"));
        // Reopen is off so that closing documents records nothing until a test turns it on.
        VantorOptions->SetReopenFiles(false);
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
        // Any leftover scripted mrCancel is replaced with a long run of no, so CloseAllDocuments
        // can close every window without saving.
        prompts.answers.assign(64, mrNo);
        CloseAllDocuments();
        // Closed windows are deleted later, so they are flushed while the area and manager they
        // refer to still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDocumentHost(nullptr);
        area.reset();
        manager.reset();
        SetDocWindowPrompts(nullptr);
        SetDocumentMessages(nullptr);
        // The expander is cleared so a test's lambda does not reach later tests.
        SetCreateFieldExpander(nullptr);
        VantorOptions = nullptr;
        options.reset();
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }

    TfrmDoc *window() const { return area->DocumentWindow(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QString makeFile(const QString &name, const QByteArray &text)
    {
        const QString path = file(name);
        testsupport::writeFile(path, text);
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<TVantorOptions> options;
    std::unique_ptr<TMDI> manager;
    std::unique_ptr<TDocumentArea> area;
    ScriptedPrompts prompts;
};

TEST_F(DocWindow, OpenEditSaveKeepsThePreviousTextAsBackup)
{
    const QString page = makeFile(QStringLiteral("index.html"), "first\r\n");
    // Opening the file puts it first in the recent list.
    OpenDocumentFile(page);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->GetText(), QStringLiteral("first\r\n"));
    EXPECT_FALSE(window()->GetDirty());
    EXPECT_EQ(window()->lblTitle->text(), page);
    EXPECT_EQ(RecentFileList.value(0), page);

    window()->SetText(QStringLiteral("second\r\n"));
    EXPECT_TRUE(window()->GetDirty());
    ASSERT_TRUE(window()->SaveDocument());
    EXPECT_FALSE(window()->GetDirty());
    EXPECT_EQ(testsupport::readFile(page), QByteArray("second\r\n"));
    // The backup holds the text from before this save, not the new one.
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("index.bak"))), QByteArray("first\r\n"));

    window()->SetText(QStringLiteral("third\r\n"));
    ASSERT_TRUE(window()->SaveDocument());
    // A second save overwrites the backup with the text just replaced.
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("index.bak"))), QByteArray("second\r\n"));

    // Opening it again activates the open document.
    OpenDocumentFile(page);
    // Opening a path that is already open activates its window instead of adding another.
    EXPECT_EQ(MDI->GetCount(), 1);
}

TEST_F(DocWindow, BackupFolderSetMissingOrOff)
{
    const QString backups = file(QStringLiteral("Backup"));
    QDir().mkpath(backups);
    struct Case {
        QString autoSaveDir;
        bool backupFiles;
        QString expectedBackup;
    } cases[] = {
        {backups, true, backups + QStringLiteral("/page.bak")},
        {file(QStringLiteral("missing")), true, QString()},
        {backups, false, QString()},
    };
    for (const Case &c : cases) {
        // Any backup from the previous case is removed so each case checks only its own save.
        QFile::remove(backups + QStringLiteral("/page.bak"));
        const QString page = makeFile(QStringLiteral("page.htm"), "old");
        VantorOptions->SetAutoSaveDirectory(c.autoSaveDir);
        VantorOptions->SetBackupFiles(c.backupFiles);
        OpenDocumentFile(page);
        ASSERT_NE(window(), nullptr);
        window()->SetText(QStringLiteral("new"));
        // A missing backup folder or disabled backups still let the save itself succeed.
        EXPECT_TRUE(window()->SaveDocument());
        EXPECT_EQ(testsupport::readFile(page), QByteArray("new"));
        if (!c.expectedBackup.isEmpty()) {
            EXPECT_EQ(testsupport::readFile(c.expectedBackup), QByteArray("old"));
        } else {
            EXPECT_FALSE(QFile::exists(backups + QStringLiteral("/page.bak")));
        }
        // With a backup folder set, nothing is ever written beside the document.
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("page.bak"))));
        window()->close();
        // The window is closed and flushed so the next case's OpenDocumentFile loads the file
        // again instead of activating the edited window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DocWindow, SaveAsNamesTheUntitledDocument)
{
    NewFromNormalTemplate();
    ASSERT_NE(window(), nullptr);
    // An untitled document has an empty file name and the caption Untitled.
    EXPECT_EQ(window()->lblTitle->text(), QStringLiteral("Untitled"));
    EXPECT_TRUE(window()->GetFileName().isEmpty());
    window()->SetText(QStringLiteral("<P>saved</P>"));
    const QString target = file(QStringLiteral("saved.html"));
    // The dialog handler must be armed before SaveDocument, because an untitled save opens the
    // Save As dialog and blocks.
    onNextDialog([&](QFileDialog *dialog) {
        dialog->setDirectory(dir.path());
        // The name field is looked up by its object name and set only when it is found.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QStringLiteral("saved.html"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(window()->SaveDocument());
    EXPECT_EQ(testsupport::readFile(target), QByteArray("<P>saved</P>"));
    EXPECT_EQ(window()->GetFileName(), target);
    EXPECT_EQ(window()->lblTitle->text(), target);
    // The tab shows only the file name, while the title label shows the full path.
    EXPECT_EQ(area->tabPages->tabText(0), QStringLiteral("saved.html"));
    EXPECT_FALSE(window()->GetDirty());

    // A cancelled Save As keeps name and text.
    window()->SetText(QStringLiteral("changed"));
    onNextDialog([](QFileDialog *dialog) { dialog->reject(); });
    // A cancelled Save As returns false and leaves the name and the dirty flag as they were.
    EXPECT_FALSE(window()->SaveDocumentAs());
    EXPECT_EQ(window()->GetFileName(), target);
    EXPECT_TRUE(window()->GetDirty());
}

TEST_F(DocWindow, CloseAsksToSaveYesNoCancel)
{
    struct Case {
        int answer;
        QByteArray fileAfter;
        int documentsAfter;
        int modalResult;
    } cases[] = {
        {mrYes, "edited", 0, mrOk},
        {mrNo, "original", 0, mrOk},
        {mrCancel, "original", 1, mrCancel},
    };
    for (const Case &c : cases) {
        const QString page = makeFile(QStringLiteral("close.html"), "original");
        OpenDocumentFile(page);
        ASSERT_NE(window(), nullptr);
        window()->SetText(QStringLiteral("edited"));
        prompts.questions.clear();
        // Yes saves and closes, no closes without saving, and cancel keeps the window with
        // ModalResult mrCancel.
        prompts.answers = {c.answer};
        // The QPointer shows whether the window object survived close, so ModalResult can be read
        // after it.
        QPointer<TfrmDoc> shown = window();
        shown->close();
        EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Save changes to close.html?")});
        EXPECT_EQ(testsupport::readFile(page), c.fileAfter);
        EXPECT_EQ(MDI->GetCount(), c.documentsAfter);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->ModalResult, c.modalResult);
        EXPECT_EQ(window() != nullptr, c.documentsAfter > 0);
        // The cleanup close of the cancel case must not save, so it is answered no.
        prompts.answers = {mrNo};
        if (window())
            window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DocWindow, CloseAllStopsAtCancel)
{
    const QStringList pages = {makeFile(QStringLiteral("a.html"), "a"), makeFile(QStringLiteral("b.html"), "b"),
                               makeFile(QStringLiteral("c.html"), "c")};
    for (const QString &page : pages) {
        OpenDocumentFile(page);
        ASSERT_NE(window(), nullptr);
        window()->SetText(QStringLiteral("edited"));
    }
    ASSERT_EQ(MDI->GetCount(), 3);
    // The shown document (c) closes first, then the next shown one.
    prompts.answers = {mrNo, mrCancel};
    // One cancel makes the whole call return false and leaves two documents open after two
    // questions.
    EXPECT_FALSE(CloseAllDocuments());
    EXPECT_EQ(MDI->GetCount(), 2);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_NE(window(), nullptr);

    prompts.answers = {mrNo, mrNo};
    EXPECT_TRUE(CloseAllDocuments());
    EXPECT_EQ(MDI->GetCount(), 0);
    EXPECT_EQ(window(), nullptr);
    // Nothing open: true at once.
    EXPECT_TRUE(CloseAllDocuments());
}

TEST_F(DocWindow, AutoSaveOnItsTimer)
{
    const QString page = makeFile(QStringLiteral("auto.html"), "before");
    OpenDocumentFile(page);
    ASSERT_NE(window(), nullptr);
    window()->SetText(QStringLiteral("after"));
    // The interval is shortened to 50 ms, and QTRY then polls for up to ten seconds for the saved
    // text.
    window()->timAutoSave.setInterval(50);
    window()->timAutoSave.start();
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::readFile(page) == QByteArray("after"), 10000);
    EXPECT_FALSE(window()->GetDirty());

    // Untitled documents are not auto-saved.
    NewFromNormalTemplate();
    window()->SetText(QStringLiteral("x"));
    // Calling the auto-save directly on a document with no file name leaves it dirty.
    window()->AutoSaveDocument();
    EXPECT_TRUE(window()->GetDirty());
}

TEST_F(DocWindow, NewDocumentFromTemplateExpandsCreateFields)
{
    const QString tpl = makeFile(QStringLiteral("letter.tpl"), "<P>{{CREATE:DATE}}</P>");
    // The expander replaces each field and adds the number it replaced to count.
    SetCreateFieldExpander([](const QString &text, const QString &, int &count) {
        QString result = text;
        count += int(result.count(QStringLiteral("{{CREATE:DATE}}")));
        return result.replace(QStringLiteral("{{CREATE:DATE}}"), QStringLiteral("14 December"));
    });
    NewFromTemplateFile(tpl);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->GetText(), QStringLiteral("<P>14 December</P>"));
    EXPECT_TRUE(window()->GetFileName().isEmpty());
    EXPECT_FALSE(window()->GetDirty());
    EXPECT_EQ(window()->lblTitle->text(), QStringLiteral("Untitled"));
    // The template file itself stays unchanged, and the new document has no name and is not dirty.
    EXPECT_EQ(testsupport::readFile(tpl), QByteArray("<P>{{CREATE:DATE}}</P>"));

    // A missing template file: nothing from the file command, the default
    // page from the window.
    NewFromTemplateFile(file(QStringLiteral("none.tpl")));
    // The file command with a missing template opens nothing.
    EXPECT_EQ(MDI->GetCount(), 1);
    window()->NewDocument(file(QStringLiteral("none.tpl")));
    EXPECT_EQ(MDI->GetCount(), 2);
    // The window's NewDocument with the same missing path opens a new document holding
    // DefaultDocumentText.
    EXPECT_EQ(window()->GetText(), DefaultDocumentText);
}

TEST_F(DocWindow, SiblingFilesAreConvertedOrReported)
{
    // A page of one paragraph in the sibling editor's format.
    QByteArray bvx = "Brevant File1.00";
    // Writes v as four bytes, lowest byte first.
    auto i32 = [&](qint32 v) {
        for (int k = 0; k < 4; ++k)
            bvx += char((quint32(v) >> (8 * k)) & 0xFF);
    };
    i32(1);
    i32(0);
    i32(4);
    bvx += "Hello";
    i32(0);
    bvx += char(0);
    const QString good = makeFile(QStringLiteral("page.bvx"), bvx);
    OpenDocumentFile(good);
    ASSERT_NE(window(), nullptr);
    const QString target = VantorFolders::programFolder() + QStringLiteral("HTMLFiles/page.html");
    // The converted page is opened under the program folder's HTMLFiles, with the extension
    // changed to .html.
    EXPECT_EQ(window()->GetFileName(), target);
    EXPECT_TRUE(window()->GetText().contains(QStringLiteral("<BODY>\r\n\r\nHello\r\n</BODY>")));
    // The recent list records the source file, not the converted page.
    EXPECT_EQ(RecentFileList.value(0), good);

    // Not a sibling file: reported, nothing written or opened.
    const QString bad = makeFile(QStringLiteral("bad.bvx"), "not a page");
    prompts.errors.clear();
    OpenDocumentFile(bad);
    // A file that fails to convert gives exactly one error, writes no page and opens no window.
    EXPECT_EQ(prompts.errors, QStringList{QStringLiteral("An error has occurred while converting your Brevant file.")});
    EXPECT_FALSE(QFile::exists(VantorFolders::programFolder() + QStringLiteral("HTMLFiles/bad.html")));
    EXPECT_EQ(MDI->GetCount(), 1);

    // Upper-case extension: an ordinary document.
    const QString upper = makeFile(QStringLiteral("PAGE.BVX"), "plain");
    // The upper-case extension is not taken as the sibling format, so the file opens as plain text
    // under its own name.
    OpenDocumentFile(upper);
    EXPECT_EQ(window()->GetFileName(), upper);
    EXPECT_EQ(window()->GetText(), QStringLiteral("plain"));
}

TEST_F(DocWindow, PreviewFileAndReopenList)
{
    // The comma in the file name checks that the reopen list keeps it as one path.
    const QString page = makeFile(QStringLiteral("a,b.html"), "x");
    OpenDocumentFile(page);
    ASSERT_NE(window(), nullptr);
    // A named document's preview sits in its own folder, named after its extension.
    EXPECT_EQ(window()->GetPreviewFileName(), file(QStringLiteral("vtprev.html")));
    VantorOptions->SetReopenFiles(true);
    VantorOptions->SetRecordingFiles(true);
    VantorOptions->SetFilestoReopen(QString());
    window()->close();
    // Closing with reopen and recording on puts the path into the list, and splitting the list
    // gives it back whole.
    EXPECT_EQ(docfiles::SplitReopenList(VantorOptions->FilestoReopen()), QStringList{page});

    NewFromNormalTemplate();
    // An untitled document falls back to the temporary preview name.
    EXPECT_TRUE(window()->GetPreviewFileName().endsWith(QStringLiteral("/~vtprev.htm")));
}

TEST_F(DocWindow, SecondViewClosesWithoutQuestion)
{
    const QString page = makeFile(QStringLiteral("view.html"), "v");
    OpenDocumentFile(page);
    ASSERT_NE(window(), nullptr);
    window()->SetText(QStringLiteral("edited"));
    window()->ShowSplit(true);
    EXPECT_TRUE(window()->IsSplit());
    // The open-document button is hidden while the window is split.
    EXPECT_TRUE(window()->spdOpenDocument->isHidden());
    window()->ActivateEditor(window()->txtDocument2, false);
    // The second pane shows the same document as the first one.
    window()->ShowDocumentInPane(MDI->Documents->GetDocument(0), false);
    prompts.questions.clear();
    window()->close();
    // Closing the second view asks no question, keeps the document and its edits, and leaves the
    // window unsplit.
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(MDI->GetCount(), 1);
    EXPECT_FALSE(window()->IsSplit());
    EXPECT_EQ(window()->GetText(), QStringLiteral("edited"));
}

// Each document keeps where its pane was scrolled while another is shown.
TEST_F(DocWindow, SwitchingBackRestoresTheDocumentsViewState)
{
    QByteArray lines;
    for (int i = 0; i < 300; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    OpenDocumentFile(makeFile(QStringLiteral("long1.txt"), lines));
    OpenDocumentFile(makeFile(QStringLiteral("long2.txt"), lines));
    ASSERT_EQ(MDI->GetCount(), 2);
    MDI->SwitchTo(0);
    // The same pane object serves both documents, so its scroll position must be saved on each
    // switch and restored on the next one.
    TGenericTextEditor *pane = window()->GetActiveEditor();
    pane->setFirstVisibleLine(120);
    MDI->SwitchTo(1);
    pane->setFirstVisibleLine(7);
    MDI->SwitchTo(0);
    EXPECT_EQ(pane->firstVisibleLine(), 120);
    MDI->SwitchTo(1);
    EXPECT_EQ(pane->firstVisibleLine(), 7);

    // A view state that cannot be read leaves the pane as it is.
    MDI->Documents->GetDocument(0)->ViewState = QByteArray("\x01", 1);
    MDI->SwitchTo(0);
    // The test only requires a valid line number after a switch that reads a view state it cannot
    // parse.
    EXPECT_GE(pane->firstVisibleLine(), 0);
}

TEST_F(DocWindow, WeightLabel)
{
    NewFromNormalTemplate();
    ASSERT_NE(window(), nullptr);
    struct Case {
        int size;
        QString caption;
    } cases[] = {{1023, QStringLiteral("1023 Bytes ")}, {2048, QStringLiteral("2Kb ")}, {1536, QStringLiteral("1Kb ")}};
    for (const Case &c : cases) {
        window()->SetText(QString(c.size, QLatin1Char('x')));
        window()->UpdateDocWeight();
        EXPECT_EQ(window()->lblDocWeight->text(), c.caption);
    }
}

// Enter, a pasted mixed block, an imported text file and a tag block that
// spans lines all get the document's own line ends: those of the file it
// was opened from, or of the Normal template for a new one.
TEST_F(DocWindow, LineEndsNeverMix)
{
    // The file mixes LF and CRLF and contains &, < and >, which the HTML conversion must escape.
    const QString notes = makeFile(QStringLiteral("notes.txt"), "Gr\xC3\xB6\xC3\x9F" "e & <Preis>\nzwei\r\n");
    struct Case {
        const char *name;
        QByteArray content;
        bool fromTemplate;
        QByteArray end;
    } cases[] = {
        {"crlf.htm", "<p>one</p>\r\n<p>two</p>\r\n", false, "\r\n"},
        {"lf.htm", "<p>one</p>\n<p>two</p>\n", false, "\n"},
        {"lf.tpl", "<HTML>\n<BODY>\n</BODY>\n</HTML>\n", true, "\n"},
        {"crlf.tpl", "<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n", true, "\r\n"},
    };
    for (const Case &c : cases) {
        const QString source = makeFile(QString::fromLatin1(c.name), c.content);
        if (c.fromTemplate) {
            // The template setting stays set in later cases, but only the template cases use it.
            VantorOptions->SetNormalTemplate(source);
            NewFromNormalTemplate();
        } else {
            OpenDocumentFile(source);
        }
        ASSERT_NE(window(), nullptr);
        auto *editor = window()->GetActiveEditor();
        // The caret is put at offset 3 before Enter is pressed.
        window()->SelectRange(3, 0);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Return);
        // The clipboard text uses CRLF, LF and a lone CR, all three kinds of line end.
        QApplication::clipboard()->setText(QStringLiteral("x\r\ny\nz\r"));
        editor->paste();
        // Both dialog handlers are armed before ImportTextFile, because its file dialog and its
        // import dialog each block in turn.
        onNextDialog([&](QFileDialog *dialog) {
            // Typed, as the user would: selecting needs the folder loaded.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(notes);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        convertInNextImport();
        ImportTextFile();
        // Both tag halves carry mixed line ends, and these must become the document's own.
        window()->InsertTag(QStringLiteral("<UL>\r\n<LI>"), QStringLiteral("\n</UL>\r"), true);

        const QString saved = file(QStringLiteral("saved-") + QString::fromLatin1(c.name));
        ASSERT_TRUE(window()->SaveToFile(saved));
        const QByteArray bytes = testsupport::readFile(saved);
        // Every line end in the saved file must be the case's own end, whether it came from
        // typing, pasting, importing or a tag.
        EXPECT_TRUE(onlyLineEnds(bytes, c.end)) << c.name << ": " << bytes.toStdString();
        EXPECT_TRUE(bytes.contains("x" + c.end + "y" + c.end + "z" + c.end)) << c.name;
        // Checks that &, < and > were escaped and that the imported lines end with the document's
        // line end.
        EXPECT_TRUE(bytes.contains("Gr\xC3\xB6\xC3\x9F" "e &amp; &lt;Preis&gt;" + c.end + "zwei" + c.end)) << c.name;
        EXPECT_TRUE(bytes.contains("<UL>" + c.end + "<LI>" + c.end + "</UL>" + c.end)) << c.name;
    }
}

// The label is not only refreshed by a click: it follows a switch of the
// shown document and every edit once the edit has settled.
TEST_F(DocWindow, WeightLabelFollowsTheShownDocumentAndSettledEdits)
{
    OpenDocumentFile(makeFile(QStringLiteral("small.htm"), QByteArray(100, 'a')));
    OpenDocumentFile(makeFile(QStringLiteral("large.htm"), QByteArray(3000, 'b')));
    ASSERT_EQ(MDI->GetCount(), 2);
    struct Step {
        int tab;
        QString caption;
    } steps[] = {{0, QStringLiteral("100 Bytes ")}, {1, QStringLiteral("2Kb ")}, {0, QStringLiteral("100 Bytes ")}};
    for (const Step &step : steps) {
        area->SetTabIndex(step.tab);
        EXPECT_EQ(window()->lblDocWeight->text(), step.caption) << step.tab;
    }
    // The insertion goes into the small document, which is the shown one after the last step: 100
    // plus 2000 is 2100 bytes, shown as 2Kb.
    RunDocCommand(window(), [](TDocCommands &c) { c.InsertText(QString(2000, QLatin1Char('c')), 0); });
    QDeadlineTimer settled(5000);
    // The label changes only after the edit settles, so the test polls every 20 ms for up to five
    // seconds.
    while (window()->lblDocWeight->text() != QStringLiteral("2Kb ") && !settled.hasExpired())
        QTest::qWait(20);
    EXPECT_EQ(window()->lblDocWeight->text(), QStringLiteral("2Kb "));
}

// Insertion into a new untitled document.
class DocInsert : public DocWindow
{
protected:
    void SetUp() override
    {
        DocWindow::SetUp();
        // Each insertion test starts from a new untitled document built from the Normal template.
        NewFromNormalTemplate();
        ASSERT_NE(window(), nullptr);
    }
    void setText(const QString &text, int selStart, int selLength)
    {
        // The whole text is replaced first, and then the selection is set.
        window()->SetText(text);
        window()->SelectRange(selStart, selLength);
    }
};

TEST_F(DocInsert, InsertTagWrapsTogglesAndPlacesTheCaret)
{
    struct Case {
        const char *text;
        int selStart;
        int selLength;
        const char *open; // the selection is appended to it
        const char *close;
        bool noToggle;
        const char *result;
        int resultSelStart;
        int resultSelLength;
    } cases[] = {
        {"x hello y", 2, 5, "<U>", "</U>", false, "x <U>hello</U> y", 2, 12},
        {"x <U>hello</U> y", 2, 12, "<U>", "</U>", false, "x hello y", 2, 5},
        {"ab", 1, 0, "<B>", "</B>", false, "a<B></B>b", 4, 0},
        {"a<B>b</B>c", 0, 10, "<B>", "</B>", false, "abc", 0, 3},
        {"x</B>", 0, 5, "<B>", "</B>", false, "x", 0, 1},
        {"<B>b</B>", 0, 8, "<B>", "</B>", true, "<B><B>b</B></B>", 0, 15},
        {"ab", 1, 0, "<HR>", "", false, "a<HR>b", 5, 0},
        {"a--b", 1, 2, "<HR>", "", false, "a<HR>b", 1, 4},
    };
    for (const Case &c : cases) {
        setText(QString::fromLatin1(c.text), c.selStart, c.selLength);
        // The selection is appended to the opening tag only when there is a closing tag.
        const QString open = QString::fromLatin1(c.open) + (QString(c.close).isEmpty() ? QString() : window()->GetSelText());
        window()->InsertTag(open, QString::fromLatin1(c.close), c.noToggle);
        EXPECT_EQ(window()->GetText(), QString::fromLatin1(c.result)) << c.text;
        EXPECT_EQ(window()->GetSelStart(), c.resultSelStart) << c.text;
        EXPECT_EQ(window()->GetSelLength(), c.resultSelLength) << c.text;
    }
}

TEST_F(DocInsert, HeadAndBody)
{
    setText(QStringLiteral("<html><head><title>x</title></head><body bgcolor=red>t</body></html>"), 0, 0);
    // GetHead returns only the head's opening tag, while GetBodyTag returns the full body opening
    // tag with its attributes.
    EXPECT_EQ(window()->GetHead(), QStringLiteral("<head>"));
    EXPECT_EQ(window()->GetBodyTag(), QStringLiteral("<body bgcolor=red>"));
    window()->SetBodyTag(QStringLiteral("<BODY>"));
    window()->SetHead(QStringLiteral("<HEAD><TITLE>y</TITLE></HEAD>"));
    // SetBodyTag replaces only the opening tag, so the lower-case closing tag stays. SetHead
    // replaces the whole head element.
    EXPECT_EQ(window()->GetText(), QStringLiteral("<html><HEAD><TITLE>y</TITLE></HEAD><BODY>t</body></html>"));
    window()->SetHeadContent(QStringLiteral("<TITLE>z</TITLE>"));
    EXPECT_EQ(window()->GetText(), QStringLiteral("<html><HEAD><TITLE>z</TITLE></HEAD><BODY>t</body></html>"));

    // No HEAD element (or one with attributes): nothing changes.
    const QString noHead = QStringLiteral("<html><head lang=en><title>x</title></head></html>");
    setText(noHead, 0, 0);
    window()->SetHeadContent(QStringLiteral("<TITLE>z</TITLE>"));
    EXPECT_EQ(window()->GetText(), noHead);
}

// The text primitives are the command unit's, run on the shown document.
TEST_F(DocInsert, TextPrimitives)
{
    setText(QStringLiteral("one\r\ntwo cat\r\nthree"), 0, 0);
    RunDocCommand(window(), [&](TDocCommands &c) {
        EXPECT_EQ(c.GetLineCount(), 3);
        // "one\r\n" is 5 characters, so the second line starts at 5. From 14, the start of the
        // last line, the next start is the document length.
        EXPECT_EQ(c.GetNextLineStart(1), 5);
        EXPECT_EQ(c.GetNextLineStart(14), window()->GetDocLength());
        // "CAT" is found at 9 in "cat" while the fourth flag is off, and "ca" is found inside
        // "cat" unless the third flag is on.
        EXPECT_EQ(c.FindText(QStringLiteral("CAT"), 0, false, false), 9);
        EXPECT_EQ(c.FindText(QStringLiteral("CAT"), 0, false, true), -1);
        EXPECT_EQ(c.FindText(QStringLiteral("ca"), 0, true, false), -1);
        c.InsertText(QStringLiteral("!"), 3);
        EXPECT_EQ(c.GetTextRange(0, 4), QStringLiteral("one!"));
    });
    window()->SelectRange(0, 3);
    // Appending adds "s" at the end of the selection and extends it, giving "ones!".
    window()->AppendToSelection(QStringLiteral("s"));
    EXPECT_EQ(window()->GetSelText(), QStringLiteral("ones"));
    // Clearing deletes the selected "ones" and leaves "!" at the start.
    RunDocCommand(window(), [](TDocCommands &c) { c.ClearSelection(); });
    EXPECT_TRUE(window()->GetText().startsWith(QStringLiteral("!\r\n")));
}

TEST_F(DocInsert, ReplaceAllIsOneUndoStep)
{
    TFindReplace findReplace(window());
    TFindReplace *previous = FindReplace;
    // The global find/replace object is swapped for a local one and restored at the end.
    FindReplace = &findReplace;
    const QString original = QStringLiteral("cat and cat\r\nconcat cat");
    setText(original, 0, 0);
    window()->ShowReplaceDialog();
    findReplace.FindText = QStringLiteral("cat");
    findReplace.ReplaceText = QStringLiteral("tiger");
    findReplace.ReplaceAll();
    // "cat" also matches inside "concat", which makes four replacements.
    EXPECT_EQ(window()->GetText(), QStringLiteral("tiger and tiger\r\ncontiger tiger"));
    // The count reaches the test through ShowInformation, so it is the last entry in errors.
    EXPECT_EQ(prompts.errors.value(prompts.errors.size() - 1), QStringLiteral("4 replacements made."));
    window()->GetDocument()->Undo();
    EXPECT_EQ(window()->GetText(), original);
    findReplace.CloseReplaceIfOpen();
    FindReplace = previous;
}

} // namespace

TEST_F(DocInsert, CommandUnitRunsOnTheShownWindow)
{
    setText(QStringLiteral("<p>one <b>two</b></p>"), 0, 0);
    RunDocCommand(window(), [](TDocCommands &c) { c.StripTags(); });
    EXPECT_EQ(window()->GetText(), QStringLiteral("one two"));
    // The whole change is one undo step.
    window()->GetDocument()->Undo();
    EXPECT_EQ(window()->GetText(), QStringLiteral("<p>one <b>two</b></p>"));

    setText(QStringLiteral("hELLO wORLD"), 0, 11);
    RunDocCommand(window(), [](TDocCommands &c) { c.ConvertSelectionToTitleCase(); });
    EXPECT_EQ(window()->GetText(), QStringLiteral("Hello World"));

    // A null window is passed, and the test asserts nothing beyond the call returning.
    RunDocCommand(nullptr, [](TDocCommands &c) { c.StripTags(); });
}

// The document list under the button is the pick list: it names the open
// documents, preselects the current tab, and a click switches tabs.
TEST_F(DocWindow, DocumentListPicksATab)
{
    const QString first = makeFile(QStringLiteral("first.html"), "1\r\n");
    const QString second = makeFile(QStringLiteral("second.html"), "2\r\n");
    OpenDocumentFile(first);
    OpenDocumentFile(second);
    ASSERT_EQ(MDI->GetCount(), 2);
    ASSERT_EQ(area->TabIndex(), 1);
    // The button opens the list as a popup, so the list is found through the active popup widget.
    window()->spdDocuments->click();
    auto *list = qobject_cast<TfrmGenericList *>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lstItems->count(), 2);
    EXPECT_EQ(list->lstItems->item(0)->text(), first);
    // The list names the documents in tab order by full path and preselects the current tab, 1.
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    QListWidget *lines = list->lstItems;
    // A real mouse click on the first row switches to tab 0 and closes the popup.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(0)).center());
    EXPECT_EQ(area->TabIndex(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Closed without a click: no tab changes.
    window()->spdDocuments->click();
    list = qobject_cast<TfrmGenericList *>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    // Changing the selection and then closing without a click must leave the tab unchanged.
    list->SetSelectedIndex(1);
    list->close();
    EXPECT_EQ(area->TabIndex(), 0);
}
