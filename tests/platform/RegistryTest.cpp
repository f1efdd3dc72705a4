/*
 * Exercises TRegistry, a store of keys and typed values held in an SQLite database that
 * RegistryDatabase opens. The RegistryTest fixture opens a fresh database file in a temporary
 * directory before each test, and TRegistry handles made in a test share that database, so one
 * handle sees another's changes. The tests check which readers accept which stored types,
 * case-insensitive names that keep their first spelling, relative and absolute paths, and
 * enumeration order. They also check round-tripping of arbitrary text, recursive delete and
 * MoveKey, read-only opens, persistence in WAL mode, concurrent writers from helper processes, and
 * the fallback when the file is corrupt or locked.
 */
#include "uRegistry.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

// Fixture giving each test its own database file; RegistryTreeTest builds on it.
class RegistryTest : public ::testing::Test
{
protected:
    // A failing ASSERT here ends SetUp and the test body is not run, so the tests can rely on a
    // working database.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("registry.db"));
        // open returns false for the corrupt and locked files of RegistryBadStoreTest, so true
        // here shows the new file is in use.
        ASSERT_TRUE(RegistryDatabase::open(m_db));
    }
    // Runs before the fixture's members are destroyed, so open() without a path is called while
    // the temporary database file still exists; m_dir deletes the directory afterwards.
    void TearDown() override { RegistryDatabase::open(); }

    // QTemporaryDir removes the directory and the database in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    // Kept so SettingsOutliveTheConnectionInWalMode can reopen the same file and inspect it with a
    // raw SQLite connection.
    QString m_db;
};

// Writes one value with each writer, then checks, for every name, the type GetDataType reports and
// which readers succeed. A bool is stored as rdInteger and read by ReadInteger and ReadBool. A
// float is reported as rdBinary and is readable by ReadBinaryData too, while the 3-byte "bin"
// value is refused by ReadFloat. An absent name has rdUnknown and every reader throws.
TEST_F(RegistryTest, ReadersAcceptOnlyTheirOwnType)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Types"), true));
    reg.WriteString(QStringLiteral("s"), QStringLiteral("text"));
    reg.WriteExpandString(QStringLiteral("e"), QStringLiteral("$HOME/x"));
    reg.WriteInteger(QStringLiteral("i"), -42);
    reg.WriteBool(QStringLiteral("b"), true);
    reg.WriteBinaryData(QStringLiteral("bin"), QByteArray("\0\1\2", 3));
    reg.WriteFloat(QStringLiteral("f"), 2.5);

    // One row per value name: the expected type and whether ReadString, ReadInteger,
    // ReadBinaryData and ReadFloat must succeed; ReadBool is judged by asInteger.
    struct Case
    {
        const char *name;
        TRegDataType type;
        bool asString, asInteger, asBinary, asFloat;
    };
    const Case cases[] = {
        {"s", rdString, true, false, false, false},
        {"e", rdExpandString, true, false, false, false},
        {"i", rdInteger, false, true, false, false},
        {"b", rdInteger, false, true, false, false},
        {"bin", rdBinary, false, false, true, false},
        {"f", rdBinary, false, false, true, true},
        {"absent", rdUnknown, false, false, false, false},
    };
    // Turns an ERegistryException into false; any other exception escapes and fails the test, so a
    // reader must signal refusal by that exception type alone.
    auto succeeds = [](const std::function<void()> &read) {
        try {
            read();
            return true;
        } catch (const ERegistryException &) {
            return false;
        }
    };
    for (const Case &c : cases) {
        // Adds the value name to every failure message inside this loop iteration.
        SCOPED_TRACE(c.name);
        const QString n = QString::fromLatin1(c.name);
        EXPECT_EQ(reg.GetDataType(n), c.type);
        EXPECT_EQ(reg.ValueExists(n), c.type != rdUnknown);
        EXPECT_EQ(succeeds([&] { reg.ReadString(n); }), c.asString);
        EXPECT_EQ(succeeds([&] { reg.ReadInteger(n); }), c.asInteger);
        // Same column as ReadInteger, since the table expects ReadBool to accept exactly what
        // ReadInteger accepts.
        EXPECT_EQ(succeeds([&] { reg.ReadBool(n); }), c.asInteger);
        EXPECT_EQ(succeeds([&] { reg.ReadBinaryData(n); }), c.asBinary);
        EXPECT_EQ(succeeds([&] { reg.ReadFloat(n); }), c.asFloat);
    }
    // After all the refused reads above, the accepted reads still return the written data, so a
    // refused read leaves the value intact.
    EXPECT_EQ(reg.ReadString(QStringLiteral("s")), QStringLiteral("text"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("e")), QStringLiteral("$HOME/x"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("i")), -42);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("b")));
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("bin")), QByteArray("\0\1\2", 3));
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("f")), 2.5);

    // Rewriting with another type replaces the type.
    reg.WriteString(QStringLiteral("i"), QStringLiteral("now text"));
    // The old integer is not kept beside the string: ReadInteger now throws for the same name.
    EXPECT_EQ(reg.GetDataType(QStringLiteral("i")), rdString);
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("i")), ERegistryException);
}

// A second write whose name differs only in case updates the existing value; the listing keeps the
// spelling of the first write, and reads match any case. A second handle finds the key by a path
// in another case and lists it as first spelled, and a delete through it is seen by the first
// handle.
TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\MixedCase"), true));
    reg.WriteInteger(QStringLiteral("ValueName"), 1);
    reg.WriteInteger(QStringLiteral("VALUENAME"), 2);
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("ValueName")});
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("valuename")), 2);

    TRegistry other;
    EXPECT_TRUE(other.KeyExists(QStringLiteral("SOFTWARE\\mixedcase")));
    ASSERT_TRUE(other.OpenKey(QStringLiteral("software"), false));
    EXPECT_EQ(other.GetKeyNames(), QStringList{QStringLiteral("MixedCase")});
    // Opening with create=true under another spelling reaches the existing key instead of making a
    // twin, as the successful delete of its value below confirms.
    ASSERT_TRUE(other.OpenKey(QStringLiteral("MIXEDCASE"), true));
    EXPECT_EQ(other.GetKeyNames(), QStringList{});
    EXPECT_TRUE(other.DeleteValue(QStringLiteral("valueNAME")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("ValueName")));
}

// A path without a leading backslash is joined to CurrentPath, and one with it starts from the
// root; CurrentPath itself is shown without the leading backslash.
TEST_F(RegistryTest, PathsAreRelativeUnlessTheyStartWithABackslash)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\A"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\A"));
    // From "Software\A", the relative "B" becomes "Software\A\B".
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("B"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\A\\B"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\A"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\A"));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("B")));
    // "\B" names a key at the root, not the child B, so it is not found.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\B")));

    // A failed open creates nothing and keeps the current key.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Missing\\Deeper"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\A"));
    // Not even the first missing level is left behind by the failed open.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Missing")));

    // The roots are separate trees.
    TRegistry machine(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.KeyExists(QStringLiteral("Software\\A")));
}

// Subkeys are listed in case-insensitive name order whatever the creation order: Alpha, ALPHA2,
// beta, gamma, with ALPHA2 after its prefix Alpha. Values keep first-write order: zulu, alpha,
// mike. Rewriting ALPHA leaves alpha in place, and deleting zulu then writing it again moves it to
// the end, giving alpha, mike, zulu.
TEST_F(RegistryTest, KeysEnumerateByNameAndValuesByFirstWrite)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Order"), true));
    for (const char *k : {"beta", "Alpha", "gamma", "ALPHA2"})
        ASSERT_TRUE(reg.CreateKey(QString::fromLatin1(k)));
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("ALPHA2"),
                                              QStringLiteral("beta"), QStringLiteral("gamma")}));
    EXPECT_TRUE(reg.HasSubKeys());

    for (const char *v : {"zulu", "alpha", "mike"})
        reg.WriteString(QString::fromLatin1(v), QStringLiteral("x"));
    reg.WriteInteger(QStringLiteral("ALPHA"), 5); // keeps its place
    reg.DeleteValue(QStringLiteral("zulu"));
    reg.WriteString(QStringLiteral("zulu"), QStringLiteral("back")); // goes last
    EXPECT_EQ(reg.GetValueNames(), (QStringList{QStringLiteral("alpha"), QStringLiteral("mike"),
                                                QStringLiteral("zulu")}));
}

// Value names and data that look like SQL, quoting, backslash paths, printf and SQL parameter
// markers, and non-ASCII text must all come back unchanged.
TEST_F(RegistryTest, NamesAndDataFromOutsideAreStoredAsText)
{
    const QStringList names = {
        QStringLiteral("'; DROP TABLE vals; --"),
        QStringLiteral("Robert\"); DELETE FROM keys; --"),
        QStringLiteral("/home/user/My \"Site\"/index.htm"),
        QStringLiteral("C:\\Program Files\\x.htm"),
        QStringLiteral("%s%n ? ?1 :name"),
        QStringLiteral("Ünïcødé ✓"),
        QString(),
    };
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Outside"), true));
    for (const QString &n : names)
        reg.WriteString(n, n + QStringLiteral("'\""));
    // Exact list equality also checks that enumeration follows write order.
    EXPECT_EQ(reg.GetValueNames(), names);
    for (const QString &n : names)
        EXPECT_EQ(reg.ReadString(n), n + QStringLiteral("'\"")) << n.toStdString();

    // Key names hold anything but '\'.
    const QString keyName = QStringLiteral("x'); DROP TABLE keys; --\"");
    // Created relative to Software\Outside; every character but the backslash separator is kept in
    // the key name.
    ASSERT_TRUE(reg.OpenKey(keyName, true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Outside\\") + keyName);
    // A fresh handle shows the key was stored, and that adding a subkey did not change the value
    // count.
    TRegistry again;
    ASSERT_TRUE(again.OpenKey(QStringLiteral("Software\\Outside"), false));
    EXPECT_EQ(again.GetKeyNames(), QStringList{keyName});
    EXPECT_EQ(again.GetValueNames().size(), names.size());
}

// DeleteKey matches the name in any case and removes every level below along with its values; a
// second delete of the same name returns false. Reopening the deep path with create=true yields a
// new, empty key, so the old "deep" value did not survive.
TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Tree\\A\\B\\C"), true));
    reg.WriteInteger(QStringLiteral("deep"), 1);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software"), false));
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("TREE")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tree")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Tree\\A\\B\\C")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Tree")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tree\\A\\B\\C"), true));
    EXPECT_TRUE(reg.GetValueNames().isEmpty());
}

// Fixture that also builds a sample tree under \Software\Old: string Second written before integer
// First, a binary Blob two levels down in Sub\Deep, and an empty child Other. expectCopy checks
// that layout under any root, so copies and moves can be compared with the original.
class RegistryTreeTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Old"), true));
        reg.WriteString(QStringLiteral("Second"), QStringLiteral("2"));
        reg.WriteInteger(QStringLiteral("First"), 1);
        // Relative to \Software\Old, so both Sub and Deep are created.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Sub\\Deep"), true));
        reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("ab"));
        // Other gets no values, so the copy tests also cover empty keys.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Old\\Other"), true));
    }

    // A failing ASSERT here returns only from this helper; the calling test continues and reports
    // the failure.
    static void expectCopy(const QString &root)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(root, false)) << root.toStdString();
        // Second before First is the write order, so a copy must recreate values in their original
        // order; subkeys come back sorted.
        EXPECT_EQ(reg.GetValueNames(), (QStringList{QStringLiteral("Second"), QStringLiteral("First")}));
        EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("Other"), QStringLiteral("Sub")}));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("First")), 1);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Sub\\Deep"), false));
        EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Blob")), QByteArray("ab"));
    }
};

// MoveKey with false copies the tree and keeps the source; with true the source is gone
// afterwards. The relative destination "Copy\Here" is resolved under \Software, and the missing
// Copy level is created.
TEST_F(RegistryTreeTest, MoveKeyCopiesOrMovesWholeTrees)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software"), false));
    reg.MoveKey(QStringLiteral("Old"), QStringLiteral("Copy\\Here"), false);
    expectCopy(QStringLiteral("\\Software\\Copy\\Here"));
    expectCopy(QStringLiteral("\\Software\\Old"));

    reg.MoveKey(QStringLiteral("\\Software\\Old"), QStringLiteral("\\Software\\Moved"), true);
    expectCopy(QStringLiteral("\\Software\\Moved"));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Old")));
}

// When the target already exists, MoveKey changes nothing: the target keeps only Mine and the
// source stays. Moving a key into its own subtree is also refused, leaving the source unchanged
// and creating no Inner key.
TEST_F(RegistryTreeTest, MoveKeyLeavesAnExistingTargetAndRefusesItsOwnSubtree)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Target"), true));
    reg.WriteInteger(QStringLiteral("Mine"), 7);
    reg.MoveKey(QStringLiteral("\\Software\\Old"), QStringLiteral("\\Software\\Target"), true);
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("Mine")});
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Old")));

    reg.MoveKey(QStringLiteral("\\Software\\Old"), QStringLiteral("\\Software\\Old\\Sub\\Inner"), true);
    expectCopy(QStringLiteral("\\Software\\Old"));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Old\\Sub\\Inner")));
}

// After OpenKeyReadOnly, reads work, writes throw ERegistryException and DeleteValue returns
// false. A read-only open of a missing key returns false, and after CloseKey no key is open, so
// writes throw as well.
TEST_F(RegistryTest, ReadOnlyKeysRefuseWrites)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\RO"), true));
    reg.WriteInteger(QStringLiteral("v"), 1);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\RO")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("v")), 1);
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("v"), 2), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("v")));
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Missing")));
    reg.CloseKey();
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("v"), 2), ERegistryException);
}

// The inner scope ends the first handle before the database is reopened by path, so the value must
// come from the file. A separate SQLite connection then reads the journal mode, which SQLite keeps
// in the file once WAL is set.
TEST_F(RegistryTest, SettingsOutliveTheConnectionInWalMode)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Kept"), true));
        reg.WriteString(QStringLiteral("v"), QStringLiteral("stays"));
    }
    ASSERT_TRUE(RegistryDatabase::open(m_db));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Kept"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("v")), QStringLiteral("stays"));

    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(m_db.toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode;", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(raw);
    // Neither group nor others may read the database file.
    EXPECT_EQ(QFile::permissions(m_db) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

// Two REGISTRY_WRITER helpers and this process each write count values into \Software\Shared at
// the same time, with the prefixes first, second and parent. With count 150 the key must end with
// 3 * 150 = 450 names, each holding its own index.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceBothSucceed)
{
    constexpr int count = 150;
    QProcess first, second;
    for (QProcess *p : {&first, &second})
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(REGISTRY_WRITER), {m_db, QStringLiteral("first"), QString::number(count)});
    second.start(QStringLiteral(REGISTRY_WRITER), {m_db, QStringLiteral("second"), QString::number(count)});
    // This process writes too, at the same time.
    {
        TRegistry reg;
        for (int i = 0; i < count; ++i) {
            // Reopened on every pass, as the helper does with CloseKey between its writes.
            ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Shared"), true));
            reg.WriteInteger(QStringLiteral("parent%1").arg(i), i);
        }
    }
    for (QProcess *p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        // The helper exits 0 only when it opened the database as persistent, so a helper that fell
        // back also fails here.
        EXPECT_EQ(p->exitCode(), 0);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Shared"), false));
    const QStringList names = reg.GetValueNames();
    EXPECT_EQ(names.size(), 3 * count);
    for (const char *prefix : {"first", "second", "parent"})
        for (int i = 0; i < count; ++i) {
            const QString n = QString::fromLatin1(prefix) + QString::number(i);
            ASSERT_TRUE(reg.ValueExists(n)) << n.toStdString();
            EXPECT_EQ(reg.ReadInteger(n), i);
        }
}

// name selects the case and becomes the test name suffix; prepare spoils the file at path and may
// leave an open connection in holder, which the test closes before starting the helper.
struct BadStore
{
    const char *name;
    std::function<void(const QString &path, sqlite3 **holder)> prepare;
};

class RegistryBadStoreTest : public ::testing::TestWithParam<BadStore>
{
};

// For each spoiled file, open returns false and isPersistent is false, yet the registry still
// creates keys and reads back writes, and the file's bytes stay unchanged. The helper then runs on
// the same file; in the corrupt case it must exit with 1, print "default settings" on its error
// output and again leave the file alone.
TEST_P(RegistryBadStoreTest, StartsWithDefaultsAndLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.db"));
    sqlite3 *holder = nullptr;
    GetParam().prepare(path, &holder);
    // Snapshot taken after prepare, so the later comparisons catch any write to the spoiled file.
    const QByteArray before = testsupport::readFile(path);

    EXPECT_FALSE(RegistryDatabase::open(path, 200));
    EXPECT_FALSE(RegistryDatabase::isPersistent());
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Pelidor")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Pelidor"), true));
    reg.WriteInteger(QStringLiteral("v"), 3);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("v")), 3);
    EXPECT_EQ(testsupport::readFile(path), before);

    // Closing releases the exclusive lock of the locked case before the helper runs.
    if (holder)
        sqlite3_close(holder);
    // The helper program reports the same and ends normally, not by a crash.
    QProcess child;
    child.start(QStringLiteral(REGISTRY_WRITER), {path, QStringLiteral("x"), QStringLiteral("3")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // Checked only for the corrupt file; the locked file is no longer locked by now.
    if (QString::fromLatin1(GetParam().name) == QLatin1String("corrupt")) {
        EXPECT_EQ(child.exitCode(), 1);
        EXPECT_TRUE(child.readAllStandardError().contains("default settings"));
        EXPECT_EQ(testsupport::readFile(path), before);
    }
    // Called in the body because this suite does not use the RegistryTest fixture or its TearDown.
    RegistryDatabase::open();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryBadStoreTest,
    ::testing::Values(
        BadStore{"corrupt",
                 [](const QString &path, sqlite3 **) {
                     // The header text followed by 4096 filler bytes gives a file that starts like
                     // an SQLite database but cannot be opened as one.
                     QByteArray junk("SQLite format 3");
                     junk.append(QByteArray(4096, '\x5a'));
                     testsupport::writeFile(path, junk);
                 }},
        BadStore{"locked",
                 [](const QString &path, sqlite3 **holder) {
                     // Exclusive locking mode plus an exclusive transaction with an uncommitted
                     // insert keep the file locked for as long as holder stays open.
                     ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), holder), SQLITE_OK);
                     ASSERT_EQ(sqlite3_exec(*holder,
                                            "PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE t(x);"
                                            " BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);",
                                            nullptr, nullptr, nullptr),
                               SQLITE_OK);
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
