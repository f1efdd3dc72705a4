/*
 * Table tests for the tag helpers. GetTagKindName names the kind of the leading tag of a string,
 * HasTagDialog answers true for images, lists and links and false for the other tags tried, and
 * StripWrappingTags removes an inner tag pair that repeats the wrapper. The last test covers
 * ReplaceAllText with and without case matching, and IsTagText.
 */
#include "uTagHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(GetTagKindName, Table)
{
    const struct {
        const char *tag, *kind;
    } cases[] = {
        {"<IMG SRC=\"a.gif\">", "Image"},
        {"<a href=\"mailto:x@y\">", "Hypertext Link"},
        {"<a href=\"http://x\">", "Hypertext Link"},
        {"<a href >mailto:x</a>", "Email Link"},
        {"<a href >ftp://x</a>", "FTP Link"},
        {"<a href >news://x</a>", "News Link"},
        {"<a name=x>", ""},
        {"<hr size=2>", "Line"},
        {"<table border=1>", "Table"},
        {"<font color=red>", "Font"},
        {"<p align=left>", "Paragraph"},
        {"<pre>", "Paragraph"},
        {"<ul>", "Bulleted List"},
        {"<ol>", "Numbered List"},
        {"<dl>", "Definition List"},
        {"<textarea rows=2>", "TextArea"},
        {"<select name=s>", "Select"},
        {"<input type=text>", "Input"},
        {"<body bgcolor=white>", ""},
        {"<html><img src=x>", ""},
        {"<div>", ""},
        {"<img", ""},
    };
    // For links the href and the link text decide the kind: an href with a value is a hypertext
    // link even when it is mailto:, while a bare href takes its kind from the text. A tag with no
    // kind, a leading tag without one (as html) and an unclosed tag all give an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(GetTagKindName(c.tag), c.kind) << c.tag;
}

TEST(HasTagDialog, Kinds)
{
    EXPECT_TRUE(HasTagDialog("<img src=x>"));
    EXPECT_TRUE(HasTagDialog("<ul>"));
    EXPECT_TRUE(HasTagDialog("<dl>"));
    EXPECT_TRUE(HasTagDialog("<a href=x>"));
    EXPECT_FALSE(HasTagDialog("<table>"));
    EXPECT_FALSE(HasTagDialog("<div>"));
    EXPECT_FALSE(HasTagDialog("<body>"));
}

TEST(StripWrappingTags, Toggling)
{
    const struct {
        const char *open, *close;
        bool stripped;
        const char *openAfter, *closeAfter;
    } cases[] = {
        // A bold run wrapped again in bold comes back bare.
        {"<b><b>x</b>", "</b>", true, "x", ""},
        {"<B><b>x</b> and <b>y</b>", "</B>", true, "x and y", ""},
        {"<b>plain", "</b>", false, "<b>plain", "</b>"},
        // Only the start tag inside: it goes, the end tag stays with the caller.
        {"<i><i>x", "</i>", true, "x", "</i>"},
        {"x", "", false, "x", ""},
        {"<br>", "", false, "<br>", ""},
    };
    // The strings are copied per case because StripWrappingTags edits both in place and returns
    // whether it stripped anything.
    for (const auto &c : cases) {
        QString open = c.open, close = c.close;
        EXPECT_EQ(StripWrappingTags(open, close), c.stripped) << c.open;
        EXPECT_EQ(open, c.openAfter) << c.open;
        EXPECT_EQ(close, c.closeAfter) << c.open;
    }
}

TEST(ReplaceAllText, EveryOccurrence)
{
    // The last argument turns on case-insensitive matching: true removes both <B> and <b>, false
    // only the exact <b>. An empty search text leaves the input as it was.
    EXPECT_EQ(ReplaceAllText("<B>a<b>b<B>", "<b>", "", true), "ab");
    EXPECT_EQ(ReplaceAllText("<B>a<b>b<B>", "<b>", "", false), "<B>ab<B>");
    EXPECT_EQ(ReplaceAllText("abc", "", "x", true), "abc");
    EXPECT_TRUE(IsTagText("<p>"));
    // A tag needs both brackets, and an empty string is not a tag.
    EXPECT_FALSE(IsTagText("<p"));
    EXPECT_FALSE(IsTagText(""));
}

} // namespace
