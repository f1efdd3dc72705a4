// The view's history against HistoryMaxCount: sequences of loads, steps
// back and forward and changes of the limit.
#include "TestSupport.h"
#include "uWebPavix.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One history scenario: a name that becomes the test name, the starting limit, the steps, and the
// expected end state.
struct HistoryCase
{
    const char *name;
    int maxCount;
    // Steps: "Ln" loads page n, "Sn" scrolls to y = n, "B" back, "F"
    // forward, "Mn" sets HistoryMaxCount to n.
    const char *steps;
    std::vector<int> pages; // the history's pages, newest first
    // Expected HistoryIndex, where 0 is the newest entry.
    int index;
    int shown; // page on screen
};

class ViewHistory : public ::testing::TestWithParam<HistoryCase>
{
};

TEST_P(ViewHistory, Sequence)
{
    const HistoryCase &c = GetParam();
    QTemporaryDir dir;
    auto page = [&](int n) { return dir.filePath(QStringLiteral("p%1.htm").arg(n)); };
    // With 200 paragraphs each page is taller than the 200-pixel view, so SetPosition(100) can
    // move it.
    QByteArray tall;
    for (int i = 0; i < 200; ++i)
        tall += "<p>line";
    // Pages p0 to p12 are written, each titled with its number.
    for (int n = 0; n < 13; ++n)
        testsupport::writeFile(page(n), "<title>" + QByteArray::number(n) + "</title>" + tall);
    TWebPavix view;
    view.resize(300, 200);
    // The limit is set before any page loads.
    view.SetHistoryMaxCount(c.maxCount);
    int changes = 0;
    view.OnHistoryChange = [&](TWebPavix *) { ++changes; };
    for (const QString &s : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) {
        const int n = s.mid(1).toInt();
        switch (s.at(0).toLatin1()) {
        case 'L': view.LoadFromFile(page(n)); break;
        case 'S': view.SetPosition(n); break;
        // Back raises the index because 0 is the newest entry; Forward lowers it.
        case 'B': view.SetHistoryIndex(view.HistoryIndex() + 1); break;
        case 'F': view.SetHistoryIndex(view.HistoryIndex() - 1); break;
        case 'M': view.SetHistoryMaxCount(n); break;
        }
    }
    QStringList expected;
    for (int n : c.pages)
        expected << page(n);
    EXPECT_EQ(view.HistoryNames(), expected);
    EXPECT_EQ(view.HistoryIndex(), c.index);
    EXPECT_EQ(view.GetCurrentFile(), page(c.shown));
    // The list never grows past the limit, so with a limit of 0 it stays empty.
    EXPECT_LE(int(view.HistoryNames().size()), c.maxCount);
    // The change callback must have fired if the list ends non-empty, and in the case that empties
    // a limit of 10.
    EXPECT_EQ(changes > 0, !c.pages.empty() || c.maxCount == 10);
}

// BackTwiceThenLoad: after two steps back to page 2, loading 9 drops pages 3 and 4. Any lowering
// of the limit (10 to 5, or 10 to 2) empties a 4-entry list, while raising it keeps the list.
// After the limit is lowered to 2, later loads keep only the newest two entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewHistory,
    ::testing::Values(
        HistoryCase{"Off", 0, "L0 L1 L2 L3", {}, 0, 3},
        HistoryCase{"UnderTheLimit", 10, "L0 L1 L2 L3", {3, 2, 1, 0}, 0, 3},
        HistoryCase{"LimitDropsTheOldest", 10, "L1 L2 L3 L4 L5 L6 L7 L8 L9 L10 L11 L12",
                    {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, 0, 12},
        HistoryCase{"BackTwiceThenLoad", 10, "L0 L1 L2 L3 L4 B B L9", {9, 2, 1, 0}, 0, 9},
        HistoryCase{"BackAndForward", 10, "L0 L1 L2 B B F", {2, 1, 0}, 1, 1},
        HistoryCase{"BackPastTheOldestStays", 10, "L0 L1 B B B", {1, 0}, 1, 0},
        HistoryCase{"SamePageSamePlaceAddsNothing", 10, "L0 L1 L1 L1", {1, 0}, 0, 1},
        HistoryCase{"SamePageElsewhereStaysOneEntry", 10, "L0 L1 S100 L1", {1, 0}, 0, 1},
        HistoryCase{"LoweringTheLimitEmptiesIt", 10, "L0 L1 L2 L3 M5", {}, 0, 3},
        HistoryCase{"RaisingTheLimitKeepsIt", 5, "L0 L1 L2 L3 M10", {3, 2, 1, 0}, 0, 3},
        HistoryCase{"LoweredThenLoads", 10, "L0 L1 L2 L3 M2 L4 L5 L6", {6, 5}, 0, 6}),
    [](const ::testing::TestParamInfo<HistoryCase> &info) { return std::string(info.param.name); });

} // namespace
