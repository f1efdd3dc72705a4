/*
 * Checks how TSection lays a paragraph out into lines. The tests cover breaking at the available
 * width, flowing beside floating images and clearing below them, list indents and markers,
 * painting a selection, hit testing for links and the cursor, string search, subscripts, alignment
 * and preformatted text. Each test builds a TestDoc from an HTML string and a width, then reads
 * back the sections' Lines records, their Buff text, or the drawing operations the FixedCanvas
 * recorded.
 */
#include "TSection.h"

#include "FixedCanvas.h"

#include <gtest/gtest.h>

// Fixed fonts: 12 points are 16 pixels, each character 8 wide, lines 20 high.
namespace {

// Cuts each line's text out of the section buffer using the LineRec Start and Ln fields, in Lines
// order. A trailing space stays with the line it ends, so expectations read like "aaa bbb |ccc
// ddd".
QStringList lineTexts(TSection *s)
{
    QStringList out;
    for (const LineRec &l : s->Lines)
        out << s->Buff.mid(l.Start, l.Ln);
    return out;
}

// One line-breaking case: the HTML, the width to lay it out in, and the expected lines.
struct BreakCase
{
    const char *html;
    int width;
    const char *lines; // joined with "|"
};

// At 8 pixels a character, "aaa bbb" is 56 wide, so it fits in 60 and in 70, but adding "ccc" (88)
// does not; at 40 only one word fits a line. A 12-letter word (96) wider than 60 still takes a
// line of its own unbroken. The last two cases expect tags to vanish from the text and a run of
// spaces to shrink to one.
const BreakCase kBreaks[] = {
    {"aaa bbb ccc ddd", 400, "aaa bbb ccc ddd"},
    {"aaa bbb ccc ddd", 60, "aaa bbb |ccc ddd"},
    {"aaa bbb ccc ddd", 70, "aaa bbb |ccc ddd"},
    {"aaa bbb ccc ddd", 40, "aaa |bbb |ccc |ddd"},
    {"abcdefghijkl mn", 60, "abcdefghijkl |mn"},
    {"a <b> b", 400, "a b"},
    {"aa    bb", 400, "aa bb"},
};

TEST(LineLayout, BreaksAtWidth)
{
    for (const BreakCase &c : kBreaks) {
        TestDoc doc(QString::fromLatin1(c.html), c.width);
        // Each case must give exactly one text section before its lines are compared.
        ASSERT_EQ(doc.Texts().size(), 1u) << c.html;
        EXPECT_EQ(lineTexts(doc.Texts()[0]).join('|'), QString::fromLatin1(c.lines)) << c.html << " at " << c.width;
    }
}

TEST(LineLayout, LeftFloatThenTextFlowsBeside)
{
    // With images off the placeholder is 32 x 32; HSPACE 5.
    TestDoc doc("<img align=left>aaa bbb ccc ddd eee", 100);
    // The float is 32 + 5 = 37 wide, leaving 63 pixels, which "aaa bbb" (56) fits. The lines at y
    // 0 and y 20 both start above the float's bottom at 32, so both are indented 37. The third
    // line at y 40 is below it and starts at 0. The expected text begins with QChar(4) ahead of
    // "aaa bbb ".
    TSection *s = doc.Texts()[0];
    ASSERT_EQ(s->Lines.size(), 3u);
    EXPECT_EQ(s->Lines[0].LineIndent, 37);
    EXPECT_EQ(s->Lines[1].LineIndent, 37);
    EXPECT_EQ(s->Lines[2].LineIndent, 0);
    EXPECT_EQ(lineTexts(s).join('|'), QString(QChar(4)) + "aaa bbb |ccc ddd |eee");
}

TEST(LineLayout, RightFloatAndFloatInTheMiddle)
{
    TestDoc right("<img align=right>aaa", 200);
    TImageObj *img = right.Texts()[0]->Images.Items[0].get();
    // A right float sits against the right edge: 200 - 32 = 168.
    EXPECT_EQ(img->Indent, 200 - 32);

    // A float met after text in a line is placed below that line.
    TestDoc mid("aaa <img align=left> bbb", 400);
    // The document height is one 20-pixel text line plus the 32-pixel float placed under it, with
    // no indent on the text line.
    TSection *s = mid.Texts()[0];
    EXPECT_EQ(s->Lines.size(), 1u);
    EXPECT_EQ(s->Lines[0].LineIndent, 0);
    EXPECT_EQ(mid.height, 20 + 32);
}

TEST(LineLayout, ClearStartsBelowTheFloat)
{
    TestDoc doc("<img align=left>x<br clear=left>y", 400);
    auto texts = doc.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The second section, holding "y", starts after the first 20-pixel line. It then gets 33 - 20
    // - 1 = 12 pixels of SpaceBefore, so its line lands below the float.
    EXPECT_EQ(texts[1]->YValue, 20);
    EXPECT_EQ(texts[1]->Lines[0].SpaceBefore, 33 - 20 - 1);

    TestDoc empty("a<br clear=all>", 400);
    // A clear with nothing after it still yields a second section, and the test expects its
    // SectionHeight to be -1.
    auto secs = empty.All<TSection>();
    ASSERT_EQ(secs.size(), 2u);
    EXPECT_EQ(secs[1]->SectionHeight, -1);
}

TEST(LineLayout, ListIndentsAndMarkers)
{
    TestDoc doc("<body bgcolor=white><ul><li>a<ul><li>b<ul><li>c</ul></ul></ul><ol start=5><li>x<li>y</ol>", 400);
    // Five items: three nested unordered items and two ordered ones. Each nesting level adds 35 to
    // the indent: 35, 70, 105.
    auto items = doc.All<TUListItem>();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->Lines[0].LineIndent, 35);
    EXPECT_EQ(items[1]->Lines[0].LineIndent, 70);
    EXPECT_EQ(items[2]->Lines[0].LineIndent, 105);
    std::vector<TColor> discs;
    QStringList numbers;
    // Disc operations carry the marker colour per level. Text operations ending in '.' are the
    // ordered-list numbers, which start from START=5.
    for (const auto &op : doc.canvas.Ops) {
        if (op.kind == "disc")
            discs.push_back(op.color);
        if (op.kind == "text" && op.text.endsWith('.'))
            numbers << op.text;
    }
    EXPECT_EQ(discs, (std::vector<TColor>{clNavy, clMaroon, clRed}));
    EXPECT_EQ(numbers, (QStringList{"5.", "6."}));
}

TEST(LineLayout, SelectionPaintsOnlySelectedCharacters)
{
    // At width 60 the buffer splits into "aaa bbb " (positions 0 to 7) and "ccc ddd" (8 to 14).
    TestDoc doc("aaa bbb ccc ddd", 60);
    doc.list.SelB = 2;
    doc.list.SelE = 10;
    // Clears the operations from the first layout so only this Draw call's operations are
    // examined.
    doc.canvas.Ops.clear();
    doc.list.Draw(doc.canvas, QRect(0, 0, 4000, 4000), 0, 0);
    QStringList selected;
    for (const auto &op : doc.canvas.Ops)
        if (op.kind == "seltext")
            selected << op.text;
    // SelB 2 to SelE 10 covers "a bbb " on the first line and "cc" on the second, each painted as
    // its own seltext run.
    EXPECT_EQ(selected, (QStringList{"a bbb ", "cc"}));
    // The selected text joins the lines with "\r\n", so its length is 6 + 2 for the line break + 2
    // = 10.
    EXPECT_EQ(doc.list.GetSelText(), "a bbb \r\ncc");
    EXPECT_EQ(doc.list.GetSelLength(), 6 + 2 + 2);
}

TEST(LineLayout, HitTestingLinksAndCursor)
{
    TestDoc doc("see <a href=\"next.htm\" target=main>the link</a> here", 400);
    TUrlTarget t;
    // "see " is 32 wide; the link runs from 32 to 96 on the first line.
    EXPECT_TRUE(doc.list.GetURL(doc.canvas, 40, 5, t));
    EXPECT_EQ(t.URL, "next.htm");
    EXPECT_EQ(t.Target, "main");
    // x 10 falls in "see " and x 100 in " here", so neither hits the link. y 25 lies below the
    // single 20-pixel line.
    EXPECT_FALSE(doc.list.GetURL(doc.canvas, 10, 5, t));
    EXPECT_FALSE(doc.list.GetURL(doc.canvas, 100, 5, t));
    EXPECT_FALSE(doc.list.GetURL(doc.canvas, 40, 25, t));
    int lh = 0, lt = 0, cx = 0;
    // x 13 lies inside the second character (8 to 16). The expected cursor is position 2 at cx 16,
    // with the line height returned in lh.
    EXPECT_EQ(doc.list.FindCursor(doc.canvas, 13, 5, lh, lt, cx), 2);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(lh, 20);
}

TEST(LineLayout, IsMapImageReportsThePoint)
{
    TestDoc doc("<a href=map.cgi><img ismap></a>", 400);
    TUrlTarget t;
    TImageObj *img = doc.Texts()[0]->Images.Items[0].get();
    // For an ISMAP image inside a link, the URL gets "?x,y" appended, measured from the image's
    // DrawX and DrawYY corner: 12 and 7 here.
    ASSERT_TRUE(doc.list.GetURL(doc.canvas, img->DrawX + 12, img->DrawYY + 7, t));
    EXPECT_EQ(t.URL, "map.cgi?12,7");
}

TEST(LineLayout, FindStringStaysInOneSection)
{
    // The first section "xxABC yy" occupies positions 0 to 7, so the second section's "AB" starts
    // at 8.
    TestDoc doc("xxABC yy<br>AB<br>C", 400);
    // The third argument controls case: with false, "abc" matches "ABC" at 2. From position 3 the
    // only "AB" is followed by "C" in a different section, so nothing is found.
    EXPECT_EQ(doc.list.TCell::FindString(0, "abc", false), 2);
    EXPECT_EQ(doc.list.TCell::FindString(3, "abc", false), -1);
    EXPECT_EQ(doc.list.TCell::FindString(0, "abc", true), -1);
    EXPECT_EQ(doc.list.TCell::FindString(0, "AB", true), 2);
    EXPECT_EQ(doc.list.TCell::FindString(3, "AB", true), 8);
}

TEST(LineLayout, SubscriptEndsWithItsSection)
{
    TestDoc doc("<sub>x<br>y</sub>", 400);
    auto texts = doc.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The first section's last font is the subscript at size 9. The second section starts with a
    // plain font, because the subscript does not carry across the break.
    EXPECT_EQ(texts[0]->Fonts.Items.back()->SubSup, sbSub);
    EXPECT_EQ(texts[0]->Fonts.Items.back()->TheFont.Size, 9);
    EXPECT_EQ(texts[1]->Fonts.Items[0]->SubSup, sbNone);
}

TEST(LineLayout, CentredAndRightLines)
{
    TestDoc doc("<p align=center>abcd<p align=right>ab", 200);
    auto texts = doc.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Centred "abcd" (32 wide) in 200 starts at (200 - 32) / 2 = 84; right-aligned "ab" (16 wide)
    // starts at 200 - 16 = 184.
    EXPECT_EQ(texts[0]->Lines[0].LineIndent, (200 - 32) / 2);
    EXPECT_EQ(texts[1]->Lines[0].LineIndent, 200 - 16);
}

TEST(LineLayout, PreformattedNeverWraps)
{
    TestDoc doc("<pre>aaaa bbbb cccc dddd</pre>", 50);
    TSection *s = doc.Texts()[0];
    // The 19 characters at 6 pixels make 114, well over the 50-pixel width, yet the text stays on
    // one line and sets maxWidth to 114.
    EXPECT_EQ(s->Lines.size(), 1u);
    // 10 points fixed: 6 pixels a character.
    EXPECT_EQ(doc.maxWidth, 19 * 6);
}

} // namespace
