/*
 * Checks the text search and replacement helpers, simple tag handling and the browser probes. It
 * also checks the registry helpers: reading and writing single values, subkey markers, depth-first
 * key listing, and export and import of a key tree as an INI-style text file. The RegistryTree
 * fixture deletes and rebuilds a small tree under the current-user hive before each test, so every
 * test starts from the same values. keyValues flattens one key to "name=value;..." or "<missing>"
 * for comparison.
 */
#include "uMiscHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(PosFromCase, Cases)
{
    // The start is 1-based. With match-case true, "B" is not found in lowercase text. Starting at
    // 3 finds the "b" at 4, and a start past the end gives 0.
    EXPECT_EQ(PosFromCase("B", "abab", 1, false), 2);
    EXPECT_EQ(PosFromCase("B", "abab", 1, true), 0);
    EXPECT_EQ(PosFromCase("b", "abab", 3, true), 4);
    EXPECT_EQ(PosFromCase("b", "abab", 5, true), 0);
}

TEST(ReplaceAllFrom, InsertedTextIsNotSearchedAgain)
{
    // Starting at 2 skips the first "a". Each inserted "aa" is stepped over, so replacing "a" with
    // "aa" finishes. An empty find text leaves the text unchanged.
    const struct {
        const char *find, *with, *text;
        bool matchCase;
        int start;
        const char *result;
    } cases[] = {
        {"a", "aa", "aXa", true, 1, "aaXaa"},
        {"a", "aa", "aXa", true, 2, "aXaa"},
        {"A", "b", "aXa", true, 1, "aXa"},
        {"A", "b", "aXa", false, 1, "bXb"},
        {"", "b", "aXa", false, 1, "aXa"},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        ReplaceAllFrom(c.find, c.with, text, c.matchCase, c.start);
        EXPECT_EQ(text, c.result) << c.text << " " << c.start;
    }
}

TEST(ReplaceAllRepeat, RunsCollapse)
{
    QString text = "a     b";
    // Passes repeat until no match is left: five spaces become three, then two, then one.
    ReplaceAllRepeat(text, "  ", " ");
    EXPECT_EQ(text, "a b");
    text = "x\r\n\r\n\r\n\r\ny";
    ReplaceAllRepeat(text, "\r\n\r\n", "\r\n");
    // Four CRLF pairs collapse to a single one.
    EXPECT_EQ(text, "x\r\ny");
    // A replacement holding the searched text gets one pass and ends.
    text = "aa";
    ReplaceAllRepeat(text, "a", "ab");
    EXPECT_EQ(text, "abab");
}

TEST(LastPos, Cases)
{
    // The result is the 1-based start of the last match. For overlapping "aa" in "aaaa" that is 3;
    // an empty pattern gives 0.
    EXPECT_EQ(LastPos(".", "a.b.c.d"), 6);
    EXPECT_EQ(LastPos(".", "abc"), 0);
    EXPECT_EQ(LastPos("aa", "aaaa"), 3);
    EXPECT_EQ(LastPos("", "abc"), 0);
}

TEST(TrimCharSet, Cases)
{
    // Any character of the set is removed from both ends. The last argument is match-case, so "h"
    // removes "H" only when it is false. Trimming every character leaves an empty text.
    EXPECT_EQ(TrimCharSet("  Hello  ", " ", true), "Hello");
    EXPECT_EQ(TrimCharSet("Hello", "h", false), "ello");
    EXPECT_EQ(TrimCharSet("Hello", "h", true), "Hello");
    EXPECT_EQ(TrimCharSet("xyxHixy", "xy", true), "Hi");
    EXPECT_EQ(TrimCharSet("aaa", "a", true), "");
}

TEST(StripTags, Cases)
{
    // Tags are dropped, and the result loses surrounding spaces and line breaks.
    EXPECT_EQ(StripTags("<p>Hi <b>you</b></p>"), "Hi you");
    EXPECT_EQ(StripTags("\r\n  text \r\n"), "text");
    // A ">" without an open "<" drops what follows until a "<" balances it.
    EXPECT_EQ(StripTags("a>b<c"), "ac");
    EXPECT_EQ(StripTags("a>b<c>d"), "ac");
}

TEST(RemoveEmptyStyleAttributes, Cases)
{
    // Empty style attributes are removed in any letter case and when repeated; a style with
    // content is kept.
    EXPECT_EQ(RemoveEmptyStyleAttributes("<p STYLE=\"{}\">"), "<p>");
    EXPECT_EQ(RemoveEmptyStyleAttributes("<p style=\"{}\" style=\"{}\">"), "<p>");
    EXPECT_EQ(RemoveEmptyStyleAttributes("<p style=\"{x}\">"), "<p style=\"{x}\">");
}

TEST(FindMiddleTagEnd, Cases)
{
    EXPECT_EQ(FindMiddleTagEnd("<b><i>x</i></b>"), 6);
    EXPECT_EQ(FindMiddleTagEnd("<b></b>"), 3);
    EXPECT_EQ(FindMiddleTagEnd("<b>"), 1);
    EXPECT_EQ(FindMiddleTagEnd(">b"), 0);
    // An empty text and a text that starts with ">" both give 0.
    EXPECT_EQ(FindMiddleTagEnd(""), 0);
}

TEST(BrowserControl, Probes)
{
    const int version = GetWebBrowserControlVersion();
    EXPECT_TRUE(version == 4 || version == -1);
    EXPECT_FALSE(IsGeckoAvailable());
}

} // namespace

#include "uRegIniFile.h"
#include "uRegistry.h"
#include "uTextHelpers.h"

#include <QTemporaryDir>

namespace {

TEST(RegistryValues, ReadWriteAndMarkers)
{
    // The key has a leading backslash. The later read without it finds the same value, so the
    // backslash is optional.
    const QString key = "\\Software\\Pelidor\\MarkersTest";
    EXPECT_EQ(RegReadString(key, "Preview_Browser"), "");
    TRegistry probe(HKEY_CURRENT_USER);
    EXPECT_FALSE(probe.KeyExists(key)) << "a read must not create the key";
    RegWriteString(key, "Preview_Browser", "Firefox");
    EXPECT_EQ(RegReadString(key.mid(1), "Preview_Browser"), "Firefox");

    EXPECT_FALSE(RegSubkeyExists(key, "Auto-Generate_Font"));
    RegCreateSubkey(key, "Auto-Generate_Font");
    // Subkey names are matched without regard to case.
    EXPECT_TRUE(RegSubkeyExists(key, "auto-generate_font"));
    // No subkey where a value of that name exists.
    RegCreateSubkey(key, "Preview_Browser");
    EXPECT_FALSE(RegSubkeyExists(key, "Preview_Browser"));
    RegDeleteSubkey(key, "Auto-Generate_Font");
    EXPECT_FALSE(RegSubkeyExists(key, "Auto-Generate_Font"));
    // Deleting below a key that does not exist does nothing and does not create that key.
    RegDeleteSubkey("\\Software\\Pelidor\\NoSuchKey", "x");
    EXPECT_FALSE(probe.KeyExists("\\Software\\Pelidor\\NoSuchKey"));
}

class RegistryTree : public ::testing::Test
{
protected:
    // The root is deleted first so values from an earlier run cannot leak in. The tree is Fonts
    // (Count) with Serif (Face, Size) and Sans\Bold (default value only), plus a sibling Other
    // that the import tests expect to stay untouched.
    void SetUp() override
    {
        TRegistry reg(HKEY_CURRENT_USER);
        reg.DeleteKey(root);
        ASSERT_TRUE(reg.OpenKey(root + "\\Fonts\\Serif", true));
        reg.WriteString("Face", "Times");
        reg.WriteString("Size", "12");
        ASSERT_TRUE(reg.OpenKey(root + "\\Fonts\\Sans\\Bold", true));
        reg.WriteString("", "default value");
        ASSERT_TRUE(reg.OpenKey(root + "\\Fonts", true));
        reg.WriteString("Count", "2");
        ASSERT_TRUE(reg.OpenKey(root + "\\Other", true));
        reg.WriteString("Keep", "me");
    }
    // The key is opened read-only, so checking a key never creates it.
    QString keyValues(const QString &key)
    {
        TRegistry reg(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly(key))
            return "<missing>";
        QStringList items;
        for (const QString &name : reg.GetValueNames())
            items << name + "=" + reg.ReadString(name);
        return items.join(";");
    }
    const QString root = "\\Software\\Pelidor\\BackupTest";
    QTemporaryDir dir;
};

TEST_F(RegistryTree, ListsDepthFirstAndRestoresCurrentKey)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(root + "\\Other", false));
    QStringList list;
    EXPECT_TRUE(ListRegistryKeys(&reg, root + "\\Fonts", list));
    // The list starts with the key itself and goes depth-first. Sans and its Bold come before
    // Serif even though Serif was created first. The registry object's current key is restored
    // afterwards.
    EXPECT_EQ(list, QStringList({root + "\\Fonts", root + "\\Fonts\\Sans", root + "\\Fonts\\Sans\\Bold",
                                 root + "\\Fonts\\Serif"}));
    EXPECT_EQ("\\" + reg.CurrentPath(), root + "\\Other");
    list.clear();
    // A key without subkeys returns false but still lists itself.
    EXPECT_FALSE(ListRegistryKeys(&reg, root + "\\Fonts\\Serif", list));
    EXPECT_EQ(list, QStringList({root + "\\Fonts\\Serif"}));
}

TEST_F(RegistryTree, ExportThenImportRestoresTheTree)
{
    TRegIniFile regIni(root.mid(1));
    const QString file = dir.filePath("fonts.reg");
    ASSERT_TRUE(ExportRegIniToIniFile(&regIni, root + "\\Fonts", file));
    // Each key becomes a "[path]" section of name=value lines, with CRLF line ends and a blank
    // line after the section.
    EXPECT_TRUE(ReadTextFile(file).startsWith("[" + root + "\\Fonts]\r\nCount=2\r\n\r\n"));
    EXPECT_TRUE(ReadTextFile(file).contains("[" + root + "\\Fonts\\Serif]\r\nFace=Times\r\nSize=12\r\n\r\n"));

    // Changes after the backup are undone by an import without merging.
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(root + "\\Fonts\\Serif", false));
    reg.WriteString("Face", "Changed");
    ASSERT_TRUE(reg.OpenKey(root + "\\Fonts\\Added", true));
    reg.WriteString("x", "y");
    // With merge false, the tree below the key is replaced. The Added key disappears, Face returns
    // to Times, the default value comes back under an empty name, and the sibling Other is
    // untouched. Afterwards the TRegIniFile is back at its root path.
    EXPECT_TRUE(ImportIniFileToRegIni(&regIni, root + "\\Fonts", file, false));
    EXPECT_EQ(keyValues(root + "\\Fonts\\Serif"), "Face=Times;Size=12");
    EXPECT_EQ(keyValues(root + "\\Fonts\\Sans\\Bold"), "=default value");
    EXPECT_EQ(keyValues(root + "\\Fonts"), "Count=2");
    EXPECT_EQ(keyValues(root + "\\Fonts\\Added"), "<missing>");
    EXPECT_EQ(keyValues(root + "\\Other"), "Keep=me");
    EXPECT_EQ(regIni.CurrentPath(), root.mid(1));
}

TEST_F(RegistryTree, ImportStaysBelowItsKey)
{
    TRegIniFile regIni(root.mid(1));
    const QString file = dir.filePath("evil.reg");
    // Sections lie below the key, beside it, under a name that only shares its text prefix, and
    // outside the tree entirely.
    ASSERT_TRUE(WriteTextFile(file, "[" + root + "\\Fonts\\New]\r\nA=1\r\n\r\n"
                                        "[" + root + "\\Other]\r\nKeep=overwritten\r\n\r\n"
                                        "[" + root + "\\FontsX]\r\nB=2\r\n\r\n"
                                        "[\\Software\\Elsewhere]\r\nC=3\r\n"));
    // Only sections below root\Fonts are applied. "FontsX" shares the text prefix but is not below
    // the key, so it must not be created. With merge true, the existing Serif values stay.
    EXPECT_TRUE(ImportIniFileToRegIni(&regIni, root + "\\Fonts", file, true));
    EXPECT_EQ(keyValues(root + "\\Fonts\\New"), "A=1");
    EXPECT_EQ(keyValues(root + "\\Fonts\\Serif"), "Face=Times;Size=12");
    EXPECT_EQ(keyValues(root + "\\Other"), "Keep=me");
    EXPECT_EQ(keyValues(root + "\\FontsX"), "<missing>");
    EXPECT_EQ(keyValues("\\Software\\Elsewhere"), "<missing>");
}

TEST_F(RegistryTree, ImportOfMissingOrEmptyFileChangesNothing)
{
    TRegIniFile regIni(root.mid(1));
    // A missing file and an empty file both return false and leave the tree as it was. Exporting a
    // key that does not exist fails.
    EXPECT_FALSE(ImportIniFileToRegIni(&regIni, root + "\\Fonts", dir.filePath("none.reg"), false));
    ASSERT_TRUE(WriteTextFile(dir.filePath("empty.reg"), ""));
    EXPECT_FALSE(ImportIniFileToRegIni(&regIni, root + "\\Fonts", dir.filePath("empty.reg"), false));
    EXPECT_EQ(keyValues(root + "\\Fonts\\Serif"), "Face=Times;Size=12");
    EXPECT_FALSE(ExportRegIniToIniFile(&regIni, root + "\\Missing", dir.filePath("x.reg")));
}

} // namespace
