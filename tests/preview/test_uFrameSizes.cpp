// Frame-set sizes from ROWS and COLS, and the reading of frame-set
// documents into a tree of sets.
#include "uFrameSizes.h"

#include <gtest/gtest.h>

namespace {

// One row of the parameterised table: the text parsed, the set's length, the expected parsed
// items, their sizes after InitializeDimensions, and the client length with the sizes CalcSizes
// then returns.
struct SizeCase
{
    const char *name;
    const char *value;
    int length;          // the set's length along its direction
    // Expected parsed items, as the cases show them: a pixel count stays positive, a weight n*
    // reads as -n, and a percentage p% reads as -(100 + p), so "20%" is -120.
    std::vector<int> dims;
    std::vector<int> sizes; // after InitializeDimensions(length)
    int client;          // the client length CalcSizes places them in
    std::vector<int> placed;
};

class FrameSizes : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(FrameSizes, ParseInitializeAndPlace)
{
    const SizeCase &c = GetParam();
    TFrameDims d;
    d.ParseValue(QString::fromLatin1(c.value));
    // Items past the twentieth are dropped, so N can be smaller than the number of items written.
    ASSERT_EQ(d.N, int(c.dims.size()));
    for (int i = 0; i < d.N; ++i)
        EXPECT_EQ(d.Dims[size_t(i)], c.dims[size_t(i)]) << "item " << i;
    // Sizes are only meaningful after this call, which must follow ParseValue.
    d.InitializeDimensions(c.length);
    int total = 0;
    for (int i = 0; i < d.N; ++i) {
        EXPECT_EQ(d.Sizes[size_t(i)], c.sizes[size_t(i)]) << "item " << i;
        total += c.sizes[size_t(i)];
    }
    // Sizes truncate, so Total can fall short of the length: in "100,*,2*" the 400 pixels left
    // over split 1:2 into 133 and 266, and Total is 499, not 500.
    EXPECT_EQ(d.Total, total);
    // CalcSizes scales the sizes to the client length: with client 998, twice the Total of 499,
    // the sizes double to 200, 266 and 532.
    const auto placed = d.CalcSizes(c.client);
    int end = 0;
    for (int i = 0; i < d.N; ++i) {
        EXPECT_EQ(placed[size_t(i)], c.placed[size_t(i)]) << "item " << i;
        end += placed[size_t(i)];
        // Borders hold running ends, so Borders[i + 1] is the sum of the first i + 1 placed sizes.
        EXPECT_EQ(d.Borders[size_t(i) + 1], end);
    }
}

// Cases traced: 150% and 50% of 400 ask for 600 and 200 and are scaled to 300 and 100; in
// "300,*,10%" the fixed 300 takes all 200 and the rest get 0; a weight reads at most 99, a
// percentage at most 900, pixels at most 5000 and anything below one as one; blanks are skipped,
// junk before a digit is ignored and an empty item is a bare star; a length of 0 gives zeros that
// no client length enlarges.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSizes,
    ::testing::Values(
        SizeCase{"PixelsAndWeights", "100,*,2*", 500, {100, -1, -2}, {100, 133, 266}, 499, {100, 133, 266}},
        SizeCase{"ScaledToTheClient", "100,*,2*", 500, {100, -1, -2}, {100, 133, 266}, 998, {200, 266, 532}},
        SizeCase{"Percentages", "20%,80%", 400, {-120, -180}, {80, 320}, 400, {80, 320}},
        SizeCase{"PercentagesOverAHundred", "150%,50%", 400, {-250, -150}, {300, 100}, 400, {300, 100}},
        SizeCase{"FixedOverTheLength", "300,300", 400, {300, 300}, {200, 200}, 400, {200, 200}},
        SizeCase{"FixedSqueezeTheRest", "300,*,10%", 200, {300, -1, -110}, {200, 0, 0}, 200, {200, 0, 0}},
        SizeCase{"BelowOneReadsAsOne", "0,*", 100, {1, -1}, {1, 99}, 100, {1, 99}},
        SizeCase{"BareStarAndEmptyItems", "*,,", 90, {-1, -1, -1}, {30, 30, 30}, 90, {30, 30, 30}},
        SizeCase{"WeightsAndPercentCapped", "200*,2000%", 100, {-99, -1000}, {0, 100}, 100, {0, 100}},
        SizeCase{"PixelsCapped", "99999,1", 5001, {5000, 1}, {5000, 1}, 5001, {5000, 1}},
        SizeCase{"BlanksAndJunk", " 25 % , x3 * ,", 100, {-125, -3, -1}, {25, 54, 18}, 97, {25, 54, 18}},
        SizeCase{"MoreThanTwentyItems", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22", 210,
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 210,
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        SizeCase{"NothingFitsInZero", "*,*", 0, {-1, -1}, {0, 0}, 100, {0, 0}}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

TEST(FrameSizes, AFrameWithoutAnItemGetsAShareThatPercentagesLeaveEmpty)
{
    TFrameDims d;
    d.ParseValue(QStringLiteral("50%,50%"));
    // AddShare appends one item; the two 50% items already take all 300, so the new one gets 0.
    d.AddShare();
    d.InitializeDimensions(300);
    EXPECT_EQ(d.N, 3);
    EXPECT_EQ(d.Sizes[0], 150);
    EXPECT_EQ(d.Sizes[1], 150);
    EXPECT_EQ(d.Sizes[2], 0);
}

TEST(FrameSizes, DraggedBorderResizesItsNeighboursOnly)
{
    TFrameDims d;
    d.ParseValue(QStringLiteral("100,100,200"));
    d.InitializeDimensions(400);
    d.CalcSizes(400);
    // Moving border 1 from 100 to 150 grows item 0 and shrinks item 1 by the same 50, leaving item
    // 2 alone.
    d.MoveBorder(1, 150);
    EXPECT_EQ(d.Sizes[0], 150);
    EXPECT_EQ(d.Sizes[1], 50);
    EXPECT_EQ(d.Sizes[2], 200);
    // The last border is the set's edge and does not move.
    d.MoveBorder(3, 10);
    EXPECT_EQ(d.Sizes[2], 200);
}

// Records what the reader builds, as text.
class Recorder : public TFrameSetReader
{
public:
    // Every recorder shares one log, so children append in the order the reader reaches them; the
    // path names a set by its place, as "set.0" for the first child.
    explicit Recorder(QString *log, QString path = QStringLiteral("set")) : m_log(log), m_path(std::move(path)) {}
    void ParseRowsCols(const TAttributeList &attributes) override
    {
        TFrameDims d;
        // The attributes are parsed again here only to log the direction and the item count.
        d.ParseRowsCols(attributes);
        *m_log += QStringLiteral("%1 %2 %3;").arg(m_path, d.Rows ? QStringLiteral("rows") : QStringLiteral("cols"))
                      .arg(d.N);
    }
    TFrameSetReader &AddChildSet() override
    {
        // Children are held by unique_ptr, so the reference handed back stays valid when the
        // vector grows.
        m_children.push_back(std::make_unique<Recorder>(m_log, m_path + QStringLiteral(".") +
                                                                   QString::number(m_children.size())));
        return *m_children.back();
    }
    void AddFrame(const TAttributeList &attributes, const QString &basePath, const TParseResult &parsed) override
    {
        const TAttribute *src = attributes.FindAttribute(SrcSy);
        *m_log += QStringLiteral("%1 frame %2 in %3 base %4;")
                      .arg(m_path, src ? src->StrValue : QString(), basePath, parsed.Base);
    }
    // Logged when the reader closes a set, with the document's title.
    void CheckFrameCount(const TParseResult &parsed) override
    {
        *m_log += QStringLiteral("%1 end %2;").arg(m_path, parsed.Title);
    }

private:
    QString *m_log;
    QString m_path;
    std::vector<std::unique_ptr<Recorder>> m_children;
};

TEST(FrameReading, DocumentsIntoSets)
{
    struct Case
    {
        const char *html;
        bool found;
        const char *log;
    };
    // In the first case frames inside noframes are not reported and the second top-level frameset
    // is not read, while every frame carries the base from the base tag and the path "doc"; a
    // comment left open after a frame still yields the set, closed with an empty title since none
    // was given.
    const Case cases[] = {
        {"<title>T</title><base href=http://b/><frameset rows=*,*><frame src=a.htm>"
         "<frameset cols=1,2,3><frame src=b.htm><noframes><frame src=no.htm></noframes></frameset>"
         "</frameset><frameset cols=*><frame src=later.htm></frameset>",
         true,
         "set rows 2;set frame a.htm in doc base http://b/;set.0 cols 3;set.0 frame b.htm in doc base http://b/;"
         "set.0 end T;set end T;"},
        {"<p>body first<frameset cols=*><frame src=a.htm></frameset>", false, ""},
        {"<html><head><title>Only</title></head></html>", false, ""},
        {"<frameset cols=*,*><frame src=a.htm><!-- cut", true, "set cols 2;set end ;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        QString log;
        Recorder top(&log);
        TParseResult parsed;
        // Text before the first frameset, or no frameset at all, gives false and no calls on the
        // recorder.
        EXPECT_EQ(BuildFramesFromText(top, QString::fromLatin1(c.html), QStringLiteral("doc"), parsed), c.found);
        EXPECT_EQ(log, QString::fromLatin1(c.log));
        // IsFrameText must agree with the builder on every case.
        EXPECT_EQ(IsFrameText(QString::fromLatin1(c.html)), c.found);
    }
}

} // namespace
