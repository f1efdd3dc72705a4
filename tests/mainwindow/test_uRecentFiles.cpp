/*
 * Tests the recent-files list: how AddRecentFile and PromoteRecentFile keep it ordered and
 * bounded, how menu captions are built and parsed, and how the list is written to and read back
 * from VantorReg. RecentFilesStore opens a fresh registry database in a temporary folder for each
 * test and reopens the database with no path afterwards.
 */
#include "uRecentFiles.h"
#include "uRegistry.h"
#include "uVantorReg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Paths /docs/page<from>.htm to /docs/page<to>.htm, both ends included.
QStringList numbered(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("/docs/page%1.htm").arg(i);
    return list;
}

class RecentFilesStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
    }
    void TearDown() override
    {
        // The key is closed before the database is switched back, the reverse of SetUp.
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST(RecentFiles, EleventhFileDropsTheOldestAndReaddingKeepsTheOrder)
{
    QStringList list;
    // Eleven adds, newest first: page11 leads, page2 is last, and page1 is dropped to keep
    // MaxRecentFiles entries.
    for (const QString &path : numbered(1, 11))
        AddRecentFile(list, path);
    ASSERT_EQ(list.size(), MaxRecentFiles);
    EXPECT_EQ(list.first(), QStringLiteral("/docs/page11.htm"));
    EXPECT_EQ(list.last(), QStringLiteral("/docs/page2.htm"));
    EXPECT_FALSE(list.contains(QStringLiteral("/docs/page1.htm")));

    const QStringList before = list;
    // Readding a listed path keeps the order, and an empty path is ignored.
    AddRecentFile(list, QStringLiteral("/docs/page5.htm"));
    AddRecentFile(list, QString());
    EXPECT_EQ(list, before);
    // Paths are compared exactly: another case is another file.
    AddRecentFile(list, QStringLiteral("/docs/PAGE5.htm"));
    EXPECT_EQ(list.first(), QStringLiteral("/docs/PAGE5.htm"));

    // The PAGE5 add moved every entry down one, so index 4 now holds page8, which sat at index 3
    // in before.
    PromoteRecentFile(list, 4);
    EXPECT_EQ(list.first(), before.at(3));
    // Indices outside the list change nothing.
    PromoteRecentFile(list, 99);
    PromoteRecentFile(list, -1);
    EXPECT_EQ(list.size(), MaxRecentFiles);
}

TEST(RecentFiles, MenuCaptionsNumberFromOneAndGiveThePathBack)
{
    // Captions number from 1 after an ampersand, and parsing takes everything after the first
    // space, spaces inside the path included; text without that form gives an empty path.
    EXPECT_EQ(RecentFileCaption(0, QStringLiteral("/a b/c.htm")), QStringLiteral("&1 /a b/c.htm"));
    EXPECT_EQ(RecentFileCaption(9, QStringLiteral("/x.htm")), QStringLiteral("&10 /x.htm"));
    EXPECT_EQ(RecentFilePathFromCaption(QStringLiteral("&10 /a b/c.htm")), QStringLiteral("/a b/c.htm"));
    EXPECT_EQ(RecentFilePathFromCaption(QStringLiteral("dummy1")), QString());
}

TEST_F(RecentFilesStore, SavedListReadsBackInOrderAndAnEmptyListIsSavedToo)
{
    QStringList read;
    ReadRecentFileList(*VantorReg, read);
    EXPECT_TRUE(read.isEmpty());

    // Written in an order that is neither alphabetical nor the reverse.
    const QStringList list = {QStringLiteral("/m.htm"), QStringLiteral("/z,1.htm"), QStringLiteral("/a.htm"),
                              QStringLiteral("/Q.css")};
    ASSERT_TRUE(WriteRecentFileList(*VantorReg, list));
    ReadRecentFileList(*VantorReg, read);
    EXPECT_EQ(read, list);

    // Reordered: the store follows the list, not the first write.
    const QStringList reordered = {QStringLiteral("/a.htm"), QStringLiteral("/m.htm")};
    ASSERT_TRUE(WriteRecentFileList(*VantorReg, reordered));
    ReadRecentFileList(*VantorReg, read);
    EXPECT_EQ(read, reordered);

    // Writing an empty list must clear what was stored before.
    ASSERT_TRUE(WriteRecentFileList(*VantorReg, {}));
    ReadRecentFileList(*VantorReg, read);
    EXPECT_TRUE(read.isEmpty());
}
