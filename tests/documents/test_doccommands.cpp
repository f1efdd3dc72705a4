/*
 * Tests TDocCommands, the HTML editing commands that work on the active document through an
 * IDocCommandHost. StringDocText implements IDocText over a QString, with a simple tag tokenizer
 * and an undo stack of whole-text snapshots. SlotPanel keeps stored clipboard slots. Host answers
 * every host query from public fields and records saves, previews, refreshes, tag-case calls and
 * messages. Each test builds a Host over some text, sets the selection and runs commands on a
 * TDocCommands bound to it. It then checks the text, the selection, the undo count and what the
 * host was asked to do.
 */
#include "uDocCommands.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A document text over a string, with a small tag tokenizer (kind 5 start
// tags, 6 end tags, 1 text) and an undo stack of whole-text snapshots.
class StringDocText : public IDocText {
public:
    explicit StringDocText(QString text = {}) : m_text(std::move(text)) {}

    int Length() const override { return int(m_text.size()); }
    QString Read(int start, int count) const override { return m_text.mid(start, count); }
    bool Replace(int start, int count, const QString &text) override
    {
        // Out-of-range edits fail and leave both the text and the undo stack untouched.
        if (start < 0 || count < 0 || start + count > m_text.size())
            return false;
        // Outside an undo group each edit saves one snapshot. Inside a group, BeginUndoGroup has
        // already saved it, so the whole group undoes as one step.
        if (m_depth == 0)
            m_undo << m_text;
        m_text.replace(start, count, text);
        return true;
    }
    // Counts line feeds only, so an empty text has one line and a CR LF ends a line once.
    int LineCount() const override { return int(m_text.count(QLatin1Char('\n'))) + 1; }
    int LineFromPosition(int position) const override
    {
        return int(m_text.left(position).count(QLatin1Char('\n')));
    }
    // Walks past one line feed per line, and asking past the last line returns the text length. In
    // that 15-character text, LineStart(1) = 5, LineStart(2) = 10 and LineStart(3) = 15.
    int LineStart(int line) const override
    {
        int at = 0;
        for (int i = 0; i < line; ++i) {
            const int nl = int(m_text.indexOf(QLatin1Char('\n'), at));
            if (nl < 0)
                return Length();
            at = nl + 1;
        }
        return at;
    }
    int TokenAt(int position, int *start, int *length) const override
    {
        *start = position;
        *length = 0;
        // Returns kind 0 with an empty token outside the text or at zeroLengthAt, which lets a
        // test cut a walk short.
        if (position < 0 || position >= m_text.size() || position == zeroLengthAt)
            return 0;
        // Inside a tag: back to its "<"; in text: back to the end of the last tag.
        const int open = int(m_text.lastIndexOf(QLatin1Char('<'), position));
        const int close = position > 0 ? int(m_text.lastIndexOf(QLatin1Char('>'), position - 1)) : -1;
        if (open >= 0 && open > close) {
            const int end = int(m_text.indexOf(QLatin1Char('>'), open));
            *start = open;
            *length = (end < 0 ? Length() : end + 1) - open;
            return m_text.mid(open, 2) == QLatin1String("</") ? 6 : 5;
        }
        *start = close + 1;
        // Text runs to the next "<" or to the end of the text.
        const int next = int(m_text.indexOf(QLatin1Char('<'), position));
        *length = (next < 0 ? Length() : next) - *start;
        return 1;
    }
    bool WordStart(int, int *) const override { return false; }
    bool WordEnd(int, int *) const override { return false; }
    // Only the outermost group saves a snapshot, while groups counts every call, nested ones
    // included.
    void BeginUndoGroup(const QString &) override
    {
        if (m_depth++ == 0)
            m_undo << m_text;
        ++groups;
    }
    void EndUndoGroup() override { --m_depth; }

    // Restores the latest snapshot; returns false when there is none.
    bool Undo()
    {
        if (m_undo.isEmpty())
            return false;
        m_text = m_undo.takeLast();
        return true;
    }
    int UndoCount() const { return int(m_undo.size()); }
    const QString &Text() const { return m_text; }

    int groups = 0;
    // The position where TokenAt reports an empty token; -1 means none.
    int zeroLengthAt = -1;

private:
    QString m_text;
    QStringList m_undo;
    int m_depth = 0;
};

class SlotPanel : public IClipboardSlots {
public:
    // Storing to a row again overwrites both the cell text and the entry.
    void StoreSlot(int row, const QString &cellText, const QString &entry) override
    {
        cells[row] = cellText;
        entries[row] = entry;
    }
    // Rows never stored report false and leave the output untouched.
    bool SlotEntry(int row, QString *entry) const override
    {
        if (!entries.contains(row))
            return false;
        *entry = entries.value(row);
        return true;
    }
    QMap<int, QString> cells;
    QMap<int, QString> entries;
};

class Host : public IDocCommandHost {
public:
    explicit Host(const QString &text = {}) : doc(text) {}

    // Clearing hasDocument makes every command see no document.
    IDocText *ActiveText() override { return hasDocument ? &doc : nullptr; }
    int SelStart() const override { return selStart; }
    int SelLength() const override { return selLength; }
    void SelectRange(int start, int length) override
    {
        selStart = start;
        selLength = length;
    }
    QString FileName() const override { return fileName; }
    // Counts the call and always reports that no save happened.
    bool SaveDocument() override
    {
        ++saves;
        return false;
    }
    QString PreviewFileName() const override { return previewFile; }
    // Records the upper flag and always answers 7, so tests can tell the host's count from the
    // command's own.
    int ConvertDocumentTagCase(bool upper) override
    {
        tagCaseCalls << upper;
        return 7;
    }
    void TagInserted() override { ++tagInserted; }
    void RefreshPreview() override { ++refreshes; }
    bool ExternalPreview(const QString &browser, const QString &file) override
    {
        // Records each preview as "browser|file" and reports success.
        previews << browser + QLatin1Char('|') + file;
        return true;
    }
    bool AskYesNo(const QString &text) override
    {
        messages << text;
        return answer;
    }
    void ShowError(const QString &text) override { messages << QStringLiteral("E:") + text; }
    void ShowInformation(const QString &text) override { messages << QStringLiteral("I:") + text; }
    QString ClipboardText() const override { return clipboard; }
    TDocCommandOptions Options() const override { return options; }
    QString FirstBrowser() const override { return firstBrowser; }
    QString ProgramFolder() const override { return programFolder; }
    int PrinterCount() const override { return printers; }
    // Returns null when slotsBuilt is false, so tests can run slot commands with no panel.
    IClipboardSlots *ClipboardSlots() override { return slotsBuilt ? &panel : nullptr; }

    // A test-side alias of SelectRange.
    void Select(int start, int length) { SelectRange(start, length); }
    QString Text() const { return doc.Text(); }

    StringDocText doc;
    bool hasDocument = true;
    int selStart = 0;
    int selLength = 0;
    QString fileName;
    QString previewFile;
    QString clipboard;
    QString firstBrowser;
    QString programFolder;
    TDocCommandOptions options;
    int printers = 0;
    bool answer = false;
    bool slotsBuilt = true;
    SlotPanel panel;
    int saves = 0;
    int tagInserted = 0;
    int refreshes = 0;
    QStringList messages;
    QStringList previews;
    QList<bool> tagCaseCalls;
};

// CR LF line end used to build multi-line texts.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

// ---- InsertTag ----

struct InsertTagCase {
    const char *name;
    const char *text;
    int selStart;
    int selLength;
    const char *open; // "%s" stands for the selection
    const char *close;
    // Passed as InsertTag's third argument.
    bool noToggle;
    const char *expected;
    // Expected selection start and length after the command.
    int expectedStart;
    int expectedLength;
};

TEST(DocCommands, InsertTagTable)
{
    // When the selection already holds the pair, in any case, the pair is removed, so "toggle off"
    // keeps just "hello" at 4,5. With an empty selection the caret lands between the tags, at 1 +
    // 3 = 4. With an empty close tag the text goes in at the caret and the caret ends after it at
    // 5, or it replaces the selection and stays selected at 1,4. NoToggle nests instead of
    // removing: 3 + 8 + 4 = 15.
    const InsertTagCase cases[] = {
        {"wrap", "say hello now", 4, 5, "<U>%s", "</U>", false, "say <U>hello</U> now", 4, 12},
        {"toggle off", "say <U>hello</U> now", 4, 12, "<U>%s", "</U>", false, "say hello now", 4, 5},
        {"toggle off any case", "<u>hi</u>", 0, 9, "<U>%s", "</U>", false, "hi", 0, 2},
        {"caret between", "ab", 1, 0, "<B>%s", "</B>", false, "a<B></B>b", 4, 0},
        {"inner pair removed", "a<B>b</B>c", 0, 10, "<B>%s", "</B>", false, "abc", 0, 3},
        {"only an end tag", "x</B>", 0, 5, "<B>%s", "</B>", false, "x", 0, 1},
        {"nested with NoToggle", "<B>b</B>", 0, 8, "<B>%s", "</B>", true, "<B><B>b</B></B>", 0, 15},
        {"dialog result at the caret", "ab", 1, 0, "<HR>", "", false, "a<HR>b", 5, 0},
        {"dialog result over a selection", "axb", 1, 1, "<HR>", "", false, "a<HR>b", 1, 4},
    };
    for (const InsertTagCase &c : cases) {
        SCOPED_TRACE(c.name);
        Host host(QString::fromLatin1(c.text));
        host.Select(c.selStart, c.selLength);
        TDocCommands cmd(&host);
        // The "%s" is replaced by the current selection, so InsertTag receives the open tag with
        // the selected text already in it and replaces the selection with open + close. In "wrap",
        // "<U>hello" + "</U>" replaces "hello", and the selection covers its 3 + 5 + 4 = 12
        // characters.
        const QString open = QString::fromLatin1(c.open).replace(QStringLiteral("%s"), cmd.GetSelText());
        cmd.InsertTag(open, QString::fromLatin1(c.close), c.noToggle);
        EXPECT_EQ(host.Text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(host.selStart, c.expectedStart);
        EXPECT_EQ(host.selLength, c.expectedLength);
        // Every case, toggles included, reports one tag insertion and one undo snapshot.
        EXPECT_EQ(host.tagInserted, 1);
        EXPECT_EQ(host.doc.UndoCount(), 1) << "one undo step";
    }
}

TEST(DocCommands, BoldFollowsTheStrongOptionAndToggles)
{
    Host host(QStringLiteral("text"));
    // With HTMLStrongTag set, bold uses STRONG. The second call finds the selection already
    // wrapped and removes the tags.
    host.options.HTMLStrongTag = true;
    host.Select(0, 4);
    TDocCommands cmd(&host);
    cmd.FormatBold();
    EXPECT_EQ(host.Text(), QStringLiteral("<STRONG>text</STRONG>"));
    cmd.FormatBold();
    EXPECT_EQ(host.Text(), QStringLiteral("text"));
    // Once the option is cleared, B is used; the selection still spans all of "text" after the
    // removal.
    host.options.HTMLStrongTag = false;
    cmd.FormatBold();
    EXPECT_EQ(host.Text(), QStringLiteral("<B>text</B>"));
    host.options.HTMLEMTag = true;
    // Selecting 3,4 picks "text" inside the B tags, so EM nests inside them.
    host.Select(3, 4);
    cmd.FormatItalic();
    EXPECT_EQ(host.Text(), QStringLiteral("<B><EM>text</EM></B>"));
}

TEST(DocCommands, ParagraphWithoutContainerAppends)
{
    Host host(QStringLiteral("ab"));
    host.Select(0, 2);
    TDocCommands cmd(&host);
    // Without a paragraph container the tag goes after the selection, and the selection widens to
    // take it in: 0,5 over "ab<P>". At a caret, the caret moves past the tag, to 5 + 3 = 8.
    cmd.InsertParagraph();
    EXPECT_EQ(host.Text(), QStringLiteral("ab<P>"));
    EXPECT_EQ(host.selStart, 0);
    EXPECT_EQ(host.selLength, 5);
    host.Select(5, 0);
    cmd.InsertParagraph();
    EXPECT_EQ(host.Text(), QStringLiteral("ab<P><P>"));
    EXPECT_EQ(host.selStart, 8);
    EXPECT_EQ(host.selLength, 0);

    // With ParaContainer set, the selection is wrapped in P tags instead.
    host.options.ParaContainer = true;
    host.Select(0, 2);
    cmd.InsertParagraph();
    EXPECT_EQ(host.Text(), QStringLiteral("<P>ab</P><P><P>"));
}

TEST(DocCommands, Headings)
{
    Host host(QStringLiteral("x title y"));
    host.Select(2, 5);
    TDocCommands cmd(&host);
    cmd.InsertHeading(2);
    EXPECT_EQ(host.Text(), QStringLiteral("x <H2>title</H2> y"));
    host.Select(0, int(host.Text().size()));
    // Level 0 over the whole text takes the heading tags away; level 7 then leaves the text as it
    // is.
    cmd.InsertHeading(0);
    EXPECT_EQ(host.Text(), QStringLiteral("x title y"));
    cmd.InsertHeading(7);
    EXPECT_EQ(host.Text(), QStringLiteral("x title y"));
}

TEST(DocCommands, LineBreakInOneUndoStep)
{
    Host host(QStringLiteral("[a") + CrLf + QStringLiteral("b]"));
    // Selecting 1,4 takes "a", CR, LF and "b".
    host.Select(1, 4);
    TDocCommands cmd(&host);
    // A BR goes before each line end in the selection and at its end, all in one undo step. The
    // caret ends after the last BR: "[a<BR>\r\nb<BR>" is 1 + 1 + 4 + 2 + 1 + 4 = 13 characters.
    cmd.InsertLineBreak();
    EXPECT_EQ(host.Text(), QStringLiteral("[a<BR>") + CrLf + QStringLiteral("b<BR>]"));
    EXPECT_EQ(host.selStart, 13);
    EXPECT_EQ(host.doc.UndoCount(), 1);
    host.doc.Undo();
    EXPECT_EQ(host.Text(), QStringLiteral("[a") + CrLf + QStringLiteral("b]"));

    host.Select(0, 0);
    // With an empty selection at 0, a BR goes in at the caret.
    cmd.InsertLineBreak();
    EXPECT_EQ(host.Text().left(5), QStringLiteral("<BR>["));
}

TEST(DocCommands, AppendAndPasteTransforms)
{
    Host host(QStringLiteral("ab"));
    host.Select(1, 0);
    TDocCommands cmd(&host);
    // The entity goes in at the caret and the caret moves past it: 1 + 6 = 7.
    cmd.InsertNonBreakingSpace();
    EXPECT_EQ(host.Text(), QStringLiteral("a&nbsp;b"));
    EXPECT_EQ(host.selStart, 7);

    host.clipboard = QStringLiteral("line1") + CrLf + QStringLiteral("  line2") + CrLf + CrLf + QStringLiteral("line3");
    host.Select(0, int(host.Text().size()));
    // Smart paste joins the lines of a paragraph with spaces, drops leading blanks, keeps an empty
    // line as a paragraph break and ends with a space. It replaces the whole selected text.
    cmd.SmartPaste();
    EXPECT_EQ(host.Text(), QStringLiteral("line1 line2") + CrLf + CrLf + QStringLiteral("line3 "));

    host.clipboard = QStringLiteral("a") + CrLf + QStringLiteral("b\tc");
    host.Select(0, int(host.Text().size()));
    // Rows split at CR LF and cells at tabs, so the rows have one and two cells. Each tag goes on
    // its own line, indented by tabs.
    cmd.PasteAsTable();
    EXPECT_EQ(host.Text(), QStringLiteral("<TABLE BORDER=\"1\">\r\n\t<TR>\r\n\t\t<TD>a</TD>\r\n\t</TR>\r\n"
                                          "\t<TR>\r\n\t\t<TD>b</TD>\r\n\t\t<TD>c</TD>\r\n\t</TR>\r\n</TABLE>\r\n"));

    // Assigning a new StringDocText replaces the text and empties the undo stack.
    host.doc = StringDocText(QStringLiteral("x  hELLO wORLD"));
    host.Select(1, 13);
    // Each selected word gets an upper-case first letter and lower case for the rest; the two
    // spaces stay.
    cmd.ConvertSelectionToTitleCase();
    EXPECT_EQ(host.Text(), QStringLiteral("x  Hello World"));
}

// ---- HEAD and BODY ----

TEST(DocCommands, HeadAndBody)
{
    const QString page = QStringLiteral("<html><head><title>x</title></head><body bgcolor=\"#FFFFFF\">t</body></html>");
    Host host(page);
    TDocCommands cmd(&host);
    // Both getters return the start tag as written, with its case and attributes.
    EXPECT_EQ(cmd.GetHead(), QStringLiteral("<head>"));
    EXPECT_EQ(cmd.GetBodyTag(), QStringLiteral("<body bgcolor=\"#FFFFFF\">"));

    // Replaces only the body start tag, and the preview is refreshed once.
    cmd.SetBodyTag(QStringLiteral("<BODY TEXT=\"#000000\">"));
    EXPECT_EQ(host.Text(), QStringLiteral("<html><head><title>x</title></head><BODY TEXT=\"#000000\">t</body></html>"));
    EXPECT_EQ(host.refreshes, 1);

    // Replaces the whole head element, written with upper-case HEAD tags around the new content,
    // and refreshes again.
    cmd.SetHeadContent(QStringLiteral("<TITLE>y</TITLE>"));
    EXPECT_EQ(host.Text(), QStringLiteral("<html><HEAD><TITLE>y</TITLE></HEAD><BODY TEXT=\"#000000\">t</body></html>"));
    EXPECT_EQ(host.refreshes, 2);

    // SetHead puts in the given head element as it is and does not refresh, so the count stays 2.
    cmd.SetHead(QStringLiteral("<head></head>"));
    EXPECT_EQ(host.Text(), QStringLiteral("<html><head></head><BODY TEXT=\"#000000\">t</body></html>"));
    EXPECT_EQ(host.refreshes, 2);

    QString found;
    // The tag search ignores case, so "<body" finds "<BODY". The tag starts at 19, after "<html>",
    // "<head>" and "</head>" (6 + 6 + 7), and is 21 characters long.
    EXPECT_TRUE(cmd.FindTagBlock(QStringLiteral("<body"), QStringLiteral(">"), found, false, true, false, {}));
    EXPECT_EQ(host.selStart, 19);
    EXPECT_EQ(host.selLength, 21);
    // The other flag combination leaves the caret just after the block, at 19 + 21 = 40.
    EXPECT_TRUE(cmd.FindTagBlock(QStringLiteral("<body"), QStringLiteral(">"), found, true, false, false, {}));
    EXPECT_EQ(host.selStart, 40);
    EXPECT_EQ(host.selLength, 0);
}

TEST(DocCommands, HeadContentNeedsAPlainHeadStartTag)
{
    // Neither a page without a head nor one whose head tag has attributes is changed or refreshed.
    for (const char *text : {"<html><body>t</body></html>", "<html><head profile=\"p\"></head></html>"}) {
        Host host(QString::fromLatin1(text));
        TDocCommands cmd(&host);
        cmd.SetHeadContent(QStringLiteral("<TITLE>y</TITLE>"));
        EXPECT_EQ(host.Text(), QString::fromLatin1(text));
        EXPECT_EQ(host.refreshes, 0);
    }
}

TEST(DocCommands, GotoBodyStart)
{
    Host host(QStringLiteral("<html><head></head><BODY class=\"x\">text"));
    TDocCommands cmd(&host);
    // The caret goes after the body start tag: 19 + 16 = 35.
    cmd.GotoBodyStart();
    EXPECT_EQ(host.selStart, 35);
    Host none(QStringLiteral("no body here"));
    none.Select(3, 0);
    TDocCommands other(&none);
    // Without a body tag the caret stays where it was.
    other.GotoBodyStart();
    EXPECT_EQ(none.selStart, 3);
}

// ---- Primitives ----

TEST(DocCommands, TokenWalks)
{
    // The tokens are "<b>" at 0, "one" at 3, "</b>" at 6, " two " at 10, "<i>" at 15, "x" at 18
    // and "</i>" at 19.
    Host host(QStringLiteral("<b>one</b> two <i>x</i>"));
    TDocCommands cmd(&host);
    EXPECT_EQ(cmd.FindNextToken(5, 4), 6) << "kind 5 also matches end tags";
    // A search returns the start of the first token of that kind after the position. Text from 0
    // finds "one" at 3, and an end tag from 16 finds "</i>" at 19. From 20 nothing lies ahead.
    EXPECT_EQ(cmd.FindNextToken(1, 0), 3);
    EXPECT_EQ(cmd.FindNextToken(6, 16), 19);
    EXPECT_EQ(cmd.FindNextToken(6, 20), -1);
    // Searching back from 16 finds the text " two " at 10.
    EXPECT_EQ(cmd.FindPreviousToken(1, 16), 10);
    EXPECT_EQ(cmd.FindPreviousToken(5, 4), -1) << "a token at position 0 is never reported";

    int pos = 0;
    QString token;
    // The walk yields the next text token and leaves pos at its start: 3 for "one" and 10 for "
    // two ".
    cmd.GetNextTextToken(pos, token);
    EXPECT_EQ(token, QStringLiteral("one"));
    EXPECT_EQ(pos, 3);
    pos = 6;
    cmd.GetNextTextToken(pos, token);
    EXPECT_EQ(token, QStringLiteral(" two "));
    EXPECT_EQ(pos, 10);

    // A token of length 0 ends the walks.
    host.doc.zeroLengthAt = 10;
    // From 6 the walk reaches the empty token at 10 and stops with nothing; the next-token search
    // from 7 ends there too.
    pos = 6;
    cmd.GetNextTextToken(pos, token);
    EXPECT_TRUE(token.isEmpty());
    EXPECT_EQ(cmd.FindNextToken(1, 7), -1);
}

TEST(DocCommands, LinesAndTextPrimitives)
{
    Host host(QStringLiteral("one\r\ntwo\r\nthree"));
    TDocCommands cmd(&host);
    EXPECT_EQ(cmd.GetLineCount(), 3);
    // Positions 1 and 6 give the next line starts 5 and 10. On the last line, LineStart past the
    // end returns the length, 15.
    EXPECT_EQ(cmd.GetNextLineStart(1), 5);
    EXPECT_EQ(cmd.GetNextLineStart(6), 10);
    EXPECT_EQ(cmd.GetNextLineStart(12), 15) << "the last line: the buffer's answer for the line count";
    host.Select(11, 2);
    EXPECT_EQ(cmd.GetCaretLine(), 2);
    EXPECT_EQ(cmd.GetSelEnd(), 13);
    // Search ignores case unless the fourth argument is set. From 6 the "t" of "two" at 5 is
    // behind, so the next match is in "three" at 10.
    EXPECT_EQ(cmd.FindText(QStringLiteral("TWO"), 0, false, false), 5);
    EXPECT_EQ(cmd.FindText(QStringLiteral("TWO"), 0, false, true), -1);
    EXPECT_EQ(cmd.FindText(QStringLiteral("t"), 6, false, false), 10);
    // The selection still covers 11,2, which after the inserted "0" holds "th", so ClearSelection
    // deletes those two characters.
    cmd.InsertText(QStringLiteral("0"), 0);
    cmd.ClearSelection();
    EXPECT_EQ(host.Text(), QStringLiteral("0one\r\ntwo\r\nree"));

    // With no document the getters give neutral values (one line, start 0, not found) and
    // InsertTag changes nothing.
    host.hasDocument = false;
    EXPECT_EQ(cmd.GetLineCount(), 1);
    EXPECT_EQ(cmd.GetSelStart(), 0);
    EXPECT_EQ(cmd.FindText(QStringLiteral("o"), 0, false, false), -1);
    cmd.InsertTag(QStringLiteral("<B>"), QStringLiteral("</B>"), false);
    host.hasDocument = true;
    EXPECT_EQ(host.Text(), QStringLiteral("0one\r\ntwo\r\nree"));
}

// ---- Whole-document conversions ----

struct ReplaceCase {
    const char *name;
    const char *text;
    const char *find;
    const char *replacement;
    const char *expected;
    int count;
};

TEST(DocCommands, ReplaceAllInDocumentTable)
{
    // Matching ignores case, so "Brown" is replaced. Inserted text is not searched again, so
    // turning each "a" into "aa" makes 2 replacements, not a loop. An empty replacement deletes
    // the match.
    const ReplaceCase cases[] = {
        {"longer", "brown fox, Brown dog, brown", "brown", "chocolate",
         "chocolate fox, chocolate dog, chocolate", 3},
        {"shorter", "brown fox, Brown dog, brown", "brown", "red", "red fox, red dog, red", 3},
        {"contains the find text", "aa", "a", "aa", "aaaa", 2},
        {"to nothing", "a\\b\\c", "\\", "", "abc", 2},
        {"none", "abc", "x", "y", "abc", 0},
    };
    for (const ReplaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        StringDocText doc(QString::fromLatin1(c.text));
        EXPECT_EQ(TDocCommands::ReplaceAllInDocument(&doc, QString::fromLatin1(c.find),
                                                     QString::fromLatin1(c.replacement)),
                  c.count);
        EXPECT_EQ(doc.Text(), QString::fromLatin1(c.expected));
        // Any replacement made is one undo step that brings the original back.
        if (c.count > 0) {
            EXPECT_EQ(doc.UndoCount(), 1);
            doc.Undo();
            EXPECT_EQ(doc.Text(), QString::fromLatin1(c.text));
        }
    }
}

TEST(DocCommands, DocumentConversions)
{
    Host host(QStringLiteral("<p>a\\b</p>\r\n<br>c\r\n"));
    TDocCommands cmd(&host);
    // One backslash is replaced and two CRs removed over the whole document. Each conversion, and
    // StripTags after them, is its own undo step, so one Undo reverts only the tag stripping.
    EXPECT_EQ(cmd.ReplaceBackslashes(), 1);
    EXPECT_EQ(cmd.RemoveCarriageReturns(false), 2);
    EXPECT_EQ(host.Text(), QStringLiteral("<p>a/b</p>\n<br>c\n"));
    cmd.StripTags();
    EXPECT_EQ(host.Text(), QStringLiteral("a/b\nc\n"));
    EXPECT_EQ(host.doc.UndoCount(), 3);
    host.doc.Undo();
    EXPECT_EQ(host.Text(), QStringLiteral("<p>a/b</p>\n<br>c\n"));

    host.doc = StringDocText(QStringLiteral("a\r\nb\r\nc"));
    host.Select(0, 4);
    // With the selection flag only the CR inside "a\r\nb" (0..3) goes, and the count returned is
    // 0.
    EXPECT_EQ(cmd.RemoveCarriageReturns(true), 0);
    EXPECT_EQ(host.Text(), QStringLiteral("a\nb\r\nc"));

    host.doc = StringDocText(QStringLiteral("<B>Ab</B>"));
    host.Select(1, 2);
    // Over the selection 1..2, which covers "B>", the first call changes only the selected letter
    // and returns 0. The next call hands the document to the host's tag-case conversion with upper
    // false and returns its 7.
    EXPECT_EQ(cmd.ConvertCase(true, true), 0);
    EXPECT_EQ(host.Text(), QStringLiteral("<b>Ab</B>"));
    EXPECT_EQ(cmd.ConvertCase(false, true), 7);
    EXPECT_EQ(host.tagCaseCalls, QList<bool>{false});

    host.Select(2, 3);
    // Of these three calls two reach the host, each with upper true. Only the first, with
    // PublishTagCase 1, returns the host's 7, and the selection is left at 2,3.
    host.options.PublishTagCase = 1;
    EXPECT_EQ(cmd.ConvertTagCase(true, false), 7);
    host.options.PublishTagCase = 3;
    EXPECT_EQ(cmd.ConvertTagCase(true, false), 0);
    EXPECT_EQ(cmd.ConvertTagCase(false, true), 0);
    EXPECT_EQ(host.tagCaseCalls, (QList<bool>{false, true, true}));
    EXPECT_EQ(host.selStart, 2);
    EXPECT_EQ(host.selLength, 3);
}

// ---- Links ----

class LinkTest : public ::testing::Test {
protected:
    // Builds a temporary folder holding a 3x2 red PNG at img/a.png and a one-byte doc.htm beside
    // it, so links can be made relative to the page.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        QDir(root).mkpath(QStringLiteral("img"));
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(root + QStringLiteral("/img/a.png")));
        QFile page(root + QStringLiteral("/doc.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("x");
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(LinkTest, AbsoluteToRelativeAsksToSaveAnUntitledDocument)
{
    const QString text = QStringLiteral("<img src=\"file://") + root + QStringLiteral("/img/a.png\">");
    Host host(text);
    TDocCommands cmd(&host);
    // With no file name the command asks whether to save. The recorded answer is no, so nothing is
    // saved and the text stays. The message has no "E:" or "I:" prefix, so it is the yes/no
    // question.
    cmd.ConvertAbsoluteToRelative();
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.value(0).startsWith(QStringLiteral("This document must be saved")));
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(host.Text(), text);
}

TEST_F(LinkTest, AbsoluteToRelativeStaysInsideTheSelection)
{
    const QString link = QStringLiteral("<a href=\"file://") + root + QStringLiteral("/img/a.png\">");
    Host host(link + link + link);
    host.fileName = root + QStringLiteral("/doc.htm");
    TDocCommands cmd(&host);
    host.Select(0, int(link.size() * 2));
    // Only the two selected links become relative to the folder of doc.htm, in one undo step. The
    // third is left until an empty selection runs the command over the whole text.
    cmd.ConvertAbsoluteToRelative();
    const QString relative = QStringLiteral("<a href=\"img/a.png\">");
    EXPECT_EQ(host.Text(), relative + relative + link);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(host.doc.UndoCount(), 1);

    host.Select(0, 0);
    cmd.ConvertAbsoluteToRelative();
    EXPECT_EQ(host.Text(), relative + relative + relative);
}

TEST_F(LinkTest, RelativeToAbsolute)
{
    Host host(QStringLiteral("C:\\x.htm"));
    host.fileName = root + QStringLiteral("/doc.htm");
    TDocCommands cmd(&host);
    // With nothing selected, only the error asking for a selection is shown.
    cmd.ConvertRelativeToAbsolute();
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("E:Please highlight the reference you wish to change.")});
    host.messages.clear();
    host.Select(0, 8);
    // A drive path is not taken as relative: two errors are shown and nothing changes.
    cmd.ConvertRelativeToAbsolute();
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("E:This does not appear to be a relative reference."),
                                          QStringLiteral("E:Vantor couldn't convert this reference.")}));
    EXPECT_EQ(host.Text(), QStringLiteral("C:\\x.htm"));

    host.messages.clear();
    host.doc = StringDocText(QStringLiteral("\"img/a.png\""));
    host.Select(0, 11);
    // A quoted relative path becomes a file URL under the page's folder and keeps its quotes.
    cmd.ConvertRelativeToAbsolute();
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(host.Text(), QStringLiteral("\"file://") + root + QStringLiteral("/img/a.png\""));
}

TEST_F(LinkTest, FileLinkAndImageTag)
{
    Host host(QStringLiteral("see"));
    host.fileName = root + QStringLiteral("/doc.htm");
    TDocCommands cmd(&host);
    const QString image = root + QStringLiteral("/img/a.png");
    const qint64 size = QFileInfo(image).size();
    // Without a selection the link caption is the file name. The image tag takes its width and
    // height from the file and puts the name and byte size in ALT.
    EXPECT_EQ(cmd.MakeFileLink(image), QStringLiteral("<A HREF=\"img/a.png\">a.png</A>"));
    EXPECT_EQ(cmd.MakeImageTag(image), QStringLiteral("<IMG SRC=\"img/a.png\" WIDTH=\"3\" HEIGHT=\"2\" BORDER=\"0\" "
                                                      "ALT=\"a.png - %1 Bytes\">")
                                           .arg(size));
    // A missing image gives a tag with only SRC and BORDER.
    EXPECT_EQ(cmd.MakeImageTag(root + QStringLiteral("/img/none.png")),
              QStringLiteral("<IMG SRC=\"img/none.png\" BORDER=\"0\">"));
    host.Select(0, 3);
    // With text selected, both calls give a link with that text as its caption.
    EXPECT_EQ(cmd.MakeFileLink(image), QStringLiteral("<A HREF=\"img/a.png\">see</A>"));
    EXPECT_EQ(cmd.MakeImageTag(image), QStringLiteral("<A HREF=\"img/a.png\">see</A>"));
}

// ---- Inserted texts ----

TEST(DocCommands, InsertedTexts)
{
    Host host;
    TDocCommands cmd(&host);
    // The texts follow each other in call order. With no file name, "Untitled" is inserted, and
    // the three version calls together add only "Windows NT".
    cmd.InsertVersion();
    cmd.InsertFileName();
    cmd.InsertWindowsVersion(2);
    cmd.InsertWindowsVersion(3);
    cmd.InsertWindowsVersion(-1);
    EXPECT_EQ(host.Text(), QStringLiteral("Vantor Professional 6UntitledWindows NT"));
    EXPECT_EQ(WindowsVersionName(0), QStringLiteral("Windows 3.1"));
    EXPECT_EQ(WindowsVersionName(1), QStringLiteral("Windows 95"));
    // On this machine the system's own name is inserted.
    EXPECT_FALSE(WindowsVersionName(ThisPlatform).isEmpty());
    // The full name is the first comma-separated field, and an empty input gives an empty result.
    EXPECT_EQ(FullNameFromGecos(QStringLiteral("Ada Lovelace,Room 1,,")), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(FullNameFromGecos(QString()), QString());

    host.doc = StringDocText();
    host.Select(0, 0);
    cmd.InsertUserName();
    EXPECT_EQ(host.Text(), AccountFullName());

    const QByteArray organization = qgetenv("ORGANIZATION");
    // The variable's value is trimmed, and once it is unset nothing is inserted. Its earlier value
    // is saved and put back at the end.
    qputenv("ORGANIZATION", " Example Works ");
    host.doc = StringDocText();
    host.Select(0, 0);
    cmd.InsertCompanyName();
    EXPECT_EQ(host.Text(), QStringLiteral("Example Works"));
    qunsetenv("ORGANIZATION");
    cmd.InsertCompanyName();
    EXPECT_EQ(host.Text(), QStringLiteral("Example Works"));
    if (!organization.isNull())
        qputenv("ORGANIZATION", organization);

    host.doc = StringDocText();
    host.Select(0, 0);
    cmd.InsertDateTime();
    // Date and time are separated by a space.
    EXPECT_TRUE(host.Text().contains(QLatin1Char(' ')));
}

TEST(DocCommands, PartnerButton)
{
    QTemporaryDir dir;
    QFile ini(dir.path() + QStringLiteral("/Partner.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The command reads URL and Image URL from the Details section of Partner.ini in
    // AutoDownloaderDir. It replaces the selection with a link around the image.
    ini.write("[Details]\r\nURL=http://example.com/\r\nImage URL=http://example.com/b.gif\r\n");
    ini.close();
    Host host(QStringLiteral("<B>b</B>"));
    host.options.AutoDownloaderDir = dir.path();
    host.Select(0, 8);
    TDocCommands cmd(&host);
    cmd.InsertPartnerButton();
    EXPECT_EQ(host.Text(), QStringLiteral("<A HREF=\"http://example.com/\"><IMG SRC=\"http://example.com/b.gif\" "
                                          "BORDER=0></A>"));
}

// ---- Macros and clipboard slots ----

TEST(DocCommands, Macros)
{
    QTemporaryDir dir;
    Host host(QStringLiteral("word"));
    host.programFolder = dir.path();
    TDocCommands cmd(&host);

    // With no macro file in the program folder there are no entries, and running a macro shows a
    // "Cannot open file" error without touching the text.
    EXPECT_TRUE(cmd.MacroMenuEntries().isEmpty());
    host.Select(0, 4);
    cmd.RunMacro(QStringLiteral("Bold"));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().startsWith(QStringLiteral("E:Cannot open file")));
    EXPECT_EQ(host.Text(), QStringLiteral("word"));

    QFile file(dir.path() + QStringLiteral("/VTMacros.mac"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each "{n}{caption}}{{" line is a macro whose body follows, with "{{}}" marking where the
    // selection goes. A line without that header, "Formatting", becomes a group entry between the
    // two macros.
    file.write("{1}{Bold}}{{<B>{{}}</B>\r\nFormatting\r\n{2}{Block}}{{<DIV>\x1e{{}}\x1e</DIV>\r\n");
    file.close();
    const QList<TMacroMenuEntry> entries = cmd.MacroMenuEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].Caption, QStringLiteral("Bold"));
    EXPECT_FALSE(entries[0].Group);
    EXPECT_EQ(entries[1].Caption, QStringLiteral("Formatting"));
    EXPECT_TRUE(entries[1].Group);
    EXPECT_EQ(entries[2].Caption, QStringLiteral("Block"));

    host.Select(0, 4);
    cmd.RunMacro(QStringLiteral("Block"));
    // The body's separators come out as CR LF, the selection goes where "{{}}" was, and the caret
    // ends after the inserted text.
    EXPECT_EQ(host.Text(), QStringLiteral("<DIV>\r\nword\r\n</DIV>"));
    EXPECT_EQ(host.selStart, int(host.Text().size()));

    host.Select(0, 0);
    // A macro name that is not in the file changes nothing.
    cmd.RunMacro(QStringLiteral("Gone"));
    EXPECT_EQ(host.Text(), QStringLiteral("<DIV>\r\nword\r\n</DIV>"));
}

TEST(DocCommands, ClipboardSlots)
{
    Host host(QStringLiteral("first\r\nsecond"));
    host.Select(0, 13);
    TDocCommands cmd(&host);
    // Slot '3' maps to row 3. The cell shows the first line and the entry keeps the whole
    // selection.
    cmd.StoreClipboardSlot(QLatin1Char('3'));
    EXPECT_EQ(host.panel.cells.value(3), QStringLiteral("first"));
    EXPECT_EQ(host.panel.entries.value(3), QStringLiteral("first\r\nsecond"));
    host.Select(13, 0);
    cmd.PasteClipboardSlot(QLatin1Char('3'));
    // Slot 0 was never stored, so only slot 3 is pasted, at the caret.
    cmd.PasteClipboardSlot(QLatin1Char('0'));
    EXPECT_EQ(host.Text(), QStringLiteral("first\r\nsecondfirst\r\nsecond"));
    host.slotsBuilt = false;
    // Without the slot panel, pasting does nothing and the length stays 13 + 13 = 26.
    cmd.PasteClipboardSlot(QLatin1Char('3'));
    EXPECT_EQ(host.Text().size(), 26);
}

// ---- Previews and printing ----

TEST(DocCommands, PreviewsAndPrinting)
{
    QTemporaryDir dir;
    Host host(QStringLiteral("<p>page</p>"));
    host.previewFile = dir.path() + QStringLiteral("/~vtprev.htm");
    host.firstBrowser = QStringLiteral("/usr/bin/first");
    TDocCommands cmd(&host);
    // The document text is written to the preview file, and the first browser is asked to show it.
    EXPECT_TRUE(cmd.PreviewInFirstBrowser());
    QFile written(host.previewFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("<p>page</p>"));
    // LastBrowserUsed is trimmed before use. Here it names an existing file, which is then used as
    // the browser. A path that does not exist falls back to the first browser.
    host.options.LastBrowserUsed = QStringLiteral("  ") + host.previewFile + QStringLiteral(" ");
    EXPECT_TRUE(cmd.PreviewInLastBrowser());
    host.options.LastBrowserUsed = dir.path() + QStringLiteral("/missing");
    EXPECT_TRUE(cmd.PreviewInLastBrowser());
    EXPECT_EQ(host.previews, (QStringList{QStringLiteral("/usr/bin/first|") + host.previewFile,
                                          host.previewFile + QLatin1Char('|') + host.previewFile,
                                          QStringLiteral("/usr/bin/first|") + host.previewFile}));

    const QString none = QStringLiteral("There are currently no installed printers.You will need to install a "
                                        "Windows printer to print the document.");
    // With no printers, Print shows the text as an error and PrintSetup shows it as information,
    // and both return 0.
    EXPECT_EQ(cmd.Print(), 0);
    EXPECT_EQ(cmd.PrintSetup(), 0);
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("E:") + none, QStringLiteral("I:") + none}));
    host.printers = 2;
    // With printers present, Print returns their count and shows no message.
    EXPECT_EQ(cmd.Print(), 2);
    EXPECT_EQ(host.messages.size(), 2);
}
