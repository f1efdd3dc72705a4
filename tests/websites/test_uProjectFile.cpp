#include "uProjectFile.h"

#include "TestSupport.h"

#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// path "Internet/Port" -> bytes, as Debian's olefile reads the file.
std::map<QString, QByteArray> streamsByOlefile(const QString &file)
{
    // The script prints one line per stream: its path joined with '/', a tab, then the contents in
    // hex, so binary values survive the text pipe.
    static const char *script = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
for entry in ole.listdir(streams=True, storages=False):
    print('/'.join(entry) + '\t' + ole.openstream(entry).read().hex())
)";
    QProcess py;
    py.start(testsupport::systemPython(), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // The timeout is one minute. If Python cannot start or hangs, these expectations fail and
    // whatever output exists is still parsed.
    EXPECT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    std::map<QString, QByteArray> streams;
    for (const QByteArray &line : py.readAllStandardOutput().split('\n')) {
        // The check tab > 0 skips the empty last line after the final newline and any line without
        // a path.
        const int tab = line.indexOf('\t');
        if (tab > 0)
            streams[QString::fromUtf8(line.left(tab))] = QByteArray::fromHex(line.mid(tab + 1));
    }
    return streams;
}

// Each test gets its own temporary directory holding one project file, whose name contains a
// space.
class ProjectFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = m_dir.path() + QStringLiteral("/My Site.vws");
        // The file is committed empty before the test starts, so every default read below comes
        // from a real file with no streams.
        auto created = CompoundStorage::create(m_file);
        ASSERT_TRUE(created && created->commit());
        reopen();
    }

    // Replaces m_root with a fresh handle on the same file. Tests call it to show that what they
    // wrote is read from disk, not from state kept by the old handle.
    void reopen()
    {
        m_root = CompoundStorage::open(m_file);
        ASSERT_TRUE(m_root);
    }

    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<CompoundStorage> m_root;
};

// Returns four bytes, least significant first, as integers are stored in the file. For example, 21
// gives 15 00 00 00 in hex.
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Walks the whole ProjectValues table three times: defaults on an empty file, one non-default
// write per key, and a read back after reopening.
TEST_F(ProjectFileTest, EveryKeyHasItsDefaultAndRoundTrips)
{
    using T = TProjectValueType;
    const QString entry = QStringLiteral("0");
    // Each string key gets a text naming its own key and section, so a value that lands under the
    // wrong key is caught.
    auto sample = [](const TProjectValue &v) { return QStringLiteral("%1 of %2").arg(QLatin1String(v.Key), QLatin1String(v.Section)); };

    // An empty project file reads every default.
    for (const TProjectValue *v : ProjectValues) {
        SCOPED_TRACE(std::string(v->Section) + "\\" + v->Key);
        // Per-entry keys live under an entry section, here "0". Other keys take an empty entry.
        const QString e = v->PerEntry ? entry : QString();
        switch (v->Type) {
        // String and Buffer keys read empty when absent. Integer and Boolean keys fall back to the
        // table's Default.
        case T::String: EXPECT_EQ(ReadProjectString(m_root.get(), *v, e), QString()); break;
        case T::Integer: EXPECT_EQ(ReadProjectInteger(m_root.get(), *v, e), v->Default); break;
        case T::Boolean: EXPECT_EQ(ReadProjectBool(m_root.get(), *v, e), v->Default != 0); break;
        case T::Buffer: EXPECT_EQ(ReadProjectBuffer(m_root.get(), *v, 16, e), QByteArray()); break;
        }
    }
    // A few defaults are pinned by value, so a changed table entry also shows up here.
    EXPECT_EQ(ReadProjectInteger(m_root.get(), ProjectValue::Port), 21);
    EXPECT_EQ(ReadProjectInteger(m_root.get(), ProjectValue::TimeOut), 10);
    EXPECT_TRUE(ReadProjectBool(m_root.get(), ProjectValue::NoPublish)) << "a file without Publishing publishes nothing";
    EXPECT_EQ(ReadProjectInteger(m_root.get(), ProjectValue::TaskPriority, entry), 1);
    EXPECT_TRUE(ReadProjectBool(m_root.get(), ProjectValue::DocumentOpen, entry));

    // Every key written with something other than its default...
    std::map<QString, QByteArray> expected;
    // n counts keys in table order, so the value Default - 1000 * n never equals the key's
    // default. For example, if the third key in the table is an integer, it is written as Default
    // - 3000.
    int n = 0;
    for (const TProjectValue *v : ProjectValues) {
        SCOPED_TRACE(std::string(v->Section) + "\\" + v->Key);
        const QString e = v->PerEntry ? entry : QString();
        // The olefile reader names streams with '/', so the section's backslashes are turned into
        // slashes to build the expected map key.
        const QString path = ProjectSection(*v, e).replace(u'\\', u'/') + u'/' + QLatin1String(v->Key);
        ++n;
        switch (v->Type) {
        case T::String:
            ASSERT_TRUE(WriteProjectString(m_root.get(), *v, sample(*v), e));
            expected[path] = sample(*v).toUtf8();
            break;
        case T::Integer:
            // Integers are expected on disk as four little-endian bytes.
            ASSERT_TRUE(WriteProjectInteger(m_root.get(), *v, v->Default - 1000 * n, e));
            expected[path] = le32(v->Default - 1000 * n);
            break;
        case T::Boolean:
            ASSERT_TRUE(WriteProjectBool(m_root.get(), *v, v->Default == 0, e));
            // Booleans are expected as a single byte: 1 for true, 0 for false.
            expected[path] = QByteArray(1, v->Default == 0 ? '\1' : '\0');
            break;
        case T::Buffer:
            ASSERT_TRUE(WriteProjectBuffer(m_root.get(), *v, QByteArray("\0\1\2\3\4", 5), e));
            expected[path] = QByteArray("\0\1\2\3\4", 5);
            break;
        }
    }
    // ...is read back from a fresh handle...
    reopen();
    // n restarts at zero, so each integer key expects the same Default - 1000 * n it was written
    // with.
    n = 0;
    for (const TProjectValue *v : ProjectValues) {
        SCOPED_TRACE(std::string(v->Section) + "\\" + v->Key);
        const QString e = v->PerEntry ? entry : QString();
        ++n;
        switch (v->Type) {
        case T::String: EXPECT_EQ(ReadProjectString(m_root.get(), *v, e), sample(*v)); break;
        case T::Integer: EXPECT_EQ(ReadProjectInteger(m_root.get(), *v, e), v->Default - 1000 * n); break;
        case T::Boolean: EXPECT_EQ(ReadProjectBool(m_root.get(), *v, e), v->Default == 0); break;
        // The buffer is read with length 5, the size written. The defaults loop asked for 16 and
        // still got an empty result.
        case T::Buffer: EXPECT_EQ(ReadProjectBuffer(m_root.get(), *v, 5, e), QByteArray("\0\1\2\3\4", 5)); break;
        }
    }
    // ...and an independent reader finds exactly these streams and bytes.
    EXPECT_EQ(streamsByOlefile(m_file), expected);
}

// A stored -1 reads back as 0, while 0 and 3 pass through unchanged.
TEST_F(ProjectFileTest, TaskFilterMinusOneShowsAll)
{
    for (const qint32 stored : {-1, 0, 3}) {
        ASSERT_TRUE(WriteProjectInteger(m_root.get(), ProjectValue::TaskFilter, stored));
        EXPECT_EQ(ReadTaskFilter(m_root.get()), stored == -1 ? 0 : stored);
    }
}

// Twelve entries make the order matter beyond single-digit entry names, where text order and
// numeric order differ ("10" sorts before "2").
TEST_F(ProjectFileTest, ReplaceEntries)
{
    QList<TReplaceDetails> list;
    for (int i = 0; i < 12; ++i)
        list.append({QStringLiteral("from%1").arg(i), QStringLiteral("to%1\r\nline").arg(i), QStringLiteral("/f%1").arg(i), i % 2 == 0});
    // Entry 3 loses its From, so the reader is expected to skip it.
    list[3].From.clear();
    ASSERT_TRUE(WriteReplaceList(m_root.get(), list));
    reopen();
    const QList<TReplaceDetails> read = ReadReplaceList(m_root.get());
    ASSERT_EQ(read.size(), 11) << "the entry without From is left out";
    int r = 0;
    // r indexes the read list, which is one shorter because entry 3 is gone.
    for (int i = 0; i < 12; ++i) {
        if (i == 3)
            continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(read[r].From, list[i].From) << "entries keep their order past 9";
        EXPECT_EQ(read[r].ReplaceText, list[i].ReplaceText);
        EXPECT_EQ(read[r].UseFile, list[i].UseFile);
        // Odd entries were written with a FileName but with UseFile false, and are expected to
        // read that name back empty.
        EXPECT_EQ(read[r].FileName, list[i].UseFile ? list[i].FileName : QString()) << "FileName only with UseFile";
        ++r;
    }
    // Rewriting with a single entry must remove sections 1 to 10 from the earlier write, leaving
    // only "0".
    ASSERT_TRUE(WriteReplaceList(m_root.get(), {{QStringLiteral("only"), QString(), QString(), false}}));
    reopen();
    EXPECT_EQ(StgListSections(m_root.get(), QStringLiteral("Replace")), QStringList{QStringLiteral("0")})
        << "a rewrite leaves no old entry behind";
}

TEST_F(ProjectFileTest, UploadTagsAndExtensions)
{
    QList<TUploadTag> tags;
    bool upload = true;
    // Upload flags alternate over DefaultUploadTags, so both True and False get written.
    for (const auto &pair : DefaultUploadTags) {
        tags.append({QLatin1String(pair[0]), QLatin1String(pair[1]), upload});
        upload = !upload;
    }
    ASSERT_TRUE(WriteUploadTags(m_root.get(), tags));
    // Each tag is stored under its own name in UploadTags as one string: the attribute, a comma,
    // then True or False.
    EXPECT_EQ(StgReadString(m_root.get(), QStringLiteral("UploadTags"), QStringLiteral("IMG")), QStringLiteral("SRC,True"));
    EXPECT_EQ(StgReadString(m_root.get(), QStringLiteral("UploadTags"), QStringLiteral("APPLET")), QStringLiteral("CODE,False"));
    reopen();
    QList<TUploadTag> read = ReadUploadTags(m_root.get());
    ASSERT_EQ(read.size(), tags.size());
    // The comparison goes through a map keyed by tag, so the read order need not match the written
    // order.
    std::map<QString, std::pair<QString, bool>> byTag;
    for (const TUploadTag &t : read)
        byTag[t.Tag] = {t.Attribute, t.Upload};
    for (const TUploadTag &t : tags)
        EXPECT_EQ(byTag[t.Tag], std::make_pair(t.Attribute, t.Upload)) << t.Tag.toStdString();

    EXPECT_EQ(DefaultExtensions(), (QStringList{QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("shtm"), QStringLiteral("shtml")}));
    QStringList extensions = DefaultExtensions();
    // Eight extra extensions make twelve in all, beyond the single-digit entry names.
    for (int i = 0; i < 8; ++i)
        extensions.append(QStringLiteral("x%1").arg(i));
    ASSERT_TRUE(WriteExtensions(m_root.get(), extensions));
    reopen();
    EXPECT_EQ(ReadExtensions(m_root.get()), extensions);
    // A shorter list must replace the longer one entirely, with no stale entries read back.
    ASSERT_TRUE(WriteExtensions(m_root.get(), {QStringLiteral("asp")}));
    EXPECT_EQ(ReadExtensions(m_root.get()), QStringList{QStringLiteral("asp")});
}

TEST_F(ProjectFileTest, Tasks)
{
    // now is what Begin falls back to when its stored text cannot be parsed.
    const double now = 45000.25;
    auto tasks = StgOpenSection(m_root.get(), QStringLiteral("Tasks"), true);
    TTaskDetails full;
    // NewTaskKey is given the Tasks section so that the key it makes does not name an existing
    // task.
    full.Key = NewTaskKey(tasks.get());
    full.Subject = QStringLiteral("Fix links");
    full.To = QStringLiteral("Ann");
    full.From = QStringLiteral("Bob");
    full.FileName = QStringLiteral("/site/index.html");
    full.Category = QStringLiteral("Web");
    full.Status = 2;
    full.Priority = 0;
    // Task dates are day numbers with the time of day as a fraction. As the date tests below
    // confirm, 36316.5 is noon on 5 June 1999.
    full.Due = 36316.5;
    full.Begin = 36310.125;
    full.Description = QStringLiteral("first line\r\nsecond line\r\n");
    ASSERT_TRUE(WriteTask(tasks.get(), full));
    TTaskDetails bare;
    bare.Key = NewTaskKey(tasks.get());
    bare.Subject = QStringLiteral("Bare");
    bare.Due = bare.Begin = 40000;
    ASSERT_TRUE(WriteTask(tasks.get(), bare));
    // This task section has To but no Subject, so the reader must drop it.
    ASSERT_TRUE(StgOpenSection(tasks.get(), QStringLiteral("nosubject"), true));
    ASSERT_TRUE(StgWriteString(tasks.get(), QStringLiteral("nosubject"), QStringLiteral("To"), QStringLiteral("x")));
    // Dates that older programs wrote with a decimal comma, or garbled.
    ASSERT_TRUE(StgWriteString(tasks.get(), bare.Key, QStringLiteral("Due"), QStringLiteral("36316,5")));
    ASSERT_TRUE(StgWriteString(tasks.get(), bare.Key, QStringLiteral("Begin"), QStringLiteral("soon")));
    ASSERT_TRUE(StgCommit(m_root.get()));
    // Dates are stored as text with '.' as the decimal separator.
    EXPECT_EQ(StgReadString(m_root.get(), QStringLiteral("Tasks\\") + full.Key, QStringLiteral("Due")), QStringLiteral("36316.5"));

    reopen();
    QList<TTaskDetails> list = ReadTaskList(m_root.get(), now);
    ASSERT_EQ(list.size(), 2) << "a task without Subject is dropped";
    // The tasks are expected in the order they were written here, with full first.
    const TTaskDetails &a = list[0];
    EXPECT_EQ(a.Key, full.Key);
    EXPECT_EQ(a.Subject, full.Subject);
    EXPECT_EQ(a.To, full.To);
    EXPECT_EQ(a.From, full.From);
    EXPECT_EQ(a.FileName, full.FileName);
    EXPECT_EQ(a.Category, full.Category);
    EXPECT_EQ(a.Status, 2);
    EXPECT_EQ(a.Priority, 0);
    EXPECT_EQ(a.Due, 36316.5);
    EXPECT_EQ(a.Begin, 36310.125);
    EXPECT_EQ(a.Description, full.Description);
    // ShortDescription is the description's text before the first line break.
    EXPECT_EQ(a.ShortDescription, QStringLiteral("first line"));
    const TTaskDetails &b = list[1];
    EXPECT_EQ(b.Status, 0);
    EXPECT_EQ(b.Priority, 1) << "normal priority when the key is missing";
    EXPECT_EQ(b.Due, 36316.5);
    // The unparseable Begin falls back to the now passed to ReadTaskList.
    EXPECT_EQ(b.Begin, now);
    EXPECT_EQ(b.ShortDescription, QString());

    // A full save renumbers in list order, past 9 too, and keeps the filter.
    QList<TTaskDetails> many;
    // These are twelve copies of bare with keys that are not numbers. The save must give them keys
    // "0" to "11" in list order.
    for (int i = 0; i < 12; ++i) {
        TTaskDetails t = bare;
        t.Key = QStringLiteral("old%1").arg(i);
        t.Subject = QStringLiteral("task %1").arg(i);
        many.append(t);
    }
    // 4 is the filter stored alongside the tasks, and TaskCount records how many were saved.
    ASSERT_TRUE(WriteTaskList(m_root.get(), many, 4));
    reopen();
    EXPECT_EQ(ReadProjectInteger(m_root.get(), ProjectValue::TaskCount), 12);
    EXPECT_EQ(ReadTaskFilter(m_root.get()), 4);
    list = ReadTaskList(m_root.get(), now);
    ASSERT_EQ(list.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(list[i].Key, QString::number(i));
        EXPECT_EQ(list[i].Subject, QStringLiteral("task %1").arg(i));
    }
}

TEST(ProjectTaskKeys, DifferentTimesGiveDifferentKeys)
{
    // MakeTaskKey writes year, month, day, hour, minute, second and milliseconds as fixed-width
    // digits, as the first expectation shows.
    const auto at = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return MakeTaskKey(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC));
    };
    EXPECT_EQ(at(1999, 6, 2, 14, 5, 9, 45), QStringLiteral("19990602140509045"));
    // Without zero padding, 12 January and 2 November at 01:02:03.004 would both give
    // "19991121234", and 01:11 and 11:01 would also collide. Padding keeps the keys apart.
    EXPECT_NE(at(1999, 1, 12, 1, 2, 3, 4), at(1999, 11, 2, 1, 2, 3, 4));
    EXPECT_NE(at(2024, 1, 1, 1, 11, 1, 1), at(2024, 1, 1, 11, 1, 1, 1));
    // Even the largest date stays within 31 characters, the limit for element names in a compound
    // file.
    EXPECT_LE(at(9999, 12, 31, 23, 59, 59, 999).size(), 31);
}

TEST_F(ProjectFileTest, NewTaskKeysNeverMeetAnExistingTask)
{
    auto tasks = StgOpenSection(m_root.get(), QStringLiteral("Tasks"), true);
    // Another program's tasks hold every key of the next two seconds.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // Fills the Tasks section with a storage for every millisecond of the next two seconds, using
    // the keys MakeTaskKey gives for those times.
    for (int ms = 0; ms < 2000; ++ms)
        ASSERT_TRUE(tasks->createStorage(MakeTaskKey(start.addMSecs(ms))));
    const QString key = NewTaskKey(tasks.get());
    // The key must be free even though every time-based key in that window is taken.
    EXPECT_FALSE(tasks->openStorage(key)) << key.toStdString();

    QSet<QString> seen;
    for (int i = 0; i < 500; ++i) {
        // With no section to check against, 500 keys made in quick succession must still all
        // differ and fit the 31-character limit.
        const QString k = NewTaskKey(nullptr);
        EXPECT_FALSE(seen.contains(k)) << "made twice: " << k.toStdString();
        EXPECT_LE(k.size(), 31);
        seen.insert(k);
    }
}

TEST(ProjectDates, TextsDoNotDependOnTheLocale)
{
    const QLocale saved;
    // The default locale becomes German, which uses a decimal comma and other day and month names.
    // This shows that none of it leaks into project texts.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        QDateTime when;
        const char *text;
    };
    // Hours use a 12-hour clock with am/pm, so 0:05 prints as 12:05am and 12:00 as 12:00pm.
    const Case cases[] = {
        {QDateTime(QDate(1999, 6, 5), QTime(15, 7)), "Saturday 5 June 1999, 3:07pm"},
        {QDateTime(QDate(2001, 12, 24), QTime(0, 5)), "Monday 24 December 2001, 12:05am"},
        {QDateTime(QDate(2024, 2, 29), QTime(12, 0)), "Thursday 29 February 2024, 12:00pm"},
        {QDateTime(QDate(2024, 3, 1), QTime(11, 59)), "Friday 1 March 2024, 11:59am"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatProjectDate(c.when), QLatin1String(c.text));

    const QDateTime noon(QDate(1999, 6, 5), QTime(12, 0));
    // 5 June 1999 is day 36316, and noon adds half a day.
    EXPECT_EQ(DateTimeToTaskDate(noon), 36316.5);
    EXPECT_EQ(TaskDateToText(36316.5), QStringLiteral("36316.5")) << "'.' whatever the locale";
    EXPECT_EQ(TaskDateToDateTime(36316.5), noon);
    // Restores the saved default locale so later tests run with the locale they started with.
    QLocale::setDefault(saved);
}

TEST(ProjectDates, TaskDateTexts)
{
    struct Case
    {
        const char *text;
        bool ok;
        double value;
    };
    // Accepted: '.' or ',' as the one decimal separator, surrounding spaces, a sign and an
    // exponent. Rejected: a comma used together with a point, several commas, empty text, nan and
    // words.
    const Case cases[] = {
        {"36316.5", true, 36316.5},
        {"36316,5", true, 36316.5},
        {" 45000.123456789 ", true, 45000.123456789},
        {"36316", true, 36316},
        {"-1.25", true, -1.25},
        {"1.5E-5", true, 1.5e-5},
        {"1,5E-5", true, 1.5e-5},
        {"36,316.5", false, 0},
        {"1,2,3", false, 0},
        {"", false, 0},
        {"nan", false, 0},
        {"soon", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(TextToTaskDate(QLatin1String(c.text), value), c.ok);
        // value is checked only on success. What a failed parse leaves there is not tested.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
    // Written texts read back exactly.
    for (const double d : {36316.5, 45123.987654321, 0.0, -1.25, 2958465.99998843}) {
        // back starts at -7 so that the 0.0 case cannot pass by chance.
        double back = -7;
        EXPECT_TRUE(TextToTaskDate(TaskDateToText(d), back));
        EXPECT_EQ(back, d) << TaskDateToText(d).toStdString();
    }
    // Before the base day the fraction still counts from midnight.
    EXPECT_EQ(TaskDateToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(DateTimeToTaskDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // A fraction this close to 1 gives midnight of the next day rather than a time just before it.
    EXPECT_EQ(TaskDateToDateTime(36316.99999999999), QDateTime(QDate(1999, 6, 6), QTime(0, 0)));
}

// Only a trailing .vws is removed before .chk or .dsk is added. A dot in a directory name and an
// earlier dot in the file name are kept.
TEST(ProjectSideFiles, NamedAfterTheProjectFile)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/Sites/Shop.vws", "/Sites/Shop"},
        {"/home/ann/My Site.vws", "/home/ann/My Site"},
        {"/a.b/site", "/a.b/site"},
        {"/x/site.old.vws", "/x/site.old"},
    };
    for (const auto &[project, base] : cases) {
        EXPECT_EQ(ProjectLockFileName(QLatin1String(project)), QLatin1String(base) + QStringLiteral(".chk"));
        EXPECT_EQ(ProjectSignalFileName(QLatin1String(project)), QLatin1String(base) + QStringLiteral(".dsk"));
    }
}

// Two handles on one file: m_root writes a setting, the other handle adds a task and commits, then
// m_root writes again.
TEST_F(ProjectFileTest, TwoHandlesOnOneProjectKeepBothWrites)
{
    auto other = CompoundStorage::open(m_file);
    ASSERT_TRUE(other);
    ASSERT_TRUE(WriteProjectString(m_root.get(), ProjectValue::Server, QStringLiteral("ftp.one")));
    auto tasks = StgOpenSection(other.get(), QStringLiteral("Tasks"), true);
    TTaskDetails task;
    task.Key = NewTaskKey(tasks.get());
    task.Subject = QStringLiteral("from the other copy");
    ASSERT_TRUE(WriteTask(tasks.get(), task));
    ASSERT_TRUE(StgCommit(other.get()));
    ASSERT_TRUE(WriteProjectString(m_root.get(), ProjectValue::CSSFiles, QStringLiteral("default.css")));

    // After reopening, both settings from m_root and the task from the other handle must be
    // present, so neither handle's state overwrote the other's.
    reopen();
    EXPECT_EQ(ReadProjectString(m_root.get(), ProjectValue::Server), QStringLiteral("ftp.one"));
    EXPECT_EQ(ReadProjectString(m_root.get(), ProjectValue::CSSFiles), QStringLiteral("default.css"));
    const QList<TTaskDetails> list = ReadTaskList(m_root.get(), 0);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Subject, task.Subject);
}

} // namespace

namespace {

// Writes each "Section/Entry/Key" stream with its raw bytes, as a project of
// an older version holds them.
void writeRawProject(const QString &file, const std::map<QString, QByteArray> &streams)
{
    // Each test expects exactly the given streams afterwards, even when this is called again on an
    // existing file, so the file is built anew each time.
    auto root = CompoundStorage::create(file);
    ASSERT_TRUE(root);
    for (const auto &[path, bytes] : streams) {
        const QStringList parts = path.split(u'/');
        std::unique_ptr<CompoundStorage> level;
        CompoundStorage *at = root.get();
        // Every part except the last names a section, created if missing. The last part names the
        // stream.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            level = StgOpenSection(at, parts[i], true);
            ASSERT_TRUE(level);
            at = level.get();
        }
        auto stream = at->createStream(parts.last(), true);
        // Bytes are written unchanged, with no encoding, so the test controls exactly what an
        // older program would have left behind.
        ASSERT_TRUE(stream && stream->write(bytes));
    }
    ASSERT_TRUE(root->commit());
}

} // namespace

// For each change, the file is rebuilt from older, checked byte for byte, changed through one API
// call and checked again. Only the one stream named in the change may differ.
TEST_F(ProjectFileTest, AnOlderProjectKeepsTheBytesOfEveryKeyItDoesNotChange)
{
    // Text here is in a single-byte encoding rather than UTF-8, and integers are four
    // little-endian bytes, as an older program stored them.
    const std::map<QString, QByteArray> older = {
        {QStringLiteral("Version/Version"), "4.0"},
        {QStringLiteral("History/Created"), "Montag 3 M\xe4rz 1999, 9:05am"},
        {QStringLiteral("Internet/Server"), "ftp.example.org"},
        {QStringLiteral("Internet/Name"), "Caf\xe9 Cr\xe8me"},
        {QStringLiteral("Internet/Port"), le32(21)},
        {QStringLiteral("Directories/Documents"), "/home/ren\xe9/site"},
        {QStringLiteral("Replace/0/From"), "\x93quoted\x94"},
        {QStringLiteral("Replace/0/ReplaceText"), "\xabguillemets\xbb"},
        {QStringLiteral("Replace/0/UseFile"), QByteArray(1, '\0')},
        {QStringLiteral("Tasks/Count"), le32(1)},
        {QStringLiteral("Tasks/TaskFilter"), le32(-1)},
        {QStringLiteral("Tasks/0/Subject"), "T\xe2" "che \x80 5"},
        {QStringLiteral("Tasks/0/Status"), le32(2)},
        {QStringLiteral("Tasks/0/Priority"), le32(1)},
        {QStringLiteral("Tasks/0/Due"), "36316.5"},
        {QStringLiteral("Tasks/0/Begin"), "36310.125"},
        {QStringLiteral("Tasks/0/Description"), "Ligne \xe9\r\n"},
        {QStringLiteral("UploadTags/IMG"), "SRC,True"},
        {QStringLiteral("Extensions/0"), "htm"},
        {QStringLiteral("Extensions/1"), "h\xe9m"},
    };
    struct Change
    {
        const char *name;
        std::function<bool(CompoundStorage *)> change;
        QString key;
        QByteArray bytes;
    };
    // Each change names the stream it should alter and the exact bytes expected there afterwards.
    const Change changes[] = {
        {"one value", [](CompoundStorage *r) {
             // New text the file's single-byte encoding can hold is written back in that encoding,
             // matching the rest of the file.
             return WriteProjectString(r, ProjectValue::SiteName, QStringLiteral("Caf\u00e9 Cr\u00e8me \u00e0 Paris"));
         }, QStringLiteral("Internet/Name"), "Caf\xe9 Cr\xe8me \xe0 Paris"},
        {"a value Windows-1252 cannot hold", [](CompoundStorage *r) {
             // Text the single-byte encoding cannot hold is written as UTF-8 instead, for this
             // stream only.
             return WriteProjectString(r, ProjectValue::Documents, QStringLiteral("/home/ren\u00e9/\u0441\u0430\u0439\u0442"));
         }, QStringLiteral("Directories/Documents"), "/home/ren\xc3\xa9/\xd1\x81\xd0\xb0\xd0\xb9\xd1\x82"},
        {"the task list rewritten", [](CompoundStorage *r) {
             // Rewriting the whole task list must still leave the unchanged task fields, the count
             // and the filter with their old bytes.
             QList<TTaskDetails> tasks = ReadTaskList(r, 0);
             if (tasks.size() != 1)
                 return false;
             tasks[0].Subject = QStringLiteral("T\u00e2che \u20ac 6");
             // The stored filter is passed back in so the rewrite does not change TaskFilter.
             return WriteTaskList(r, tasks, ReadProjectInteger(r, ProjectValue::TaskFilter));
         }, QStringLiteral("Tasks/0/Subject"), "T\xe2" "che \x80 6"},
        {"the replace list rewritten", [](CompoundStorage *r) {
             QList<TReplaceDetails> list = ReadReplaceList(r);
             if (list.size() != 1)
                 return false;
             list[0].ReplaceText = QStringLiteral("\u00abautre\u00bb");
             return WriteReplaceList(r, list);
         }, QStringLiteral("Replace/0/ReplaceText"), "\xab" "autre\xbb"},
        {"the extensions rewritten", [](CompoundStorage *r) {
             QStringList extensions = ReadExtensions(r);
             if (extensions.size() != 2)
                 return false;
             extensions[1] = QStringLiteral("h\u00e8m");
             return WriteExtensions(r, extensions);
         }, QStringLiteral("Extensions/1"), "h\xe8m"},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        writeRawProject(m_file, older);
        // Checks the starting point: the raw file must read back exactly as written before any
        // change.
        ASSERT_EQ(streamsByOlefile(m_file), older);
        reopen();
        ASSERT_TRUE(c.change(m_root.get()));
        std::map<QString, QByteArray> expected = older;
        expected[c.key] = c.bytes;
        EXPECT_EQ(streamsByOlefile(m_file), expected);
    }
}

// The text here is already UTF-8, and Status and TaskFilter hold -1, whose four bytes are all
// 0xFF.
TEST_F(ProjectFileTest, AProjectInUtf8StaysUtf8BesideBinaryValues)
{
    // The task filter -1 is no UTF-8; it must not make the tasks look older.
    const std::map<QString, QByteArray> current = {
        {QStringLiteral("Tasks/Count"), le32(1)},
        {QStringLiteral("Tasks/TaskFilter"), le32(-1)},
        {QStringLiteral("Tasks/0/Subject"), "T\xc3\xa2" "che"},
        {QStringLiteral("Tasks/0/Status"), le32(-1)},
        {QStringLiteral("Tasks/0/Priority"), le32(1)},
        {QStringLiteral("Tasks/0/Due"), "36316.5"},
        {QStringLiteral("Tasks/0/Begin"), "36310.125"},
    };
    writeRawProject(m_file, current);
    reopen();
    QList<TTaskDetails> tasks = ReadTaskList(m_root.get(), 0);
    ASSERT_EQ(tasks.size(), 1);
    tasks[0].Subject = QStringLiteral("T\u00e2che 2");
    // After the rewrite, the subject must be written as UTF-8, and every other stream, binary ones
    // included, must keep its bytes.
    ASSERT_TRUE(WriteTaskList(m_root.get(), tasks, -1));
    std::map<QString, QByteArray> expected = current;
    expected[QStringLiteral("Tasks/0/Subject")] = "T\xc3\xa2" "che 2";
    EXPECT_EQ(streamsByOlefile(m_file), expected);
}
