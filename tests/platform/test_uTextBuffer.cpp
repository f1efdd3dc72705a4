/*
 * Tests a text buffer whose positions are QString indices, whose edits become undo units in an
 * attached UndoManager, and which notifies subscribed sinks of each change and loads and saves
 * files keeping their encoding and line ends. Each TextBufferTest starts with an empty buffer
 * wired to its own manager in SetUp, so unit counts begin at zero. Recorder acts as a sink and
 * keeps every notification in arrival order. Line-end detection and conversion are checked as free
 * functions. The last test edits through a QsciScintilla view that shares the buffer's document.
 */
#include "uTextBuffer.h"

#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

using namespace vantor;

namespace {

// Keeps each bufferEvent call as [place, a1, a2, a3, a4], so a test can compare both the order of
// notifications and their arguments.
struct Recorder : TextBufferEvents
{
    QList<QList<int>> calls;
    int bufferEvent(int place, int a1, int a2, int a3, int a4) override
    {
        calls.append({place, a1, a2, a3, a4});
        return 0;
    }
    // Gives only the place of each call, in order, for tests that check the sequence without the
    // arguments.
    QList<int> places() const
    {
        QList<int> p;
        for (const auto &c : calls)
            p.append(c[0]);
        return p;
    }
};

class TextBufferTest : public ::testing::Test
{
protected:
    // The manager is attached before any edit, so the counts checked below cover every edit of the
    // test; resetText and load still make no unit, as those counts show.
    void SetUp() override { buffer.setUndoManager(&undo); }
    TextBuffer buffer;
    UndoManager undo;
};

TEST_F(TextBufferTest, PositionsAreCharactersWhateverTheBytes)
{
    // Two-, three- and four-byte UTF-8 characters before the edit point.
    const QString text = QStringLiteral("\u00E9\u4E2D\U0001F600ab\ncd\u0416e");
    // Positions are UTF-16 units, so the four-byte character counts twice: U+00E9 is at 0, U+4E2D
    // at 1, the surrogate pair of U+1F600 at 2 and 3, a at 4 and b at 5, for a length of 11.
    buffer.resetText(text);
    EXPECT_EQ(buffer.length(), text.size());
    EXPECT_EQ(buffer.text(), text);
    EXPECT_EQ(buffer.textRange(4, 2), QStringLiteral("ab"));
    buffer.replace(4, 1, QStringLiteral("\u00DFX"));
    EXPECT_EQ(buffer.text(), QStringLiteral("\u00E9\u4E2D\U0001F600\u00DFXb\ncd\u0416e"));
    EXPECT_EQ(buffer.lineCount(), 2);
    EXPECT_EQ(buffer.lineFromPosition(9), 1);
    EXPECT_EQ(buffer.lineStart(1), 8);
    EXPECT_EQ(buffer.lineLength(1), 4);
    EXPECT_EQ(buffer.lineLength(0), 7);
    // A length that reaches past the end is cut at the end, which leaves the last two units.
    EXPECT_EQ(buffer.textRange(buffer.length() - 2, 10), QStringLiteral("\u0416e"));
}

TEST_F(TextBufferTest, WordQueries)
{
    // The indices are: h at 4, the word running to the 2 at 10, blanks at 11 and 12, and w at 13.
    // The accented letter, the underscore and the digit all count as word characters.
    buffer.resetText(QStringLiteral("say h\u00E9llo_2  world!"));
    int start = -1, length = -1, end = -1;
    ASSERT_TRUE(buffer.wordRange(6, &start, &length));
    EXPECT_EQ(buffer.textRange(start, length), QStringLiteral("h\u00E9llo_2"));
    ASSERT_TRUE(buffer.wordRange(12, &start, &length)); // the blanks between the words
    EXPECT_EQ(start, 11);
    EXPECT_EQ(length, 2);
    ASSERT_TRUE(buffer.wordEnd(4, &end));
    EXPECT_EQ(end, 11);
    ASSERT_TRUE(buffer.wordStart(12, &start)); // back to the word before the blanks
    EXPECT_EQ(start, 4);
    // At the end of the text there is nothing to the right, so no range is found.
    EXPECT_FALSE(buffer.wordRange(buffer.length(), &start, &length));
}

TEST_F(TextBufferTest, UndoUnitsWithDescriptionsAndUndoTo)
{
    // resetText makes no unit, and the three edits below make one each. Units are reported newest
    // first: index 0 is the paste and index 2 the insert.
    buffer.resetText(QStringLiteral("abc"));
    buffer.insert(3, QStringLiteral("d"));            // Insert
    buffer.replace(0, 1, QStringLiteral("X"));        // Replace
    // The fourth argument is the undo flag and the fifth the kind that names the unit. Length 0 at
    // position 1 inserts without removing anything.
    buffer.replace(1, 0, QStringLiteral("y"), 1, UndoPaste);
    ASSERT_EQ(undo.undoCount(), 3);
    EXPECT_EQ(undo.undoDescription(0), QStringLiteral("Paste"));
    EXPECT_EQ(undo.undoDescription(2), QStringLiteral("Insert"));
    // An index past the last unit gives an empty description instead of failing.
    EXPECT_EQ(undo.undoDescription(3), QString());

    EXPECT_FALSE(undo.undoTo(3)); // past the last unit: nothing happens
    EXPECT_EQ(buffer.text(), QStringLiteral("Xybcd"));
    // undoTo counts inclusively from the newest, so 1 undoes indices 0 and 1, the paste and the
    // replace.
    ASSERT_TRUE(undo.undoTo(1));  // the two most recent
    EXPECT_EQ(buffer.text(), QStringLiteral("abcd"));
    EXPECT_EQ(undo.redoCount(), 2);
    // The unit undone last is redone first, so redo index 0 is the replace.
    EXPECT_EQ(undo.redoDescription(0), QStringLiteral("Replace"));
    ASSERT_TRUE(undo.redoTo(1));
    EXPECT_EQ(buffer.text(), QStringLiteral("Xybcd"));
    buffer.insert(0, QStringLiteral("!"));
    EXPECT_EQ(undo.redoCount(), 0); // a new edit drops the redo units
    // The three redone units plus the insert of ! make 4. This insert, with its flag at 0, adds
    // nothing to that count.
    buffer.replace(0, 0, QStringLiteral("--"), 0);
    EXPECT_EQ(undo.undoCount(), 4); // an edit with undo flag 0 makes no unit
}

TEST_F(TextBufferTest, GroupsMakeOneUnitAndTypingMerges)
{
    // Both inserts fall inside one group and become a single unit, which leaves the text as
    // <b></b>.
    undo.beginGroup(QStringLiteral("Format"));
    buffer.insert(0, QStringLiteral("<b>"));
    buffer.insert(3, QStringLiteral("</b>"));
    undo.endGroup();
    EXPECT_EQ(undo.undoCount(), 1);
    for (QChar c : QStringLiteral("hi")) {
        // The true argument lets this typing group join the previous one, so both letters form one
        // unit and the count reaches 2 rather than 3.
        undo.beginGroup(QStringLiteral("Typing"), true);
        buffer.insert(buffer.length(), QString(c), 1, UndoTyping);
        undo.endGroup();
    }
    EXPECT_EQ(undo.undoCount(), 2);
    // One undo removes both letters, and the next removes both tags together.
    undo.undo();
    EXPECT_EQ(buffer.text(), QStringLiteral("<b></b>"));
    undo.undo();
    EXPECT_EQ(buffer.text(), QString());
}

TEST_F(TextBufferTest, EveryChangeNotifiesPlaceSeventeen)
{
    Recorder sink;
    // The cookie identifies this subscription for unadvise.
    const quint32 cookie = buffer.advise(&sink);
    buffer.resetText(QStringLiteral("\u00E9abc"));
    sink.calls.clear();
    // U+00E9 at 0 is one position, so the replace starts at 1. 19 comes first, then 15 and 17 for
    // the removal, then 16, then 15 and 17 again for the insertion. At 17 the arguments read 1, 2,
    // 0 for the removal and 1, 0, 3 for the insertion.
    buffer.replace(1, 2, QStringLiteral("XYZ"));
    EXPECT_EQ(sink.places(), (QList<int>{19, 15, 17, 16, 15, 17}));
    EXPECT_EQ(sink.calls[2], (QList<int>{17, 1, 2, 0, 0}));
    EXPECT_EQ(sink.calls[5], (QList<int>{17, 1, 0, 3, 0}));
    sink.calls.clear();
    undo.undo();
    EXPECT_TRUE(sink.places().contains(17));
    // Undo also notifies 17 for its changes, and it ends on 18.
    EXPECT_EQ(sink.places().last(), 18);
    ASSERT_TRUE(buffer.unadvise(cookie));
    sink.calls.clear();
    buffer.insert(0, QStringLiteral("q"));
    // Once unadvise succeeds, the sink hears nothing more.
    EXPECT_TRUE(sink.calls.isEmpty());
}

TEST_F(TextBufferTest, LoadAndSaveKeepEncodingAndBytes)
{
    QTemporaryDir dir;
    const QString utf8 = dir.filePath(QStringLiteral("a.htm"));
    const QByteArray bytes("\xEF\xBB\xBF<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xB8\xAD</p>\r\n");
    testsupport::writeFile(utf8, bytes);
    // The encoding is detected from the mark at the start. The mark takes no position, since text
    // index 3 is already past <p>.
    ASSERT_TRUE(buffer.load(utf8).ok);
    EXPECT_EQ(buffer.encoding(), TextEncoding::Utf8Bom);
    EXPECT_EQ(buffer.textRange(3, 6), QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442"));
    // Loading creates no undo unit.
    EXPECT_EQ(undo.undoCount(), 0);
    const QString copy = dir.filePath(QStringLiteral("b.htm"));
    ASSERT_TRUE(buffer.save(copy).ok);
    // The copy matches the original byte for byte, mark and CRLF included.
    EXPECT_EQ(testsupport::readFile(copy), bytes);

    // Windows-1252 text that gains a character it cannot hold is saved as
    // UTF-8 rather than losing it.
    const QString latin = dir.filePath(QStringLiteral("c.txt"));
    testsupport::writeFile(latin, "caf\xE9");
    ASSERT_TRUE(buffer.load(latin).ok);
    EXPECT_EQ(buffer.encoding(), TextEncoding::Windows1252);
    ASSERT_TRUE(buffer.save(latin).ok);
    // Text that is unchanged is saved in the encoding it was loaded with.
    EXPECT_EQ(testsupport::readFile(latin), QByteArray("caf\xE9"));
    buffer.insert(4, QStringLiteral("\u4E2D"));
    // A save that fails changes nothing: the text is still Windows-1252.
    const FileResult failed = buffer.save(dir.filePath(QStringLiteral("no/such/folder/c.txt")));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.encodingChanged);
    EXPECT_EQ(buffer.encoding(), TextEncoding::Windows1252);
    const FileResult changed = buffer.save(latin);
    ASSERT_TRUE(changed.ok);
    // Only a successful save switches to UTF-8. It re-encodes the whole text, older characters
    // included, and reports the switch.
    EXPECT_TRUE(changed.encodingChanged) << "the caller tells the user";
    EXPECT_EQ(buffer.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(testsupport::readFile(latin), QByteArray("caf\xC3\xA9\xE4\xB8\xAD"));
    const FileResult again = buffer.save(latin);
    ASSERT_TRUE(again.ok);
    // The flag marks the save that switched, not the ones after it.
    EXPECT_FALSE(again.encodingChanged) << "told once";
}

TEST_F(TextBufferTest, FailedLoadKeepsTheText)
{
    QTemporaryDir dir;
    buffer.resetText(QStringLiteral("kept"));
    // The three paths are a missing file, a folder and /proc/self/mem. Each load must fail with a
    // message and leave the text as it was.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.htm")), dir.path(),
                                QStringLiteral("/proc/self/mem")}) {
        const FileResult r = buffer.load(path);
        EXPECT_FALSE(r.ok) << path.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(buffer.text(), QStringLiteral("kept"));
    }
    EXPECT_FALSE(buffer.save(dir.filePath(QStringLiteral("no/such/folder/x.htm"))).ok);
}

TEST(LineEnds, DetectionTakesTheMostCommonKindAndTheFirstOnATie)
{
    struct Case {
        const char *text;
        LineEnd expected;
    } cases[] = {
        {"a\r\nb\r\n", LineEnd::CrLf},
        {"a\nb\n", LineEnd::Lf},
        {"a\rb\r", LineEnd::Cr},
        {"a\r\nb\nc\r\n", LineEnd::CrLf},
        {"a\nb\r\nc\n", LineEnd::Lf},
        {"a\nb\r\n", LineEnd::Lf},
        {"a\r\nb\n", LineEnd::CrLf},
        {"no break", LineEnd::Cr}, // the fallback
        {"", LineEnd::Cr},
    };
    // Each kind is counted, with CRLF as one break rather than CR plus LF. The most common kind
    // wins, and a tie goes to the kind met first. Text with no break returns the fallback passed
    // in, here Cr.
    for (const Case &c : cases)
        EXPECT_EQ(detectLineEnd(QString::fromLatin1(c.text), LineEnd::Cr), c.expected) << c.text;
}

TEST(LineEnds, ConversionWritesEveryKindAsOne)
{
    // The \r\r\n run is a lone CR followed by a CRLF, so it becomes two breaks in every kind.
    const QString mixed = QStringLiteral("a\r\nb\nc\rd\r\r\ne");
    EXPECT_EQ(convertLineEnds(mixed, LineEnd::CrLf), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    EXPECT_EQ(convertLineEnds(mixed, LineEnd::Lf), QStringLiteral("a\nb\nc\nd\n\ne"));
    EXPECT_EQ(convertLineEnds(mixed, LineEnd::Cr), QStringLiteral("a\rb\rc\rd\r\re"));
    // Text with no break comes back unchanged.
    EXPECT_EQ(convertLineEnds(QStringLiteral("plain"), LineEnd::CrLf), QStringLiteral("plain"));
}

// Enter typed in a view, a mixed block pasted into it and text inserted by
// the program all get the line ends of the file as it was loaded.
TEST_F(TextBufferTest, TypedPastedAndInsertedLineEndsFollowTheFile)
{
    QTemporaryDir dir;
    struct Case {
        const char *content;
        const char *end;
    } cases[] = {{"<p>one</p>\r\n<p>two</p>\r\n", "\r\n"}, {"<p>one</p>\n<p>two</p>\n", "\n"}};
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        testsupport::writeFile(path, c.content);
        ASSERT_TRUE(buffer.load(path).ok);
        QsciScintilla view;
        view.setUtf8(true);
        view.setDocument(buffer.document());
        // The loaded kind is set again now that the view shares the document; the typed Enter and
        // the paste below must produce that kind.
        buffer.setLineEnd(buffer.lineEnd());
        view.show();
        view.setFocus();
        // Position 3 is just after <p> on the first line, where Enter splits it.
        view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 3L);
        QTest::keyClick(&view, Qt::Key_Return);
        QApplication::clipboard()->setText(QStringLiteral("x\r\ny\nz\r"));
        // The clipboard mixes CRLF, LF and CR. It is pasted at the cursor, after the break that
        // Enter made.
        view.paste();
        // Text inserted by the program, with mixed ends, must be converted as well.
        buffer.insert(0, QStringLiteral("<!-- a\r\nb\nc -->\n"));
        buffer.flushChanges();
        ASSERT_TRUE(buffer.save(path).ok);

        const QByteArray saved = testsupport::readFile(path);
        const QByteArray end(c.end);
        // The expected bytes trace the comment's three breaks, then <p> split by Enter, then the
        // pasted x, y and z each ending a line, then the original two lines. Every break is in the
        // file's kind.
        QByteArray expected = "<!-- a" + end + "b" + end + "c -->" + end + "<p>" + end + "x" + end + "y" + end
                              + "z" + end + "one</p>" + end + "<p>two</p>" + end;
        EXPECT_EQ(saved, expected);
    }
}

} // namespace
