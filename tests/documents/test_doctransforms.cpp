/*
 * Checks, on plain strings, the text transforms behind the editor's commands: table building,
 * paste joining, letter case, line breaks and heading removal.
 */
#include "uDocTransforms.h"

#include <gtest/gtest.h>

TEST(DocTransforms, TextToTable)
{
    // Each line becomes a row and each tab starts a new cell, and the markup uses CRLF and tab
    // indentation.
    EXPECT_EQ(TextToTable(QStringLiteral("a\r\nb\tc")),
              QStringLiteral("<TABLE BORDER=\"1\">\r\n\t<TR>\r\n\t\t<TD>a</TD>\r\n\t</TR>\r\n\t<TR>\r\n"
                             "\t\t<TD>b</TD>\r\n\t\t<TD>c</TD>\r\n\t</TR>\r\n</TABLE>\r\n"));
    // Empty input still gives the table frame, with no rows in it.
    EXPECT_EQ(TextToTable(QString()), QStringLiteral("<TABLE BORDER=\"1\">\r\n</TABLE>\r\n"));
}

TEST(DocTransforms, SmartPaste)
{
    // A single line break joins into a space and a blank line stays as a paragraph break. Leading
    // spaces are dropped and a trailing space is added.
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"line1\r\nline2\r\n\r\nline3", "line1 line2\r\n\r\nline3 "},
        {"   indented\r\n  more", "indented more "},
        {"one", "one "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SmartPasteText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(DocTransforms, TitleAndLetterCase)
{
    // Only the first letter of each word is raised and the rest are lowered. The word after a line
    // break is left as it is, and runs of spaces are kept.
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"hELLO wORLD", "Hello World"}, {"  a", "  A"}, {"two\r\nlines", "Two\r\nlines"}, {"", ""}, {"x  y", "X  Y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToTitleCase(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    // true lowers and false raises. The non-ASCII letter is expected to stay unchanged in both
    // directions.
    EXPECT_EQ(ConvertLetterCase(QString::fromUtf8("Ab\xc3\xa9Z"), true), QString::fromUtf8("ab\xc3\xa9z"));
    EXPECT_EQ(ConvertLetterCase(QString::fromUtf8("ab\xc3\xa9z"), false), QString::fromUtf8("AB\xc3\xa9Z"));
}

TEST(DocTransforms, LineBreaks)
{
    // Each line gets <BR> before its line end, and empty input still gets one.
    EXPECT_EQ(LineBreakText(QString()), QStringLiteral("<BR>"));
    EXPECT_EQ(LineBreakText(QStringLiteral("a")), QStringLiteral("a<BR>"));
    EXPECT_EQ(LineBreakText(QStringLiteral("a\r\nb")), QStringLiteral("a<BR>\r\nb<BR>"));
}

TEST(DocTransforms, RemoveHeadingKeepsSurroundingText)
{
    // Heading tags of any level, case or attributes are removed and their text kept. An opening
    // tag with no close is removed too. changed is false only when no heading was found.
    struct Case {
        const char *in;
        const char *out;
        bool changed;
    } cases[] = {
        {"<H1>Title</H1>", "Title", true},
        {"before <h2>Title</h2> after", "before Title after", true},
        {"<H3 ALIGN=center>Centred</H3>", "Centred", true},
        {"no heading", "no heading", false},
        {"<h4>open", "open", true},
    };
    for (const Case &c : cases) {
        bool changed = false;
        EXPECT_EQ(RemoveHeading(QString::fromLatin1(c.in), &changed), QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(changed, c.changed) << c.in;
    }
}
