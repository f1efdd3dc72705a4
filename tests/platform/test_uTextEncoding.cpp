/*
 * Tests byte-level detection and conversion. decodeText picks UTF-8, UTF-8 with a mark, or
 * Windows-1252 for the given bytes, and encodeText must give the same bytes back in the detected
 * encoding. Windows-1252 is also checked character by character and for what it cannot hold.
 * TextCodec is built from charset names as files state them, and it refuses unknown names and text
 * it cannot convert.
 */
#include "uTextEncoding.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// name becomes the test's suffix through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct EncodingCase
{
    const char *name;
    QByteArray bytes;
    TextEncoding encoding;
};

class DecodeEncode : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DecodeEncode, DetectsAndRoundTripsByteForByte)
{
    const EncodingCase &c = GetParam();
    // This is a round trip: decode, then encode with the encoding just detected. The bytes must
    // match exactly and ok must be set.
    const DecodedText d = decodeText(c.bytes);
    EXPECT_EQ(d.encoding, c.encoding);
    bool ok = false;
    EXPECT_EQ(encodeText(d.text, d.encoding, &ok), c.bytes);
    EXPECT_TRUE(ok);
}

// Bytes that are not valid UTF-8 (overlong, surrogate, cut short) fall back to Windows-1252, while
// NUL bytes and empty input stay UTF-8. The arrays built with a length keep their embedded NUL,
// where the one-argument constructor would stop.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeEncode,
    ::testing::Values(
        EncodingCase{"ascii", "<p>plain</p>\r\n", TextEncoding::Utf8},
        EncodingCase{"cyrillic_greek_cjk", "\xD0\x9F\xD1\x80\xD0\xB8 \xCE\xB1\xCE\xB2 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
                     TextEncoding::Utf8},
        EncodingCase{"bom", "\xEF\xBB\xBF<b>\xC3\xA9t\xC3\xA9</b>", TextEncoding::Utf8Bom},
        EncodingCase{"latin1_accents", "caf\xE9 na\xEFve", TextEncoding::Windows1252},
        EncodingCase{"cp1252_specials", "\x80 \x93quoted\x94 \x85", TextEncoding::Windows1252},
        EncodingCase{"cp1252_undefined_bytes", QByteArray("\x81\x8D\x8F\x90\x9D", 5), TextEncoding::Windows1252},
        EncodingCase{"overlong_utf8", "\xC0\xAF", TextEncoding::Windows1252},
        EncodingCase{"surrogate_utf8", "\xED\xA0\x80", TextEncoding::Windows1252},
        EncodingCase{"truncated_utf8", "ab\xE4\xB8", TextEncoding::Windows1252},
        EncodingCase{"nul_bytes", QByteArray("a\0b", 3), TextEncoding::Utf8},
        EncodingCase{"empty", QByteArray(), TextEncoding::Utf8}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextEncoding, Windows1252RefusesCharactersItCannotHold)
{
    bool ok = true;
    // A character the encoding cannot hold gives empty bytes and ok false, not a partial result.
    EXPECT_TRUE(encodeText(QStringLiteral("\u4E2D"), TextEncoding::Windows1252, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(fitsWindows1252(QStringLiteral("\u20AC caf\u00E9")));
    EXPECT_FALSE(fitsWindows1252(QStringLiteral("\u0416")));
}

TEST(TextEncoding, EveryByteRoundTripsThroughWindows1252)
{
    // Every byte value appears once. 0x80 follows 0x7F with no lead byte, so the input is not
    // valid UTF-8, and detection must fall to Windows-1252 with one character per byte.
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const DecodedText d = decodeText(all);
    ASSERT_EQ(d.encoding, TextEncoding::Windows1252);
    ASSERT_EQ(d.text.size(), 256);
    bool ok = false;
    EXPECT_EQ(encodeText(d.text, TextEncoding::Windows1252, &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(windows1252ToUnicode(all), d.text);
    // The single-character lookups agree with the converter.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(windows1252Char(uchar(i)), d.text[i]) << i;
        EXPECT_EQ(windows1252Byte(d.text[i]), i) << i;
    }
    // These are two bytes that map outside Latin-1, and then the five undefined bytes. Those map
    // to the code point of the same number, so they round-trip too.
    EXPECT_EQ(d.text[0x80], QChar(0x20AC));
    EXPECT_EQ(d.text[0x9F], QChar(0x0178));
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(d.text[undefined], QChar(undefined)) << undefined;
    // -1 marks a character that has no byte.
    EXPECT_EQ(windows1252Byte(QChar(0x0416)), -1);
}

struct CodecCase
{
    const char *name; // as a file states it
    QByteArray bytes;
    // Holds the expected UTF-16 result of decoding bytes.
    const char16_t *text;
};

class NamedCodecs : public ::testing::TestWithParam<CodecCase> {};

TEST_P(NamedCodecs, DecodeAndEncodeBothWays)
{
    const CodecCase &c = GetParam();
    TextCodec codec(QString::fromLatin1(c.name));
    ASSERT_TRUE(codec.isValid()) << c.name;
    bool ok = false;
    // Both directions must convert fully and set ok.
    EXPECT_EQ(codec.decode(c.bytes, &ok), QString::fromUtf16(c.text));
    EXPECT_TRUE(ok);
    EXPECT_EQ(codec.encode(QString::fromUtf16(c.text), &ok), c.bytes);
    EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamedCodecs,
    ::testing::Values(CodecCase{"ISO8859-1", "\xe9t\xe9", u"\u00e9t\u00e9"},
                      CodecCase{"ISO8859-15", "\xa4", u"\u20ac"},
                      CodecCase{"microsoft-cp1251", "\xcf\xf0\xe8", u"\u041f\u0440\u0438"},
                      CodecCase{"KOI8-R", "\xf0\xd2\xc9", u"\u041f\u0440\u0438"},
                      CodecCase{"UTF-8", "\xc3\xa9", u"\u00e9"}),
    [](const auto &info) {
        // GoogleTest allows only letters, digits and underscores in parameter names, so other
        // characters become underscores. The cast keeps isalnum defined for bytes whose char value
        // is negative.
        std::string name = info.param.name;
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(TextEncoding, NamedCodecRefusals)
{
    EXPECT_FALSE(TextCodec(QStringLiteral("ISCII-DEVANAGARI")).isValid());
    TextCodec latin(QStringLiteral("ISO8859-1"));
    bool ok = true;
    // ISO8859-1 cannot hold U+0416, so the result is empty and ok is false.
    EXPECT_TRUE(latin.encode(QStringLiteral("a\u0416"), &ok).isEmpty()) << "nothing half-converted";
    EXPECT_FALSE(ok);
    EXPECT_EQ(latin.encode(QStringLiteral("\u00e9"), &ok), QByteArray("\xe9"));
    // Each call sets ok afresh.
    EXPECT_TRUE(ok) << "a failure does not stick to the next call";
    TextCodec utf8(QStringLiteral("UTF-8"));
    // A lone 0xFF is never valid UTF-8.
    utf8.decode("\xff", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(utf8.decode("ok", &ok), QStringLiteral("ok"));
    EXPECT_TRUE(ok);
}

} // namespace
