/*
 * Tests the text helpers from uTextHelpers.h one case at a time: splitting, collecting delimited
 * blocks, HTML tags and attributes, cutting substrings, searching and replacing without regard to
 * case, parsing colours and numbers, text file input and output, and reading the clipboard. Each
 * TEST stands alone. The TextFiles fixture gives each of its tests a fresh temporary folder. The
 * expected values fix edge behaviour, such as which helpers count positions from 1 and what each
 * one returns when nothing is found.
 */
#include "uTextHelpers.h"

#include "UiServicesStandIn.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Wraps the out-parameter form of SplitToList so each case can compare the returned list in one
// expression.
QStringList split(const QString &text, const QString &sep)
{
    QStringList list;
    SplitToList(text, sep, list);
    return list;
}

TEST(SplitToList, Cases)
{
    // A trailing separator adds no final empty item, but empty items between separators are kept,
    // and so is a leading one, as the last case shows.
    EXPECT_EQ(split("a,,b,", ","), QStringList({"a", "", "b"}));
    EXPECT_TRUE(split("", ",").isEmpty());
    // An empty separator leaves the text as one item, and a separator may be longer than one
    // character.
    EXPECT_EQ(split("abc", ""), QStringList({"abc"}));
    EXPECT_EQ(split("a<>b", "<>"), QStringList({"a", "b"}));
    EXPECT_EQ(split(",a", ","), QStringList({"", "a"}));
}

TEST(CollectDelimitedBlocks, OffsetsAndCaseRules)
{
    QStringList list;
    // The result is the index of the last block found, so two blocks give 1 and none gives -1.
    // With the fourth argument true, each item starts with its 0-based offset and a comma, and the
    // start text matches in any case, as "<A" shows.
    EXPECT_EQ(CollectDelimitedBlocks("x<A>1</a><a>2</a>", "<a", "</a>", true, list), 1);
    EXPECT_EQ(list, QStringList({"1,<A>1</a>", "9,<a>2</a>"}));
    // The end text matches only in its own case.
    EXPECT_EQ(CollectDelimitedBlocks("<a>1</A>", "<a", "</a>", false, list), -1);
    // The list is cleared on each call, so a failed search leaves it empty instead of holding the
    // earlier blocks.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(CollectDelimitedBlocks("<a>1</a>", "<a", "</a>", false, list), 0);
    EXPECT_EQ(list, QStringList({"<a>1</a>"}));
}

TEST(SplitHTMLTags, TextItemsCarryNoOffset)
{
    QStringList list;
    // The third argument adds offsets to tag items and the fourth adds the text between tags, so 4
    // items give the returned index 3. A ">" outside a tag ends nothing.
    EXPECT_EQ(SplitHTMLTags("a > b <p>x</p>", list, true, true), 3);
    EXPECT_EQ(list, QStringList({"a > b ", "6,<p>", "x", "10,</p>"}));
    // A comment stays whole as one item, so the tag after it starts at offset 10.
    SplitHTMLTags("<!-- c --><b>", list, true, false);
    EXPECT_EQ(list, QStringList({"0,<!-- c -->", "10,<b>"}));
    // A "<!" that is no comment runs to the next "-->"; none ends the split.
    SplitHTMLTags("<!DOCTYPE html><p>", list, false, false);
    EXPECT_TRUE(list.isEmpty());
    // Text after the last tag and blank text are never added.
    SplitHTMLTags("  <b>tail", list, false, true);
    EXPECT_EQ(list, QStringList({"<b>"}));
}

TEST(SplitTagAttributes, ItemsAsWritten)
{
    const struct {
        const char *tag;
        QStringList items;
    } cases[] = {
        {"<img src=\"a b.gif\" alt=x>", {"img", "src=\"a b.gif\"", "alt=x"}},
        {"<br>", {"br"}},
        {"<a  href=x   name=\"y\">", {"a", "href=x", "name=\"y\""}},
        {"<a=\"x\"b>", {"a=\"x\"", "b"}},
    };
    for (const auto &c : cases) {
        QStringList list;
        // The tag name comes first, then each attribute as written, quotes included. Runs of
        // blanks collapse, and a closing quote ends an item even with no blank after it.
        SplitTagAttributes(c.tag, list);
        EXPECT_EQ(list, c.items) << c.tag;
    }
    QStringList list;
    SplitTagAttributes("a b", list);
    EXPECT_EQ(list, QStringList({"a", "b"}));
}

TEST(SearchAndCut, Positions)
{
    // Positions count from 1 and 0 means none. With a start of 0, a match on the last character is
    // passed over: in "a.b." the dot at 4 is skipped and the dot at 2 is found, and "a." gives 0.
    // A start of 4 does find that last dot.
    EXPECT_EQ(BackPos(0, "a.b.", "."), 2);
    EXPECT_EQ(BackPos(0, "a.", "."), 0);
    EXPECT_EQ(BackPos(4, "a.b.", "."), 4);
    EXPECT_EQ(BackPos(0, "abc", ""), 0);
    // PosFrom also returns positions counted from 1. It matches case-sensitively, so "B" is not
    // found, and it gives 0 when the start lies past the text.
    EXPECT_EQ(PosFrom("b", "abab", 0), 2);
    EXPECT_EQ(PosFrom("b", "abab", 1), 2);
    EXPECT_EQ(PosFrom("b", "abab", 3), 4);
    EXPECT_EQ(PosFrom("B", "abab", 1), 0);
    EXPECT_EQ(PosFrom("b", "abab", 9), 0);
}

TEST(SearchAndCut, SubstringClamping)
{
    // MidStr counts from 1 and treats a start of 0 as 1. The count is cut at the end of the text,
    // so start 5 with count 10 in "abcdef" gives "ef".
    EXPECT_EQ(MidStr("abcdef", 0, 2), "ab");
    EXPECT_EQ(MidStr("abcdef", 5, 10), "ef");
    EXPECT_EQ(MidStr("abcdef", 7, 1), "");
    EXPECT_EQ(MidStr("abcdef", 2, 0), "");
    // Counts that are negative or too large are clamped rather than rejected: LeftStr with -1 is
    // empty, and RightStr with 5 on three characters returns all of them.
    EXPECT_EQ(LeftStr("abc", -1), "");
    EXPECT_EQ(RightStr("abc", 5), "abc");
    EXPECT_EQ(RightStr("abc", 2), "bc");
    EXPECT_EQ(DropRight("abc", 3), "");
    EXPECT_EQ(DropRight("abc", 1), "ab");
}

TEST(SearchAndCut, BeforeAfterBetween)
{
    // TextBefore and TextAfter search without regard to case. They return the whole text when the
    // search text is missing or empty, and a match at the very start leaves nothing before it.
    EXPECT_EQ(TextBefore("Hello World", "WORLD"), "Hello ");
    EXPECT_EQ(TextBefore("Hello", "he"), "");
    EXPECT_EQ(TextBefore("Hello", "x"), "Hello");
    EXPECT_EQ(TextBefore("Hello", ""), "Hello");
    EXPECT_EQ(TextAfter("key=Value", "KEY="), "Value");
    EXPECT_EQ(TextAfter("abc", "x"), "abc");
    EXPECT_EQ(TextBetween("a[b]c", "[", "]"), "b");
    // When the end text is missing, TextBetween takes everything after the start text.
    EXPECT_EQ(TextBetween("a[bc", "[", "]"), "bc");
    // ExtractSpan matches both ends in any case and keeps them in the result. It returns empty
    // when the start text is absent.
    EXPECT_EQ(ExtractSpan("x<B>y</b>z", "<b>", "</B>"), "<B>y</b>");
    EXPECT_EQ(ExtractSpan("x<p class=a>", "<p", ">"), "<p class=a>");
    // The end text may match inside the start text itself.
    EXPECT_EQ(ExtractSpan("x<b>y", "<b>", "b"), "<b");
    EXPECT_EQ(ExtractSpan("xyz", "<b", ">"), "");
    // ExtractBetween drops the delimiters and, unlike TextBetween, returns empty when the end text
    // is missing.
    EXPECT_EQ(ExtractBetween("<title>T</TITLE>", "<TITLE>", "</title>"), "T");
    EXPECT_EQ(ExtractBetween("<title>T", "<title>", "</title>"), "");
    EXPECT_EQ(TextBeforeFirstDot("a.b.c"), "a");
    EXPECT_EQ(TextBeforeFirstDot("abc"), "abc");
}

TEST(Replacing, Cases)
{
    // Replacement ignores case and does not rescan the text it inserts, so replacing "a" with "aa"
    // in "aa" gives four characters. An empty search text leaves the input unchanged.
    EXPECT_EQ(ReplaceAllText("Abc abc", "ABC", "x"), "x x");
    EXPECT_EQ(ReplaceAllText("aa", "a", "aa"), "aaaa");
    EXPECT_EQ(ReplaceAllText("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituteText("Abc abc", "ABC", "x"), "x x");
    // The whole span from the start text to the end text is replaced. When the end text is absent,
    // the span runs to the end of the text, giving "aN".
    EXPECT_EQ(ReplaceDelimitedText("a<!--x-->b", "<!--", "-->", "N"), "aNb");
    EXPECT_EQ(ReplaceDelimitedText("a<!--x-->b", "<!--", "zz", "N"), "aN");
    EXPECT_EQ(ReplaceDelimitedText("ab", "<!--", "-->", "N"), "ab");
    EXPECT_EQ(ReplaceDelimitedText("ab", "<!--", "", "N"), "abN");
    EXPECT_EQ(ReplaceDelimitedText("<!--ab", "<!--", "", "N"), "N");
}

TEST(TagAttributes, Get)
{
    const struct {
        const char *tag, *name, *value;
    } cases[] = {
        {"<img lowsrc=a src=b>", "src", "a"},
        {"<a href=\"x y\">", "href", "x y"},
        {"<a href=x y>", "href", "x"},
        {"<a HREF=\"Page.htm\">", "href", "Page.htm"},
        {"<a name= word>", "name", "word"},
        {"<td width=5>", "width", "5"},
        {"<td width=5\r\nalign=left>", "width", "5"},
        {"<td>", "width", ""},
        {"  <a href=x>  ", "href", "x"},
    };
    // The name is matched as plain text, so in the first case "src" is found inside "lowsrc" and
    // its value a comes back. Quoted values keep their blanks, and unquoted values stop at a blank
    // or a line break. Names match in any case, blanks after "=" are skipped, and a missing
    // attribute gives an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(GetTagAttribute(c.tag, c.name), c.value) << c.tag;
}

TEST(TagAttributes, SetAndRemove)
{
    const struct {
        const char *tag, *name, *value, *result;
    } sets[] = {
        {"<a href=x title=y>", "href", "z", "<a href=\"z\" title=y>"},
        {"<br>", "clear", "all", "<br clear=\"all\">"},
        {"<br>", "clear", "", "<br clear>"},
        {"<a href=\"old\">", "HREF", "new", "<a href=\"new\">"},
        {"<a href=x>", "href", "z", "<a href=\"z\">"},
    };
    for (const auto &c : sets) {
        QString tag = c.tag;
        // The new value is written in double quotes and other attributes stay as written. A new
        // attribute goes in before ">", and an empty value adds the bare name. When the name
        // matches in another case, the existing spelling is kept.
        SetTagAttribute(tag, c.name, c.value);
        EXPECT_EQ(tag, c.result) << c.tag;
    }
    const struct {
        const char *tag, *name, *result;
    } removes[] = {
        {"<td nowrap width=5>", "nowrap", "<td width=5>"},
        {"<td nowrap width=5>", "width", "<td nowrap>"},
        {"<a href=\"x y\" title=t>", "href", "<a title=t>"},
        {"<td>", "width", "<td>"},
    };
    for (const auto &c : removes) {
        QString tag = c.tag;
        // The name, its value (a quoted value whole, blanks included) and one separating blank are
        // removed. An absent name leaves the tag unchanged.
        RemoveTagAttribute(tag, c.name);
        EXPECT_EQ(tag, c.result) << c.tag;
    }
}

TEST(StripQuotes, Cases)
{
    // Surrounding blanks and line breaks are removed before one pair of quotes. A lone quote
    // leaves an empty string.
    EXPECT_EQ(StripQuotes("  \"abc\" \r\n"), "abc");
    EXPECT_EQ(StripQuotes(" abc "), "abc");
    EXPECT_EQ(StripQuotes("\""), "");
}

TEST(Colours, HexTexts)
{
    // "#FF8000" reads as red FF = 255, green 80 = 128 and blue 00.
    const TColor orange = HTMLHexToColor("#FF8000");
    EXPECT_EQ(ColorRed(orange), 255);
    EXPECT_EQ(ColorGreen(orange), 128);
    EXPECT_EQ(ColorBlue(orange), 0);
    // A pair of digits that is not hex gives 0 for that channel. Text before "#" does not stop red
    // from being read as 0xF0.
    EXPECT_EQ(ColorGreen(HTMLHexToColor("12G034")), 0);
    EXPECT_EQ(ColorRed(HTMLHexToColor("x#F00000")), 0xF0);
    // The colour integer holds red in its low byte, so 0x336699 prints as red 99, green 66, blue
    // 33. Each channel is two upper-case digits, padded with a zero as in "01".
    EXPECT_EQ(ColorToHTMLHex(0x336699), "996633");
    EXPECT_EQ(ColorToHTMLHex(RGBToColor(1, 0xab, 0xff)), "01ABFF");
}

TEST(Numbers, Cases)
{
    EXPECT_EQ(LimitToRange(5, 1, 3), 3);
    EXPECT_EQ(LimitToRange(-5, 1, 3), 1);
    EXPECT_EQ(LimitToRange(2, 1, 3), 2);
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"  42", 42}, {"-7", -7}, {"$1F", 31}, {"0x10", 16}, {"abc", -1}, {"", -1},
        {"12a", -1}, {"2147483647", 2147483647}, {"2147483648", -1}, {"-2147483648", -2147483647 - 1},
    };
    // Leading blanks and the "$" and "0x" hex prefixes are accepted. Trailing letters, empty text
    // and values outside the int range give the fallback. The lowest int is written as -2147483647
    // - 1 because the literal 2147483648 does not fit in an int.
    for (const auto &c : cases)
        EXPECT_EQ(StrToIntFallback(c.text, -1), c.value) << c.text;
}

class TextFiles : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(TextFiles, ReadJoinsLinesWithCrLf)
{
    QFile f(path("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one\rtwo\nthree\r\nfour");
    f.close();
    // A lone CR, a lone LF and CR LF all become CR LF, and a last line without a break gets one. A
    // missing file reads as empty text.
    EXPECT_EQ(ReadTextFile(path("a.txt")), "one\r\ntwo\r\nthree\r\nfour\r\n");
    EXPECT_EQ(ReadTextFile(path("missing.txt")), "");
}

TEST_F(TextFiles, WriteReplacesExactlyAndKeepsEncoding)
{
    // A new file is written as UTF-8, which is checked here byte for byte.
    ASSERT_TRUE(WriteTextFile(path("b.txt"), QString::fromUtf8("caf\xc3\xa9")));
    QFile f(path("b.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("caf\xc3\xa9"));
    f.close();

    // A Windows-1252 file stays in that code page when rewritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old \xe9");
    f.close();
    // A lone byte 0xE9 is not valid UTF-8, yet it reads back as é. When the file is rewritten, é
    // is stored as 0xE9 and the euro sign as 0x80.
    EXPECT_EQ(ReadTextFile(path("b.txt")), QString::fromUtf8("old \xc3\xa9\r\n"));
    ASSERT_TRUE(WriteTextFile(path("b.txt"), QString::fromUtf8("new \xc3\xa9 \xe2\x82\xac")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new \xe9 \x80"));
}

TEST_F(TextFiles, FailedWriteKeepsOldFileAndReportsFailure)
{
    ASSERT_TRUE(WriteTextFile(path("c.txt"), "old"));
    // Root ignores folder permissions, so the read-only folder case runs only for other users.
    if (geteuid() != 0) {
        // A folder that cannot be written: the save fails and the old file stays.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool written = WriteTextFile(path("c.txt"), "new");
        // Write access is restored before anything else, because the mkdir below and the removal
        // of the temporary folder both need it.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadTextFile(path("c.txt")), "old\r\n");
    }
    // A name held by a folder cannot be replaced: reported, the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    ASSERT_TRUE(WriteTextFile(path("d/keep.txt"), "kept"));
    // Writing over a folder's name fails and leaves the folder and its file untouched. A missing
    // parent folder also makes the write fail instead of being created.
    EXPECT_FALSE(WriteTextFile(path("d"), "x"));
    EXPECT_EQ(ReadTextFile(path("d/keep.txt")), "kept\r\n");
    EXPECT_FALSE(WriteTextFile(path("no/such/folder.txt"), "x"));
}

TEST(Clipboard, TextUpToItsZero)
{
    TUiServicesStandIn ui;
    ui.clipboard = QString("abc") + QChar(0) + "def";
    // Text placed on the ui object's clipboard is cut at its first NUL character, and an empty
    // clipboard reads as empty.
    EXPECT_EQ(GetClipboardText(), "abc");
    ui.clipboard.clear();
    EXPECT_EQ(GetClipboardText(), "");
}

} // namespace
