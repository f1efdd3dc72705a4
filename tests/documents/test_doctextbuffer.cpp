/*
 * Runs find/replace and the document commands over the editor's text buffer instead of a window.
 * The fixture links an undo manager to a buffer, and the buffer to a document-text adapter.
 * BufferHost stands in for the window: it holds the selection itself and collects every message.
 * Each test loads text with a cleared undo journal, edits it, and checks both the text and that
 * each operation made exactly one undo step.
 */
#include "uDocTextBuffer.h"
#include "uFindReplace.h"
#include "uTextBufferSearch.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// The editor's text buffer with its undo journal, seen as a document text.
class DocTextBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the undo manager attached, every edit made through text lands in the journal that
        // the tests count and undo.
        buffer.setUndoManager(&undo);
        text.SetBuffer(&buffer);
    }
    void load(const QString &content)
    {
        buffer.resetText(content);
        // Clearing after the reset keeps the loaded text out of the journal, so undoCount counts
        // only the test's own edits.
        undo.clear();
    }
    UndoManager undo;
    TextBuffer buffer;
    TDocTextBuffer text;
};

// A window over the buffer: the selection is kept here, edits go to the buffer.
class BufferHost : public IDocCommandHost, public IFindReplaceHost {
public:
    explicit BufferHost(TDocTextBuffer *text) : m_text(text) {}
    IDocText *ActiveText() override { return m_text; }
    int SelStart() const override { return selStart; }
    int SelLength() const override { return selLength; }
    void SelectRange(int start, int length) override
    {
        selStart = start;
        selLength = length;
    }
    QString FileName() const override { return {}; }
    // Every question is answered no, and Confirm below does the same.
    bool AskYesNo(const QString &) override { return false; }
    // Errors, information and Inform all go into one list, so a test sees every message in order.
    void ShowError(const QString &t) override { messages << t; }
    void ShowInformation(const QString &t) override { messages << t; }
    TDocCommandOptions Options() const override { return {}; }

    bool HasDocument() const override { return true; }
    int GetSelStart() const override { return selStart; }
    int GetSelEnd() const override { return selStart + selLength; }
    QString GetSelText() const override { return m_text->Read(selStart, selLength); }
    // Both interfaces declare SetSelText, and this override sends it to IDocCommandHost's own
    // implementation.
    void SetSelText(const QString &t) override { IDocCommandHost::SetSelText(t); }
    void Inform(const QString &t) override { messages << t; }
    bool Confirm(const QString &) override { return false; }
    void ClearStatus() override {}
    // Undo groups are passed on to the text adapter, so a Replace All started through the host
    // becomes one step.
    void BeginUndoGroup(const QString &description) override { m_text->BeginUndoGroup(description); }
    void EndUndoGroup() override { m_text->EndUndoGroup(); }

    int selStart = 0;
    int selLength = 0;
    QStringList messages;

private:
    TDocTextBuffer *m_text;
};

} // namespace

TEST_F(DocTextBufferTest, ReplaceAllFromTheDialogIsOneUndoStep)
{
    const QString original = QStringLiteral("the brown fox\r\nBrown bread, brown\r\n");
    load(original);
    BufferHost host(&text);
    TFindReplace fr(&host);
    fr.SetTextBuffer(&text);
    fr.FindText = QStringLiteral("brown");
    fr.ReplaceText = QStringLiteral("chocolate");
    fr.ReplaceAll();
    // "brown" also matches "Brown", which gives three replacements: the default search ignores
    // case.
    EXPECT_EQ(fr.Count, 3);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("3 replacements made.")});
    EXPECT_EQ(buffer.text(), QStringLiteral("the chocolate fox\r\nchocolate bread, chocolate\r\n"));
    // All three replacements form a single undo step.
    EXPECT_EQ(undo.undoCount(), 1);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(buffer.text(), original);
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(buffer.text(), QStringLiteral("the chocolate fox\r\nchocolate bread, chocolate\r\n"));
}

struct BufferReplaceCase {
    const char *name;
    int rangeStart;
    int rangeEnd; // -1: the whole text
    const char *replacement;
    const char *expected;
    int count;
};

TEST_F(DocTextBufferTest, ReplaceInRangesWithLongerAndShorterTexts)
{
    //                         0         1         2
    //                         0123456789012345678901234
    const QString original = QStringLiteral("ab ab ab|ab ab");
    // Matches of "ab" sit at 0, 3, 6, 9 and 12. The range 3 to 8 covers those at 3 and 6, and 0 to
    // 5 covers those at 0 and 3.
    const BufferReplaceCase cases[] = {
        {"whole text, longer", 0, -1, "xyz", "xyz xyz xyz|xyz xyz", 5},
        {"whole text, shorter", 0, -1, "x", "x x x|x x", 5},
        {"bounded, longer", 3, 8, "xyz", "ab xyz xyz|ab ab", 2},
        {"bounded, shorter", 3, 8, "x", "ab x x|ab ab", 2},
        {"bounded, keeps line breaks", 0, 5, "a\r\nb", "a\r\nb a\r\nb ab|ab ab", 2},
    };
    for (const BufferReplaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        load(original);
        TTextBufferSearch search;
        search.SetTextBuffer(&text);
        if (c.rangeEnd >= 0)
            search.SetRange(c.rangeStart, c.rangeEnd);
        search.SetSearchText(QStringLiteral("ab"));
        search.SetReplaceText(QString::fromLatin1(c.replacement));
        int count = 0;
        // The group around the loop turns the whole run into one undo step.
        text.BeginUndoGroup(QStringLiteral("Replace All"));
        TSearchObj hit;
        // Once a replace text is set, each successful FindNext has already replaced its match, so
        // the loop counts replacements.
        while (search.FindNext(hit))
            ++count;
        text.EndUndoGroup();
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(buffer.text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(undo.undoCount(), 1);
        undo.undo();
        EXPECT_EQ(buffer.text(), original);
    }
}

TEST_F(DocTextBufferTest, CommandsOverTheBuffer)
{
    load(QStringLiteral("<html><head></head><body>one <b>two</b></body></html>"));
    BufferHost host(&text);
    TDocCommands cmd(&host);

    // Tokens from the HTML tokenizer, refreshed after edits.
    EXPECT_EQ(cmd.FindNextToken(1, 0), 25);
    // Searching back from 30, inside "<b>", gives 19, the start of "<body>".
    EXPECT_EQ(cmd.FindPreviousToken(5, 30), 19);
    int pos = 0;
    QString token;
    cmd.GetNextTextToken(pos, token);
    EXPECT_EQ(token, QStringLiteral("one "));
    // pos is left at the start of the token that was found.
    EXPECT_EQ(pos, 25);

    // 29 to 39 spans exactly "<b>two</b>". Bold applied to a selection that is already bold
    // removes the tags.
    host.SelectRange(29, 10);
    cmd.FormatBold();
    EXPECT_EQ(buffer.text(), QStringLiteral("<html><head></head><body>one two</body></html>"));
    EXPECT_EQ(undo.undoCount(), 1);
    pos = 0;
    // The tokenizer sees the edit, and the two text pieces now form one token.
    cmd.GetNextTextToken(pos, token);
    EXPECT_EQ(token, QStringLiteral("one two"));

    cmd.StripTags();
    EXPECT_EQ(buffer.text(), QStringLiteral("one two"));
    // StripTags is an undo step of its own, so one undo brings back the text from before it.
    EXPECT_EQ(undo.undoCount(), 2);
    undo.undo();
    EXPECT_EQ(buffer.text(), QStringLiteral("<html><head></head><body>one two</body></html>"));

    cmd.SetHeadContent(QStringLiteral("<TITLE>t</TITLE>"));
    // The empty head is replaced, and its tags are written in upper case.
    EXPECT_EQ(buffer.text(), QStringLiteral("<html><HEAD><TITLE>t</TITLE></HEAD><body>one two</body></html>"));
    EXPECT_EQ(cmd.GetLineCount(), 1);
    // On the last line, the next line start is the text length.
    EXPECT_EQ(cmd.GetNextLineStart(3), buffer.length());
}
