/*
 * Checks the preview's font stack, spacing sections, horizontal rules, indent manager and link
 * target against fixed numbers. attrsOf runs a single tag through THtmlReader, so FontStep and
 * THorzLine receive the same attribute list the parser would build. Every font case starts from a
 * fresh stack whose bottom entry is a 12-point Times New Roman. The table cases apply their tags
 * in order and then check only the top font and the stack depth.
 */
#include "uhtmlsubs.h"

#include "FixedCanvas.h"

#include <gtest/gtest.h>

namespace {

// Start must come before NextToken. After the first token the reader's Attributes hold the tag's
// parsed values, and the list is returned by value so it outlives the local reader.
TAttributeList attrsOf(const QString &tag)
{
    THtmlReader r;
    r.SetSourceText(tag);
    r.Start();
    r.NextToken();
    return r.Attributes;
}

TMyFont baseFont()
{
    TMyFont f;
    f.Name = "Times New Roman";
    f.SetNominalSize(12, 12);
    return f;
}

struct FontCase
{
    const char *steps;   // tags applied in order
    int nominal;         // nominal size of the top font afterwards
    int count;           // fonts on the stack
};

// Sizes follow a 1 to 7 table. From the default 12 points, +1 gives 14 and -1 gives 10; 9 is held
// at the top value 36 and 0 at the bottom value 8. Basefont size 5 plus 1 makes 6, giving 24, and
// 5 - 9 is held at 8. Big and small move one table step. At 36 or 8 there is no further step, so
// nothing is pushed: the double-big case ends with 3 fonts rather than 4.
const FontCase kFonts[] = {
    {"<font size=+1>", 14, 2},
    {"<font size=9>", 36, 2},
    {"<font size=0>", 8, 2},
    {"<font size=-1>", 10, 2},
    {"<font>", 12, 2},
    {"<basefont size=5><font size=+1>", 24, 3},
    {"<basefont size=5><font size=-9>", 8, 3},
    {"<big>", 14, 2},
    {"<small>", 10, 2},
    {"<font size=7><big>", 36, 2},
    {"<font size=1><small>", 8, 2},
    {"<font size=6><big><big>", 36, 3},
};

// The first flag marks a basefont tag and the second the PRE case used further down. Every step
// here passes 12 as the base size. A tag matching no branch changes nothing.
void applyStep(TFontStack &stack, const QString &tag)
{
    const TAttributeList a = attrsOf(tag);
    if (tag.startsWith("<font"))
        stack.FontStep(a, false, false, 12);
    else if (tag.startsWith("<basefont"))
        stack.FontStep(a, true, false, 12);
    else if (tag == "<big>")
        stack.BigSmallStep(true, 12);
    else if (tag == "<small>")
        stack.BigSmallStep(false, 12);
}

TEST(FontStack, SizeSteps)
{
    for (const FontCase &c : kFonts) {
        TFontStack stack(baseFont());
        const QString steps = QString::fromLatin1(c.steps);
        // Splitting on '>' drops the closing bracket, so it is put back. "<basefont size=5><font
        // size=+1>" becomes the two tags "<basefont size=5>" and "<font size=+1>".
        for (const QString &part : steps.split('>', Qt::SkipEmptyParts))
            applyStep(stack, part + '>');
        EXPECT_EQ(stack.Top().NominalSize, c.nominal) << c.steps;
        EXPECT_EQ(stack.Count(), c.count) << c.steps;
    }
}

TEST(FontStack, ColourFaceAndLimits)
{
    TFontStack stack(baseFont());
    // A colour and face without a size still push a font, which keeps the nominal 12. The named
    // colour is stored with its top byte set, as 0xFFFF0000.
    EXPECT_TRUE(stack.FontStep(attrsOf("<font color=red face=\"Arial\">"), false, false, 24));
    EXPECT_EQ(stack.Top().Color, 0xFFFF0000u);
    EXPECT_EQ(stack.Top().Name, "Arial");
    EXPECT_EQ(stack.Top().NominalSize, 12);
    // Inside PRE the fixed-pitch table applies; base 24 doubles the size.
    EXPECT_TRUE(stack.FontStep(attrsOf("<font size=4>"), false, true, 24));
    EXPECT_EQ(stack.Top().NominalSize, 12);
    EXPECT_EQ(stack.Top().Size, 24);
    // A heading size that is not in the table stays as it is.
    TMyFont h3 = baseFont();
    h3.SetNominalSize(15, 12);
    TFontStack hs(h3);
    // 15 has no place in the size table, so the big step reports false and pushes nothing.
    EXPECT_FALSE(hs.BigSmallStep(true, 12));
    EXPECT_EQ(hs.Count(), 1);
    // Never more than 25 fonts; the base font is never popped.
    for (int i = 0; i < 40; ++i)
        stack.Push();
    EXPECT_EQ(stack.Count(), TFontStack::MaxFonts);
    // Once the stack is full, a further font step fails rather than pushing.
    EXPECT_FALSE(stack.FontStep(attrsOf("<font size=1>"), false, false, 12));
    for (int i = 0; i < 40; ++i)
        stack.Pop();
    EXPECT_EQ(stack.Count(), 1);
}

TEST(DocumentModel, SpacesScaleWithTheBaseSize)
{
    for (int base : {12, 24}) {
        TSectionList list;
        list.BaseSize = base;
        list.Add(std::make_unique<TParagraphSpace>(&list));
        list.Add(std::make_unique<THeadingSpace>(&list, 6));
        list.Add(std::make_unique<THeadingSpace>(&list, 0));
        list.Add(std::make_unique<THorzLine>(&list, attrsOf("<hr size=5>")));
        list.Add(std::make_unique<TPage>(&list));
        // k is 1 for base 12 and 2 for base 24. Every spacing below is a multiple of it, except
        // the rule's own 5 - 2 term that comes from its size attribute.
        const int k = base / 12;
        EXPECT_EQ(list.Sections[0]->SectionHeight, 14 * k);
        EXPECT_EQ(list.Sections[1]->SectionHeight, 4 * k);
        EXPECT_EQ(list.Sections[2]->SectionHeight, 8 * k);
        EXPECT_EQ(list.Sections[3]->SectionHeight, 20 * k + 5 - 2);
        EXPECT_EQ(list.Sections[4]->SectionHeight, 0);
        FixedCanvas canvas;
        int maxWidth = 0;
        // The layout height equals the sum of the section heights. At base 12 that is 14 + 4 + 8 +
        // 23 + 0 = 49, and at base 24 it is 28 + 8 + 16 + 43 + 0 = 95.
        EXPECT_EQ(list.DoLogic(canvas, 500, maxWidth), (14 + 4 + 8 + 20) * k + 3);
        // The rule's top is the sum of the three heights above it: 26 at base 12 and 52 at base
        // 24.
        EXPECT_EQ(list.SectionTop(3), (14 + 4 + 8) * k);
    }
}

TEST(DocumentModel, RuleWidths)
{
    // Each rule is laid out in a width of 500. The default is 480, and a percentage is taken of
    // the full 500. A pixel width is kept, 150% is held at the default 480, and a size attribute
    // leaves the width alone.
    const struct { const char *tag; int width; } cases[] = {
        {"<hr>", 480}, {"<hr width=50%>", 250}, {"<hr width=120>", 120}, {"<hr width=150%>", 480},
        {"<hr size=30>", 480},
    };
    for (const auto &c : cases) {
        TSectionList list;
        list.Add(std::make_unique<THorzLine>(&list, attrsOf(QString::fromLatin1(c.tag))));
        FixedCanvas canvas;
        int maxWidth = 0;
        list.DoLogic(canvas, 500, maxWidth);
        auto *hr = static_cast<THorzLine *>(list.Sections[0].get());
        EXPECT_EQ(hr->LineWidth, c.width) << c.tag;
        EXPECT_EQ(hr->Thickness, QString(c.tag) == "<hr size=30>" ? 2 : 2) << c.tag;
    }
}

TEST(DocumentModel, IndentManagerLevelsAndFloats)
{
    IndentManager im;
    // A level set at a y position holds from there down. Level 2 set at y 10 gives an indent of 70
    // at y 20. Level 0 set at y 50 gives 0 at y 60, while y 40 still reads the earlier 70.
    // FloatBottom then reports 49, one below the y where level 0 was set.
    im.Reset(0, 400);
    im.SetLevel(10, 2);
    EXPECT_EQ(im.LeftIndent(20), 70);
    im.SetLevel(50, 0);
    EXPECT_EQ(im.LeftIndent(60), 0);
    EXPECT_EQ(im.LeftIndent(40), 70);
    EXPECT_EQ(im.FloatBottom(), 49);
}

TEST(DocumentModel, UrlTargetAssignKeepsOldParts)
{
    // An empty URL or target leaves that stored part as it was, so each part is replaced only by a
    // non-empty value. Clear is the way to empty both.
    TUrlTarget t;
    t.Assign("a.htm", "main");
    t.Assign("", "");
    EXPECT_EQ(t.URL, "a.htm");
    EXPECT_EQ(t.Target, "main");
    t.Assign("b.htm", "");
    EXPECT_EQ(t.URL, "b.htm");
    EXPECT_EQ(t.Target, "main");
    t.Clear();
    EXPECT_TRUE(t.URL.isEmpty() && t.Target.isEmpty());
}

} // namespace
