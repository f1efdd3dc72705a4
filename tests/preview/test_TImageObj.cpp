/*
 * Tests image handling in the preview: TImageObj reading its tag attributes and working out its
 * box, GIF transparency, the bitmap cache and its ageing, pictures supplied through a RenderLoader
 * by request or by fetching to a file, and hit tests of image map areas. The fixture writes a 40 x
 * 30 PNG, a JPEG copy and three small GIFs into a temporary folder and turns images on. Each test
 * then reads these files by path.
 */
#include "TImageObj.h"

#include "FixedCanvas.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads one tag with THtmlReader and returns the attributes of its first token; Start is called
// before the first NextToken.
TAttributeList attrsOf(const QString &tag)
{
    THtmlReader r;
    r.SetSourceText(tag);
    r.Start();
    r.NextToken();
    return r.Attributes;
}

// A one-colour-table GIF of 2 x 1 pixels (colours 0 red, 1 white); with
// gce the graphic control extension makes index 1 transparent.
QByteArray makeGif(const char *version, bool comment, bool gce)
{
    QByteArray g(version);
    g += QByteArray("\x02\x00\x01\x00\x80\x00\x00", 7);
    g += QByteArray("\xff\x00\x00\xff\xff\xff", 6);
    // The comment block is written before the control extension, the order that makes c89.gif give
    // no transparent colour.
    if (comment)
        g += QByteArray("\x21\xfe\x02hi\x00", 6);
    if (gce)
        g += QByteArray("\x21\xf9\x04\x01\x00\x00\x01\x00", 8);
    g += QByteArray("\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
    // LZW data: code size 2, clear, 0, 1, end.
    g += QByteArray("\x02\x02\x44\x0a\x00\x3b", 6);
    return g;
}

class ImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage png(40, 30, QImage::Format_RGB32);
        png.fill(0xFF00FF00);
        ASSERT_TRUE(png.save(dir.filePath("pic.png")));
        png.save(dir.filePath("pic.JPEG"), "jpeg");
        testsupport::writeFile(dir.filePath("t89.gif"), makeGif("GIF89a", false, true));
        testsupport::writeFile(dir.filePath("c89.gif"), makeGif("GIF89a", true, true));
        testsupport::writeFile(dir.filePath("t87.gif"), makeGif("GIF87a", false, false));
        // Images are on, so sizing and loading use the pictures; Sizes switches this per case.
        list.ShowImages = true;
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TSectionList list;
    FixedCanvas canvas;
};

TEST_F(ImageTest, Attributes)
{
    TImageObj a(0, attrsOf("<img src=x.gif width=100 align=absmiddle hspace=-30 usemap=\"#Nav\">"));
    // A width without a height is not kept, as the Sizes case with width alone also shows.
    EXPECT_EQ(a.SpecWidth, 0);
    EXPECT_EQ(a.ImageAlign, TImageObj::ABottom);
    EXPECT_EQ(a.HSpace, 20);
    EXPECT_TRUE(a.UseMap);
    // The leading # is dropped and the name upper-cased.
    EXPECT_EQ(a.MapName, "NAV");
    TImageObj b(0, attrsOf("<img align=left border=0 ismap transp>"));
    EXPECT_EQ(b.ImageAlign, TImageObj::ALeft);
    EXPECT_TRUE(b.NoBorder && b.IsMap && b.Transparent);
    EXPECT_EQ(b.HSpace, 5);
}

TEST_F(ImageTest, Sizes)
{
    TFontObj plain(0, TMyFont());
    TFontObj link(0, TMyFont());
    link.UrlTarget.URL = "a.htm";
    // A link run is one whose UrlTarget has a URL. Inside it the picture gains a one-pixel border
    // on every side, so 40 x 30 becomes 42 x 32, unless border=0 is given. A missing file and
    // images turned off give boxes of their own, the latter sized from the alt text.
    const struct { QString tag; const TFontObj *run; bool images; int w; int h; } cases[] = {
        {"<img src=\"" + path("pic.png") + "\">", &plain, true, 40, 30},
        {"<img src=\"" + path("pic.png") + "\" width=100>", &plain, true, 40, 30},
        {"<img src=\"" + path("pic.png") + "\" width=100 height=20>", &plain, true, 100, 20},
        {"<img src=\"" + path("pic.png") + "\">", &link, true, 42, 32},
        {"<img src=\"" + path("pic.png") + "\" border=0>", &link, true, 40, 30},
        {"<img src=\"" + path("pic.JPEG") + "\">", &plain, true, 40, 30},
        {"<img src=\"" + path("missing.png") + "\">", &plain, true, 27, 30},
        {"<img src=\"" + path("pic.png") + "\" alt=Logo>", &plain, false, 32 + 2 + 4 * 8 + 4, 34},
    };
    for (const auto &c : cases) {
        // Set per case, since the last case turns images off.
        list.ShowImages = c.images;
        TImageObj img(0, attrsOf(c.tag));
        img.SetSize(list, canvas, c.run);
        EXPECT_EQ(img.ImageWidth, c.w) << c.tag.toStdString();
        EXPECT_EQ(img.ImageHeight, c.h) << c.tag.toStdString();
    }
}

TEST_F(ImageTest, GifTransparency)
{
    TColor c = 0;
    // Only the GIF89a file with the control extension and no comment before it yields a colour.
    // The comment, or the older version, gives none.
    EXPECT_TRUE(GifTransparentColor(path("t89.gif"), c));
    EXPECT_EQ(c & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(GifTransparentColor(path("c89.gif"), c));
    EXPECT_FALSE(GifTransparentColor(path("t87.gif"), c));

    int transp = 0;
    // transp goes in as 0 and comes back as 2 when the file states a transparent colour, matching
    // the item's Transp.
    const TBitmapItem *t = GetTheBitmap(list, path("t89.gif"), transp);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(transp, 2);
    EXPECT_EQ(t->Transp, 2);
    EXPECT_EQ(qAlpha(t->Drawable.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(t->Drawable.pixel(0, 0)), 255);

    // A comment before the control extension: every pixel shows its colour.
    transp = 0;
    const TBitmapItem *cm = GetTheBitmap(list, path("c89.gif"), transp);
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(transp, 0);
    EXPECT_EQ(cm->Drawable.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(qAlpha(cm->Drawable.pixel(1, 0)), 255);

    // TRANSP takes the bottom-left pixel's colour.
    transp = 1;
    // The image is one row high, so pixel (0, 0) is its bottom-left. That pixel's colour becomes
    // transparent while (1, 0) stays opaque.
    const TBitmapItem *t87 = GetTheBitmap(list, path("t87.gif"), transp);
    ASSERT_NE(t87, nullptr);
    EXPECT_EQ(t87->Transp, 1);
    EXPECT_EQ(qAlpha(t87->Drawable.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(t87->Drawable.pixel(1, 0)), 255);
}

TEST_F(ImageTest, CacheAgesAndIsLimited)
{
    int transp = 0;
    const TBitmapItem *first = GetTheBitmap(list, path("pic.png"), transp);
    ASSERT_NE(first, nullptr);
    // A second call with the same path returns the same cached item. A missing file is not cached,
    // which leaves one item.
    EXPECT_EQ(GetTheBitmap(list, path("pic.png"), transp), first);
    EXPECT_EQ(GetTheBitmap(list, path("missing.png"), transp), nullptr);
    EXPECT_EQ(list.BitmapList->Count(), 1);

    // Loaded on the next pages, it stays; unused beyond the maximum age, it goes.
    list.BitmapList->SetMaxAge(2);
    // With maximum age 2: two ages, then the use below resets the age. Two more ages leave the
    // item at the limit and still cached. The fifth age overall, the third since use, takes it
    // past the limit and removes it.
    list.BitmapList->Age();
    list.BitmapList->Age();
    EXPECT_EQ(GetTheBitmap(list, path("pic.png"), transp), first);
    list.BitmapList->Age();
    list.BitmapList->Age();
    EXPECT_EQ(list.BitmapList->Count(), 1);
    list.BitmapList->Age();
    EXPECT_EQ(list.BitmapList->Count(), 0);

    GetTheBitmap(list, path("pic.png"), transp);
    list.BitmapList->Age();
    // Lowering the maximum at once removes items already older than it; one age with maximum 0 is
    // enough.
    list.BitmapList->SetMaxAge(0);
    EXPECT_EQ(list.BitmapList->Count(), 0);
}

// A loader that answers from memory: pictures by request, remote pictures
// as files written from bytes.
class MemoryLoader : public RenderLoader
{
public:
    // With answerRequests off, RequestPicture declines, and the remote test then relies on
    // FetchToFile.
    bool answerRequests = false;
    bool aborted = false;
    QByteArray remoteBytes;
    QStringList asked;
    QStringList fetched;
    QString lastFile;

    bool RequestPicture(const QString &src, int &colour, QImage &pic) override
    {
        if (!answerRequests)
            return false;
        asked << src;
        pic = QImage(3, 3, QImage::Format_RGB32);
        pic.fill(0xFF0000FF);
        colour = 0x0000FF;
        return true;
    }
    bool FetchToFile(const QString &url, const QString &fileName) override
    {
        fetched << url;
        lastFile = fileName;
        testsupport::writeFile(fileName, remoteBytes);
        // Writes the file even when remoteBytes is empty and reports failure in that case; the
        // test then checks that the caller removed it.
        return !remoteBytes.isEmpty();
    }
    bool LoadAborted() const override { return aborted; }
};

TEST_F(ImageTest, RequestHandlerSuppliesPictures)
{
    MemoryLoader loader;
    loader.answerRequests = true;
    list.SetLoader(&loader);
    int transp = 0;
    const TBitmapItem *item = GetTheBitmap(list, "logo.gif", transp);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(loader.asked, QStringList{"logo.gif"});
    // The picture came by request, yet transp is 2 and a pixel of the returned colour is clear, so
    // the colour handed back is made transparent.
    EXPECT_EQ(transp, 2);
    EXPECT_EQ(qAlpha(item->Drawable.pixel(1, 1)), 0);
    // A request that is answered means no fetch is made.
    EXPECT_TRUE(loader.fetched.isEmpty());
}

TEST_F(ImageTest, RemotePicturesAreFetchedThroughTheLoader)
{
    MemoryLoader loader;
    list.SetLoader(&loader);
    int transp = 0;

    // A failed fetch gives none and leaves no file behind.
    EXPECT_EQ(GetTheBitmap(list, "http://h/none.gif", transp), nullptr);
    ASSERT_EQ(loader.fetched, QStringList{"http://h/none.gif"});
    // The temporary file keeps the address's extension and is gone once the fetch fails.
    EXPECT_TRUE(loader.lastFile.endsWith(".gif"));
    EXPECT_FALSE(QFile::exists(loader.lastFile));

    loader.remoteBytes = makeGif("GIF89a", false, true);
    const TBitmapItem *item = GetTheBitmap(list, "http://h/pic.gif", transp);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Picture.size(), QSize(2, 1));
    EXPECT_EQ(item->Transp, 2);
    // The temporary file is also removed after a successful load.
    EXPECT_FALSE(QFile::exists(loader.lastFile));
    // Cached under its address: not fetched again.
    EXPECT_EQ(GetTheBitmap(list, "http://h/pic.gif", transp), item);
    EXPECT_EQ(loader.fetched.size(), 2);

    // After the user stopped the load nothing more is fetched.
    loader.aborted = true;
    // With the loader reporting an abort, a new address returns none and the fetch count stays at
    // 2.
    EXPECT_EQ(GetTheBitmap(list, "http://h/other.gif", transp), nullptr);
    EXPECT_EQ(loader.fetched.size(), 2);
}

struct MapCase
{
    const char *area;
    int x;
    int y;
    bool hit;
};

// Circle of radius 5 round (10, 10): a point at distance 4 is inside, at 6 outside. Rect edges
// count as inside, so (10, 10) hits and (11, 5) misses. No shape means rect, blanks in coords are
// accepted, and three numbers make no rect. The triangle (0,0), (20,0), (0,20) holds (4, 4) but
// not (15, 15), where x + y = 30 exceeds 20. Two points enclose nothing, and nohref never hits.
const MapCase kMaps[] = {
    {"<area shape=circle coords='10,10,5' href=c>", 14, 10, true},
    {"<area shape=circle coords='10,10,5' href=c>", 16, 10, false},
    {"<area shape=rect coords='0,0,10,10' href=r>", 10, 10, true},
    {"<area shape=rect coords='0,0,10,10' href=r>", 11, 5, false},
    {"<area coords='0, 0, 10, 10' href=r>", 5, 5, true},
    {"<area shape=rect coords='0,0,10' href=r>", 5, 5, false},
    {"<area shape=poly coords='0,0,20,0,0,20' href=p>", 4, 4, true},
    {"<area shape=poly coords='0,0,20,0,0,20' href=p>", 15, 15, false},
    {"<area shape=poly coords='0,0,20,0' href=p>", 1, 0, false},
    {"<area shape=rect coords='0,0,10,10' href=r nohref>", 5, 5, false},
};

TEST(ImageMaps, HitTests)
{
    for (const MapCase &c : kMaps) {
        TMapItem map;
        map.AddArea(attrsOf(QString::fromLatin1(c.area)));
        TUrlTarget t;
        EXPECT_EQ(map.GetURL(c.x, c.y, t), c.hit) << c.area << " at " << c.x << "," << c.y;
    }
}

TEST(ImageMaps, FirstAreaWinsAndTargets)
{
    TMapItem map;
    map.AddArea(attrsOf("<area shape=rect coords='0,0,10,10' nohref>"));
    map.AddArea(attrsOf("<area shape=rect coords='0,0,50,50' href=big.htm target=main>"));
    TUrlTarget t;
    // The first area that holds the point wins even without an href, so the larger area behind it
    // is never reached at (5, 5).
    EXPECT_FALSE(map.GetURL(5, 5, t));
    ASSERT_TRUE(map.GetURL(30, 30, t));
    EXPECT_EQ(t.URL, "big.htm");
    EXPECT_EQ(t.Target, "main");
}

} // namespace
