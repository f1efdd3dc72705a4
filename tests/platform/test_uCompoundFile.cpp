/*
 * Tests CompoundStorage, which reads and writes structured storage files made of named storages
 * that hold streams and further storages. Results are compared as whole trees: treeOf walks a file
 * with CompoundStorage itself, treeByOlefile lists it with the olefile library in a Python child
 * process, and both build the same path-to-bytes map. Changes live in a handle until commit, which
 * also brings in what other handles and processes committed. compound_tool supplies a
 * libgsf-written file, a second committing process and a process that dies before the final
 * rename. The other tests cover naming rules, stream positions, failed commits, permissions and
 * files that cannot be opened.
 */
#include "uCompoundFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

using Tree = std::map<QString, QByteArray>; // "A/B" -> bytes; storages map to "<dir>"
// Storages are entered with this marker so one map holds both kinds; the olefile script prints the
// same marker for a storage.
const QByteArray kDir("<dir>");

// Walks depth-first, joining names with '/'. A failing ASSERT returns only from the current call,
// so a broken child leaves its subtree out and the tree comparison fails.
void collect(CompoundStorage &storage, const QString &prefix, Tree &tree)
{
    for (const CompoundElement &e : storage.elements()) {
        const QString path = prefix.isEmpty() ? e.name : prefix + u'/' + e.name;
        if (e.kind == CompoundElementKind::Storage) {
            tree[path] = kDir;
            auto child = storage.openStorage(e.name);
            ASSERT_TRUE(child);
            collect(*child, path, tree);
        } else {
            auto stream = storage.openStream(e.name);
            ASSERT_TRUE(stream);
            tree[path] = stream->readAll();
        }
    }
}

// Uses EXPECT rather than ASSERT because the function returns a value; a file that cannot be
// opened gives an empty tree.
Tree treeOf(const QString &file)
{
    Tree tree;
    auto root = CompoundStorage::open(file);
    EXPECT_TRUE(root) << file.toStdString();
    if (root)
        collect(*root, {}, tree);
    return tree;
}

// The same listing made by Debian's olefile, a reader that shares no code
// with ours.
Tree treeByOlefile(const QString &file)
{
    // Each output line is the path, a tab and the hex of the stream bytes, or the hex of "<dir>"
    // for a storage; hex keeps binary data and newlines within one line.
    static const char *script = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
for entry in ole.listdir(streams=True, storages=True):
    path = '/'.join(entry)
    if ole.get_type(entry) == olefile.STGTY_STREAM:
        print(path + '\t' + ole.openstream(entry).read().hex())
    else:
        print(path + '\t' + '<dir>'.encode().hex())
)";
    QProcess py;
    py.start(testsupport::systemPython(), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    EXPECT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    Tree tree;
    // For example, "Replace/0/From\t616263" gives Replace/0/From → "abc". Lines with no tab, such
    // as the empty one after the final newline, are skipped.
    for (const QByteArray &line : py.readAllStandardOutput().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0)
            tree[QString::fromUtf8(line.left(tab))] = QByteArray::fromHex(line.mid(tab + 1));
    }
    return tree;
}

// setSize(0) comes before write because a write at position 0 overwrites in place and keeps the
// old size; nothing is committed here.
bool put(CompoundStorage &storage, const QString &name, const QByteArray &bytes)
{
    auto stream = storage.openStream(name);
    if (!stream)
        stream = storage.createStream(name);
    return stream && stream->setSize(0) && stream->write(bytes);
}

// Returns "<missing>" when the storage or the stream is absent, so a missing value differs from an
// empty one.
QByteArray get(CompoundStorage &storage, const QString &section, const QString &name)
{
    auto sub = storage.openStorage(section);
    auto stream = sub ? sub->openStream(name) : nullptr;
    return stream ? stream->readAll() : QByteArray("<missing>");
}

QString tool()
{
    return QStringLiteral(COMPOUND_TOOL);
}

class CompoundFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // A file with a storage holding streams and an empty storage, and a
    // stream at the top.
    QString makeSample(const QString &name = QStringLiteral("Site.vws"))
    {
        // The sample has History with Created and Time Open, an empty Tasks storage and an empty
        // Top stream, all committed before the path is returned.
        const QString file = path(name);
        auto root = CompoundStorage::create(file);
        EXPECT_TRUE(root);
        auto history = root->createStorage(QStringLiteral("History"));
        EXPECT_TRUE(put(*history, QStringLiteral("Created"), "Saturday 5 June 1999, 3:07pm"));
        EXPECT_TRUE(put(*history, QStringLiteral("Time Open"), QByteArray("\x7d\0\0\0", 4)));
        EXPECT_TRUE(root->createStorage(QStringLiteral("Tasks")));
        EXPECT_TRUE(put(*root, QStringLiteral("Top"), ""));
        EXPECT_TRUE(root->commit()) << root->lastError().toStdString();
        return file;
    }

    // Removed, with every file the test made, when the fixture ends.
    QTemporaryDir m_dir;
};

TEST_F(CompoundFileTest, TreeRoundTripsAndIndependentReaderAgrees)
{
    const QString file = path(QStringLiteral("Tree.vws"));
    QByteArray binary(5000, '\0'); // large enough for the big-block part of the format
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    // 31 characters, the longest name accepted; NamesAndPaths shows that 32 is refused.
    const QString longest(31, u'N');
    {
        // The scope releases the handle before the file is read back.
        auto root = CompoundStorage::create(file);
        ASSERT_TRUE(root);
        auto a = root->createStorage(QStringLiteral("Replace"));
        auto a0 = a->createStorage(QStringLiteral("0"));
        ASSERT_TRUE(put(*a0, QStringLiteral("From"), "abc"));
        ASSERT_TRUE(put(*a0, QStringLiteral("UseFile"), QByteArray(1, '\1')));
        // An empty stream must survive as an empty entry, not vanish.
        ASSERT_TRUE(put(*a0, QStringLiteral("Empty"), QByteArray()));
        ASSERT_TRUE(a->createStorage(QStringLiteral("Hollow")));
        ASSERT_TRUE(put(*root, QStringLiteral("Blob"), binary));
        ASSERT_TRUE(put(*root, longest, "x"));
        ASSERT_TRUE(root->commit()) << root->lastError().toStdString();
    }
    const Tree expected{
        {QStringLiteral("Replace"), kDir},
        {QStringLiteral("Replace/0"), kDir},
        {QStringLiteral("Replace/0/From"), "abc"},
        {QStringLiteral("Replace/0/UseFile"), QByteArray(1, '\1')},
        {QStringLiteral("Replace/0/Empty"), QByteArray()},
        {QStringLiteral("Replace/Hollow"), kDir},
        {QStringLiteral("Blob"), binary},
        {longest, "x"},
    };
    EXPECT_EQ(treeOf(file), expected);
    // The same map from olefile shows the file is readable by code outside this project.
    EXPECT_EQ(treeByOlefile(file), expected);
    EXPECT_TRUE(CompoundStorage::isCompoundFile(file));
}

// A file written by libgsf reads as the tree compound_tool built, and rewriting one stream through
// CompoundStorage leaves every other entry as libgsf wrote it.
TEST_F(CompoundFileTest, GsfWrittenFileReads)
{
    const QString file = path(QStringLiteral("ByGsf.vws"));
    ASSERT_EQ(QProcess::execute(tool(), {QStringLiteral("gsf"), file}), 0);
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const Tree expected{
        {QStringLiteral("Top"), "top-level"},
        {QStringLiteral("Alpha"), kDir},
        {QStringLiteral("Alpha/One"), "first"},
        {QStringLiteral("Alpha/Empty"), QByteArray()},
        {QStringLiteral("Alpha/Nested"), kDir},
        {QStringLiteral("Alpha/Nested/Deep"), all.repeated(40)},
        {QStringLiteral("Hollow"), kDir},
    };
    EXPECT_EQ(treeOf(file), expected);
    // Changing one value keeps the rest.
    auto root = CompoundStorage::open(file);
    ASSERT_TRUE(root);
    auto alpha = root->openStorage(QStringLiteral("alpha")); // names ignore case
    ASSERT_TRUE(alpha);
    ASSERT_TRUE(put(*alpha, QStringLiteral("One"), "changed"));
    ASSERT_TRUE(root->commit()) << root->lastError().toStdString();
    Tree changed = expected;
    changed[QStringLiteral("Alpha/One")] = "changed";
    EXPECT_EQ(treeByOlefile(file), changed);
}

TEST_F(CompoundFileTest, NamesAndPaths)
{
    auto root = CompoundStorage::open(makeSample());
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->createStorage(QString(32, u'N'))) << "longer than 31";
    EXPECT_FALSE(root->createStream(QString(32, u'N')));
    EXPECT_FALSE(root->createStorage(QStringLiteral("Replace\\0"))) << "only direct children are made";
    EXPECT_FALSE(root->createStorage(QString()));
    EXPECT_FALSE(root->createStorage(QStringLiteral("HISTORY"))) << "exists, names ignore case";
    EXPECT_FALSE(root->createStream(QStringLiteral("history"))) << "one name per level, whatever the kind";
    // With the replace flag the existing History becomes a new, empty storage, so its Created
    // stream is gone.
    EXPECT_TRUE(root->createStorage(QStringLiteral("History"), true)) << "replace";
    EXPECT_EQ(get(*root, QStringLiteral("History"), QStringLiteral("Created")), "<missing>");

    auto tasks = root->openStorage(QStringLiteral("Tasks"));
    ASSERT_TRUE(tasks->createStorage(QStringLiteral("7")));
    EXPECT_TRUE(root->openStorage(QStringLiteral("Tasks\\7")));
    EXPECT_FALSE(root->openStorage(QStringLiteral("Tasks\\8")));
    // The doubled backslash leaves an empty path component, which is refused.
    EXPECT_FALSE(root->openStorage(QStringLiteral("Tasks\\\\7")));
    EXPECT_FALSE(root->openStorage(QStringLiteral("Top"))) << "a stream is no storage";
    EXPECT_FALSE(root->openStream(QStringLiteral("Tasks"))) << "a storage is no stream";

    // Destroying matches any case; a second attempt finds nothing.
    EXPECT_TRUE(root->destroyElement(QStringLiteral("tasks")));
    EXPECT_FALSE(root->destroyElement(QStringLiteral("Tasks")));
    EXPECT_FALSE(tasks->isValid()) << "a handle of a destroyed storage";
    EXPECT_FALSE(tasks->createStorage(QStringLiteral("9")));
}

// Changes, even after a sub-storage commit, are visible through the handle while the file keeps
// its old bytes; releasing the root without a root commit leaves the file as it was.
TEST_F(CompoundFileTest, NothingReachesTheDiskBeforeCommit)
{
    const QString file = makeSample();
    const QByteArray before = testsupport::readFile(file);
    {
        auto root = CompoundStorage::open(file);
        ASSERT_TRUE(root);
        auto history = root->openStorage(QStringLiteral("History"));
        ASSERT_TRUE(put(*history, QStringLiteral("Created"), "changed"));
        EXPECT_TRUE(history->commit()) << "a sub-storage commits into the root's transaction";
        EXPECT_EQ(get(*root, QStringLiteral("History"), QStringLiteral("Created")), "changed");
        EXPECT_EQ(testsupport::readFile(file), before);
    }
    EXPECT_EQ(testsupport::readFile(file), before) << "released without commit";
}

// Writing 7 bytes, then 4 at offset 0, overwrites in place and keeps size 7. Writing at 9, past
// the end, pads offsets 7 and 8 with zeros, giving size 10. setSize(2) truncates, and read(100)
// returns only the 2 bytes left.
TEST_F(CompoundFileTest, StreamPositionsAndSizes)
{
    auto root = CompoundStorage::open(makeSample());
    ASSERT_TRUE(root);
    auto s = root->createStream(QStringLiteral("S"));
    ASSERT_TRUE(s->write("1234567"));
    ASSERT_TRUE(s->seek(0));
    ASSERT_TRUE(s->write(QByteArray("\5\0\0\0", 4)));
    EXPECT_EQ(s->size(), 7);
    ASSERT_TRUE(s->seek(9));
    ASSERT_TRUE(s->write("X"));
    ASSERT_TRUE(s->seek(0));
    EXPECT_EQ(s->readAll(), QByteArray("\5\0\0\0" "567\0\0X", 10));
    ASSERT_TRUE(s->setSize(2));
    ASSERT_TRUE(s->seek(0));
    EXPECT_EQ(s->read(100), QByteArray("\5\0", 2));
    ASSERT_TRUE(root->commit());
    // Read back by a fresh walk of the same file, so only committed data counts.
    EXPECT_EQ(treeOf(root->fileName())[QStringLiteral("S")], QByteArray("\5\0", 2));
}

// Two handles on one file change different parts. The second commit merges into what the first
// wrote instead of replacing it, so both sets of changes and the sample's Created survive.
TEST_F(CompoundFileTest, TwoHandlesKeepEachOthersCommits)
{
    const QString file = makeSample();
    auto a = CompoundStorage::open(file);
    auto b = CompoundStorage::open(file);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(put(*a->openStorage(QStringLiteral("History")), QStringLiteral("Last Open"), "by a"));
    ASSERT_TRUE(put(*b->createStorage(QStringLiteral("Internet")), QStringLiteral("Server"), "by b"));
    ASSERT_TRUE(b->destroyElement(QStringLiteral("Top")));
    ASSERT_TRUE(a->commit()) << a->lastError().toStdString();
    ASSERT_TRUE(b->commit()) << b->lastError().toStdString();
    // b's commit rebuilt Tasks from disk; a removal by a now must stick too.
    ASSERT_TRUE(a->destroyElement(QStringLiteral("Tasks")));
    ASSERT_TRUE(a->commit());

    const Tree tree = treeByOlefile(file);
    EXPECT_EQ(tree.at(QStringLiteral("History/Last Open")), "by a");
    EXPECT_EQ(tree.at(QStringLiteral("History/Created")), "Saturday 5 June 1999, 3:07pm");
    EXPECT_EQ(tree.at(QStringLiteral("Internet/Server")), "by b");
    EXPECT_EQ(tree.count(QStringLiteral("Top")), 0u);
    EXPECT_EQ(tree.count(QStringLiteral("Tasks")), 0u);
    EXPECT_EQ(get(*a, QStringLiteral("Internet"), QStringLiteral("Server")), "by b")
        << "a commit also brings in what others committed";
}

// Two compound_tool processes commit 25 values each into their own section at the same time. The
// file must end with all 50 values plus the sample's History, and no file with a .lock suffix may
// be left beside it.
TEST_F(CompoundFileTest, TwoProcessesCommittingAtOnceBothKept)
{
    const QString file = makeSample();
    const int count = 25;
    QProcess first, second;
    first.start(tool(), {QStringLiteral("loop"), file, QStringLiteral("First"), QString::number(count)});
    second.start(tool(), {QStringLiteral("loop"), file, QStringLiteral("Second"), QString::number(count)});
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    const Tree tree = treeOf(file);
    for (const QString &section : {QStringLiteral("First"), QStringLiteral("Second")}) {
        for (int i = 0; i < count; ++i) {
            const QString key = section + QStringLiteral("/k") + QString::number(i);
            ASSERT_EQ(tree.count(key), 1u) << key.toStdString();
            EXPECT_EQ(tree.at(key), (section + QStringLiteral("-k") + QString::number(i)).toUtf8());
        }
    }
    EXPECT_EQ(tree.at(QStringLiteral("History/Created")), "Saturday 5 June 1999, 3:07pm");
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".lock")));
}

// The helper's hook ends it with code 70 after the new file is written beside the old one and
// before the rename. The old file's bytes stay as they were, and one temporary file named after it
// is left.
TEST_F(CompoundFileTest, CrashBeforeRenameLeavesTheOldFile)
{
    const QString file = makeSample();
    const QByteArray before = testsupport::readFile(file);
    QProcess crash;
    crash.start(tool(), {QStringLiteral("crash"), file, QStringLiteral("History"), QStringLiteral("Created"), QStringLiteral("lost")});
    ASSERT_TRUE(crash.waitForFinished(60000));
    ASSERT_EQ(crash.exitCode(), 70) << "the helper died between writing and renaming";

    EXPECT_EQ(testsupport::readFile(file), before);
    const QStringList left = QDir(m_dir.path()).entryList({QStringLiteral("Site.vws.tmp-*")}, QDir::Files);
    EXPECT_EQ(left.size(), 1) << "the new file was written beside it";

    // The dead program's lock is stale: the next commit goes through and
    // tidies the half-finished file away.
    auto root = CompoundStorage::open(file);
    ASSERT_TRUE(root);
    // The value "lost" never reached the project.
    EXPECT_EQ(get(*root, QStringLiteral("History"), QStringLiteral("Created")), "Saturday 5 June 1999, 3:07pm");
    ASSERT_TRUE(put(*root->openStorage(QStringLiteral("History")), QStringLiteral("Last Open"), "later"));
    ASSERT_TRUE(root->commit()) << root->lastError().toStdString();
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("Site.vws.tmp-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(treeByOlefile(file).at(QStringLiteral("History/Last Open")), "later");
}

// A commit fails when the file was replaced by non-compound text or removed: the file is left as
// found, lastError is set and the changes stay pending. Once a valid file is back, the same handle
// commits them.
TEST_F(CompoundFileTest, FailedCommitIsReportedAndKeepsTheChanges)
{
    const QString file = makeSample();
    auto root = CompoundStorage::open(file);
    ASSERT_TRUE(root);
    ASSERT_TRUE(put(*root->openStorage(QStringLiteral("History")), QStringLiteral("Last Open"), "pending"));

    // Someone put a text file where the project was: it is not overwritten.
    testsupport::writeFile(file, "[Tasks]\r\nCount=0\r\n");
    EXPECT_FALSE(root->commit());
    EXPECT_FALSE(root->lastError().isEmpty());
    EXPECT_EQ(testsupport::readFile(file), "[Tasks]\r\nCount=0\r\n");
    EXPECT_TRUE(root->hasPendingChanges());

    QFile::remove(file);
    EXPECT_FALSE(root->commit());
    EXPECT_FALSE(QFile::exists(file)) << "a removed project is not made again from one handle's changes";

    // A new sample at the same path gives the pending change a valid file to merge into.
    makeSample();
    EXPECT_TRUE(root->commit()) << "the changes were kept for the next commit";
    EXPECT_EQ(treeOf(file).at(QStringLiteral("History/Last Open")), "pending");
}

// A created file is readable and writable by its owner only; after group bits are added by hand, a
// commit, which rewrites the file, keeps them.
TEST_F(CompoundFileTest, NewFilesAreTheOwnersAndRewritesKeepPermissions)
{
    const QString file = makeSample();
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // QFile's ReadUser and WriteUser describe the current user rather than the file's mode bits,
    // so they are masked out.
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
    const auto shared = ownerOnly | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(file, shared));
    auto root = CompoundStorage::open(file);
    ASSERT_TRUE(put(*root->openStorage(QStringLiteral("History")), QStringLiteral("Last Open"), "x"));
    ASSERT_TRUE(root->commit());
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), shared);
}

TEST_F(CompoundFileTest, OpenAndCreateRefuseWhatTheyCannotUse)
{
    QString error;
    EXPECT_FALSE(CompoundStorage::open(path(QStringLiteral("none.vws")), &error));
    EXPECT_FALSE(error.isEmpty());
    testsupport::writeFile(path(QStringLiteral("old.vws")), "[Tasks]\r\nCount=0\r\n");
    EXPECT_FALSE(CompoundStorage::isCompoundFile(path(QStringLiteral("old.vws"))));
    EXPECT_FALSE(CompoundStorage::open(path(QStringLiteral("old.vws"))));
    // Cut to its first 700 bytes, the file still passes isCompoundFile, yet open refuses it and
    // sets error.
    QByteArray damaged = testsupport::readFile(makeSample());
    damaged.truncate(700);
    testsupport::writeFile(path(QStringLiteral("damaged.vws")), damaged);
    EXPECT_TRUE(CompoundStorage::isCompoundFile(path(QStringLiteral("damaged.vws"))));
    EXPECT_FALSE(CompoundStorage::open(path(QStringLiteral("damaged.vws")), &error));
    // create fails when the folder does not exist.
    EXPECT_FALSE(CompoundStorage::create(path(QStringLiteral("no/such/folder.vws"))));

    // A created file replaces what was there, and starts empty.
    const QString file = makeSample(QStringLiteral("Replaced.vws"));
    // create on an existing file starts with no elements, and after the commit olefile lists
    // nothing either.
    auto fresh = CompoundStorage::create(file);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->elements().isEmpty());
    ASSERT_TRUE(fresh->commit());
    EXPECT_TRUE(treeByOlefile(file).empty());
}

} // namespace
