/*
 * Tests ImportBrevantDocument, which reads a record file and returns an HTML page, or an empty
 * string when it does not accept the file. BvxWriter builds the input byte by byte: the text
 * "Brevant File" plus a version, the strings that version makes the reader skip, a 32-bit record
 * count, and records that each start with a type number. The ReadVtx fixture writes those bytes to
 * one fixed name in a temporary directory and imports that file, so each import replaces the
 * previous input. Expected pages are Head, then the body, then Tail.
 */
#include "uReadVTX.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes files in the sibling editor's record format.
class BvxWriter {
public:
    explicit BvxWriter(const QByteArray &version = "1.06")
    {
        bytes = "Brevant File" + version;
        // The minor number is the last two characters. "1.06" gives 6, so two strings are written;
        // "1.01" gives 1, so one; "1.00" gives none.
        const int minor = version.right(2).toInt();
        if (minor > 0)
            str("skipped one");
        if (minor > 2)
            str("");
    }
    BvxWriter &i32(qint32 v)
    {
        // Little-endian, low byte first: 1 is written as 01 00 00 00, and -1 as four FF bytes.
        for (int k = 0; k < 4; ++k)
            bytes += char((quint32(v) >> (8 * k)) & 0xFF);
        return *this;
    }
    // N, then the N + 1 bytes of the text; an empty text is N = -1 alone.
    BvxWriter &str(const QByteArray &text)
    {
        // "hello" is written as the number 4 followed by its 5 bytes.
        i32(qint32(text.size()) - 1);
        bytes += text;
        return *this;
    }
    BvxWriter &flag(bool on)
    {
        bytes += char(on ? 1 : 0);
        return *this;
    }
    BvxWriter &paragraph(const QByteArray &text, int align, bool brk)
    {
        // A paragraph record: type 0, the text, an alignment number and a break flag.
        return i32(0).str(text).i32(align).flag(brk);
    }
    QByteArray bytes;
};

// Head ends with a blank line before the body, and Tail starts with a line end.
const QString Head = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<TITLE> Vantor Professional 4 HTML Document </TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n");
const QString Tail = QStringLiteral("\r\n</BODY>\r\n</HTML>");

class ReadVtx : public ::testing::Test {
protected:
    QString import(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("page.bvx"));
        testsupport::writeFile(path, bytes);
        return ImportBrevantDocument(path);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReadVtx, VersionDecidesTheSkippedStrings)
{
    // The versions differ only in how many strings are skipped, so all three give the same page.
    for (const char *version : {"1.00", "1.01", "1.06"}) {
        BvxWriter w(version);
        w.i32(1).paragraph("hello", 0, false);
        EXPECT_EQ(import(w.bytes), Head + QStringLiteral("hello") + Tail) << version;
    }
}

TEST_F(ReadVtx, RecordTable)
{
    struct Case {
        const char *name;
        std::function<void(BvxWriter &)> write;
        const char *html;
    };
    // Records by type: 1 is a link (text before, URL, link text, text after, alignment, break), 2
    // an image, 3 a heading whose level is a string, 4 a mail link, 5 a rule (width percent,
    // size). Alignment 1 gives Left, 2 Center and 3 Right, and 0 adds nothing. A true break flag
    // adds "<BR>" after the element.
    const Case cases[] = {
        {"paragraph with lines and break", [](BvxWriter &w) { w.paragraph("a\r\nb", 0, true); },
         "a<BR>\r\nb<BR>\r\n"},
        {"aligned paragraph", [](BvxWriter &w) { w.paragraph("x", 2, false); }, "<P ALIGN=Center>\r\nx</P>\r\n"},
        {"link", [](BvxWriter &w) { w.i32(1).str("see").str("http://a/").str("here").str("now").i32(3).flag(true); },
         "<DIV ALIGN=Right>\r\nsee <A HREF=\"http://a/\">here</A> now\r\n</DIV>\r\n<BR>\r\n"},
        {"centred linked image",
         [](BvxWriter &w) { w.i32(2).str("img\\a.gif").str("10").str("20").str("Alt").str("http://x/").i32(2).flag(false); },
         "<CENTER>\r\n<A HREF=\"http://x/\">\r\n<IMG SRC=\"img/a.gif\" HEIGHT=10 WIDTH=20 ALT=\"Alt\">\r\n</A>\r\n</CENTER>\r\n"},
        {"image linked to bare http",
         [](BvxWriter &w) { w.i32(2).str("b.gif").str("").str("").str("").str("http://").i32(1).flag(true); },
         "<IMG SRC=\"b.gif\" ALIGN=Left>\r\n<BR>\r\n"},
        {"heading", [](BvxWriter &w) { w.i32(3).str("2").str("Title").i32(1); }, "<H2 ALIGN=Left>Title</H2>\r\n"},
        {"mail link", [](BvxWriter &w) { w.i32(4).str("me@x").str("write").str("me").str("!").i32(0).flag(true); },
         "write <A HREF=\"mailto:me@x\">me</A> !\r\n<BR>\r\n"},
        {"rule", [](BvxWriter &w) { w.i32(5).str("50").str("3"); }, "<HR WIDTH=50% SIZE=3>\r\n"},
        {"rule without width", [](BvxWriter &w) { w.i32(5).str("").str("1"); }, "<HR SIZE=1>\r\n"},
    };
    for (const Case &c : cases) {
        BvxWriter w;
        // Each case writes a single record, so the count written first is 1.
        w.i32(1);
        c.write(w);
        EXPECT_EQ(import(w.bytes), Head + QString::fromLatin1(c.html) + Tail) << c.name;
    }
}

TEST_F(ReadVtx, EndRecordStopsTheCount)
{
    BvxWriter w;
    // The count says 3, but the -1 record ends reading at once, so the paragraph after it never
    // appears.
    w.i32(3).paragraph("first", 0, false).i32(-1).paragraph("never", 0, false);
    EXPECT_EQ(import(w.bytes), Head + QStringLiteral("first") + Tail);

    BvxWriter unknown;
    // An unknown record type, 42 here, also ends reading and keeps what came before it.
    unknown.i32(2).paragraph("kept", 0, false).i32(42);
    EXPECT_EQ(import(unknown.bytes), Head + QStringLiteral("kept") + Tail);
}

TEST_F(ReadVtx, EmptyResults)
{
    BvxWriter zero;
    zero.i32(0);
    BvxWriter endFirst;
    endFirst.i32(2).i32(-1);
    BvxWriter major2("2.00");
    major2.i32(1).paragraph("x", 0, false);
    // The inputs that give an empty page are a header that does not match, a count of 0, an end
    // record first, major version 2 and an empty file. A missing file also returns empty rather
    // than throwing.
    const QByteArray inputs[] = {"Not a Brevant file at all", zero.bytes, endFirst.bytes, major2.bytes, ""};
    for (const QByteArray &bytes : inputs)
        EXPECT_TRUE(import(bytes).isEmpty());
    EXPECT_TRUE(ImportBrevantDocument(dir.filePath(QStringLiteral("missing.bvx"))).isEmpty());
}

TEST_F(ReadVtx, DamageIsAnError)
{
    BvxWriter truncated;
    // i32(0) starts a paragraph, whose text length 1000 claims 1001 bytes, but only 5 follow.
    truncated.i32(1).i32(0).i32(1000).bytes += "short"; // a string that runs past the end
    EXPECT_THROW(import(truncated.bytes), EBrevantError);
    BvxWriter badLevel;
    // A heading whose level string is empty throws.
    badLevel.i32(1).i32(3).str("").str("t").i32(0);
    EXPECT_THROW(import(badLevel.bytes), EBrevantError);
    // A header alone, with a version that is not digits, also throws.
    EXPECT_THROW(import("Brevant File1.x6"), EBrevantError);
}

// The second import must not keep anything from the first, which ended early on an end record.
TEST_F(ReadVtx, TwoImportsInARowAreIndependent)
{
    BvxWriter a;
    a.i32(2).paragraph("one", 0, false).i32(-1);
    BvxWriter b;
    b.i32(1).paragraph("two", 0, false);
    EXPECT_EQ(import(a.bytes), Head + QStringLiteral("one") + Tail);
    EXPECT_EQ(import(b.bytes), Head + QStringLiteral("two") + Tail);
}

TEST_F(ReadVtx, EightBitTextIsWindows1252)
{
    BvxWriter w;
    // Bytes above 127 are read as windows-1252: 0xE9 becomes é and 0x80 the euro sign.
    w.i32(1).paragraph("caf\xe9 \x80", 0, false);
    EXPECT_EQ(import(w.bytes), Head + QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac") + Tail);
}
