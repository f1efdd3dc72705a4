/*
 * The rules behind several controls are tested without creating any widget. They cover which keys
 * a combo or edit box accepts, URL completion and history order, ruler ticks, the 64-entry
 * gradient ramp and splitter sizes. Each test runs a table through one function and reports the
 * inputs of any failing case.
 */
#include "uControlRules.h"

#include <gtest/gtest.h>

TEST(PeldComboKeys, AllowAndBlockIgnoreCase)
{
    const struct
    {
        char key;
        const char *allow;
        const char *block;
        bool passes;
    } cases[] = {
        {'B', "abc", "", true}, {'d', "abc", "", false}, {'.', "abc", "", true},
        {'\b', "abc", "", true}, {'X', "", "x", false},  {'y', "", "x", true},
        {'.', "abc", ".", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PeldComboKeyAllowed(QChar(c.key), QLatin1String(c.allow), QLatin1String(c.block)), c.passes)
            << c.key << " allow=" << c.allow << " block=" << c.block;
}

TEST(PeldEditKeys, NumbersBoundsDecimalsAndCharacterLists)
{
    const struct
    {
        bool numeric;
        bool decimal;
        int places;
        // Max is applied only with NumericOnly. "25" followed by '6' would make 256 > 255 and is
        // refused, while '5' makes 255 and passes. A Max of 0 sets no limit.
        int max;
        const char *allow;
        const char *text;
        int selStart, selLength;
        char key;
        bool passes;
        // The selection is cut from Text before the key is judged, but the key itself is never
        // inserted. "123" with all selected leaves "", and "123" with two characters selected from
        // position 1 leaves "1", after which '4' gives 14 and passes.
        const char *textAfter;
    } cases[] = {
        {true, false, 0, 255, "", "25", 2, 0, '6', false, "25"},
        {true, false, 0, 255, "", "25", 2, 0, '5', true, "25"},
        {true, false, 0, 255, "", "123", 0, 3, '7', true, ""},
        {true, false, 0, 255, "", "123", 1, 2, '4', true, "1"},
        {false, false, 0, 255, "", "99", 2, 0, '9', true, "99"},
        {true, false, 0, 0, "", "12", 2, 0, 'a', false, "12"},
        {true, false, 0, 0, "", "12", 2, 0, '.', false, "12"},
        {true, true, 2, 0, "", "12", 2, 0, '.', true, "12"},
        {true, true, 2, 0, "", "1.2", 3, 0, '.', false, "1.2"},
        {true, true, 2, 0, "", "1.25", 4, 0, '3', false, "1.25"},
        {true, true, 2, 0, "", "1.25", 4, 0, '\b', true, "1.25"},
        {false, false, 0, 0, "abc", "", 0, 0, 'B', false, ""},
        {false, false, 0, 0, "abc", "", 0, 0, 'b', true, ""},
    };
    for (const auto &c : cases) {
        TPeldEditKeyRules rules;
        rules.NumericOnly = c.numeric;
        rules.AllowDecimal = c.decimal;
        // With AllowDecimal, a single '.' is accepted, followed by at most DecimalPlaces digits;
        // backspace still passes. Unlike the combo rule, the edit allow list is case-sensitive, so
        // 'B' fails against "abc".
        rules.DecimalPlaces = c.places;
        rules.Max = c.max;
        rules.AllowChars = QLatin1String(c.allow);
        TPeldEditKeyState state{QLatin1String(c.text), c.selStart, c.selLength};
        EXPECT_EQ(PeldEditKeyAllowed(rules, state, QChar(c.key)), c.passes) << c.text << " + " << c.key;
        EXPECT_EQ(state.Text, QLatin1String(c.textAfter)) << c.text << " + " << c.key;
    }
}

// Typed text is matched case-sensitively against items, with or without their protocol, and the
// first match wins. The completion comes back without the protocol. Empty text, a bare protocol,
// or a protocol that no item uses gives nothing.
TEST(URLHistoryRules, CompletionMatchesProtocolAndRest)
{
    const QStringList items = {QStringLiteral("http://abc.htm/x"), QStringLiteral("ftp://abd"),
                               QStringLiteral("http://abz"), QStringLiteral("mailto:me@here")};
    const struct
    {
        const char *typed;
        const char *completion;
    } cases[] = {
        {"ab", "abc.htm/x"},    {"http://ab", "abc.htm/x"}, {"ftp://ab", "abd"},   {"abz", "abz"},
        {"AB", ""},             {"mailto:me", "me@here"},    {"https://ab", ""},  {"", ""},
        {"http://", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindURLCompletion(items, QLatin1String(c.typed)), QLatin1String(c.completion)) << c.typed;
}

TEST(URLHistoryRules, AddedURLsGoToTheTopOnce)
{
    QStringList items = {QStringLiteral("http://a"), QStringLiteral("http://b")};
    AddURLToList(items, QStringLiteral("B"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("http://b"), QStringLiteral("http://a")}));
    AddURLToList(items, QStringLiteral("mailto:x@y"));
    AddURLToList(items, QStringLiteral("ftp://c"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("ftp://c"), QStringLiteral("mailto:x@y"), QStringLiteral("http://b"),
                                  QStringLiteral("http://a")}));
}

// Ticks fall every 5 pixels from 0 up to, but not including, 200, which makes 40 ticks. Every 20th
// pixel gets a long tick. Labels appear every 40 pixels from 40 to 160: 0 gets no label and 200 is
// never reached.
TEST(RulerTicks, TwoHundredPixelsFromZero)
{
    const QVector<TRulerTick> ticks = RulerTicks(200, 0);
    ASSERT_EQ(ticks.size(), 40);
    QStringList labels;
    for (int i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].Pos, 5 * i);
        EXPECT_EQ(ticks[i].Long, ticks[i].Pos % 20 == 0) << ticks[i].Pos;
        if (!ticks[i].Label.isEmpty())
            labels << ticks[i].Label;
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("40"), QStringLiteral("80"), QStringLiteral("120"),
                                   QStringLiteral("160")}));
    EXPECT_EQ(RulerTicks(20, 7).size(), 3);
    EXPECT_TRUE(RulerTicks(0, 0).isEmpty());
}

TEST(GradientRamp, HighlightFirstShadowLast)
{
    // With the flag set, entry 0 is the second colour and entry 63 the first; false reverses the
    // order.
    const auto ramp = BuildRamp(0x808080, 0xFFFFFF, true);
    EXPECT_EQ(ramp[0], 0xFFFFFFu);
    EXPECT_EQ(ramp[63], 0x808080u);
    // 31 * 128/63 + 32 * 255/63 = 192.5079... rounds to 193
    EXPECT_EQ(ramp[31], 0xC1C1C1u);
    const auto swapped = BuildRamp(0x808080, 0xFFFFFF, false);
    EXPECT_EQ(swapped[0], 0x808080u);
    EXPECT_EQ(swapped[63], 0xFFFFFFu);
}

// Left and Top add the offset, while Right and Bottom subtract it. A result below min is raised to
// it, and one above max is lowered to it; both set limited. With the parent-size flag, 500 becomes
// 380 without setting limited. -400 becomes 0, also without setting limited.
TEST(SplitterLimits, SizesPerSideAndLimits)
{
    const struct
    {
        TSplitSide side;
        int size, offset;
        unsigned min, max;
        bool parentSize;
        int parent;
        int expected;
        bool limited;
    } cases[] = {
        {TSplitSide::Left, 100, 30, 0, 0, false, 400, 130, false},
        {TSplitSide::Right, 100, 30, 0, 0, false, 400, 70, false},
        {TSplitSide::Top, 100, -30, 0, 0, false, 400, 70, false},
        {TSplitSide::Bottom, 100, -30, 0, 0, false, 400, 130, false},
        {TSplitSide::Left, 100, -80, 50, 0, false, 400, 50, true},
        {TSplitSide::Left, 100, 300, 50, 200, false, 400, 200, true},
        {TSplitSide::Left, 100, 400, 50, 0, true, 400, 380, false},
        {TSplitSide::Left, 100, -500, 0, 0, false, 400, 0, false},
    };
    for (const auto &c : cases) {
        // limited starts as the opposite of the expected value, so a call that never writes it
        // fails the test.
        bool limited = !c.limited;
        EXPECT_EQ(NewTargetSize(c.side, c.size, c.offset, {c.min, c.max, c.parentSize}, c.parent, limited), c.expected)
            << c.size << " " << c.offset;
        EXPECT_EQ(limited, c.limited) << c.size << " " << c.offset;
    }
}
