/*
 * Tests TIniFile, which reads INI files and writes to them in place. Section and key names match
 * regardless of case, and writes go straight to the file, keeping comments, blank lines, line ends
 * and the file's encoding. A write that cannot reach the disk throws EIniFileException and leaves
 * nothing behind in memory.
 */
#include "uIniFile.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Paths inside the per-test temporary folder, test.ini unless another name is given.
    QString path(const char *name = "test.ini") const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, ReadsWindowsFilesWithoutRegardToCase)
{
    // The file has CRLF ends, a comment, padded and quoted values, a hex number and a line with no
    // equals sign.
    testsupport::writeFile(path(), "; comment\r\n[Site]\r\nName = My Site \r\nPort=0x15\r\n"
                                   "Quoted=\"  spaced  \"\r\nFlag=1\r\nBroken\r\n\r\n[Other]\r\nA=b=c\r\n");
    TIniFile ini(path());
    // Padding around an unquoted value is trimmed; quotes are removed and keep the spaces inside
    // them.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SITE"), QStringLiteral("name"), QString()), QStringLiteral("My Site"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("site"), QStringLiteral("Quoted"), QString()), QStringLiteral("  spaced  "));
    // Only the first equals sign splits, so A=b=c has the value b=c.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("a"), QString()), QStringLiteral("b=c"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Site"), QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nowhere"), QStringLiteral("Name"), QStringLiteral("d")), QStringLiteral("d"));
    // 0x15 is read as hex, giving 21; Name is not a number, so the default -1 comes back.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Site"), QStringLiteral("Port"), 0), 21);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Site"), QStringLiteral("Name"), -1), -1);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Site"), QStringLiteral("Flag"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Site"), QStringLiteral("Missing"), true));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Site"), QStringLiteral("Other")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("site")),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Port"), QStringLiteral("Quoted"), QStringLiteral("Flag")}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Other")), QStringList{QStringLiteral("A=b=c")});
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("OTHER")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Nowhere")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("site"), QStringLiteral("PORT")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("site"), QStringLiteral("Broken")));
}

TEST_F(IniFileTest, WritesInPlaceAndKeepsLineEndsAndComments)
{
    testsupport::writeFile(path(), "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    TIniFile ini(path());
    // x is matched regardless of case and rewritten in place with its own spelling; z goes at the
    // end of [A] before the blank line, and [C] is added after a blank line, all with CRLF.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("z"), 3);
    ini.WriteBool(QStringLiteral("C"), QStringLiteral("on"), true);
    EXPECT_EQ(testsupport::readFile(path()),
              QByteArray("; keep me\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\non=1\r\n"));

    // Erasing [B] also drops one of the blank lines around it, so a single one still separates [A]
    // from [C].
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("x"));
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("; keep me\r\n[A]\r\nz=3\r\n\r\n[C]\r\non=1\r\n"));
    ini.UpdateFile();
    // A fresh reader sees the written value, with the key matched as Z.
    EXPECT_EQ(TIniFile(path()).ReadInteger(QStringLiteral("A"), QStringLiteral("Z"), 0), 3);
}

TEST_F(IniFileTest, NewFilesAreUtf8AndWindows1252FilesStaySo)
{
    TIniFile fresh(path("new.ini"));
    fresh.WriteString(QStringLiteral("Lock"), QStringLiteral("User"), QStringLiteral("Zoë €"));
    // A new file gets UTF-8 and plain line feeds.
    EXPECT_EQ(testsupport::readFile(path("new.ini")), QByteArray("[Lock]\nUser=Zo\xc3\xab \xe2\x82\xac\n"));

    testsupport::writeFile(path("old.ini"), "[S]\r\nName=Caf\xe9 \x80\r\n");
    TIniFile old(path("old.ini"));
    // This file reads as Windows-1252, bytes E9 and 80 giving é and €, and the added line is
    // written in the same code page with CRLF.
    EXPECT_EQ(old.ReadString(QStringLiteral("S"), QStringLiteral("Name"), QString()), QStringLiteral("Café €"));
    old.WriteString(QStringLiteral("S"), QStringLiteral("More"), QStringLiteral("Zoë"));
    EXPECT_EQ(testsupport::readFile(path("old.ini")), QByteArray("[S]\r\nName=Caf\xe9 \x80\r\nMore=Zo\xeb\r\n"));

    // A character the code page lacks is written as one "?"; the bytes the
    // code page leaves undefined come back as they were.
    testsupport::writeFile(path("odd.ini"), "[S]\r\nRaw=a\x81\x8d\x8f\x90\x9d" "b\r\n");
    TIniFile odd(path("odd.ini"));
    odd.WriteString(QStringLiteral("S"), QStringLiteral("New"), QStringLiteral("\u0416 \U0001F600 \u20ac"));
    // Ж and the emoji each become one question mark, the emoji although it takes two UTF-16 units,
    // while € is written as byte 80.
    EXPECT_EQ(testsupport::readFile(path("odd.ini")),
              QByteArray("[S]\r\nRaw=a\x81\x8d\x8f\x90\x9d" "b\r\nNew=? ? \x80\r\n"));
}

TEST_F(IniFileTest, AFailedWriteRaises)
{
    // The folder named in the path is a plain file, so nothing can be written.
    testsupport::writeFile(path("plain"), "x");
    // Constructing the reader does not fail; only the write does.
    TIniFile ini(path("plain") + QStringLiteral("/x.ini"));
    EXPECT_THROW(ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")), EIniFileException);
    // After the failed write the value is not kept in memory either, so the default comes back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("none")), QStringLiteral("none"));
}

} // namespace
