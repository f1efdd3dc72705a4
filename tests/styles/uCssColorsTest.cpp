/*
 * Tests the colour conversion helpers and the stored colour list. Colours are held with red in the
 * low byte, so hex text reads in reverse byte order. NormalizeCssColor turns hex and rgb() text
 * into a # followed by six hex digits. The list store reads and writes one comma-separated string
 * in a registry database opened on a temporary file.
 */
#include "uCssColors.h"
#include "uRegistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char *input;
    const char *expected;
};

TEST(CssColorsTest, HexConversions)
{
    const TCssColor orange = 255 | (128 << 8);
    EXPECT_EQ(ColorToHex(orange), "FF8000");
    // 0x00563412 holds red 0x12 in its low byte, so it reads as 123456.
    EXPECT_EQ(ColorToHex(0x00563412), "123456");
    // Text before the six digits is ignored, and so is the case of the digits.
    for (const char *text : {"#FF8000", "FF8000", "ff8000", "x#ff8000"})
        EXPECT_EQ(HexToColor(text), orange) << text;
    // A pair that is not hex counts as zero, and a bad second digit leaves only the first: "f!"
    // gives 0x0F.
    EXPECT_EQ(HexToColor("zz8000"), TCssColor(128 << 8));
    EXPECT_EQ(HexToColor("f!8000"), TCssColor(15 | (128 << 8)));
    EXPECT_EQ(HexToColor(""), 0u);
}

TEST(CssColorsTest, PercentAndByteToHex)
{
    // The halfway cases pin the rounding: 10% of 255 is 25.5 and gives 1A (26), while 30% is 76.5
    // and gives 4C (76). Results are clamped to 0..255, and text without a % gives an empty
    // result.
    const TextCase percents[] = {{"10%", "1A"}, {"30%", "4C"},  {"50%", "80"},   {"70%", "B2"},
                                 {"90%", "E6"}, {"100%", "FF"}, {"0%", "00"},    {"150%", "FF"},
                                 {"150 %", "FF"}, {"-5%", "00"}, {"x%", "00"},   {"50", ""}};
    for (const auto &c : percents)
        EXPECT_EQ(PercentToHex(c.input).toStdString(), c.expected) << c.input;
    const TextCase bytes[] = {{"255", "FF"}, {"300", "FF"}, {"-10", "00"}, {"x", "00"}, {"16", "10"}};
    for (const auto &c : bytes)
        EXPECT_EQ(ByteToHex(c.input).toStdString(), c.expected) << c.input;
}

TEST(CssColorsTest, NormalizeCssColor)
{
    // Hex input is trimmed and comes back lower-case, while rgb() results come back upper-case.
    // rgb() takes three values, either all bytes or all percentages, split on commas or blanks.
    // Mixing the two kinds, a wrong count, a colour name or four-digit hex all give an empty
    // string.
    const TextCase cases[] = {{" #ABC ", "#aabbcc"},
                              {"\t#a1f\n", "#aa11ff"},
                              {"#AABBCC", "#aabbcc"},
                              {"RGB(255, 128, 0)", "#FF8000"},
                              {"rgb(100%,50%,0%)", "#FF8000"},
                              {"rgb( 10% 20% 30% )", "#1A334C"},
                              {"rgb(300,0,0)", "#FF0000"},
                              {"rgb(-10,0,0)", "#000000"},
                              {"rgb(x,0,0)", "#000000"},
                              {"rgb(10%,20,30)", ""},
                              {"rgb(1,2)", ""},
                              {"rgb(1,2,3,4)", ""},
                              {"red", ""},
                              {"blue", ""},
                              {"", ""},
                              {"#abcd", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeCssColor(c.input).toStdString(), c.expected) << c.input;
}

TEST(CssColorsTest, ColorIdentifiers)
{
    // colour starts at 1 so the check shows it is overwritten. A null pointer may be passed when
    // only the yes/no answer matters.
    TCssColor colour = 1;
    EXPECT_TRUE(ColorIdentToColor("Red", &colour));
    EXPECT_EQ(colour, 0xFFu);
    EXPECT_TRUE(ColorIdentToColor("navy", &colour));
    EXPECT_EQ(ColorToHex(colour), "000080");
    for (const QString &name : DefaultColorList.split(u','))
        EXPECT_TRUE(ColorIdentToColor(name.startsWith(u'_') ? name.mid(1) : name, nullptr))
            << name.toStdString();
    EXPECT_FALSE(ColorIdentToColor("transparent", nullptr));
    EXPECT_FALSE(ColorIdentToColor("", nullptr));
}

TEST(CssColorsTest, ListTextAndItems)
{
    // ColorListText drops the "Not Specified" entry and joins the rest with commas.
    EXPECT_EQ(ColorListText({"Not Specified", "aqua", "_yellow", "#FF8000"}), "aqua,_yellow,#FF8000");
    EXPECT_EQ(ColorListText({"Not Specified"}), "");
    EXPECT_EQ(ColorListText({}), "");
    const QStringList items = {"Not Specified", "red", "_yellow", "#FF8000"};
    EXPECT_EQ(IndexOfColorItem(items, "YELLOW"), 2);
    EXPECT_EQ(IndexOfColorItem(items, "#ff8000"), 3);
    EXPECT_EQ(IndexOfColorItem(items, "blue"), -1);
    // "Not Specified", named entries and underscore entries are not user colours, while the hex
    // entry is.
    EXPECT_FALSE(IsUserColorItem("Not Specified"));
    EXPECT_FALSE(IsUserColorItem("red"));
    EXPECT_FALSE(IsUserColorItem("_yellow"));
    EXPECT_TRUE(IsUserColorItem("#FF8000"));
    EXPECT_EQ(ColorExistsMessage, "This color already exists");
    EXPECT_EQ(OnlyUserColorsMessage, "Only user defined colors may be deleted.");
}

class ColorListStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath("registry.db")));
    }
    void TearDown() override { RegistryDatabase::open(); }

    QTemporaryDir m_dir;
};

TEST_F(ColorListStoreTest, FreshProfileGivesTheDefaultList)
{
    // Reading on a fresh profile returns the default list without creating the key.
    EXPECT_EQ(LoadColorList(),
              "aqua,black,blue,fuchsia,gray,green,lime,maroon,navy,olive,purple,red,silver,teal,white,_yellow");
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("\\Software\\Pelidor\\CSSColors"));
}

TEST_F(ColorListStoreTest, SavedListIsReadBackFromTheMakersKey)
{
    // The list is written as the Colors string under the maker's key, not under a product subkey.
    // Saving an empty list makes loading return the default again.
    SaveColorList("aqua,_yellow,#FF8000");
    EXPECT_EQ(LoadColorList(), "aqua,_yellow,#FF8000");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Pelidor\\CSSColors"));
    EXPECT_EQ(reg.ReadString("Colors"), "aqua,_yellow,#FF8000");
    EXPECT_FALSE(reg.KeyExists("\\Software\\Pelidor\\Vantor6\\CSSColors"));

    SaveColorList("");
    EXPECT_EQ(LoadColorList(), DefaultColorList);
}

TEST_F(ColorListStoreTest, ValueOfAnotherTypeReadsAsDefault)
{
    TRegistry reg;
    // A Colors value that is not a string reads as if nothing were stored.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Pelidor\\CSSColors", true));
    reg.WriteInteger("Colors", 5);
    EXPECT_EQ(LoadColorList(), DefaultColorList);
}

} // namespace
