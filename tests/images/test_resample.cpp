/*
 * Tests the resampling filters and the resampler built on them. ResampleFilterTable lists each
 * filter with a name, a weight function and a support radius; BuildWeightLists turns a source
 * length and a target length into one list of (source pixel, weight) per target pixel;
 * ResampleBitmap applies such lists horizontally and then vertically into a target whose size the
 * caller sets beforehand. The tests pin exact weights, rounding, clamping, bounds and the order of
 * progress calls.
 */
#include "resample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Linear search by name that throws for an unknown name, so a misspelt filter fails the test.
const ResampleFilterRow &filterNamed(const char *name)
{
    for (const auto &row : ResampleFilterTable)
        if (std::string(row.Name) == name)
            return row;
    throw std::runtime_error("no filter");
}

// Builds a one-row image with red, green and blue all equal to each value.
QImage greyRow(std::initializer_list<int> values)
{
    QImage img(int(values.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (int v : values)
        img.setPixel(x++, 0, qRgb(v, v, v));
    return img;
}

} // namespace

// Triangle is 1 - |x| (0.25 gives 0.75); the Box cases show that its interval is open at -0.5 and
// closed at 0.5.
TEST(ResampleFilters, TableOrderAndWeights)
{
    const char *names[] = {"Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell"};
    const float radii[] = {0.5f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(ResampleFilterTable[size_t(i)].Name, names[i]);
        EXPECT_FLOAT_EQ(ResampleFilterTable[size_t(i)].Radius, radii[i]);
    }
    struct Case {
        const char *filter;
        float x;
        float weight;
    } cases[] = {
        {"Box", -0.5f, 0.0f}, {"Box", 0.5f, 1.0f}, {"Triangle", 0.25f, 0.75f}, {"Hermite", 0.5f, 0.5f},
        {"Bell", 0.25f, 0.6875f}, {"Bell", 1.0f, 0.125f}, {"B-Spline", 0.0f, 2.0f / 3.0f},
        {"B-Spline", 1.5f, 0.125f / 6.0f}, {"Lanczos3", 0.0f, 1.0f}, {"Lanczos3", 3.0f, 0.0f},
        {"Mitchell", 0.0f, 16.0f / 18.0f}, {"Mitchell", 1.0f, 1.0f / 18.0f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(filterNamed(c.filter).Filter(c.x), c.weight, 1e-5) << c.filter << " " << c.x;
    // Lanczos3 and Mitchell give negative lobes.
    EXPECT_LT(filterNamed("Lanczos3").Filter(1.5f), 0.0f);
    EXPECT_LT(filterNamed("Mitchell").Filter(1.5f), 0.0f);
}

// Widening one pixel to five, every contribution must fold back onto pixel 0, and the two weights
// of the last column sum to 1.
TEST(ResampleWeights, WideningOneToFiveWithTriangle)
{
    const auto &tri = filterNamed("Triangle");
    const auto lists = BuildWeightLists(1, 5, tri.Filter, tri.Radius);
    ASSERT_EQ(lists.size(), 5u);
    ASSERT_EQ(lists[4].size(), 2u);
    EXPECT_EQ(lists[4][0].Pixel, 0);
    EXPECT_NEAR(lists[4][0].Weight, 0.2f, 1e-6);
    EXPECT_EQ(lists[4][1].Pixel, 0); // j = 1 mirrored back to 0
    EXPECT_NEAR(lists[4][1].Weight, 0.8f, 1e-6);
}

TEST(ResampleWeights, HalvingUsesScaledFilter)
{
    const auto &tri = filterNamed("Triangle");
    const auto lists = BuildWeightLists(101, 51, tri.Filter, tri.Radius);
    // Column 10: centre 20, reach 2, weights Triangle((20 - j) * 0.5) * 0.5.
    const auto &l = lists[10];
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].Pixel, 19);
    // Triangle(0.5) * 0.5 = 0.25 for pixels 19 and 21, and Triangle(0) * 0.5 = 0.5 for pixel 20.
    EXPECT_FLOAT_EQ(l[0].Weight, 0.25f);
    EXPECT_FLOAT_EQ(l[1].Weight, 0.5f);
    EXPECT_FLOAT_EQ(l[2].Weight, 0.25f);
}

// Covers every filter, including a one-pixel source, where every reflected index must fold to 0.
TEST(ResampleWeights, IndexesStayInsideTheSource)
{
    for (const auto &row : ResampleFilterTable)
        for (int source : {1, 2, 3, 7})
            for (int target : {1, 2, 5, 20})
                for (const auto &list : BuildWeightLists(source, target, row.Filter, row.Radius))
                    for (const auto &c : list)
                        ASSERT_TRUE(c.Pixel >= 0 && c.Pixel < source) << row.Name << " " << source << "->" << target;
}

// At equal size each Box list picks its own source pixel with full weight; alpha is masked off
// before comparing.
TEST(ResampleBitmap, EqualSizeBoxIsIdentity)
{
    QImage src(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            src.setPixel(x, y, qRgb(x * 30, y * 50, (x * y * 13) % 256));
    QImage target(7, 5, QImage::Format_RGB32);
    const auto &box = filterNamed("Box");
    ResampleBitmap(src, target, box.Filter, box.Radius);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(target.pixel(x, y) & 0xFFFFFF, src.pixel(x, y) & 0xFFFFFF);
}

TEST(ResampleBitmap, HalvesRoundToEven)
{
    const auto &tri = filterNamed("Triangle");
    struct Case {
        int left;
        int middle;
    } cases[] = {{5, 2}, {7, 4}}; // 2.5 -> 2, 3.5 -> 4
    for (const Case &c : cases) {
        // Two pixels into three: the middle one gets half of each, so 5 and 0 average to 2.5 and 7
        // and 0 to 3.5.
        QImage target(3, 1, QImage::Format_RGB32);
        ResampleBitmap(greyRow({c.left, 0}), target, tri.Filter, tri.Radius);
        EXPECT_EQ(qRed(target.pixel(1, 0)), c.middle);
    }
}

TEST(ResampleBitmap, NegativeLobesClampNotWrap)
{
    const auto &lanczos = filterNamed("Lanczos3");
    QImage target(24, 1, QImage::Format_RGB32);
    ResampleBitmap(greyRow({0, 0, 0, 255, 255, 255}), target, lanczos.Filter, lanczos.Radius);
    for (int x = 0; x < 8; ++x)
        EXPECT_LE(qRed(target.pixel(x, 0)), 40) << x;
    for (int x = 16; x < 24; ++x)
        EXPECT_GE(qRed(target.pixel(x, 0)), 215) << x;
}

TEST(ResampleBitmap, OnePixelTargetDoesNotDivideByZero)
{
    const auto &mitchell = filterNamed("Mitchell");
    QImage target(1, 1, QImage::Format_RGB32);
    ResampleBitmap(greyRow({100, 100, 100, 100}), target, mitchell.Filter, mitchell.Radius);
    // Four pixels into one with Mitchell must stay within 2 of the flat value of 100.
    EXPECT_NEAR(qRed(target.pixel(0, 0)), 100, 2);
}

TEST(ResampleBitmap, EmptySourceIsRefused)
{
    QImage target(3, 3, QImage::Format_RGB32);
    target.fill(Qt::red);
    const auto &box = filterNamed("Box");
    try {
        ResampleBitmap(QImage(), target, box.Filter, box.Radius);
        FAIL() << "no error";
    } catch (const EResampleError &e) {
        // The target is left untouched: the refusal happens before any pixel is written.
        EXPECT_STREQ(e.what(), "Source bitmap too small");
    }
    EXPECT_EQ(target.pixel(0, 0), QColor(Qt::red).rgb());
}

TEST(ResampleBitmap, ProgressCallsInOrder)
{
    QImage src(4, 3, QImage::Format_RGB32);
    src.fill(Qt::white);
    QImage target(2, 5, QImage::Format_RGB32);
    QStringList calls;
    const auto &tri = filterNamed("Triangle");
    ResampleBitmap(src, target, tri.Filter, tri.Radius, [&](const QString &text, int pos, int max) {
        calls << QStringLiteral("%1|%2|%3").arg(text).arg(pos).arg(max);
    });
    const QStringList expected = {
        "Horizontal sub-sampling|0|1", "|0|100", "Horizontal Resize|0|2", "|0|-1", "|1|-1", "|2|-1",
        "Vertical super-sampling|0|4", "|0|100", "Vertical Resize|0|1",
    };
    // 4 by 3 into 2 by 5 shrinks horizontally and grows vertically; the whole sequence is pinned,
    // including calls with empty text and a maximum of -1, so an added or reordered progress call
    // fails the test.
    EXPECT_EQ(calls, expected);
}
