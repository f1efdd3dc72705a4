/*
 * Checks the general text, number, colour, file and path helpers, and the prompter hook. The
 * search helpers return 1-based positions, with 0 for "not found", as the expected values show. On
 * bad input the helpers throw the program's own exception types (EConvertError, EListError,
 * EFOpenError) instead of returning a default. User prompts go through a replaceable
 * THelperPrompter, which one test swaps for a recording one and then restores. The registry-backed
 * boolean reader is tested at the end, in a separate namespace block.
 */
#include "uGeneralHelpers.h"

#include "uTextHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FastPos, Cases)
{
    // An empty pattern gives 1 and a pattern longer than the text gives 0. "abcabd" in
    // "xxabcabcabd" checks that the near match "abcab" at 3 does not hide the real one at 6.
    const struct {
        const char *pattern, *text;
        int pos;
    } cases[] = {
        {"abcabd", "xxabcabcabd", 6},
        {"", "abc", 1},
        {"abc", "abc", 1},
        {"abd", "abcabc", 0},
        {"c", "abc", 3},
        {"longer than text", "short", 0},
        {"needle", "haystack with a needle in it", 17},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FastPos(c.pattern, c.text), c.pos) << c.pattern;
    // Characters beyond one byte share skip entries but are still found.
    const QString wide = QString::fromUtf8("\xc4\x80\xc5\x80x\xc4\x80");
    // The expected positions count characters, not UTF-8 bytes.
    EXPECT_EQ(FastPos(QString::fromUtf8("x\xc4\x80"), wide), 3);
    EXPECT_EQ(FastPos(QString::fromUtf8("\xc5\x80\xc4\x80"), wide), 0);
}

TEST(FastPos, AgreesWithPlainSearch)
{
    // Every substring of the text is searched and compared with indexOf plus one, which covers
    // repeated prefixes and overlapping candidates.
    const QString text = "abracadabra abracadabra cadabra";
    for (int from = 0; from < text.size(); ++from) {
        for (int len = 1; from + len <= text.size(); ++len) {
            const QString pattern = text.mid(from, len);
            ASSERT_EQ(FastPos(pattern, text), text.indexOf(pattern) + 1) << qPrintable(pattern);
        }
    }
}

TEST(PosNoCase, FoldsByLocale)
{
    // Case folding covers non-ASCII letters. Unlike FastPos, an empty pattern gives 0 here.
    EXPECT_EQ(PosNoCase(QString::fromUtf8("\xc3\x84" "B"), QString::fromUtf8("x\xc3\xa4" "b")), 2);
    EXPECT_EQ(PosNoCase("LONGPATTERN", "a longpattern"), 3);
    EXPECT_EQ(PosNoCase("z", "abc"), 0);
    EXPECT_EQ(PosNoCase("", "abc"), 0);
}

TEST(SplitDelimited, Cases)
{
    QStringList list;
    // The result is the last item index, the count minus one: "1;2;;3" has four items, inner empty
    // ones included, so 3. The delimiter ignores case ("X" splits on "x"), and a null QVariant
    // delimiter splits on a NUL character. An empty text gives -1, and "a;" gives 0, so a trailing
    // delimiter adds no item.
    EXPECT_EQ(SplitDelimited("1;2;;3", ";", list), 3);
    EXPECT_EQ(list, QStringList({"1", "2", "", "3"}));
    EXPECT_EQ(SplitDelimited("aXbxc", "x", list), 2);
    EXPECT_EQ(list, QStringList({"a", "b", "c"}));
    EXPECT_EQ(SplitDelimited(QString("a") + QChar(0) + "b", QVariant(), list), 1);
    EXPECT_EQ(list, QStringList({"a", "b"}));
    EXPECT_EQ(SplitDelimited("", ";", list), -1);
    EXPECT_EQ(SplitDelimited("a;", ";", list), 0);
}

TEST(CutRoutines, Cases)
{
    // The flag decides the fallback. With true, a missing delimiter or one at the first character
    // returns the whole text; with false the result is the empty text before it. Delimiters match
    // without regard to case.
    EXPECT_EQ(TextBeforeDelimiter(";a", ";", false), "");
    EXPECT_EQ(TextBeforeDelimiter(";a", ";", true), ";a");
    EXPECT_EQ(TextBeforeDelimiter("aXb", "x", false), "a");
    EXPECT_EQ(TextBeforeDelimiter("ab", "x", true), "ab");
    EXPECT_EQ(TextAfterDelimiter("aXb", "x", false), "b");
    EXPECT_EQ(TextAfterDelimiter("ab", "x", false), "");
    EXPECT_EQ(TextAfterDelimiter("ab", "x", true), "ab");
    // MidText takes a 1-based start, and a length of -1 runs to the end. RightText with a count
    // past the length returns the whole text.
    EXPECT_EQ(MidText("abcdef", 3, -1), "cdef");
    EXPECT_EQ(MidText("abcdef", 3, 2), "cd");
    EXPECT_EQ(LeftText("abc", 2), "ab");
    EXPECT_EQ(RightText("abc", 9), "abc");
    EXPECT_EQ(DropRightText("abc", 1), "ab");
    // The suffix is matched without regard to case. An absent or empty suffix leaves the text
    // unchanged.
    EXPECT_EQ(RemoveSuffix("page.HTM", ".htm"), "page");
    EXPECT_EQ(RemoveSuffix("page.htm", ".gif"), "page.htm");
    EXPECT_EQ(RemoveSuffix("page", ""), "page");
    // The last argument is match-case: with false, both "Abc" and "abc" are replaced. Replacing
    // "a" with "aa" gives "aaaa", so inserted text is not searched again and the loop ends.
    EXPECT_EQ(ReplaceAllCase("Abc abc", "ABC", "x", false), "x x");
    EXPECT_EQ(ReplaceAllCase("Abc abc", "abc", "x", true), "Abc x");
    EXPECT_EQ(ReplaceAllCase("aa", "a", "aa", true), "aaaa");
    EXPECT_EQ(ReplaceAllCase("one LONGPATTERN two longpattern", "longpattern", "-", true),
              "one LONGPATTERN two -");
    EXPECT_EQ(ReplaceAllCase(QString::fromUtf8("\xc3\x84x"), QString::fromUtf8("\xc3\xa4"), "a", false), "ax");
}

TEST(EnsureQuoted, Cases)
{
    // Only a missing quote is added at either end. A lone quote counts as the opening one and gets
    // a closing quote.
    EXPECT_EQ(EnsureQuoted("a"), "\"a\"");
    EXPECT_EQ(EnsureQuoted("\"a"), "\"a\"");
    EXPECT_EQ(EnsureQuoted("a\""), "\"a\"");
    EXPECT_EQ(EnsureQuoted("\"a\""), "\"a\"");
    EXPECT_EQ(EnsureQuoted(""), "\"\"");
    EXPECT_EQ(EnsureQuoted("\""), "\"\"");
}

TEST(NumbersAndBooleans, Cases)
{
    EXPECT_EQ(StrToIntDefault(" 12", 0), 12);
    EXPECT_EQ(StrToIntDefault("x", 7), 7);
    // An integer QVariant, a "$"-prefixed hexadecimal text and the lowest 32-bit int all count. A
    // decimal fraction and an empty text do not.
    EXPECT_TRUE(IsIntegerText(QVariant(12)));
    EXPECT_TRUE(IsIntegerText(QVariant("$FF")));
    EXPECT_TRUE(IsIntegerText(QVariant("-2147483648")));
    EXPECT_FALSE(IsIntegerText(QVariant("1.5")));
    EXPECT_FALSE(IsIntegerText(QVariant("")));
    // "yes" and "true" are accepted in any case, as is "1". An abbreviation such as "y" reads as
    // false.
    for (const char *t : {"yes", "TRUE", "1", "Yes"})
        EXPECT_TRUE(TextToBool(t)) << t;
    for (const char *t : {"no", "0", "", "y"})
        EXPECT_FALSE(TextToBool(t)) << t;
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
    // Digits and backspace (8) pass through; any other key becomes QChar(0).
    EXPECT_EQ(DigitKeyFilter('5'), QChar('5'));
    EXPECT_EQ(DigitKeyFilter(QChar(8)), QChar(8));
    EXPECT_EQ(DigitKeyFilter('a'), QChar(0));
}

TEST(Colours, Texts)
{
    // Hex text is read as red, green and blue pairs in that order: "FF8001" gives 255, 128, 1.
    const TColor c = HexTextToColor("FF8001");
    EXPECT_EQ(ColorRed(c), 255);
    EXPECT_EQ(ColorGreen(c), 128);
    EXPECT_EQ(ColorBlue(c), 1);
    EXPECT_THROW(HexTextToColor("GG0000"), EConvertError);
    EXPECT_EQ(ColorToHexText(RGBToColor(0x99, 0x66, 0x33)), "996633");
    EXPECT_EQ(ColorToRGBText(RGBToColor(255, 0, 128)), "255,0,128");
    TRGBValues rgb;
    ColorToRGBValues(RGBToColor(1, 2, 3), rgb);
    EXPECT_EQ(rgb.Red, 1);
    EXPECT_EQ(rgb.Green, 2);
    EXPECT_EQ(rgb.Blue, 3);
    const TColor parsed = RGBTextToColor("255,0,128");
    EXPECT_EQ(ColorRed(parsed), 255);
    EXPECT_EQ(ColorGreen(parsed), 0);
    EXPECT_EQ(ColorBlue(parsed), 128);
    // Components above 255 are not rejected: 257 keeps only its low byte, 1. Fewer than three
    // items throws EListError, and a non-number throws EConvertError.
    EXPECT_EQ(ColorRed(RGBTextToColor("257,0,0")), 1);
    EXPECT_THROW(RGBTextToColor("1,2"), EListError);
    EXPECT_THROW(RGBTextToColor("1,x,2"), EConvertError);
}

TEST(Colours, SystemColourResolved)
{
    // A colour value with the high bit set is resolved through the application palette; this one
    // must match the active Button colour.
    const TColor btnFace = static_cast<TColor>(0x8000000F);
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(ColorToHexText(btnFace), face.name().mid(1).toUpper());
}

class Files : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(Files, ReadFileTextAndErrors)
{
    QFile f(dir.filePath("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\n");
    f.close();
    // The text comes back exactly as stored, with CRLF and bare LF both kept.
    EXPECT_EQ(ReadFileText(dir.filePath("a.txt")), "a\r\nb\n");
    EXPECT_THROW(ReadFileText(dir.filePath("missing")), EFOpenError);
}

TEST_F(Files, TempFilesAndPaths)
{
    // The prefix begins the file name, and an empty prefix falls back to "tmp". The file really
    // exists, so each test removes it.
    const QString name = CreateTempFile("abc");
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("abc"));
    EXPECT_TRUE(QFileInfo::exists(name));
    QFile::remove(name);
    const QString plain = CreateTempFile("");
    EXPECT_TRUE(QFileInfo(plain).fileName().startsWith("tmp"));
    QFile::remove(plain);
    // Exactly one separator is kept between the parts, for either slash style. An empty first part
    // returns the second unchanged.
    EXPECT_EQ(JoinPathText("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinPathText("c:\\a\\", "b"), "c:\\a\\b");
    EXPECT_EQ(JoinPathText("", "b"), "b");
    EXPECT_FALSE(GetExeDir().endsWith('/'));
}

TEST(MakeRelativeLink, Cases)
{
    // Both separators are accepted in the input, and the output uses forward slashes. A source
    // ending in a separator is a folder, so the target's file name follows directly. A URL target
    // passes through, an empty source returns the target, and an empty target gives an empty link.
    const struct {
        const char *from, *to, *result;
    } cases[] = {
        {"c:/site/a/p.htm", "c:/site/b/i.gif", "../b/i.gif"},
        {"c:\\site\\", "c:\\site\\i.gif", "i.gif"},
        {"/site/a/p.htm", "/site/a/p.htm", "p.htm"},
        {"/site/a/p.htm", "/site/b\\i.gif", "../b/i.gif"},
        {"/site/p.htm", "http://h/x", "http://h/x"},
        {"", "/x", "/x"},
        {"/x", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeRelativeLink(c.from, c.to), c.result) << c.from << " " << c.to;
}

// Stands in for real dialogs: it records the question and the error message and returns a settable
// answer.
class Prompter : public THelperPrompter
{
public:
    bool askYesNo(const QString &question) override
    {
        asked = question;
        return answer;
    }
    void showError(const QString &message) override { shown = message; }
    bool answer = true;
    QString asked, shown;
};

TEST_F(Files, ResourceExtractionReportsFailure)
{
    Prompter prompter;
    // The previous prompter is returned and put back at the end. Otherwise later tests would call
    // into this stack object after it is gone.
    THelperPrompter *old = setHelperPrompter(&prompter);
    const QString target = dir.filePath("sub/dir/out.bin");
    // No such resource exists, so extraction fails and reports through showError. The missing
    // "sub/dir" folders are still created.
    EXPECT_FALSE(ExtractResourceToFile(target, "nothing", "none"));
    EXPECT_TRUE(prompter.shown.startsWith("An error occurred while trying to extract nothing to " + target
                                          + ".\r\n\r\n"));
    EXPECT_TRUE(QDir(dir.filePath("sub/dir")).exists());
    EXPECT_TRUE(AskYesNo("Go?"));
    EXPECT_EQ(prompter.asked, "Go?");
    prompter.answer = false;
    EXPECT_FALSE(AskYesNo("Go?"));
    setHelperPrompter(old);
}

TEST(Scrambler, RoundTripsEveryText)
{
    // The texts include a NUL character, commas and non-ASCII characters. Every scrambled form
    // contains a comma, and "DEC" must restore the text exactly.
    const QString texts[] = {"a", "ab", "secret password", QString(QChar(0)) + "x", ",,,",
                             QString::fromUtf8("p\xc3\xa4ss \xe2\x82\xac"), "Vt6-Pelidor#Scr4mbl"};
    for (const QString &text : texts) {
        const QString scrambled = ScrambleString(text, "ENC");
        EXPECT_TRUE(scrambled.contains(',')) << qPrintable(text);
        EXPECT_EQ(ScrambleString(scrambled, "DEC"), text) << qPrintable(text);
    }
    // Empty text stays empty, and "DEC" on text without a comma returns it unchanged. Applying
    // XorWithKey twice gives the original text back.
    EXPECT_EQ(ScrambleString("", "ENC"), "");
    EXPECT_EQ(ScrambleString("plain", "DEC"), "plain");
    EXPECT_EQ(XorWithKey(XorWithKey("abc")), "abc");
}

} // namespace

#include "uRegIniFile.h"

namespace {

TEST(RegIni, Bools)
{
    TRegIniFile regIni("Software\\Pelidor\\FormTest");
    regIni.WriteString("Flags", "On", "Yes");
    // A stored "Yes" reads as true. The string default is used only when the value is missing.
    EXPECT_TRUE(RegIniReadBool(&regIni, "Flags", "On", "false"));
    EXPECT_FALSE(RegIniReadBool(&regIni, "Flags", "Missing", "false"));
    EXPECT_TRUE(RegIniReadBool(&regIni, "Flags", "Missing", "true"));
}

} // namespace
