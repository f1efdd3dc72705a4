#include "uMiscHelpers.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(PosFromCase, Cases)
{
    EXPECT_EQ(PosFromCase("B", "abab", 1, false), 2);
    EXPECT_EQ(PosFromCase("B", "abab", 1, true), 0);
    EXPECT_EQ(PosFromCase("b", "abab", 3, true), 4);
    EXPECT_EQ(PosFromCase("b", "abab", 5, true), 0);
}

TEST(ReplaceAllFrom, InsertedTextIsNotSearchedAgain)
{
    const struct {
        const char *find, *with, *text;
        bool matchCase;
        int start;
        const char *result;
    } cases[] = {
        {"a", "aa", "aXa", true, 1, "aaXaa"},
        {"a", "aa", "aXa", true, 2, "aXaa"},
        {"A", "b", "aXa", true, 1, "aXa"},
        {"A", "b", "aXa", false, 1, "bXb"},
        {"", "b", "aXa", false, 1, "aXa"},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        ReplaceAllFrom(c.find, c.with, text, c.matchCase, c.start);
        EXPECT_EQ(text, c.result) << c.text << " " << c.start;
    }
}

TEST(ReplaceAllRepeat, RunsCollapse)
{
    QString text = "a     b";
    ReplaceAllRepeat(text, "  ", " ");
    EXPECT_EQ(text, "a b");
    text = "x\r\n\r\n\r\n\r\ny";
    ReplaceAllRepeat(text, "\r\n\r\n", "\r\n");
    EXPECT_EQ(text, "x\r\ny");
    // A replacement holding the searched text gets one pass and ends.
    text = "aa";
    ReplaceAllRepeat(text, "a", "ab");
    EXPECT_EQ(text, "abab");
}

TEST(LastPos, Cases)
{
    EXPECT_EQ(LastPos(".", "a.b.c.d"), 6);
    EXPECT_EQ(LastPos(".", "abc"), 0);
    EXPECT_EQ(LastPos("aa", "aaaa"), 3);
    EXPECT_EQ(LastPos("", "abc"), 0);
}

TEST(TrimCharSet, Cases)
{
    EXPECT_EQ(TrimCharSet("  Hello  ", " ", true), "Hello");
    EXPECT_EQ(TrimCharSet("Hello", "h", false), "ello");
    EXPECT_EQ(TrimCharSet("Hello", "h", true), "Hello");
    EXPECT_EQ(TrimCharSet("xyxHixy", "xy", true), "Hi");
    EXPECT_EQ(TrimCharSet("aaa", "a", true), "");
}

TEST(StripTags, Cases)
{
    EXPECT_EQ(StripTags("<p>Hi <b>you</b></p>"), "Hi you");
    EXPECT_EQ(StripTags("\r\n  text \r\n"), "text");
    // A ">" without an open "<" drops what follows until a "<" balances it.
    EXPECT_EQ(StripTags("a>b<c"), "ac");
    EXPECT_EQ(StripTags("a>b<c>d"), "ac");
}

TEST(RemoveEmptyStyleAttributes, Cases)
{
    EXPECT_EQ(RemoveEmptyStyleAttributes("<p STYLE=\"{}\">"), "<p>");
    EXPECT_EQ(RemoveEmptyStyleAttributes("<p style=\"{}\" style=\"{}\">"), "<p>");
    EXPECT_EQ(RemoveEmptyStyleAttributes("<p style=\"{x}\">"), "<p style=\"{x}\">");
}

TEST(FindMiddleTagEnd, Cases)
{
    EXPECT_EQ(FindMiddleTagEnd("<b><i>x</i></b>"), 6);
    EXPECT_EQ(FindMiddleTagEnd("<b></b>"), 3);
    EXPECT_EQ(FindMiddleTagEnd("<b>"), 1);
    EXPECT_EQ(FindMiddleTagEnd(">b"), 0);
    EXPECT_EQ(FindMiddleTagEnd(""), 0);
}

TEST(BrowserControl, Probes)
{
    const int version = GetWebBrowserControlVersion();
    EXPECT_TRUE(version == 4 || version == -1);
    EXPECT_FALSE(IsGeckoAvailable());
}

TEST(UserInterface, EnablesDirectChildrenAndCentres)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *child = new QWidget(&parent);
    auto *grandChild = new QWidget(child);
    grandChild->setEnabled(false);
    child->resize(50, 40);
    SetControlsEnabled(&parent, true);
    EXPECT_TRUE(child->isEnabled());
    EXPECT_FALSE(grandChild->isEnabled());
    SetControlsEnabled(&parent, false);
    EXPECT_FALSE(parent.isEnabled());
    EXPECT_FALSE(child->isEnabled());

    CenterImageInParent(child);
    EXPECT_EQ(child->pos(), QPoint(75, 30));
    child->resize(400, 300);
    CenterImageInParent(child);
    EXPECT_EQ(child->pos(), QPoint(0, 0));
    QWidget orphan;
    orphan.move(5, 5);
    CenterImageInParent(&orphan);
    EXPECT_EQ(orphan.pos(), QPoint(5, 5));
}

TEST(UserInterface, HourglassIsRestored)
{
    ShowHourglass();
    ShowHourglass();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    RestoreCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
