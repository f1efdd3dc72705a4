/*
 * Tests the CSS text helpers in pipeline order. CleanRuleText tidies raw rule text, NormaliseRule
 * expands shorthands into longhands and regroups the declarations, and GetPropertyValue reads
 * single values from the result. Parameterised suites hold the table cases, and PrintTo overloads
 * name each case by its input. Lower-level helpers are checked on their own: splitting rules,
 * tokenising font values, classifying tokens and ordering rules.
 */
#include "uCssText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char *input;
    const char *expected;
};

// Googletest finds this overload by argument-dependent lookup, so a failing case is printed as its
// input text rather than as raw bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.input;
}

class CleanRuleTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(CleanRuleTextTest, Cleans)
{
    EXPECT_EQ(CleanRuleText(QString::fromUtf8(GetParam().input)).toStdString(), GetParam().expected);
}

// CleanRuleText spaces every colon outside url() and quotes as " : ", collapses whitespace runs to
// one blank and trims the front. It also ends the block with ";" even when the block is empty.
// Selector colons are spaced too, as in "LI : hover".
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanRuleTextTest,
    ::testing::Values(TextCase{"p{color:red}", "p{color : red;}"},
                      TextCase{"LI:hover {x:y}", "LI : hover {x : y;}"},
                      TextCase{"H1 {}", "H1 {;}"},
                      TextCase{"   a    b {c :  d ;}", "a b {c : d;}"},
                      // Tabs and line breaks separate like blanks.
                      TextCase{"DIV\n\tP{color:red}", "DIV P{color : red;}"},
                      // Characters outside the allowed set vanish.
                      TextCase{"p{color:r\xc3\xa9" "d}", "p{color : rd;}"},
                      // A URL's colon stays where it is.
                      TextCase{"p{background:url(http://x.org/a.gif)}",
                               "p{background : url(http://x.org/a.gif);}"},
                      TextCase{"p{content:\"a:b\"}", "p{content : \"a:b\";}"}));

class NormaliseRuleTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(NormaliseRuleTest, Normalises)
{
    EXPECT_EQ(NormaliseRule(QString::fromUtf8(GetParam().input)).toStdString(), GetParam().expected);
}

// NormaliseRule lower-cases property names and values but not url() text or the selector. It puts
// one space inside the braces and ends each declaration with ";". It also expands the margin,
// padding, border, font, background and list-style shorthands, so a one-value margin fills all
// four sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseRuleTest,
    ::testing::Values(
        TextCase{"h1 {color:red; FONT: bold 12pt/14pt}",
                 "h1 { color : red; font-weight : bold; font-size : 12pt; line-height : 14pt; }"},
        TextCase{"p{color:red}", "p { color : red; }"},
        TextCase{"P { margin : 1em }",
                 "P { margin-top : 1em; margin-right : 1em; margin-bottom : 1em; margin-left : 1em; }"},
        TextCase{"P { padding-left : 4px }", "P { padding-left : 4px; }"},
        // Groups come back in the order border, font, background, padding,
        // margin, list-style, after the plain declarations.
        TextCase{"UL {list-style:square; margin-top:0; padding-top:2px; background:red; "
                 "font-size:9pt; border-left-style:dotted; color:blue}",
                 "UL { color : blue; border-left-style : dotted; font-size : 9pt; "
                 "background-color : red; padding-top : 2px; margin-top : 0; "
                 "list-style-type : square; }"},
        // Properties of the same families that no expansion rebuilds stay.
        TextCase{"P {font-stretch:wider; left:3px; border-collapse:collapse}",
                 "P { font-stretch : wider; left : 3px; border-collapse : collapse; }"},
        // "!important" of a shorthand goes onto each longhand.
        TextCase{"P {margin:1em 2em !important}",
                 "P { margin-top : 1em !important; margin-right : 2em !important; "
                 "margin-bottom : 1em !important; margin-left : 2em !important; }"},
        TextCase{"BODY {background:url(http://Example.com/Img/Back.PNG) no-repeat}",
                 "BODY { background-image : url(http://Example.com/Img/Back.PNG); "
                 "background-repeat : no-repeat; }"}));

// NormaliseRule applied to its own output returns the same text, even for an empty block, which
// becomes "H1 { }".
TEST(CssTextTest, NormalisingTwiceChangesNothing)
{
    for (const char *rule : {"h1 {color:red; FONT: bold 12pt arial}", "H1 {}", "P {margin:1em 2em}",
                             "BODY {background:url(http://x.org/A.gif) red; cursor:hand}"}) {
        const QString once = NormaliseRule(rule);
        EXPECT_EQ(NormaliseRule(once).toStdString(), once.toStdString()) << rule;
    }
    EXPECT_EQ(NormaliseRule("H1 {}"), "H1 { }");
}

struct ValueCase
{
    const char *rule;
    const char *property;
    const char *expected;
};

// Names a case by both its rule and its property, since one rule appears in several cases.
void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.rule << " / " << c.property;
}

// Shorthand expansion, read back property by property after normalising.
class ExpandedValueTest : public ::testing::TestWithParam<ValueCase>
{
};

// A property that is absent from the normalised rule reads as empty.
TEST_P(ExpandedValueTest, ReadsValue)
{
    const ValueCase &c = GetParam();
    const QString normalised = NormaliseRule(QString::fromUtf8(c.rule));
    EXPECT_EQ(GetPropertyValue(QString::fromUtf8(c.property), normalised).toStdString(), c.expected)
        << normalised.toStdString();
}

// One to four values follow the box rule. One value fills all sides, two give top/bottom then
// left/right, and three give top, left/right, then bottom. A longhand written after the shorthand
// overrides its own side.
INSTANTIATE_TEST_SUITE_P(
    Margins, ExpandedValueTest,
    ::testing::Values(ValueCase{"P {margin:1em}", "margin-left", "1em"},
                      ValueCase{"P {margin:1em 2em}", "margin-bottom", "1em"},
                      ValueCase{"P {margin:1em 2em}", "margin-left", "2em"},
                      ValueCase{"P {margin:1em 2em 3em}", "margin-left", "2em"},
                      ValueCase{"P {margin:1em 2em 3em}", "margin-bottom", "3em"},
                      ValueCase{"P {margin:1em 2em 3em 4em}", "margin-left", "4em"},
                      ValueCase{"P {margin:1em; margin-left:5px}", "margin-left", "5px"},
                      ValueCase{"P {margin:1em; margin-left:5px}", "margin-top", "1em"},
                      ValueCase{"P {padding:0 3px}", "padding-right", "3px"}));

// Within the border group the later declaration wins in both directions. A later border shorthand
// overrides an earlier border-top-width, and a later border-top overrides one side of an earlier
// border. Hex colours are lower-cased, rgb() keeps its inner spaces, and keywords such as medium
// count as widths.
INSTANTIATE_TEST_SUITE_P(
    Borders, ExpandedValueTest,
    ::testing::Values(
        ValueCase{"P {border-top-width:1px; border:3px solid}", "border-top-width", "3px"},
        ValueCase{"P {border:3px solid; border-top:1px}", "border-top-width", "1px"},
        ValueCase{"P {border:3px solid; border-top:1px}", "border-left-width", "3px"},
        ValueCase{"P {border:3px solid; border-top:1px}", "border-top-style", "solid"},
        ValueCase{"P {border-width:1px 2px}", "border-right-width", "2px"},
        ValueCase{"P {border-width:1px 2px}", "border-bottom-width", "1px"},
        ValueCase{"P {border-color:red blue; border-right:green}", "border-right-color", "green"},
        ValueCase{"P {border:thin dashed #FF0000}", "border-bottom-color", "#ff0000"},
        ValueCase{"P {border:2px solid rgb(1, 2, 3)}", "border-left-color", "rgb(1, 2, 3)"},
        ValueCase{"P {border:medium double}", "border-right-width", "medium"}));

// Font tokens are sorted by kind: style, variant and weight keywords, a size with an optional
// /line-height, and then everything after the size as the family list. A plain line-height is not
// in the font group, so it stays ahead of the expanded declarations, and the first match is the
// one returned.
INSTANTIATE_TEST_SUITE_P(
    Fonts, ExpandedValueTest,
    ::testing::Values(
        ValueCase{"P {font:12pt/14pt \"Comic Sans MS\"}", "font-family", "\"comic sans ms\""},
        ValueCase{"P {font:12pt/14pt \"Comic Sans MS\"}", "font-size", "12pt"},
        ValueCase{"P {font:12pt/14pt \"Comic Sans MS\"}", "line-height", "14pt"},
        ValueCase{"P {font:bold 12pt/14pt arial, helvetica}", "font-family", "arial, helvetica"},
        ValueCase{"P {font:bold 12pt/14pt arial, helvetica}", "font-weight", "bold"},
        ValueCase{"P {font:italic small-caps bold 1.2em serif}", "font-style", "italic"},
        ValueCase{"P {font:italic small-caps bold 1.2em serif}", "font-variant", "small-caps"},
        ValueCase{"P {font:italic small-caps bold 1.2em serif}", "font-size", "1.2em"},
        ValueCase{"P {font:italic small-caps bold 1.2em serif}", "font-family", "serif"},
        // Numeric weights stay weights, lengths become sizes.
        ValueCase{"P {font:700 10px Verdana}", "font-weight", "700"},
        ValueCase{"P {font:700 10px Verdana}", "font-size", "10px"},
        ValueCase{"P {font:700 10px Verdana}", "font-family", "verdana"},
        ValueCase{"P {font:12pt Times New Roman}", "font-family", "times new roman"},
        // "small" is a size, not a variant.
        ValueCase{"P {font:small serif}", "font-size", "small"},
        ValueCase{"P {font:small serif}", "font-variant", ""},
        ValueCase{"P {font:bold x-large; font-weight:normal}", "font-weight", "normal"},
        // A plain line-height stays first and so wins over the shorthand's.
        ValueCase{"P {line-height:2; font:12pt/14pt serif}", "line-height", "2"}));

// Background parts are recognised by kind, and the leftover position words are kept together, as
// in "top left" or "10px 50%". list-style works the same way. A later longhand with an invalid
// value, such as list-style-type:bogus, is dropped, so the shorthand's disc remains.
INSTANTIATE_TEST_SUITE_P(
    Backgrounds, ExpandedValueTest,
    ::testing::Values(
        ValueCase{"P {background:#FF0000 url(a.gif) no-repeat fixed top left}", "background-color",
                  "#ff0000"},
        ValueCase{"P {background:#FF0000 url(a.gif) no-repeat fixed top left}",
                  "background-repeat", "no-repeat"},
        ValueCase{"P {background:#FF0000 url(a.gif) no-repeat fixed top left}",
                  "background-attachment", "fixed"},
        ValueCase{"P {background:#FF0000 url(a.gif) no-repeat fixed top left}",
                  "background-position", "top left"},
        ValueCase{"P {background:url(a.png)}", "background-image", "url(a.png)"},
        ValueCase{"P {background:red; background-color:blue}", "background-color", "blue"},
        ValueCase{"P {background:transparent none}", "background-color", "transparent"},
        ValueCase{"P {background:10px 50%}", "background-position", "10px 50%"},
        ValueCase{"UL {list-style:square inside url(dot.gif)}", "list-style-type", "square"},
        ValueCase{"UL {list-style:square inside url(dot.gif)}", "list-style-position", "inside"},
        ValueCase{"UL {list-style:square inside url(dot.gif)}", "list-style-image", "url(dot.gif)"},
        ValueCase{"UL {list-style:disc; list-style-type:bogus}", "list-style-type", "disc"},
        ValueCase{"P {background-color:red; color:blue}", "color", "blue"}));

TEST(CssTextTest, ExpandBorderListsSidesInItsOrder)
{
    // ExpandBorder works on cleaned text and emits each part for all four sides. The order differs
    // between parts: widths list bottom before top, while styles and colours list top before
    // bottom.
    EXPECT_EQ(ExpandBorder(CleanRuleText("P {border:1px solid red}")).toStdString(),
              "border-left-width : 1px; border-right-width : 1px; border-bottom-width : 1px; "
              "border-top-width : 1px; border-left-style : solid; border-right-style : solid; "
              "border-top-style : solid; border-bottom-style : solid; border-left-color : red; "
              "border-right-color : red; border-top-color : red; border-bottom-color : red;");
}

TEST(CssTextTest, UrlCaseIsKeptThroughNormalising)
{
    const QString rule = NormaliseRule("UL {list-style:url(Img/Dot.GIF); background-image:url(B.gif)}");
    // GetPropertyValueKeepCase returns url() text as written, while GetPropertyValue lower-cases
    // it.
    EXPECT_EQ(GetPropertyValueKeepCase("list-style-image", rule), "url(Img/Dot.GIF)");
    EXPECT_EQ(GetPropertyValueKeepCase("background-image", rule), "url(B.gif)");
    EXPECT_EQ(GetPropertyValue("background-image", rule), "url(b.gif)");
}

TEST(CssTextTest, InstalledFontNamesAFamilyBeforeTheSize)
{
    // The installed font list is global state, so it is cleared right after normalising to keep it
    // out of later checks. While it is set, a leading installed name is taken as the family even
    // though no size follows.
    SetInstalledFontList("Arial,\"Times New Roman\"");
    const QString rule = NormaliseRule("P {font:Arial bold}");
    SetInstalledFontList(QString());
    EXPECT_EQ(GetPropertyValue("font-family", rule), "arial");
    EXPECT_EQ(GetPropertyValue("font-weight", rule), "bold");
    // Without the font installed the word before a size is not a family.
    EXPECT_EQ(GetPropertyValue("font-family", NormaliseRule("P {font:Arial bold}")), "");
}

TEST(CssTextTest, NextFontTokenTakesFamilyListsWhole)
{
    // NextFontToken removes and returns one token from the front of value. A family list, commas
    // included, counts as one token, whether it ends the value or is followed by a size.
    QString value = "bold 12pt/14pt arial, helvetica";
    EXPECT_EQ(NextFontToken(value), "bold");
    EXPECT_EQ(NextFontToken(value), "12pt/14pt");
    EXPECT_EQ(NextFontToken(value), "arial, helvetica");
    EXPECT_TRUE(value.isEmpty());

    value = "\"comic sans ms\", serif 12pt";
    EXPECT_EQ(NextFontToken(value), "\"comic sans ms\", serif");
    EXPECT_EQ(NextFontToken(value), "12pt");
}

TEST(CssTextTest, SplitRuleAndDeclarationGroup)
{
    QStringList items;
    // SplitRule replaces the list's contents with the selector, then the text after the block,
    // then each declaration. A semicolon inside url() does not end a declaration, and text with no
    // braces gives an empty selector and tail.
    SplitRule("p { a : b; c : url(data:x;y); } tail", items);
    EXPECT_EQ(items, QStringList({"p", "tail", "a : b;", "c : url(data:x;y);"}));
    SplitRule("color : red;", items);
    EXPECT_EQ(items, QStringList({"", "", "color : red;"}));
    // DeclarationGroup returns the property name up to its first hyphen, skipping leading blanks.
    // CollapseBlanks keeps a single trailing blank.
    EXPECT_EQ(DeclarationGroup("border-top-width : 1px;"), "border");
    EXPECT_EQ(DeclarationGroup(" color : red;"), "color");
    EXPECT_EQ(CollapseBlanks("a  b   c "), "a b c ");
}

TEST(CssTextTest, ExpandBoxValuesCompletesToFour)
{
    // Lists of one to three values are completed to four by the box rule, while five values or
    // none are left untouched.
    const struct
    {
        QStringList in, out;
    } cases[] = {{{"a"}, {"a", "a", "a", "a"}},
                 {{"a", "b"}, {"a", "b", "a", "b"}},
                 {{"a", "b", "c"}, {"a", "b", "c", "b"}},
                 {{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
                 {{}, {}}};
    for (const auto &c : cases) {
        QStringList items = c.in;
        ExpandBoxValues(items);
        EXPECT_EQ(items, c.out) << c.in.join(',').toStdString();
    }
}

TEST(CssTextTest, ValueClassifiers)
{
    const struct
    {
        const char *token;
        // A unit on its own, such as em, is not a width, and the empty token matches no class.
        bool width, colour, style;
    } cases[] = {{"thin", true, false, false},      {"12px", true, false, false},
                 {"50%", true, false, false},       {"red", false, true, false},
                 {"#abc", false, true, false},      {"rgb(1,2,3)", false, true, false},
                 {"solid", false, false, true},     {"inset", false, false, true},
                 {"em", false, false, false},       {"", false, false, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(IsBorderWidth(c.token), c.width) << c.token;
        EXPECT_EQ(IsColorValue(c.token), c.colour) << c.token;
        EXPECT_EQ(IsBorderStyle(c.token), c.style) << c.token;
    }
    EXPECT_EQ(UnitSuffix("12px"), "px");
    EXPECT_EQ(UnitSuffix("50%"), "%");
    EXPECT_EQ(UnitSuffix("em"), "");
}

TEST(CssTextTest, TakeNextRuleDiscardsAnUnclosedTail)
{
    // TakeNextRule removes the first complete rule from the sheet and leaves the rest with its
    // leading blank. An unclosed rule is not returned, and the sheet is emptied.
    QString sheet = "H1 {x} H2 {y";
    EXPECT_EQ(TakeNextRule(sheet), "H1 {x}");
    EXPECT_EQ(sheet, " H2 {y");
    EXPECT_EQ(TakeNextRule(sheet), "");
    EXPECT_EQ(sheet, "");
}

TEST(CssTextTest, SelectorAndBlockText)
{
    // GetSelectorText skips a leading comment, trims, and joins " : " back into ":". GetBlockText
    // returns the braces and what lies between them, or an empty string when a closing brace comes
    // first.
    EXPECT_EQ(GetSelectorText("/* main */ H1 { a : b; }"), "H1");
    EXPECT_EQ(GetSelectorText("A : hover { x : y; }"), "A:hover");
    EXPECT_EQ(GetSelectorText("no block"), "");
    EXPECT_EQ(GetBlockText("H1 { a : b; } tail"), "{ a : b; }");
    EXPECT_EQ(GetBlockText("} {"), "");
}

TEST(CssTextTest, SplitGroupedSelectors)
{
    QStringList rules = {"H1, H2 { color : red; }", "P.x { a : b; }"};
    // Each grouped selector becomes its own rule with the same block, placed where the original
    // rule was.
    SplitGroupedSelectors(rules);
    EXPECT_EQ(rules, QStringList({"H1 { color : red; }", "H2 { color : red; }", "P.x { a : b; }"}));
}

TEST(CssTextTest, OrderRulesPutsSimpleRulesFirstKeepingTheirOrder)
{
    QStringList rules = {"P.x {}", "H1 {color : red;}", "DIV P {}", "H2 {}", "H1 {color : blue;}"};
    // Rules whose selector is a single element name come first, and both groups keep their
    // relative order.
    OrderRules(rules);
    // The later H1 rule stays after the earlier one, so it wins when merged.
    EXPECT_EQ(rules, QStringList({"H1 {color : red;}", "H2 {}", "H1 {color : blue;}", "P.x {}",
                                  "DIV P {}"}));
}

TEST(CssTextTest, SelectorWords)
{
    const struct
    {
        const char *selector;
        QStringList words;
    } cases[] = {{"", {}},
                 {".x", {"Selectors", "x"}},
                 {"P.intro:first-line", {"P", "intro", "first-line"}},
                 {"A:hover", {"A", "hover"}},
                 {"  H1  ", {"H1"}}};
    for (const auto &c : cases) {
        QStringList words;
        SelectorWords(c.selector, words);
        EXPECT_EQ(words, c.words) << c.selector;
    }
}

TEST(CssTextTest, ValueWithoutUnitAndFamilyList)
{
    // An empty value reads as "not specified", and a value with no leading number, such as auto,
    // is kept whole.
    const TextCase units[] = {{"", "not specified"}, {"50%", "50"},  {"12", "12"},
                              {"12pt", "12"},        {"1.5em", "1.5"}, {"auto", "auto"}};
    for (const auto &c : units)
        EXPECT_EQ(ValueWithoutUnit(c.input).toStdString(), c.expected) << c.input;

    // Family names are lower-cased, names containing blanks are quoted, entries are joined without
    // spaces, and empty entries are dropped.
    const TextCase families[] = {{"Arial, Times New Roman", "arial,\"times new roman\""},
                                 {"arial, \"Times New Roman\"", "arial,\"times new roman\""},
                                 {",Verdana ,", "verdana"}};
    for (const auto &c : families)
        EXPECT_EQ(FontFamilyListText(c.input).toStdString(), c.expected) << c.input;
}

TEST(CssTextTest, CommaTextItems)
{
    // Blanks split like commas, quotes hold a name together and parentheses keep their commas. A
    // trailing comma yields an empty item, and blank-only text yields no items.
    EXPECT_EQ(CommaTextItems("a, b  c"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(CommaTextItems("\"x y\",z"), QStringList({"x y", "z"}));
    EXPECT_EQ(CommaTextItems("a,"), QStringList({"a", ""}));
    EXPECT_EQ(CommaTextItems("rgb(1, 2, 3) red"), QStringList({"rgb(1, 2, 3)", "red"}));
    EXPECT_EQ(CommaTextItems("  "), QStringList());
}

} // namespace
