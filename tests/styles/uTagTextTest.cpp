/*
 * Tests the helpers that work on raw HTML strings: naming and closing tags, splitting text into
 * tag and text items, finding start tags by whole name, removing or replacing tag pairs, and
 * reading, setting and removing attributes. Each test walks a table of cases. The expected strings
 * pin down case handling, quoting and the blanks left behind after an edit.
 */
#include "uTagText.h"

#include <gtest/gtest.h>

namespace {

TEST(TagTextTest, EndTagsAndNames)
{
    EXPECT_EQ(MakeEndTag("B"), "</B>");
    EXPECT_EQ(MakeEndTag(""), "");
    // MakeEndTag drops a leading blank, puts '/' after '<' and keeps the attributes.
    EXPECT_EQ(MakeEndTag(" <FONT SIZE=2>"), "</FONT SIZE=2>");
    EXPECT_EQ(ElementName("B"), "B");
    EXPECT_EQ(ElementName("<FONT FACE=\"Arial\">"), "FONT");
    EXPECT_EQ(ElementName("<B>"), "B");
    EXPECT_EQ(ElementName("<FONT\nSIZE=2>"), "FONT");
    EXPECT_EQ(ExtractTagName("<P ALIGN=left>"), "P");
    EXPECT_EQ(ExtractTagName("</TABLE>"), "/TABLE");
    EXPECT_EQ(ExtractTagName("text"), "");
    // ExtractTagName needs a '<' at the start and a closing '>'. Text with neither, a '<' only at
    // the end, or an unclosed "<PRE" all give "".
    EXPECT_EQ(ExtractTagName("ab<"), "");
    EXPECT_EQ(ExtractTagName("<PRE"), "");
    // Positions are 1-based. In "ab>c<" from 1, '>' is character 3, so the result is 4. From 4,
    // '<' is character 5, so the result is 6. When none of the characters is found the result is
    // 0.
    EXPECT_EQ(PosAfterFirstOf("<>", "ab>c<", 1), 4);
    EXPECT_EQ(PosAfterFirstOf("<>", "ab>c<", 4), 6);
    EXPECT_EQ(PosAfterFirstOf("<>", "abc", 1), 0);
}

TEST(TagTextTest, SplitTagsAndTextGivesTheTextBack)
{
    const struct
    {
        const char *text;
        QStringList items;
    } cases[] = {{"<B>bold</B>", {"<B>", "bold", "</B>"}},
                 {"a <B>b</B> c", {"a ", "<B>", "b", "</B>", " c"}},
                 {"x>y<z", {"x>", "y<", "z"}},
                 {"", {}}};
    for (const auto &c : cases) {
        // SplitTagsAndText appends to the list rather than replacing it, which "kept" proves.
        // Stray brackets stay inside text items, and joining the new items must give back the
        // input exactly.
        QStringList items = {"kept"};
        SplitTagsAndText(items, c.text);
        EXPECT_EQ(items, QStringList({"kept"}) + c.items) << c.text;
        EXPECT_EQ(ConcatListItems(items.mid(1)), c.text);
    }
}

TEST(TagTextTest, NextTagWalksStartTagsOnly)
{
    const QString text = "<B>x</B><I CLASS=a>y";
    // pos is 1-based. After "<B>" it holds 3, the position of that tag's '>'. End tags such as
    // "</B>" are skipped. When no start tag is left, the result is "" and pos is 0.
    int pos = 1;
    EXPECT_EQ(NextTag(text, pos), "<B>");
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(NextTag(text, pos), "<I CLASS=a>");
    EXPECT_EQ(NextTag(text, pos), "");
    EXPECT_EQ(pos, 0);

    // A trailing end tag is no start tag.
    pos = 1;
    EXPECT_EQ(NextTag("<P>x</P>", pos), "<P>");
    EXPECT_EQ(NextTag("<P>x</P>", pos), "");
    EXPECT_EQ(pos, 0);
}

TEST(TagTextTest, GetTagMatchesWholeNames)
{
    const struct
    {
        const char *text, *name, *tag;
    } cases[] = {{"<BR><b>x</b>", "B", "<b>"},
                 {"<BODY><BIG>x", "B", ""},
                 {"x <font face=a>y</font>", "FONT", "<font face=a>"},
                 {"<A HREF=\"<%=x%>\">", "a", "<A HREF=\"<%=x%>\">"},
                 {"<SPAN STYLE=x", "SPAN", ""},
                 {"<BR/>", "br", "<BR/>"}};
    // The name must match whole and in any case: "B" does not find "<BR>", "<BODY>" or "<BIG>". A
    // '>' inside a quoted value does not end the tag. An unclosed tag is not found, and "<BR/>"
    // matches "br".
    for (const auto &c : cases)
        EXPECT_EQ(GetTag(c.text, c.name).toStdString(), c.tag) << c.text;
}

TEST(TagTextTest, RemoveAndReplaceTags)
{
    const struct
    {
        const char *text, *tag, *removed;
    } removals[] = {{"<SPAN STYLE=\"x\">text</SPAN>", "SPAN", "text"},
                    {"<b>x</b>", "<B>", "x"},
                    {"<BIG>x</BIG><B>y</B>", "B", "<BIG>x</BIG>y"},
                    {"<B>x", "B", "x"},
                    {"plain", "B", "plain"}};
    // RemoveTagPair takes a bare name or a whole start tag, matches in any case and by whole name
    // (BIG is left alone), removes a start tag that has no end tag, and leaves text without the
    // tag unchanged.
    for (const auto &c : removals) {
        QString text = c.text;
        RemoveTagPair(text, c.tag);
        EXPECT_EQ(text.toStdString(), c.removed) << c.text;
    }

    QString text = "<FONT SIZE=2>x</FONT>";
    ReplaceStartTag(text, "<FONT SIZE=3>");
    EXPECT_EQ(text, "<FONT SIZE=3>x</FONT>");
    // With no start tag to replace, ReplaceStartTag puts the new tag in front of the text.
    text = "x";
    ReplaceStartTag(text, "<B>");
    EXPECT_EQ(text, "<B>x");

    // Both inserts find their anchor in any case. When the anchor "<I>" is missing,
    // InsertBeforeText puts its text at the start, while InsertAfterText changes nothing.
    text = "<font>x</FONT>";
    InsertAfterText(text, "<FONT>", "<B>");
    InsertBeforeText(text, "</font>", "</B>");
    EXPECT_EQ(text, "<font><B>x</B></FONT>");
    InsertBeforeText(text, "<I>", "<U>");
    EXPECT_EQ(text, "<U><font><B>x</B></FONT>");
    InsertAfterText(text, "<I>", "</U>");
    EXPECT_EQ(text, "<U><font><B>x</B></FONT>");
}

TEST(TagTextTest, AttributeNamesAndPositions)
{
    EXPECT_EQ(AttributeName("SIZE=3"), "SIZE");
    EXPECT_EQ(AttributeName(" NOWRAP "), "NOWRAP");
    // AttributeName trims blanks and stops at '='. A blank inside the name ("a b") gives "".
    EXPECT_EQ(AttributeName("a b"), "");
    EXPECT_EQ(AttributeName(" X = 1"), "X");

    // Positions are 1-based. In "<FONT SIZE=3>", 'S' is 7, NameEnd 10 is the final 'E', '=' is 11,
    // the value '3' is 12, and ValueEnd 13 is the '>' just after it.
    const TAttributeLocation loc = LocateAttribute("<FONT SIZE=3>", "size");
    EXPECT_EQ(loc.NameStart, 7);
    EXPECT_EQ(loc.NameEnd, 10);
    EXPECT_EQ(loc.EqualsSign, 11);
    EXPECT_EQ(loc.ValueStart, 12);
    EXPECT_EQ(loc.ValueEnd, 13);

    // "ALIGN" inside the STYLE value is not an attribute, so NameStart stays 0.
    const TAttributeLocation none = LocateAttribute("<P STYLE=\"text-align : left\">", "ALIGN");
    EXPECT_EQ(none.NameStart, 0);
}

TEST(TagTextTest, GetAttributeValue)
{
    const struct
    {
        const char *tag, *name, *value;
    } cases[] = {{"<FONT FACE=\"Arial\" SIZE=2>", "face", "Arial"},
                 {"<FONT FACE=\"Arial\" SIZE=2>", "SIZE", "2"},
                 {"<SPAN STYLE=\"color : red; font-size : 12pt\">", "STYLE",
                  "color : red; font-size : 12pt"},
                 {"<SPAN STYLE='font-family : \"a b\"'>", "STYLE", "font-family : \"a b\""},
                 {"<IMG ALT=\"don't\" SRC=a.gif>", "SRC", "a.gif"},
                 {"<P STYLE=\"text-align : left\">", "ALIGN", ""},
                 {"<P STYLE=\"x\" ALIGN=center>", "ALIGN", "center"},
                 {"<TD NOWRAP>", "NOWRAP", ""},
                 {"<FONT SIZE=>", "SIZE", ""},
                 {"<A HREF=x>", "TITLE", ""}};
    // Names match in any case. One layer of double or single quotes is stripped, and quotes of the
    // other kind inside the value are kept. A name that appears only inside another value is not
    // found. A valueless attribute, an empty value or a missing attribute all give "".
    for (const auto &c : cases)
        EXPECT_EQ(GetAttributeValue(c.tag, c.name).toStdString(), c.value) << c.tag << " " << c.name;
}

TEST(TagTextTest, SetAndRemoveAttributes)
{
    const struct
    {
        const char *attribute, *tag, *result;
    } sets[] = {{"SIZE=3", "<FONT SIZE=2 FACE=\"Arial\">", "<FONT SIZE=3 FACE=\"Arial\">"},
                {"SIZE=3", "<FONT>", "<FONT SIZE=3>"},
                {"size=\"4\"", "<FONT FACE=a SIZE=\"2\">", "<FONT FACE=a size=\"4\">"},
                // A name inside another attribute's value is not the attribute.
                {"ALIGN=\"center\"", "<P STYLE=\"text-align : left\">",
                 "<P STYLE=\"text-align : left\" ALIGN=\"center\">"},
                {"ALIGN=\"center\"", "<P STYLE=\"text-align : left\" ALIGN=left>",
                 "<P STYLE=\"text-align : left\" ALIGN=\"center\">"},
                {"NOWRAP", "<TD NOWRAP>", "<TD NOWRAP>"}};
    // An existing attribute is replaced in place, taking the new text's own case and quotes. A
    // missing attribute is appended with a blank before the '>'. A valueless attribute that is
    // already present leaves the tag unchanged.
    for (const auto &c : sets) {
        QString tag = c.tag;
        SetAttribute(c.attribute, tag);
        EXPECT_EQ(tag.toStdString(), c.result) << c.attribute << " on " << c.tag;
    }

    const struct
    {
        const char *tag, *name, *result;
    } removals[] = {{"<P ALIGN=left>", "align", "<P >"},
                    {"<TD NOWRAP ALIGN=x>", "NOWRAP", "<TD  ALIGN=x>"},
                    {"<TD NOWRAP>", "NOWRAP", "<TD >"},
                    {"<SPAN STYLE=\"a b\" CLASS=c>", "STYLE", "<SPAN  CLASS=c>"},
                    {"<P STYLE=\"text-align : left\">", "ALIGN", "<P STYLE=\"text-align : left\">"}};
    // RemoveAttribute returns a new string. It removes the name and its value but keeps the blank
    // before them, which leaves "<P >" or a double blank. A name found only inside a value leaves
    // the tag as it was.
    for (const auto &c : removals)
        EXPECT_EQ(RemoveAttribute(c.tag, c.name).toStdString(), c.result) << c.tag;
}

} // namespace
