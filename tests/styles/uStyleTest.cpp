/*
 * Tests TStyle: parsing CSS rules into a context, a selector and declared values, writing them
 * back in a fixed order, and merging two styles with Intersect, FillMissing and Overlay. The
 * parsed helper runs NormaliseRule before Parse. Tests that call Parse directly pass text already
 * in the spaced "name : value;" layout. The round-trip cases check that text already in that
 * layout comes back unchanged after normalising, parsing and writing.
 */
#include "uCssText.h"
#include "uStyle.h"

#include <gtest/gtest.h>

namespace {

// Starts from a fresh TStyle each time, so no value from an earlier case can leak into the result.
TStyle parsed(const QString &rule)
{
    TStyle style;
    style.Parse(NormaliseRule(rule));
    return style;
}

TEST(StyleTest, EmptyStylesWriteNothing)
{
    TStyle style;
    EXPECT_EQ(style.GetRuleText(), "");
    style.Parse("P { color : red; }");
    // SetAll runs after a Parse that found a selector. The checks below show that afterwards the
    // flag reads false and both writers return empty text, even though color still reads red.
    style.SetAll("red");
    EXPECT_FALSE(style.HasSelector);
    EXPECT_EQ(style.value("color"), "red");
    EXPECT_EQ(style.GetRuleText(), "");
    EXPECT_EQ(style.GetDeclarationText(), "");
}

TEST(StyleTest, ParseSplitsContextAndSelector)
{
    // Context is every selector word before the last one, so "UL LI A" gives "UL LI" and "A".
    // Blanks around a pseudo-class colon are dropped ("A : hover" gives "A:hover"). A leading
    // comment is skipped and leaves the context empty.
    const struct
    {
        const char *rule, *context, *selector;
    } cases[] = {{"DIV P { color : red;}", "DIV", "P"},
                 {"UL LI A { color : blue;}", "UL LI", "A"},
                 {"A : hover { color : blue;}", "", "A:hover"},
                 {"/* c */ H1.intro { }", "", "H1.intro"}};
    for (const auto &c : cases) {
        TStyle style;
        style.Parse(c.rule);
        EXPECT_TRUE(style.HasSelector) << c.rule;
        EXPECT_EQ(style.Context, c.context) << c.rule;
        EXPECT_EQ(style.Selector, c.selector) << c.rule;
    }
}

TEST(StyleTest, ParseReadsLowerCasedValuesAndClearsTheRest)
{
    TStyle style;
    style.setValue("width", "10px");
    // Values are lower-cased ("Red" gives "red", "12PT" gives "12pt"), and width, set before the
    // call, is cleared because the rule does not declare it.
    style.Parse(NormaliseRule("P {COLOR:Red; Font-Size:12PT}"));
    EXPECT_EQ(style.value("color"), "red");
    EXPECT_EQ(style.value("font-size"), "12pt");
    EXPECT_EQ(style.value("width"), "");
    // An empty selector leaves the flag and the context as they were.
    style.Context = "DIV";
    style.HasSelector = false;
    // With no selector text, Parse still reads the declarations.
    style.Parse("{ color : blue; }");
    EXPECT_FALSE(style.HasSelector);
    EXPECT_EQ(style.Context, "DIV");
    EXPECT_EQ(style.value("color"), "blue");
}

// Rules in the write-out layout come back unchanged through normalising,
// parsing and writing.
class StyleRoundTripTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(StyleRoundTripTest, WritesTheSameRule)
{
    const QString rule = QString::fromUtf8(GetParam());
    // Both sides are compared as std::string so a failure prints the two rules in full.
    EXPECT_EQ(parsed(rule).GetRuleText().toStdString(), rule.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StyleRoundTripTest,
    ::testing::Values(
        "DIV H1 { font-size : 12pt; color : red;}", "P { white-space : nowrap;}",
        "H1 { font-style : italic; font-family : arial; border-top : 1px solid red;}",
        "P { border-top : 1px solid red; border-bottom : 2px; border-left : dotted; border-right : blue;}",
        "UL { margin-left : 2em; list-style-type : square; list-style-position : inside;}",
        // Values the record does not model, and "!important", are kept.
        "P { color : red !important; cursor : Hand;}",
        "P { border-top : 1px solid red !important;}",
        "P { border-top : 1px solid; border-top-color : red !important;}",
        "P { font-stretch : wider; left : 3px;}",
        // URLs keep their case.
        "BODY { background-image : url(Img/Back.GIF);}"));

// Write-out order differs from set order: font-style comes before font-family, and
// background-image before background-color. A border side with only a width is written as the
// shorthand "border-left : 2px". Sides and properties holding only Reset are left out.
TEST(StyleTest, WriteOutOrderAndResets)
{
    TStyle style;
    style.HasSelector = true;
    style.Selector = "H1";
    style.setValue("font-family", "arial");
    style.setValue("font-style", "italic");
    style.setValue("background-color", "red");
    style.setValue("background-image", "url(a.gif)");
    style.setValue("width", "5px");
    style.setValue("border-left-width", "2px");
    style.setValue("border-left-style", TStyle::Reset);
    for (const char *kind : {"width", "style", "color"})
        style.setValue(QStringLiteral("border-right-") + QLatin1String(kind), TStyle::Reset);
    style.setValue("color", TStyle::Reset);
    EXPECT_EQ(style.GetRuleText(),
              "H1 { font-style : italic; font-family : arial; background-image : url(a.gif); "
              "background-color : red; border-left : 2px; width : 5px;}");

    // A style holding nothing but resets writes an empty block, with no blank inside the braces.
    TStyle resets;
    resets.HasSelector = true;
    resets.Selector = "H1";
    resets.setValue("color", TStyle::Reset);
    EXPECT_EQ(resets.GetRuleText(), "H1 {}");
}

TEST(StyleTest, DeclarationTextUsesSingleQuotes)
{
    // Double quotes become single quotes and the family name is lower-cased with the rest of the
    // value.
    const TStyle style = parsed("P {font-family:\"Comic Sans MS\"; font-size:12pt}");
    EXPECT_EQ(style.GetDeclarationText(), "font-family : 'comic sans ms'; font-size : 12pt;");
}

TEST(StyleTest, IntersectKeepsOnlyWhatBothAgreeOn)
{
    TStyle a = parsed("P {color:red; font-size:12pt; cursor:hand; content:x}");
    const TStyle b = parsed("P {color:red; font-size:10pt; cursor:hand}");
    a.Align = "left";
    // Intersect keeps the selector and clears a's own Align. It drops font-size, which differs
    // (12pt vs 10pt), and content, which only a has. Matching undeclared properties such as cursor
    // survive.
    a.Intersect(b);
    EXPECT_EQ(a.Selector, "P");
    EXPECT_EQ(a.Align, "");
    EXPECT_EQ(a.value("color"), "red");
    EXPECT_EQ(a.value("font-size"), "");
    EXPECT_EQ(a.GetRuleText(), "P { color : red; cursor : hand;}");
}

TEST(StyleTest, FillMissingKeepsOwnValuesAndResets)
{
    TStyle newer = parsed("H1 {color:blue; cursor:hand}");
    newer.setValue("font-size", TStyle::Reset);
    const TStyle older = parsed("H1 {color:red; font-size:12pt; width:5px; cursor:wait; content:x}");
    // FillMissing keeps newer's color and cursor and does not overwrite its Reset font-size. It
    // takes width and content from older. In the output, cursor and content come after the
    // modelled properties.
    newer.FillMissing(older);
    EXPECT_EQ(newer.value("color"), "blue");
    EXPECT_EQ(newer.value("font-size"), TStyle::Reset);
    EXPECT_EQ(newer.value("width"), "5px");
    EXPECT_EQ(newer.GetRuleText(), "H1 { color : blue; width : 5px; cursor : hand; content : x;}");

    TStyle empty;
    // A style with no selector of its own ends up with the flag set after filling from one that
    // has a selector.
    empty.FillMissing(older);
    EXPECT_TRUE(empty.HasSelector);
}

TEST(StyleTest, OverlayCopiesNonEmptyTextsResetsIncluded)
{
    TStyle base = parsed("P {color:red; font-size:12pt; cursor:hand; content:x}");
    base.HasSelector = false;
    TStyle top;
    top.setValue("color", TStyle::Reset);
    top.setValue("width", "5px");
    top.otherDeclarations.append(qMakePair(QStringLiteral("cursor"), QStringLiteral("wait")));
    // Overlay copies top's Reset over base's red color and adds width. Its cursor from
    // otherDeclarations replaces "hand" and is written last, after content. Base keeps its
    // selector "P", and the flag reads true afterwards.
    base.Overlay(top);
    EXPECT_TRUE(base.HasSelector);
    EXPECT_EQ(base.Selector, "P");
    EXPECT_EQ(base.value("color"), TStyle::Reset);
    EXPECT_EQ(base.GetRuleText(), "P { font-size : 12pt; width : 5px; content : x; cursor : wait;}");
}

} // namespace
