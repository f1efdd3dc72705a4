/*
 * Tests the password scrambler and its key, splitting on the record separator, cutting URLs into
 * parts, and the comparison functions used as sort callbacks. xorCode rebuilds an expected code by
 * hand, so the expected values follow the current key without writing it out. The second namespace
 * block writes the registry value that replaces the key. It deletes that value at the end, so
 * later calls use the built-in key again.
 */
#include "uTextOperations.h"

#include "uGeneralHelpers.h"
#include "uHelperTypes.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// A code is the character's UTF-16 value XORed with the key character at the same position,
// written in decimal. position must be smaller than the key's size.
QString xorCode(QChar ch, int position)
{
    return QString::number(ch.unicode() ^ QChar(ScramblerKey()[position]).unicode());
}

TEST(ScramblePassword, StoredForm)
{
    EXPECT_EQ(ScramblerKey().size(), 19);
    EXPECT_EQ(ScramblePassword("", "ENC"), "");
    EXPECT_EQ(ScramblePassword("", "DEC"), "");
    // There is one code per character, joined by commas, with the key position moving forward by
    // one for each character.
    EXPECT_EQ(ScramblePassword("ab", "ENC"), xorCode('a', 0) + "," + xorCode('b', 1));
    // A stored value without "," was never scrambled.
    EXPECT_EQ(ScramblePassword("hello", "DEC"), "hello");
    // Under DEC, digits alone are not read as one code: without a comma the input comes back
    // unchanged.
    EXPECT_EQ(ScramblePassword("55", "DEC"), "55");
    // Any other mode decodes even a single code.
    EXPECT_EQ(ScramblePassword(xorCode('x', 0), "X"), "x");
    // Codes are read as far as they are digits; blanks before them are skipped.
    EXPECT_EQ(ScramblePassword(" " + xorCode('a', 0) + "z," + xorCode('b', 1), "DEC"), "ab");
}

TEST(ScramblePassword, RoundTripsAcrossTheKeyLength)
{
    QString text;
    // Builds 45 characters from '!' in steps of 7 modulo 90, which is enough to pass the
    // 19-character key more than twice.
    for (int i = 0; i < 45; ++i)
        text += QChar('!' + (i * 7) % 90);
    for (int length = 1; length <= text.size(); ++length) {
        const QString part = text.left(length);
        const QString scrambled = ScramblePassword(part, "ENC");
        ASSERT_EQ(ScramblePassword(scrambled, "DEC"), part) << length;
        // Both scramblers share key and format.
        ASSERT_EQ(ScrambleString(scrambled, "DEC"), part) << length;
        ASSERT_EQ(ScrambleString(part, "ENC"), scrambled) << length;
    }
    // Bytes that scramble to 0 or to the code of "," survive too.
    const QString key = ScramblerKey();
    // The first character equals key[0], so it scrambles to 0. The second is chosen so that XOR
    // with key[1] gives 44.
    const QString tricky = QString(key[0]) + QChar(key[1].unicode() ^ ',') + key[2];
    EXPECT_EQ(ScramblePassword(ScramblePassword(tricky, "ENC"), "DEC"), tricky);
}

TEST(SplitByRecordSeparator, Cases)
{
    const QChar rs(30);
    const QString text = QString("a") + rs + "A" + rs + rs + "b";
    // With the flag false, the "A" item is left out while the empty item stays. A trailing
    // separator adds no empty item.
    EXPECT_EQ(SplitByRecordSeparator(text, true), QStringList({"a", "A", "", "b"}));
    EXPECT_EQ(SplitByRecordSeparator(text, false), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitByRecordSeparator(QString("a") + rs, true), QStringList({"a"}));
    EXPECT_TRUE(SplitByRecordSeparator("", true).isEmpty());
}

TEST(URLParts, Cases)
{
    EXPECT_EQ(ExtractURLPath("host:file"), "");
    EXPECT_EQ(ExtractURLPath("dir/file.htm"), "dir/");
    EXPECT_EQ(ExtractURLPath("ftp://h/a:b"), "ftp://h/a:");
    EXPECT_EQ(ExtractURLName("dir/file.htm"), "file.htm");
    EXPECT_EQ(ExtractURLName("file.htm"), "file.htm");
    // A backslash also separates the name, and the name is cut to 255 characters.
    EXPECT_EQ(ExtractURLName("a\\" + QString(300, 'x')).size(), 255);
    // JoinURL leaves exactly one "/" between the parts. When one part is empty, it returns the
    // other.
    EXPECT_EQ(JoinURL("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinURL("/a", "b"), "/a/b");
    EXPECT_EQ(JoinURL("", "b"), "b");
    EXPECT_EQ(JoinURL("a", ""), "a");
}

TEST(Comparisons, Cases)
{
    EXPECT_EQ(CompareStrings("a", "b"), -1);
    // The comparison ignores case, so "B" sorts before "a". Each result is -1, 0 or 1.
    EXPECT_EQ(CompareStrings("B", "a"), -1);
    EXPECT_EQ(CompareStrings("a", "a"), 0);
    EXPECT_EQ(CompareIntegers(3, 2), 1);
    // Thousands commas and the "KB" suffix are dropped before the numbers are compared, so 1024
    // beats 999. Text that is not a number throws EConvertError.
    EXPECT_EQ(CompareSizeTexts("1,024KB", "999KB"), 1);
    EXPECT_EQ(CompareSizeTexts("12KB", "12KB"), 0);
    EXPECT_THROW(CompareSizeTexts("abcKB", "1KB"), EConvertError);
    const QLocale locale = QLocale::system();
    // The dates are written in the system locale's short format so they parse in any locale. Text
    // that does not parse compares as equal.
    const QString early = locale.toString(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), QLocale::ShortFormat);
    const QString late = locale.toString(QDateTime(QDate(2002, 2, 3), QTime(4, 5)), QLocale::ShortFormat);
    EXPECT_EQ(CompareDateTimeTexts(early, late), -1);
    EXPECT_EQ(CompareDateTimeTexts(late, early), 1);
    EXPECT_EQ(CompareDateTimeTexts("not a date", late), 0);
}

TEST(ComparePriorities, Table)
{
    const char *names[] = {"low", "normal", "high"};
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(ComparePriorities(names[a], names[b]), a < b ? -1 : (a > b ? 1 : 0))
                << names[a] << " " << names[b];
    }
    // Names match in any case, and an unknown name gives 0.
    EXPECT_EQ(ComparePriorities("HIGH", "Low"), 1);
    EXPECT_EQ(ComparePriorities("other", "low"), 0);
}

TEST(SortCallbacks, DirectionAndColumns)
{
    const QStringList low = {"t1", "Low", "x"};
    const QStringList normal = {"t2", "Normal", "y"};
    const QStringList high = {"t3", "High", "z"};
    QList<QStringList> tasks = {high, low, normal};
    std::sort(tasks.begin(), tasks.end(), [](const QStringList &a, const QStringList &b) {
        // Column 1 holds the priority, so the sort orders the items low, normal, high.
        return CompareTaskItems(a, b, 1, "Normal") < 0;
    });
    EXPECT_EQ(tasks, QList<QStringList>({low, normal, high}));
    // "Reverse" flips the sign, column 0 compares the first texts, and a column past the items
    // gives 0.
    EXPECT_EQ(CompareTaskItems(low, high, 1, "Reverse"), 1);
    EXPECT_EQ(CompareTaskItems(low, high, 0, "Normal"), -1);
    EXPECT_EQ(CompareTaskItems(low, high, 7, "Normal"), 0);

    const QStringList small = {"b.htm", "9KB"};
    const QStringList large = {"a.htm", "1,000KB"};
    // Column 1 compares sizes, so 9KB is below 1,000KB, even though "b.htm" sorts after "a.htm" in
    // column 0.
    EXPECT_EQ(CompareInternetFileItems(small, large, 1, "Normal"), -1);
    EXPECT_EQ(CompareInternetFileItems(small, large, 1, "Reverse"), 1);
    EXPECT_EQ(CompareInternetFileItems(small, large, 0, "Normal"), 1);
    EXPECT_EQ(CompareInternetFileItems(small, large, 6, "Normal"), 0);
}

} // namespace

#include "uRegistry.h"
#include "uVantorReg.h"

namespace {

TEST(ScramblerKeySetting, ReplacesTheBuiltInKey)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\" + QString(VantorProductKey), true));
    const QString stored = ScramblePassword("secret", "ENC");
    // ScramblerKey reads this value on each call, so the new key takes effect at once and the text
    // scrambled under the old key no longer decodes.
    reg.WriteString(ScramblerKeyValueName, "another key of mine");
    EXPECT_EQ(ScramblerKey(), "another key of mine");
    // With the key "another key of mine", 'a' XOR 'a' gives 0 and ',' (44) XOR 'n' (110) gives 66.
    EXPECT_EQ(ScramblePassword("a,", "ENC"),
              QString::number('a' ^ 'a') + "," + QString::number(',' ^ 'n'));
    EXPECT_NE(ScramblePassword(stored, "DEC"), "secret");
    // An empty value falls back to the built-in key. Deleting the value brings back the old
    // decoding, and later tests see the default key.
    reg.WriteString(ScramblerKeyValueName, "");
    EXPECT_EQ(ScramblerKey(), DefaultScramblerKey);
    reg.DeleteValue(ScramblerKeyValueName);
    EXPECT_EQ(ScramblePassword(stored, "DEC"), "secret");
}

} // namespace
