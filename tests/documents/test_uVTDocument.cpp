/*
 * Tests the document classes on their own, without the manager: loading and saving real files byte
 * for byte, dirty-state signals, undo and redo, the kinds the factory makes, error messages for
 * unreadable and unwritable files, tokens and colour classes, tag-case conversion, code completion
 * through its sink, sink error handling, and loading the element catalogue from the program
 * folder. DocumentTest loads the catalogue once per suite and gives each test a temporary folder
 * and a message recorder whose errors the tests inspect. EveryKind runs the same file round trip
 * for each kind through TMDI::CreateDocument.
 */
#include "DocumentTestHost.h"
#include "TestSupport.h"
#include "uDefinitions.h"
#include "uSyntaxManagers.h"
#include "uVTASPDocument.h"
#include "uVTCSSDocument.h"
#include "uVTHTMLDocument.h"
#include "uVTJSDocument.h"
#include "uVTVBDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DocumentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto catalogue = std::make_shared<vantor::ElementCatalogue>();
        ASSERT_TRUE(vantor::loadElementCatalogue(*catalogue, testsupport::sourceDir() + QStringLiteral("/data")));
        SetElementSyntaxManager(catalogue);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // Collects the error messages documents report, so tests can compare their exact text.
    RecordedMessages messages;
};

struct KindCase
{
    int kind;
    const char *file;
    // Whether the kind has colour classes; a kind without them reports -1 as its class count.
    bool hasExpert;
};

class EveryKind : public DocumentTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, LoadEditUndoRedoSaveOverARealFile)
{
    const KindCase &c = GetParam();
    // A save after undoing every edit must give back exactly these bytes, including whatever comes
    // before the text and the CRLF line ends.
    const QByteArray original = "\xEF\xBB\xBF<p>\xD0\x9C\xD0\xB8\xD1\x80 \xE6\x97\xA5\xE6\x9C\xAC</p>\r\nend\r\n";
    const QString file = path(QString::fromLatin1(c.file));
    testsupport::writeFile(file, original);

    std::unique_ptr<TVTDocument> doc(TMDI::CreateDocument(c.kind));
    EXPECT_EQ(doc->GetColorClassCount() > 0, c.hasExpert);
    EXPECT_EQ(doc->GetColorClassCount() == -1, !c.hasExpert);
    ASSERT_TRUE(doc->LoadFromFile(file));
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_EQ(doc->GetText(), QStringLiteral("<p>\u041C\u0438\u0440 \u65E5\u672C</p>\r\nend\r\n"));
    EXPECT_EQ(doc->GetLineCount(), 3);
    EXPECT_EQ(doc->GetLineStart(1), 15);
    doc->SetDirty(false);
    // Listeners hear each change of the dirty state once, not every edit.
    QList<bool> heard;
    QObject::connect(doc.get(), &TVTDocument::DirtyChanged, [&heard](bool dirty) { heard << dirty; });

    // Two edits, an insert of "!" at 7 and a replace of "<p>" (0, 3) with "<div>", yet the dirty
    // signal fires only once, with true.
    doc->InsertText(7, QStringLiteral("!"));
    doc->ReplaceText(0, 3, QStringLiteral("<div>"));
    EXPECT_TRUE(doc->GetDirty());
    EXPECT_EQ(heard, QList<bool>{true});
    // Setting false twice emits once, because only changes are signalled.
    doc->SetDirty(false);
    doc->SetDirty(false);
    EXPECT_EQ(heard, QList<bool>({true, false}));
    doc->SetDirty(true);
    // The replace moved "!" from 7 to 9; 14 characters from 0 end inside "</p>".
    EXPECT_EQ(doc->GetTextRange(0, 14), QStringLiteral("<div>\u041C\u0438\u0440 !\u65E5\u672C</"));
    EXPECT_EQ(doc->GetUndoCount(), 2);
    EXPECT_EQ(doc->GetUndoDescription(0), QStringLiteral("Replace"));
    EXPECT_EQ(doc->GetUndoDescription(1), QStringLiteral("Insert"));
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(doc->GetRedoCount(), 2);
    ASSERT_TRUE(doc->SaveToFile(file));
    EXPECT_EQ(testsupport::readFile(file), original); // undone to the original, bytes and all
    doc->Redo();
    // Redo brings back only the insert, the first unit undone last; then a character is appended
    // and everything is saved with the original leading bytes and line ends.
    doc->AppendText(QStringLiteral("\u00E9"));
    ASSERT_TRUE(doc->SaveToFile(file));
    EXPECT_EQ(testsupport::readFile(file),
              QByteArray("\xEF\xBB\xBF<p>\xD0\x9C\xD0\xB8\xD1\x80 !\xE6\x97\xA5\xE6\x9C\xAC</p>\r\nend\r\n\xC3\xA9"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(KindCase{dtHTML, "page.htm", true}, KindCase{dtCSS, "s.css", true},
                                           KindCase{dtJavaScript, "s.js", true}, KindCase{dtVBScript, "s.vbs", true},
                                           KindCase{dtASP, "p.asp", true}, KindCase{dtText, "t.txt", false},
                                           KindCase{dtDefault, "d.htm", true}),
                         [](const auto &info) { return "kind" + std::to_string(info.param.kind); });

TEST_F(DocumentTest, KindsMakeTheirClasses)
{
    struct Case
    {
        int kind;
        bool (*is)(TVTDocument *);
    };
    const Case cases[] = {
        {dtDefault, [](TVTDocument *d) { return dynamic_cast<TVTHTMLDocument *>(d) != nullptr; }},
        {dtHTML, [](TVTDocument *d) { return dynamic_cast<TVTHTMLDocument *>(d) != nullptr; }},
        {dtCSS, [](TVTDocument *d) { return dynamic_cast<TVTCSSDocument *>(d) != nullptr; }},
        {dtJavaScript, [](TVTDocument *d) { return dynamic_cast<TVTJSDocument *>(d) != nullptr; }},
        {dtVBScript, [](TVTDocument *d) { return dynamic_cast<TVTVBDocument *>(d) != nullptr; }},
        {dtASP, [](TVTDocument *d) { return dynamic_cast<TVTASPDocument *>(d) != nullptr; }},
        {dtText, [](TVTDocument *d) { return dynamic_cast<TVTLanguageDocument *>(d) == nullptr; }},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TVTDocument> doc(TMDI::CreateDocument(c.kind));
        EXPECT_TRUE(c.is(doc.get())) << c.kind;
    }
}

TEST_F(DocumentTest, EncodingsRoundTripByteForByte)
{
    const QByteArray files[] = {
        "plain \xCF\x80\xCF\x81 \xE0\xA4\xB9\xE0\xA4\xBF \xF0\x9F\x8E\x89\n",       // UTF-8
        "\xEF\xBB\xBF\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\r\n",                      // UTF-8 with BOM
        "na\xEF" "ve \x93q\x94 \x80 \x81\x8D\x8F\x90\x9D \xFF",               // Windows-1252
    };
    // Each byte sequence must survive a load and a save unchanged, whatever encoding the loader
    // detects.
    for (const QByteArray &bytes : files) {
        const QString file = path(QStringLiteral("e.htm"));
        testsupport::writeFile(file, bytes);
        TVTHTMLDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(file));
        const QString copy = path(QStringLiteral("copy.htm"));
        ASSERT_TRUE(doc.SaveToFile(copy));
        EXPECT_EQ(testsupport::readFile(copy), bytes);
    }
}

TEST_F(DocumentTest, AFileThatCannotBeReadIsReportedAndNeverOverwritten)
{
    const QString folder = path(QStringLiteral("folder.htm"));
    QDir().mkpath(folder);
    // A folder, a path that cannot be read and a missing file each fail with exactly one message,
    // the same open error.
    for (const QString &file : {folder, QStringLiteral("/proc/self/mem"), path(QStringLiteral("missing.htm"))}) {
        messages.errors.clear();
        TVTHTMLDocument doc;
        EXPECT_FALSE(doc.LoadFromFile(file));
        ASSERT_EQ(messages.errors.size(), 1);
        EXPECT_EQ(messages.errors[0], QStringLiteral("An error occurred while trying to open the file %1.").arg(file));
    }

    // A real file that fails to load (here: it turns into a folder while it
    // is read) must not be written over by a later save of the empty buffer.
    const QString page = path(QStringLiteral("page.htm"));
    testsupport::writeFile(page, "<p>precious</p>");
    TVTHTMLDocument doc;
    // The file is moved aside and a folder put at its path only for the load, then moved back, so
    // the document ends with a failed load of a path that exists.
    QFile::rename(page, page + QStringLiteral(".away"));
    QDir().mkpath(page);
    EXPECT_FALSE(doc.LoadFromFile(page));
    QDir().rmdir(page);
    QFile::rename(page + QStringLiteral(".away"), page);
    messages.errors.clear();
    EXPECT_FALSE(doc.SaveToFile(page));
    EXPECT_EQ(messages.errors.value(0), QStringLiteral("An error occurred while trying to save the file %1.").arg(page));
    EXPECT_EQ(testsupport::readFile(page), QByteArray("<p>precious</p>"));
    // After a good load the file can be saved again.
    ASSERT_TRUE(doc.LoadFromFile(page));
    EXPECT_TRUE(doc.SaveToFile(page));
}

TEST_F(DocumentTest, SaveFailuresNameTheReadOnlyFile)
{
    TVTDocument doc;
    doc.SetText(QStringLiteral("text"));
    const QString locked = path(QStringLiteral("locked.txt"));
    testsupport::writeFile(locked, "old");
    // With read-only permissions the save fails, the message adds the read-only sentence, and the
    // old content stays.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_FALSE(doc.SaveToFile(locked));
    EXPECT_EQ(messages.errors.value(0), QStringLiteral("An error occurred while trying to save the file %1. It is "
                                                       "currently marked as read only.").arg(locked));
    EXPECT_EQ(testsupport::readFile(locked), QByteArray("old"));

    // A missing parent folder gives the plain save message, without the read-only sentence.
    const QString nowhere = path(QStringLiteral("no/such/dir/x.txt"));
    EXPECT_FALSE(doc.SaveToFile(nowhere));
    EXPECT_EQ(messages.errors.value(1), QStringLiteral("An error occurred while trying to save the file %1.").arg(nowhere));
}

TEST_F(DocumentTest, UndoToWalksDownToTheUnit)
{
    TVTDocument doc;
    for (const char *t : {"a", "b", "c"})
        doc.AppendText(QString::fromLatin1(t));
    ASSERT_EQ(doc.GetUndoCount(), 3);
    // UndoTo(n) undoes every unit down to index n, counting from the latest at 0. 3 is past the
    // three units, so nothing happens; 2 reaches the oldest, so all three are undone. RedoTo(1)
    // then redoes two units, giving "ab".
    doc.UndoTo(3); // past the last unit: nothing
    EXPECT_EQ(doc.GetText(), QStringLiteral("abc"));
    doc.UndoTo(2);
    EXPECT_EQ(doc.GetText(), QString());
    doc.RedoTo(1);
    EXPECT_EQ(doc.GetText(), QStringLiteral("ab"));
}

TEST_F(DocumentTest, TokensOfPlainAndHtmlDocuments)
{
    TVTDocument plain;
    plain.SetText(QStringLiteral("one  two"));
    int start = -1, length = -1;
    // A plain document returns 1 for a word and fills its start and length ("two" at 5, 3 long);
    // offset 3 is a space and gives 0.
    EXPECT_EQ(plain.GetTokenAt(5, start, length), 1);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(plain.GetTokenAt(3, start, length), 0);
    EXPECT_EQ(plain.GetColorClass(0), nullptr);

    TVTHTMLDocument html;
    html.SetText(QStringLiteral("<a href=\"x\">link</a>"));
    EXPECT_EQ(html.GetTokenAt(1, start, length), vantor::TokenStartTagOpen);
    EXPECT_EQ(html.GetTokenAt(4, start, length), vantor::TokenAttributeName);
    EXPECT_EQ(html.GetTokenAt(9, start, length), vantor::TokenAttributeValue);
    // At the end of the text there is no token, so the result is -1.
    EXPECT_EQ(html.GetTokenAt(html.GetLength(), start, length), -1);
    ASSERT_NE(html.GetColorClass(3), nullptr);
    EXPECT_EQ(html.GetColorClass(3)->name, QStringLiteral("Invalid Markup"));
}

TEST_F(DocumentTest, ConvertTagCaseTouchesOnlyTagMarkupInOneReplacement)
{
    TVTHTMLDocument doc;
    const QString text = QStringLiteral("<p class=\"Intro\">Some <b>bold</b> &amp; <script>var X=1;</script>x</P>");
    doc.SetText(text);
    const int units = doc.GetUndoCount();
    // Attribute values, entities, text and script content keep their case, and the whole
    // conversion is a single undo unit.
    EXPECT_EQ(doc.ConvertTagCase(true), 7);
    EXPECT_EQ(doc.GetText(), QStringLiteral("<P CLASS=\"Intro\">Some <B>bold</B> &amp; <SCRIPT>var X=1;</SCRIPT>x</P>"));
    EXPECT_EQ(doc.GetUndoCount(), units + 1);
    doc.ConvertTagCase(false);
    EXPECT_EQ(doc.GetText(), QStringLiteral("<p class=\"Intro\">Some <b>bold</b> &amp; <script>var X=1;</script>x</p>"));
}

TEST_F(DocumentTest, LanguageDocumentsShareOneCatalogue)
{
    const auto catalogue = GetElementSyntaxManager();
    TVTHTMLDocument a;
    TVTCSSDocument b;
    // Both kinds must hold the very catalogue pointer installed at set-up.
    EXPECT_EQ(a.GetExpert()->elementCatalogue(), catalogue);
    EXPECT_EQ(b.GetExpert()->elementCatalogue(), catalogue);
}

TEST_F(DocumentTest, AColourSettingsFileIsLoadedAndABrokenOneFailsTheConstruction)
{
    QString saved = HTMLSyntaxFile;
    // HTMLSyntaxFile is a global path, read when an HTML document is built. Here one line sets
    // class 4, which is read back with 16711680 as its colour; a line the loader cannot parse
    // makes construction throw EColorSettingsError.
    HTMLSyntaxFile = path(QStringLiteral("htmlsyntax.col"));
    testsupport::writeFile(HTMLSyntaxFile, "4 8 16711680 0\n");
    {
        TVTHTMLDocument doc;
        vantor::SyntaxColorStyle style;
        ASSERT_TRUE(doc.GetColorStyle(4, style));
        EXPECT_EQ(style.color, 16711680u);
    }
    testsupport::writeFile(HTMLSyntaxFile, "garbage\n");
    EXPECT_THROW(TVTHTMLDocument(), EColorSettingsError);
    HTMLSyntaxFile = saved;
}

TEST_F(DocumentTest, CodeCompletionReportsThroughTheSink)
{
    // Records the candidate texts and the typed prefix handed to it.
    struct List : vantor::CandidateList
    {
        QStringList names;
        QString typed;
        void setCandidates(const QVector<vantor::CompletionCandidate> &c) override
        {
            for (const auto &k : c)
                names.append(k.text);
        }
        void setTypedText(const QString &t) override { typed = t; }
    } list;
    TVTHTMLDocument doc;
    doc.SetText(QStringLiteral("<p><ta"));
    QStringList events;
    doc.SetOnCompletion1([&](QObject *) { events.append(QStringLiteral("1")); });
    doc.SetOnCompletion2([&](QObject *) { events.append(QStringLiteral("2")); });
    doc.SetOnCompletion3([&](QObject *) { events.append(QStringLiteral("3")); });
    doc.SetCandidateList(&list);
    // At the end of "<p><ta", events 1 and 2 fire, "table" is among the candidates, and the range
    // covers "ta", 2 characters from 4; cancelling fires event 3.
    doc.StartCodeCompletion(doc.GetLength(), 0);
    EXPECT_EQ(events, (QStringList{"1", "2"}));
    EXPECT_TRUE(list.names.contains(QStringLiteral("table")));
    EXPECT_EQ(list.typed, QStringLiteral("ta"));
    TCompletionRange range;
    ASSERT_TRUE(doc.GetCodeCompletionRange(range));
    EXPECT_EQ(range.Start, 4);
    EXPECT_EQ(range.Length, 2);
    doc.CancelCodeCompletion();
    EXPECT_EQ(events.last(), QStringLiteral("3"));

    TVTVBDocument vb; // no completion service
    vb.StartCodeCompletion(0, 0);
    EXPECT_FALSE(vb.GetCodeCompletionRange(range));
}

TEST_F(DocumentTest, SinkHandlerFailureIsReportedAndTheEditStays)
{
    TVantorTextBufferSink sink;
    EXPECT_EQ(sink.bufferEvent(15, 1, 2, 3, 0), 0); // unassigned: success
    TVTDocument doc;
    // The handler's exception is caught: the insert still happens and marks the document dirty.
    doc.SetOnBufferChange4([](int, int) { throw std::runtime_error("handler failed"); });
    doc.InsertText(0, QStringLiteral("kept"));
    EXPECT_EQ(doc.GetText(), QStringLiteral("kept"));
    EXPECT_TRUE(doc.GetDirty());
    // Called directly, a sink returns SinkFailure when its handler throws, whatever it throws, and
    // 0 when no handler is set.
    sink.OnBufferEvent16 = [](int, int) { throw std::runtime_error("x"); };
    EXPECT_EQ(sink.bufferEvent(16, 0, 0, 0, 0), SinkFailure);
    TVantorCodeCompletionSink completion;
    completion.OnCompletionEvent2 = [](QObject *) { throw 1; };
    EXPECT_EQ(completion.completionEvent(2), SinkFailure);
    EXPECT_EQ(completion.completionEvent(1), 0);
}

TEST(SyntaxManagers, TheCatalogueLoadsFromTheProgramFolderOrFails)
{
    const auto saved = GetElementSyntaxManager();
    const QString savedFolder = ProgramFolder;
    QTemporaryDir empty;
    // ProgramFolder is a global path ending in a slash; an empty folder holds no
    // Syntax/Syntax.bin, so the load fails and fills error.
    ProgramFolder = empty.path() + QLatin1Char('/');
    QString error;
    EXPECT_FALSE(LoadElementSyntaxManager(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(GetElementSyntaxManager(), saved); // a failed load replaces nothing

    // The shipped file, as start-up copies it into the program folder.
    QDir().mkpath(empty.filePath(QStringLiteral("Syntax")));
    ASSERT_TRUE(QFile::copy(testsupport::sourceDir() + QStringLiteral("/data/Syntax/Syntax.bin"),
                            empty.filePath(QStringLiteral("Syntax/Syntax.bin"))));
    ASSERT_TRUE(LoadElementSyntaxManager(&error)) << error.toStdString();
    ASSERT_NE(GetElementSyntaxManager(), nullptr);
    EXPECT_NE(GetElementSyntaxManager()->findElement(u"TABLE"), nullptr);
    // Restores both globals, so later tests see the catalogue installed at set-up.
    ProgramFolder = savedFolder;
    SetElementSyntaxManager(saved);
}

} // namespace
