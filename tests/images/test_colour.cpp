/*
 * Exercises the palette and image routines: web-safe palettes and palettes loaded from files or
 * optimised from an image, nearest-colour lookup by linear scan and by cluster, dithering,
 * mapping, blur, zoom and the size helpers. Each test builds a small image with the local helpers,
 * runs one routine and compares exact indices or channel values worked out by hand, so a change in
 * rounding, tie-breaking or scan order shows up as a mismatch. Palettes are always read back
 * through GetPaletteTable into a PaletteTable before checking.
 */
#include "PaletteLibrary.h"
#include "ucluster.h"
#include "uColour.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// Builds a w by h RGB32 image of a single colour, for inputs where only the size or one colour
// matters.
QImage flat(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Indexes ResampleFilterTable with no bounds check, so i must be below the table size; in the
// order the resample tests pin, row 5 is Lanczos3.
const ResampleFilterRow &tableRow(int i)
{
    return ResampleFilterTable[size_t(i)];
}

} // namespace

// The indices checked here fit 36*r + 6*g + b over levels of 51: entry 43 = 36 + 6 + 1 is
// (51,51,51), and entry 215 is the top level in every channel.
TEST(Palettes, WebSafeEntries)
{
    PaletteTable t;
    GetPaletteTable(WebSafePalette(), t);
    EXPECT_EQ(t.Version, 0x300);
    EXPECT_EQ(t.Count, 216);
    EXPECT_EQ(t.Entries[0], (TPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(t.Entries[215], (TPaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(t.Entries[43], (TPaletteEntry{51, 51, 51, 0}));
}

// Unlimited, the distance from (0,0,0) to (1,1,1) is 14; the other cases pin the exact value
// returned when a limit is given, including limits below 14.
TEST(Palettes, ColourDistanceWithLimits)
{
    struct Case {
        int limit;
        int expected;
    } cases[] = {{1000000, 14}, {10, 10}, {11, 13}, {14, 14}};
    for (const Case &c : cases)
        EXPECT_EQ(ColourDistance(0, 0, 0, 1, 1, 1, c.limit), c.expected) << c.limit;
}

// Entries 0 and 2 hold the same colour, so (12,12,12) is equally near both and the expected 2
// shows that ties go to the higher index; a default-constructed table yields 0.
TEST(Palettes, NearestIndexTiesGoHighAndEmptyGivesZero)
{
    PaletteTable t;
    t.Count = 3;
    t.Entries[0] = {10, 10, 10, 0};
    t.Entries[1] = {200, 0, 0, 0};
    t.Entries[2] = {10, 10, 10, 0};
    EXPECT_EQ(NearestPaletteIndex(t, 12, 12, 12), 2);
    EXPECT_EQ(NearestPaletteIndex(t, 190, 5, 0), 1);
    PaletteTable empty;
    EXPECT_EQ(NearestPaletteIndex(empty, 1, 2, 3), 0);
}

TEST(Palettes, LoadPaletteFileCounts)
{
    QTemporaryDir dir;
    // A JASC text palette: header line, version line, entry count 2, then one RGB triple per line,
    // CRLF separated.
    testsupport::writeFile(dir.filePath("a.pal"), "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n");
    PaletteTable t;
    GetPaletteTable(LoadPaletteFile(dir.filePath("a.pal")), t);
    EXPECT_EQ(t.Count, 2);
    EXPECT_EQ(t.Entries[1], (TPaletteEntry{4, 5, 6, 0}));

    // A minimal GIF header: signature, four zero bytes of screen size, flags 0x83, then background
    // and aspect bytes. By the GIF format the set top bit announces a global table of 2^(3+1) = 16
    // entries, hence 48 bytes; the loader still reports 256 entries, with entries 16 and up left
    // at zero.
    QByteArray gif = QByteArray("GIF89a") + QByteArray(4, '\0') + char(0x83) + QByteArray(2, '\0');
    gif += QByteArray(48, '\x20');
    testsupport::writeFile(dir.filePath("g.gif"), gif);
    GetPaletteTable(LoadPaletteFile(dir.filePath("g.gif")), t);
    EXPECT_EQ(t.Count, 256);
    EXPECT_EQ(t.Entries[15], (TPaletteEntry{0x20, 0x20, 0x20, 0}));
    EXPECT_EQ(t.Entries[16], (TPaletteEntry{0, 0, 0, 0}));
}

// The web-safe table has no repeated colours, so each exact colour must resolve to its own index
// through the cluster lookup, which is built in at most 64 clusters.
TEST(Clusters, ExactColoursAreFound)
{
    PaletteTable t;
    GetPaletteTable(WebSafePalette(), t);
    TPaletteCluster cluster;
    cluster.Build(t);
    EXPECT_LE(cluster.ClusterCount(), 64);
    for (int i = 0; i < t.Count; ++i) {
        const auto &e = t.Entries[size_t(i)];
        EXPECT_EQ(cluster.FindNearest(e.Red, e.Green, e.Blue), i);
    }
    TPaletteCluster empty;
    empty.Build(PaletteTable{});
    EXPECT_EQ(empty.FindNearest(1, 2, 3), 0);
}

TEST(Dither, FlatGreyAgainstWebSafe)
{
    QImage target;
    DitherToPalette(flat(2, 2, qRgb(128, 128, 128)), WebSafePalette(), target, {}, [] { return false; });
    // The output is an 8-bit indexed image carrying the whole 216-entry palette, not only the
    // entries used.
    ASSERT_EQ(target.format(), QImage::Format_Indexed8);
    EXPECT_EQ(target.colorCount(), 216);
    // 128 maps to 153 (entry 129); -11200 of its error pushes the right
    // neighbour down to 118, which maps to 102 (entry 86). Row 1 runs right to left.
    EXPECT_EQ(target.pixelIndex(0, 0), 129);
    // Entry 86 = 36*2 + 6*2 + 2 is (102,102,102).
    EXPECT_EQ(target.pixelIndex(1, 0), 86);
    EXPECT_EQ(target.pixelIndex(1, 1), 129);
    EXPECT_EQ(target.pixelIndex(0, 1), 86);
}

TEST(Dither, EscapeAbortsAndReportsRows)
{
    // probes counts calls to the abort callback, which returns true on its eighth call; positions
    // records each progress position reported.
    int probes = 0;
    QList<int> positions;
    QImage target;
    EXPECT_THROW(DitherToPalette(
                     flat(4, 20, qRgb(10, 200, 30)), WebSafePalette(), target,
                     [&](const QString &, int pos, int) { positions << pos; },
                     [&] { return ++probes == 8; }),
                 EAbortOperation);
    // The first probe discards an earlier press; row 6's probe stops it.
    EXPECT_EQ(positions, (QList<int>{0, 0, 5}));
}

// (250,250,250) is nearest 255 in every channel, giving 215; (55,0,100) takes levels 1, 0 and 2,
// giving 36*1 + 6*0 + 2 = 38.
TEST(MapToPalette, NearestEntries)
{
    QImage src(3, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(250, 250, 250));
    src.setPixel(1, 0, qRgb(0, 0, 0));
    src.setPixel(2, 0, qRgb(55, 0, 100));
    QImage target;
    MapToPalette(WebSafePalette(), src, target, {}, [] { return false; });
    EXPECT_EQ(target.pixelIndex(0, 0), 215);
    EXPECT_EQ(target.pixelIndex(1, 0), 0);
    EXPECT_EQ(target.pixelIndex(2, 0), 36 * 1 + 0 + 2);
}

TEST(Blur, EdgeRowsAndColumns)
{
    QImage row(3, 1, QImage::Format_RGB888);
    row.setPixel(0, 0, qRgb(10, 0, 0));
    row.setPixel(1, 0, qRgb(100, 0, 0));
    row.setPixel(2, 0, qRgb(40, 0, 0));
    QImage out;
    BlurBitmap(row, out, 20);
    // The middle pixel has a centre weight of 24 and neighbour weights of 4, divided by 32 with
    // integer division: (40 + 2400 + 160) / 32 = 81.
    EXPECT_EQ(qRed(out.pixel(1, 0)), (4 * 10 + 24 * 100 + 4 * 40) / 32);
    // The left edge has no left neighbour and reuses its own value there: (40 + 240 + 400) / 32 =
    // 21.
    EXPECT_EQ(qRed(out.pixel(0, 0)), (4 * 10 + 24 * 10 + 4 * 100) / 32);

    // With a width of 1 only the vertical neighbours differ from the pixel itself, and with a
    // third argument of 0 the expected sums use weight 4 for all three terms and a divisor of 12.
    QImage column(1, 3, QImage::Format_RGB888);
    column.setPixel(0, 0, qRgb(0, 90, 0));
    column.setPixel(0, 1, qRgb(0, 30, 0));
    column.setPixel(0, 2, qRgb(0, 60, 0));
    BlurBitmap(column, out, 0);
    // Inner row 1: neighbours rows 0 and 2, xl = xr = x.
    EXPECT_EQ(qGreen(out.pixel(0, 1)), (4 * 90 + 4 * 30 + 4 * 60) / 12);
    // Row 0 takes the last row and itself.
    EXPECT_EQ(qGreen(out.pixel(0, 0)), (4 * 60 + 4 * 90 + 4 * 90) / 12);
}

TEST(SmallRoutines, ZoomDescribeAspect)
{
    // 10 by 7 at half scale must give 5 by 4, so the 3.5 height becomes 4, not 3.
    const QImage zoomed = ZoomBitmap(flat(10, 7, qRgb(1, 2, 3)), 0.5f);
    EXPECT_EQ(zoomed.size(), QSize(5, 4));
    // A null image is described as 0 by 0 and has an aspect ratio of 0, not the result of a
    // division by zero.
    EXPECT_EQ(DescribeImageSize(QImage()), QStringLiteral("0 by 0 pixels"));
    EXPECT_EQ(DescribeImageSize(flat(640, 480, 0)), QStringLiteral("640 by 480 pixels"));
    EXPECT_FLOAT_EQ(AspectRatio(flat(640, 480, 0)), 640.0f / 480.0f);
    EXPECT_FLOAT_EQ(AspectRatio(QImage()), 0.0f);
}

// With 5 distinct colours and a maximum of 16, the table still reports 16 entries and every source
// colour must appear among them.
TEST(OptimisedPalette, KeepsFewColoursAndHonoursTheMaximum)
{
    QImage few(5, 1, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int i = 0; i < 5; ++i)
        few.setPixel(i, 0, colours[i]);
    PaletteTable t;
    GetPaletteTable(OptimisedPalette(few, 16), t);
    EXPECT_EQ(t.Count, 16);
    std::set<QRgb> found;
    for (int i = 0; i < 16; ++i)
        found.insert(qRgb(t.Entries[size_t(i)].Red, t.Entries[size_t(i)].Green, t.Entries[size_t(i)].Blue));
    for (QRgb c : colours)
        EXPECT_TRUE(found.count(c)) << std::hex << c;

    QImage many(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            many.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    // The gradient has far more than 8 colours, so the reduction must stop at exactly the maximum.
    GetPaletteTable(OptimisedPalette(many, 8), t);
    EXPECT_EQ(t.Count, 8);

    PaletteTable none;
    // A maximum of 0 gives an empty table.
    GetPaletteTable(OptimisedPalette(many, 0), none);
    EXPECT_EQ(none.Count, 0);

    // Resampling then palette reduction works end to end.
    QImage small(16, 16, QImage::Format_RGB32);
    // Shrinks the 64 by 64 gradient to 16 by 16 with table row 5 and then dithers it against a
    // 32-colour palette optimised from the result.
    ResampleBitmap(many, small, tableRow(5).Filter, tableRow(5).Radius);
    QImage indexed;
    DitherToPalette(small, OptimisedPalette(small, 32), indexed, {}, [] { return false; });
    EXPECT_EQ(indexed.size(), QSize(16, 16));
}
