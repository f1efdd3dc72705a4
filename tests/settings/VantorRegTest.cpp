/*
 * Tests the settings-access helpers against a registry database kept in a fresh temporary
 * directory for each test. The tests cover the stored name table and the constants that must match
 * its entries. They cover how OpenProductKey opens the product key and, if asked, a sub key. They
 * cover the fallback values the typed readers return, and how ReadRegValueList turns a key's
 * values into "name=value" lines.
 */
#include "uVantorReg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VantorRegTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets an empty database file inside m_dir. EnsureVantorReg is only called after
        // that database is open.
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
    }
    void TearDown() override
    {
        // TearDown runs before the fixture is destroyed, so the key is closed and the database
        // switched while m_dir still exists.
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }
    QTemporaryDir m_dir;
};

TEST_F(VantorRegTest, NameTableHoldsTheStoredNamesInOrder)
{
    // The test expects exactly this many entries, and each index below must keep its name.
    // Inserting a name mid-table shifts every later index.
    EXPECT_EQ(VantorRegNameTable.size(), 296u);
    EXPECT_EQ(VantorRegNameTable[0], QLatin1StringView("KeyNotExist"));
    EXPECT_EQ(VantorRegNameTable[5], QLatin1StringView("Options\\General"));
    EXPECT_EQ(VantorRegNameTable[85], QLatin1StringView("LowerCase Tags"));
    EXPECT_EQ(VantorRegNameTable[190], QLatin1StringView("ShowAcessibility"));
    EXPECT_EQ(VantorRegNameTable[257], QLatin1StringView("(Default)"));
    EXPECT_EQ(VantorRegNameTable[295], QLatin1StringView("PSheetHelp"));
    // The named constants are expected to be the table's own entries, not separate copies of the
    // text.
    EXPECT_EQ(rnCaption, VantorRegNameTable[256]);
    EXPECT_EQ(rnButtonCaption, VantorRegNameTable[267]);
    EXPECT_EQ(rnType, VantorRegNameTable[269]);
    EXPECT_EQ(rnWordWrap, VantorRegNameTable[225]);
    EXPECT_EQ(rnHidden, VantorRegNameTable[185]);
    EXPECT_EQ(rnVisible, VantorRegNameTable[266]);
}

TEST_F(VantorRegTest, OpenProductKeyCreatesOnlyTheProductKey)
{
    TRegistry probe;
    EXPECT_FALSE(probe.KeyExists(QStringLiteral("Software\\Pelidor\\Vantor6")));
    // The product key is created even though the create flag is false; that flag only governs the
    // sub key.
    EXPECT_TRUE(OpenProductKey(VantorReg, QString(), false));
    EXPECT_EQ(VantorReg->CurrentPath(), QStringLiteral("Software\\Pelidor\\Vantor6"));
    EXPECT_TRUE(probe.KeyExists(QStringLiteral("Software\\Pelidor\\Vantor6")));

    VantorReg->WriteString(QStringLiteral("Width"), QStringLiteral("product"));
    // A missing sub key with create false makes the call fail and leaves no key behind.
    EXPECT_FALSE(OpenProductKey(VantorReg, QString(rnConfigMain), false));
    EXPECT_FALSE(probe.KeyExists(QStringLiteral("Software\\Pelidor\\Vantor6\\Config")));
    // The product key stays current after a failed open.
    EXPECT_EQ(ReadRegString(QStringLiteral("Width")), QStringLiteral("product"));

    EXPECT_TRUE(OpenProductKey(VantorReg, QString(rnConfigMain), true));
    EXPECT_TRUE(probe.KeyExists(QStringLiteral("\\Software\\Pelidor\\Vantor6\\Config\\Main")));
}

TEST_F(VantorRegTest, ReadersFallBackOnAbsentOrMistypedValues)
{
    ASSERT_TRUE(OpenProductKey(VantorReg, QString(rnOptionsGeneral), true));
    VantorReg->WriteString(QStringLiteral("Str"), QStringLiteral("text"));
    VantorReg->WriteInteger(QStringLiteral("Int"), 7);
    VantorReg->WriteBool(QStringLiteral("Off"), false);
    VantorReg->WriteBinaryData(QStringLiteral("Bin"), QByteArray("x"));

    struct Case
    {
        const char *name;
        QString asString;
        bool asBool;
        int asInteger;
    };
    // Every reader is given a non-string value here, and ReadRegString then returns rnKeyNotExist
    // rather than an empty string.
    const QString absent(rnKeyNotExist);
    // Each row gives what the string, bool (fallback true) and integer (fallback 99) readers
    // return for one value. A stored false reads back as integer 0. "Bin" and "Missing" get the
    // fallback from every reader.
    const Case cases[] = {
        {"Str", QStringLiteral("text"), true, 99},
        {"Int", absent, true, 7},
        {"Off", absent, false, 0},
        {"Bin", absent, true, 99},
        {"Missing", absent, true, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = QString::fromLatin1(c.name);
        EXPECT_EQ(ReadRegString(n), c.asString);
        EXPECT_EQ(ReadRegBool(n, true), c.asBool);
        EXPECT_EQ(ReadRegInteger(n, 99), c.asInteger);
    }
    EXPECT_FALSE(VantorReg->ValueExists(QStringLiteral("Missing")));
}

TEST_F(VantorRegTest, ValueListSkipsTheDefaultValueAndRaisesOnOtherTypes)
{
    ASSERT_TRUE(OpenProductKey(VantorReg, QString(rnRecentFiles), true));
    // An empty name writes the key's default value, which the list must leave out.
    VantorReg->WriteString(QString(), QStringLiteral("default"));
    VantorReg->WriteString(QStringLiteral("/home/u/b.htm"), QString());
    VantorReg->WriteString(QStringLiteral("/home/u/a.htm"), QStringLiteral("x"));
    // The stale entry checks that the list is replaced rather than appended to.
    QStringList list{QStringLiteral("stale")};
    ReadRegValueList(VantorReg, list);
    // The entries keep the order they were written in, b before a, and an empty value still gives
    // a trailing "=".
    EXPECT_EQ(list, (QStringList{QStringLiteral("/home/u/b.htm="), QStringLiteral("/home/u/a.htm=x")}));

    VantorReg->WriteInteger(QStringLiteral("n"), 1);
    // A single non-string value in the key makes the whole read throw.
    EXPECT_THROW(ReadRegValueList(VantorReg, list), ERegistryException);
}

} // namespace
