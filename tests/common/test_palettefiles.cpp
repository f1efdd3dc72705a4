/*
 * ReadPaletteFile recognises JASC text, RIFF palettes, files of three bytes per colour and GIF
 * global colour tables. It always returns a 256-entry buffer with black beyond the colours the
 * file defines. Content it cannot recognise gives all black with Recognised false. A missing file,
 * or a JASC file with too few lines or fields, throws EPaletteFileError. Writing is checked by
 * reading back, and the lightness-sorting and fade helpers are checked against worked values.
 */
#include "uPaletteFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Each test gets a fresh temporary directory, and path() names a file inside it.
class PaletteFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// The header is 24 bytes: "RIFF", a zero file size, "PAL data", a zero chunk size, version bytes 0
// and 3, and the count as 16-bit little-endian. For example, a count of 1000 gives E8 03. The zero
// sizes show that the reader does not depend on them.
QByteArray riffHeader(int count)
{
    QByteArray b("RIFF");
    b += QByteArray(4, '\0');
    b += "PAL data";
    b += QByteArray(4, '\0');
    b += QByteArray("\x00\x03", 2);
    b += char(count & 0xFF);
    b += char(count >> 8);
    return b;
}

TPaletteEntry rgb(int r, int g, int b)
{
    return {uint8_t(r), uint8_t(g), uint8_t(b), 0};
}

} // namespace

TEST_F(PaletteFiles, JascTextReadsCountAndEntries)
{
    writeFile(path("a.pal"), "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n0 300 -1\r\nx 7 8\r\n");
    const TPaletteReadResult r = ReadPaletteFile(path("a.pal"));
    EXPECT_EQ(r.Kind, TPaletteFileKind::JascText);
    EXPECT_EQ(r.Palette.Count, 3);
    EXPECT_EQ(r.Palette.Entries[0], rgb(255, 0, 0));
    // Values are taken modulo 256; a field that is not a number reads 0.
    EXPECT_EQ(r.Palette.Entries[1], rgb(0, 300 % 256, 255));
    EXPECT_EQ(r.Palette.Entries[2], rgb(0, 7, 8));
    // The count is 3, so entry 3 stays black.
    EXPECT_EQ(r.Palette.Entries[3], rgb(0, 0, 0));
}

TEST_F(PaletteFiles, JascCountAbove256ReadsTheFirst256)
{
    // The file has 300 entry lines. The count is capped at 256, so entry 255 comes from the 256th
    // line and reads 255, 1, 2.
    QByteArray text = "JASC-PAL\r\n0100\r\n300\r\n";
    for (int i = 0; i < 300; ++i)
        text += QByteArray::number(i % 256) + " 1 2\r\n";
    writeFile(path("big.pal"), text);
    const TPaletteReadResult r = ReadPaletteFile(path("big.pal"));
    EXPECT_EQ(r.Palette.Count, 256);
    EXPECT_EQ(r.Palette.Entries[255], rgb(255, 1, 2));
}

TEST_F(PaletteFiles, JascWithTooFewLinesIsAnError)
{
    // The first file declares 4 entries but has only one entry line; the second file's only entry
    // has two fields.
    writeFile(path("short.pal"), "JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n");
    EXPECT_THROW(ReadPaletteFile(path("short.pal")), EPaletteFileError);
    writeFile(path("fields.pal"), "JASC-PAL\r\n0100\r\n1\r\n1 2\r\n");
    EXPECT_THROW(ReadPaletteFile(path("fields.pal")), EPaletteFileError);
}

TEST_F(PaletteFiles, RiffPaletteCountAndShortFiles)
{
    QByteArray b = riffHeader(16);
    for (int i = 0; i < 16; ++i)
        b += QByteArray(1, char(i)) + QByteArray(1, char(2 * i)) + QByteArray(1, char(3 * i)) + QByteArray(1, '\x7f');
    writeFile(path("r.pal"), b);
    TPaletteReadResult r = ReadPaletteFile(path("r.pal"));
    EXPECT_EQ(r.Kind, TPaletteFileKind::Riff);
    EXPECT_EQ(r.Palette.Count, 16);
    // The flag byte written as 0x7f reads back as 0, and entry 16, past the count, stays black.
    EXPECT_EQ(r.Palette.Entries[15], rgb(15, 30, 45));
    EXPECT_EQ(r.Palette.Entries[16], rgb(0, 0, 0));
    EXPECT_TRUE(r.EntryErrors.isEmpty());

    // A count above 256 is capped, and entries past the end of the file are
    // reported without reading beyond it.
    QByteArray big = riffHeader(1000) + QByteArray(8, '\x11');
    writeFile(path("big.pal"), big);
    r = ReadPaletteFile(path("big.pal"));
    EXPECT_EQ(r.Palette.Count, 256);
    EXPECT_EQ(r.Palette.Entries[1], rgb(0x11, 0x11, 0x11));
    EXPECT_EQ(r.Palette.Entries[2], rgb(0, 0, 0));
    // After the 24-byte header, eight bytes of 0x11 hold two complete entries. Each of the
    // remaining 254 entries, 2 to 255, gives its own error.
    EXPECT_EQ(r.EntryErrors.size(), 254);
}

TEST_F(PaletteFiles, UnrecognisedFilesGiveBlack)
{
    writeFile(path("junk.pal"), "hello there, not a palette");
    // Bare "RIFF" is too short to be a header, and the text matches no format.
    writeFile(path("x.bmp"), "RIFF");
    for (const char *name : {"junk.pal", "x.bmp"}) {
        const TPaletteReadResult r = ReadPaletteFile(path(name));
        EXPECT_FALSE(r.Recognised) << name;
        EXPECT_EQ(r.Palette.Count, 256);
        for (const auto &e : r.Palette.Entries)
            ASSERT_EQ(e, rgb(0, 0, 0));
    }
    EXPECT_THROW(ReadPaletteFile(path("missing.pal")), EPaletteFileError);
}

TEST_F(PaletteFiles, ActFullAndShort)
{
    QByteArray act;
    for (int i = 0; i < 256; ++i)
        act += QByteArray(1, char(i)) + QByteArray(1, char(255 - i)) + QByteArray(1, char(7));
    // Bytes past the 256 colours are ignored. Entry 200 reads (200, 255-200 = 55, 7).
    writeFile(path("a.act"), act + "trailing");
    TPaletteReadResult r = ReadPaletteFile(path("a.act"));
    EXPECT_EQ(r.Palette.Count, 256);
    EXPECT_EQ(r.Palette.Entries[200], rgb(200, 55, 7));

    writeFile(path("short.act"), act.left(10));
    r = ReadPaletteFile(path("short.act"));
    // Ten bytes hold three complete colours plus one extra byte, so entry 3 stays black.
    EXPECT_EQ(r.Palette.Entries[2], rgb(2, 253, 7));
    EXPECT_EQ(r.Palette.Entries[3], rgb(0, 0, 0));
}

TEST_F(PaletteFiles, GifGlobalColourTable)
{
    // Four colours (size field 1), then a GIF without a global table.
    QByteArray gif = QByteArray("GIF89a") + QByteArray(4, '\0') + char(0x81) + QByteArray(2, '\0');
    // The packed field 0x81 sets the global-table bit, and its size bits 1 give 2^(1+1) = 4
    // colours. That matches these 12 bytes of table.
    gif += QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0", 12);
    writeFile(path("four.gif"), gif);
    TPaletteReadResult r = ReadPaletteFile(path("four.gif"));
    EXPECT_TRUE(r.Recognised);
    EXPECT_EQ(r.Palette.Entries[3], rgb(0xa0, 0xb0, 0xc0));
    EXPECT_EQ(r.Palette.Entries[4], rgb(0, 0, 0));

    writeFile(path("none.GIF"), QByteArray("GIF89a") + QByteArray(7, '\0'));
    // A packed field of 0 has no global-table bit, so the file is not recognised.
    r = ReadPaletteFile(path("none.GIF"));
    EXPECT_FALSE(r.Recognised);
    EXPECT_STREQ(GifPaletteErrorText,
                 "An error occurred while reading this file.  It is either not a valid GIF file or it has no Global "
                 "Palette.");
}

TEST_F(PaletteFiles, GifWrittenByImageMagick)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    QImage img(16, 1, QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int i = 0; i < 16; ++i) {
        const QRgb c = qRgb(i * 16, 255 - i * 16, (i * 37) % 256);
        img.setPixel(i, 0, c);
        colours.insert(c);
    }
    ASSERT_TRUE(img.save(path("src.png")));
    QProcess p;
    p.start(convert, {path("src.png"), QStringLiteral("-colors"), QStringLiteral("16"), path("im.gif")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const TPaletteReadResult r = ReadPaletteFile(path("im.gif"));
    ASSERT_TRUE(r.Recognised);
    std::set<QRgb> read;
    // The colours are compared as sets because the converter may order the palette in any way.
    for (int i = 0; i < 16; ++i)
        read.insert(qRgb(r.Palette.Entries[i].Red, r.Palette.Entries[i].Green, r.Palette.Entries[i].Blue));
    for (QRgb c : colours)
        EXPECT_TRUE(read.count(c)) << std::hex << c;
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(r.Palette.Entries[i], rgb(0, 0, 0));
}

TEST_F(PaletteFiles, OwnWritesRoundTrip)
{
    TPaletteBuffer p;
    p.Count = 20;
    for (int i = 0; i < 20; ++i)
        p.Entries[i] = rgb(i, 2 * i, 255 - i);
    ASSERT_TRUE(WritePaletteFile(path("o.pal"), p));
    TPaletteReadResult r = ReadPaletteFile(path("o.pal"));
    EXPECT_EQ(r.Palette.Count, 20);
    // Entries is compared whole, so every slot past the 20 written must read back just as it is in
    // p.
    EXPECT_EQ(r.Palette.Entries, p.Entries);

    writeFile(path("j.pal"), JascPaletteText(p));
    r = ReadPaletteFile(path("j.pal"));
    EXPECT_EQ(r.Kind, TPaletteFileKind::JascText);
    EXPECT_EQ(r.Palette.Entries, p.Entries);

    ASSERT_TRUE(WritePaletteFile(path("o.act"), p));
    r = ReadPaletteFile(path("o.act"));
    EXPECT_EQ(r.Palette.Entries, p.Entries);

    // A folder that does not exist makes the write return false rather than throw.
    EXPECT_FALSE(WritePaletteFile(dir.filePath(QStringLiteral("no/such/dir/x.pal")), p));
}

TEST_F(PaletteFiles, WebSafeResourceFile)
{
    const QString file = EnsureWebSafePaletteFile(dir.path());
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("websafe.pal"));
    const QByteArray bytes = readFile(file);
    EXPECT_EQ(bytes.size(), 1052);
    // The RIFF size is the file size less 8, 1052 - 8 = 1044.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x14\x04\x00\x00", 4)); // RIFF size 1044
    EXPECT_EQ(bytes.mid(16, 4), QByteArray("\x08\x04\x00\x00", 4)); // chunk size 1032
    const TPaletteReadResult r = ReadPaletteFile(file);
    EXPECT_EQ(r.Palette.Count, 256);
    // The expected entries step the blue channel first: entry 1 has blue lowered to CC, and entry
    // 36 = 6*6 has red at CC. Entries 216 to 255 are black.
    EXPECT_EQ(r.Palette.Entries[0], rgb(255, 255, 255));
    EXPECT_EQ(r.Palette.Entries[1], rgb(255, 255, 0xCC));
    EXPECT_EQ(r.Palette.Entries[215], rgb(0, 0, 0));
    EXPECT_EQ(r.Palette.Entries[36], rgb(0xCC, 0xFF, 0xFF));
    for (int i = 216; i < 256; ++i)
        EXPECT_EQ(r.Palette.Entries[i], rgb(0, 0, 0));
}

TEST(PaletteLightness, KeysAndSort)
{
    struct Case {
        TPaletteEntry entry;
        int key;
    } cases[] = {{rgb(255, 0, 0), 128}, {rgb(128, 128, 128), 128}, {rgb(1, 0, 0), 0}, {rgb(3, 0, 0), 2},
                 {rgb(255, 255, 255), 255}};
    for (const Case &c : cases)
        EXPECT_EQ(LightnessKey(c.entry), c.key);

    TPaletteBuffer p;
    p.Count = 5;
    p.Entries[0] = rgb(200, 200, 200);
    p.Entries[1] = rgb(10, 10, 10);
    p.Entries[2] = rgb(100, 100, 100);
    p.Entries[3] = rgb(0, 0, 0);
    p.Entries[4] = rgb(50, 50, 50);
    p.Entries[5] = rgb(255, 255, 255); // not defined: stays put
    SortByLuminance(p);
    const int expected[] = {0, 10, 50, 100, 200};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.Entries[i].Red, expected[i]);
    EXPECT_EQ(p.Entries[5], rgb(255, 255, 255));
}

TEST(PaletteFade, FramesRunFromOldTowardsNew)
{
    // Frame i is old - (old - new) * i / 15 with integer division. For example, frame 13 is 200 -
    // 1950/15 = 70, and up[7] is 0 - (-700/15) = 46.
    const auto frames = BuildFadeSteps(200, 50);
    EXPECT_EQ(frames[0], 200);
    EXPECT_EQ(frames[1], 200 - 150 / 15);
    EXPECT_EQ(frames[13], 200 - 150 * 13 / 15);
    const auto up = BuildFadeSteps(0, 100);
    EXPECT_EQ(up[7], 0 - (-100 * 7) / 15);
}
