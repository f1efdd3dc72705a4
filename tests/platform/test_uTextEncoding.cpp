#include "uTextEncoding.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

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
    const DecodedText d = decodeText(c.bytes);
    EXPECT_EQ(d.encoding, c.encoding);
    bool ok = false;
    EXPECT_EQ(encodeText(d.text, d.encoding, &ok), c.bytes);
    EXPECT_TRUE(ok);
}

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
    EXPECT_TRUE(encodeText(QStringLiteral("\u4E2D"), TextEncoding::Windows1252, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(fitsWindows1252(QStringLiteral("\u20AC caf\u00E9")));
    EXPECT_FALSE(fitsWindows1252(QStringLiteral("\u0416")));
}

} // namespace
