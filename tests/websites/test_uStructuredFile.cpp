/*
 * Tests the Stg* helpers, which read and write typed values in named sections of a compound
 * storage file. Each test gets a fresh, committed, empty file in its own temporary directory, and
 * `m_root` is the handle that the Stg* calls work on. The fixture's helpers check results from
 * outside that handle: `onDisk` opens the file again, `putRaw` seeds exact bytes, and `inode`
 * tells whether the file was replaced. Because of this, every Stg* write is expected to commit on
 * its own, with no later call needed.
 */
#include "uStructuredFile.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

class StructuredFileTest : public ::testing::Test
{
protected:
    // The empty file is created and committed before it is opened, so every test starts from a
    // file that already exists on disk.
    void SetUp() override
    {
        m_file = m_dir.path() + QStringLiteral("/Site.vws");
        auto created = CompoundStorage::create(m_file);
        ASSERT_TRUE(created && created->commit());
        reopen();
    }

    // Drops the old handle and opens a new one, so the checks that follow see only what reached
    // the file.
    void reopen()
    {
        m_root = CompoundStorage::open(m_file);
        ASSERT_TRUE(m_root);
    }

    // Bytes of a stream as the file on disk holds them.
    QByteArray onDisk(const QString &section, const QString &key)
    {
        // This is a handle separate from `m_root`, so the bytes it returns are the committed ones.
        // A missing section or stream gives the same "<missing>" sentinel that `ByteCase::before`
        // uses.
        auto root = CompoundStorage::open(m_file);
        auto s = root ? root->openStorage(section) : nullptr;
        auto stream = s ? s->openStream(key) : nullptr;
        return stream ? stream->readAll() : QByteArray("<missing>");
    }

    // Seeds exact bytes without going through the typed writers, creating the section if needed.
    // It commits so that a later `onDisk` can see them.
    void putRaw(const QString &section, const QString &key, const QByteArray &bytes)
    {
        auto s = StgOpenSection(m_root.get(), section, true);
        ASSERT_TRUE(s);
        auto stream = s->createStream(key, true);
        ASSERT_TRUE(stream && stream->write(bytes));
        ASSERT_TRUE(m_root->commit());
    }

    // A changed inode means the file was replaced by a new file rather than left alone. If stat
    // fails, the zeroed struct makes this return 0.
    ino_t inode() const
    {
        struct stat st = {};
        ::stat(QFile::encodeName(m_file).constData(), &st);
        return st.st_ino;
    }

    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<CompoundStorage> m_root;
};

// One row of the byte-layout table: the starting bytes, the write under test, and the exact bytes
// expected afterwards.
struct ByteCase
{
    const char *name;
    QByteArray before; // "<missing>": no stream yet
    std::function<bool(CompoundStorage *)> write;
    QByteArray after;
};

// Integer, bool and buffer writes overwrite from offset 0 and keep any longer tail. For example, 5
// over "1234567" becomes 05 00 00 00 then "567", and -2 is stored as four little-endian
// two's-complement bytes. A string write replaces the whole stream, except that an empty string
// with Write leaves the stream untouched.
TEST_F(StructuredFileTest, ValuesHaveTheirByteLayout)
{
    const QString S = QStringLiteral("Sec"), K = QStringLiteral("Key");
    const ByteCase cases[] = {
        {"empty string writes nothing", "abc", [&](CompoundStorage *r) { return StgWriteString(r, S, K, QString()); }, "abc"},
        {"update with empty string empties", "abc", [&](CompoundStorage *r) { return StgUpdateString(r, S, K, QString()); }, ""},
        {"shorter string shortens", "abcdef", [&](CompoundStorage *r) { return StgWriteString(r, S, K, QStringLiteral("abc")); }, "abc"},
        {"update shortens too", "abcdef", [&](CompoundStorage *r) { return StgUpdateString(r, S, K, QStringLiteral("abc")); }, "abc"},
        {"integer over longer text", "1234567", [&](CompoundStorage *r) { return StgWriteInteger(r, S, K, 5); }, QByteArray("\x05\0\0\0" "567", 7)},
        {"negative integer", "<missing>", [&](CompoundStorage *r) { return StgWriteInteger(r, S, K, -2); }, QByteArray("\xFE\xFF\xFF\xFF", 4)},
        {"update integer over 2 bytes", "ab", [&](CompoundStorage *r) { return StgUpdateInteger(r, S, K, 0x01020304); }, QByteArray("\x04\x03\x02\x01", 4)},
        {"boolean keeps the rest", "xyz", [&](CompoundStorage *r) { return StgWriteBool(r, S, K, true); }, QByteArray("\x01yz", 3)},
        {"update boolean", QByteArray(1, '\0'), [&](CompoundStorage *r) { return StgUpdateBool(r, S, K, true); }, QByteArray(1, '\1')},
        {"buffer at 0", "123456", [&](CompoundStorage *r) { return StgWriteBuffer(r, S, K, QByteArray("\0\1", 2)); }, QByteArray("\0\1" "3456", 6)},
        {"text is UTF-8", "<missing>", [&](CompoundStorage *r) { return StgWriteString(r, S, K, QStringLiteral("caf\u00e9")); }, "caf\xc3\xa9"},
        {"UTF-8 text stays UTF-8", "th\xc3\xa9", [&](CompoundStorage *r) { return StgWriteString(r, S, K, QStringLiteral("caf\u00e9")); }, "caf\xc3\xa9"},
        {"Windows-1252 text stays Windows-1252", "th\xe9", [&](CompoundStorage *r) { return StgWriteString(r, S, K, QStringLiteral("caf\u00e9 \u20ac")); }, "caf\xe9 \x80"},
        {"update keeps Windows-1252", "th\xe9", [&](CompoundStorage *r) { return StgUpdateString(r, S, K, QStringLiteral("th\u00e9 \u201c")); }, "th\xe9 \x93"},
        {"Windows-1252 text that cannot hold it becomes UTF-8", "th\xe9", [&](CompoundStorage *r) { return StgWriteString(r, S, K, QStringLiteral("th\u00e9 \u0416")); }, "th\xc3\xa9 \xd0\x96"},
        {"a section rewritten from an older project", "<missing>", [&](CompoundStorage *r) { return StgWriteString(r, S, K, QStringLiteral("caf\u00e9"), true); }, "caf\xe9"},
    };
    for (const ByteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the section first keeps one case's stream from leaking into the next.
        m_root->destroyElement(S);
        if (c.before != "<missing>")
            putRaw(S, K, c.before);
        ASSERT_TRUE(c.write(m_root.get()));
        EXPECT_EQ(onDisk(S, K), c.after) << "committed at once";
    }
}

// An integer needs four bytes, so the two-byte "ab" falls back to the default of 21, just as a
// missing stream, a missing section or a null root do.
TEST_F(StructuredFileTest, ReadsGiveDefaultsForMissingAndShortValues)
{
    const QString S = QStringLiteral("Internet");
    putRaw(S, QStringLiteral("Two"), "ab");
    putRaw(S, QStringLiteral("Empty"), "");
    putRaw(S, QStringLiteral("Nonzero"), QByteArray(1, '\x7f'));
    putRaw(S, QStringLiteral("Zeros"), QByteArray("a\0b", 3));
    putRaw(S, QStringLiteral("Old"), "caf\xe9 \x80");
    EXPECT_EQ(StgReadInteger(m_root.get(), S, QStringLiteral("Two"), 21), 21);
    EXPECT_EQ(StgReadInteger(m_root.get(), S, QStringLiteral("Missing"), 10), 10);
    EXPECT_EQ(StgReadInteger(m_root.get(), QStringLiteral("Nowhere"), QStringLiteral("Port"), 21), 21);
    EXPECT_EQ(StgReadInteger(nullptr, S, QStringLiteral("Two"), 3), 3);
    // An empty stream gives the bool default, and any nonzero first byte, such as 0x7f, reads as
    // true.
    EXPECT_TRUE(StgReadBool(m_root.get(), S, QStringLiteral("Empty"), true));
    EXPECT_TRUE(StgReadBool(m_root.get(), S, QStringLiteral("Nonzero"), false));
    EXPECT_EQ(StgReadString(m_root.get(), S, QStringLiteral("Zeros")), QString::fromLatin1("a\0b", 3))
        << "a string is the whole stream";
    EXPECT_EQ(StgReadString(m_root.get(), S, QStringLiteral("Old")), QStringLiteral("caf\u00e9 \u20ac"))
        << "older Windows-1252 text";
    EXPECT_EQ(StgReadString(m_root.get(), S, QStringLiteral("Missing")), QString());
    // With a limit of 10, only the two bytes that exist are returned.
    EXPECT_EQ(StgReadBuffer(m_root.get(), S, QStringLiteral("Two"), 10), "ab");
    EXPECT_EQ(StgReadBuffer(m_root.get(), S, QStringLiteral("Missing"), 10), QByteArray());

    // A missing section is made by the first write.
    EXPECT_TRUE(StgWriteInteger(m_root.get(), QStringLiteral("Publishing"), QStringLiteral("TagCase"), 2));
    // The integer 2 is stored as four little-endian bytes.
    EXPECT_EQ(onDisk(QStringLiteral("Publishing"), QStringLiteral("TagCase")), QByteArray("\2\0\0\0", 4));
}

// A backslash in a section name walks into nested sub-storages.
TEST_F(StructuredFileTest, SectionsNestOnlyWhereTheyExist)
{
    auto replace = StgOpenSection(m_root.get(), QStringLiteral("Replace"), true);
    ASSERT_TRUE(StgOpenSection(replace.get(), QStringLiteral("0"), true));
    // The value lands in the nested storage "0", not in its parent "Replace".
    ASSERT_TRUE(StgWriteString(m_root.get(), QStringLiteral("Replace\\0"), QStringLiteral("From"), QStringLiteral("a")));
    EXPECT_EQ(onDisk(QStringLiteral("Replace"), QStringLiteral("From")), "<missing>");
    EXPECT_EQ(StgReadString(m_root.get(), QStringLiteral("Replace\\0"), QStringLiteral("From")), QStringLiteral("a"));

    // Unlike the top-level "Publishing" in the test above, a missing nested section is not created
    // by a write, so the write fails and "Replace" still holds only "0".
    EXPECT_FALSE(StgWriteString(m_root.get(), QStringLiteral("Replace\\3"), QStringLiteral("From"), QStringLiteral("b")));
    EXPECT_EQ(StgListSections(m_root.get(), QStringLiteral("Replace")), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(StgOpenSection(m_root.get(), QString(), true));
    // A 32-character value name is rejected.
    EXPECT_FALSE(StgWriteInteger(m_root.get(), QStringLiteral("Tasks"), QString(32, u'k'), 1)) << "name too long";

    // Streams and sub-storages are listed apart.
    ASSERT_TRUE(StgWriteInteger(m_root.get(), QStringLiteral("Replace"), QStringLiteral("Count"), 1));
    EXPECT_EQ(StgListValues(m_root.get(), QStringLiteral("Replace")), QStringList{QStringLiteral("Count")});
    EXPECT_EQ(StgListSections(m_root.get(), QStringLiteral("Replace")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(StgListValues(m_root.get(), QStringLiteral("Missing")).isEmpty());

    // Deleting a section name removes the whole sub-storage. The repeated call and the reopen show
    // that the delete committed and that deleting something already gone still succeeds.
    EXPECT_TRUE(StgDeleteValue(m_root.get(), QStringLiteral("Replace")));
    EXPECT_TRUE(StgDeleteValue(m_root.get(), QStringLiteral("Replace"))) << "a missing element is no error";
    reopen();
    EXPECT_TRUE(StgListSections(m_root.get(), QStringLiteral("Replace")).isEmpty());
}

// Each Update call compares against the stored value, and an equal value commits nothing. The
// unchanged inode shows the file was left alone.
TEST_F(StructuredFileTest, UpdateWritesOnlyWhatChanged)
{
    const QString S = QStringLiteral("Internet");
    ASSERT_TRUE(StgWriteString(m_root.get(), S, QStringLiteral("Server"), QStringLiteral("ftp.example.org")));
    ASSERT_TRUE(StgWriteInteger(m_root.get(), S, QStringLiteral("Port"), 21));
    ASSERT_TRUE(StgWriteBool(m_root.get(), S, QStringLiteral("Flag"), true));
    const ino_t before = inode();
    EXPECT_TRUE(StgUpdateString(m_root.get(), S, QStringLiteral("Server"), QStringLiteral("ftp.example.org")));
    EXPECT_TRUE(StgUpdateInteger(m_root.get(), S, QStringLiteral("Port"), 21));
    EXPECT_TRUE(StgUpdateBool(m_root.get(), S, QStringLiteral("Flag"), true));
    EXPECT_EQ(inode(), before) << "the file was not rewritten";

    // The comparison is case-sensitive, so a change of case alone causes a write and a new file.
    EXPECT_TRUE(StgUpdateString(m_root.get(), S, QStringLiteral("Server"), QStringLiteral("FTP.example.org")));
    EXPECT_NE(inode(), before) << "case counts";
    EXPECT_EQ(onDisk(S, QStringLiteral("Server")), "FTP.example.org");
}

TEST_F(StructuredFileTest, FailedCommitIsReported)
{
    ASSERT_TRUE(StgWriteString(m_root.get(), QStringLiteral("History"), QStringLiteral("Created"), QStringLiteral("x")));
    // Overwrites the file beneath the open handle with bytes that are not a compound file, so the
    // next commit fails.
    testsupport::writeFile(m_file, "not a compound file");
    EXPECT_FALSE(StgWriteString(m_root.get(), QStringLiteral("History"), QStringLiteral("Last Open"), QStringLiteral("y")));
    EXPECT_FALSE(m_root->lastError().isEmpty());
    EXPECT_FALSE(StgDeleteValue(m_root.get(), QStringLiteral("History")));
    // Neither the failed write nor the failed delete touched the file.
    EXPECT_EQ(testsupport::readFile(m_file), "not a compound file");
}

} // namespace
