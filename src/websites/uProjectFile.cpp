/*
 * Reads and writes project settings kept in a compound storage file, where sections are storages
 * and each value is a stream named by its key. Single values are found through TProjectValue
 * descriptors: Section gives the path, PerEntry appends an entry name below it, and Default is
 * used when nothing is stored. Lists (auto-replace entries, upload tags, extensions, tasks) are
 * written whole by destroying and recreating their section, renumbering the entries, keeping
 * Windows-1252 strings when the old section held them, and committing the root once. Task dates
 * are doubles counting days from a base day, task keys are UTC timestamps, and lock and signal
 * file names swap the project's extension.
 */
#include "uProjectFile.h"

#include <QLocale>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Day zero of task dates: its midnight is 0.0 and each whole unit is one day, so 2.5 is noon two
// days later.
const QDate kDateBase(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 86400000;

// Table sections and keys are plain C strings, read as Latin-1.
QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// Entry names "0", "1", ... and task keys in the order they were made:
// numbered names by number (a "-n" suffix after its base), other names
// after them in the order given.
QStringList inEntryOrder(const QStringList &names)
{
    struct Item
    {
        bool numbered;
        qulonglong number;
        qulonglong suffix;
        int index;
        QString name;
    };
    QList<Item> items;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        // With no dash, left(-1) yields the whole name, so "12" is number 12 with suffix 0. A name
        // whose base or suffix is not a plain unsigned number, like "-3" or "4-x", counts as
        // unnumbered.
        const int dash = name.indexOf(u'-');
        bool ok = false, suffixOk = true;
        const qulonglong number = name.left(dash).toULongLong(&ok);
        const qulonglong suffix = dash < 0 ? 0 : name.mid(dash + 1).toULongLong(&suffixOk);
        items.append({ok && suffixOk, number, suffix, i, name});
    }
    // For example, "10", "x", "2-1", "2", "abc" sort to 2, 2-1, 10, x, abc: numbers compare first,
    // then suffixes, and unnumbered names keep their given order.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        if (a.numbered != b.numbered)
            return a.numbered;
        if (!a.numbered)
            return a.index < b.index;
        return a.number != b.number ? a.number < b.number : a.suffix < b.suffix;
    });
    QStringList sorted;
    for (const Item &item : items)
        sorted.append(item.name);
    return sorted;
}

// Writes through the storage that holds the value's section, making every
// level of Section\Entry on the way, and commits the root once at the end.
template<typename Write>
bool writeProject(CompoundStorage *Storage, const TProjectValue &Value, const QString &Entry, Write write)
{
    // For example, a per-entry value of section S with entry "3" gives levels S and 3: S is opened
    // or made under Storage, and write gets 3 as its section.
    const QStringList levels = ProjectSection(Value, Entry).split(u'\\');
    if (levels.size() == 1)
        return write(Storage, levels.first());
    // parent owns the storage opened at each level and is replaced as the walk goes deeper.
    std::unique_ptr<CompoundStorage> parent;
    CompoundStorage *at = Storage;
    for (qsizetype i = 0; i + 1 < levels.size(); ++i) {
        parent = StgOpenSection(at, levels[i], true);
        if (!parent)
            return false;
        at = parent.get();
    }
    // The root is committed only when the write succeeded.
    return write(at, levels.last()) && StgCommit(Storage);
}

// The names of the string keys of Section; empty for the sections whose
// every value is a string (upload tags, extensions).
QStringList stringKeys(const char *Section)
{
    QStringList keys;
    for (const TProjectValue *value : ProjectValues) {
        if (value->Type == TProjectValueType::String && QLatin1String(value->Section) == QLatin1String(Section))
            keys.append(text(value->Key));
    }
    return keys;
}

// True when a string value below Storage (its streams named in Keys, or
// every stream when Keys is empty) is stored in Windows-1252.
bool holdsWindows1252(CompoundStorage *Storage, const QStringList &Keys)
{
    // Child storages are searched recursively, and the first stream found in that encoding ends
    // the search.
    for (const CompoundElement &e : Storage->elements()) {
        if (e.kind == CompoundElementKind::Storage) {
            auto sub = Storage->openStorage(e.name);
            if (sub && holdsWindows1252(sub.get(), Keys))
                return true;
        } else if (Keys.isEmpty() || Keys.contains(e.name, Qt::CaseInsensitive)) {
            auto stream = Storage->openStream(e.name);
            if (stream && StgIsWindows1252(stream->readAll()))
                return true;
        }
    }
    return false;
}

// Destroys Section and makes it anew, without committing, so that readers
// of the file see either the old section or the new one. Windows1252 tells
// whether the old section held strings in Windows-1252 (an older project):
// the new one then keeps that encoding where it can.
std::unique_ptr<CompoundStorage> remakeSection(CompoundStorage *Storage, const char *Section, bool *Windows1252)
{
    *Windows1252 = false;
    // With no storage the flag stays false, and nullptr tells the caller to give up.
    if (!Storage)
        return nullptr;
    const QString name = text(Section);
    // The encoding is checked before the old section is destroyed, and only on this section's
    // string keys.
    if (auto old = Storage->openStorage(name))
        *Windows1252 = holdsWindows1252(old.get(), stringKeys(Section));
    Storage->destroyElement(name);
    return Storage->createStorage(name);
}

bool writeTask(CompoundStorage *Tasks, const TTaskDetails &Task, bool Windows1252)
{
    using namespace ProjectValue;
    const QString &key = Task.Key;
    // Each task is a storage named by its key inside Tasks, and its values are streams in it.
    if (!StgOpenSection(Tasks, key, true))
        return false;
    const auto write = [&](const TProjectValue &value, const QString &s) {
        return StgWriteString(Tasks, key, text(value.Key), s, Windows1252);
    };
    // The chain stops at the first failed write. Dates are stored as text through TaskDateToText,
    // and status and priority as integers.
    return write(TaskSubject, Task.Subject)
        && write(TaskTo, Task.To)
        && write(TaskFrom, Task.From)
        && write(TaskFileName, Task.FileName)
        && write(TaskCategory, Task.Category)
        && StgWriteInteger(Tasks, key, text(TaskStatus.Key), Task.Status)
        && StgWriteInteger(Tasks, key, text(TaskPriority.Key), Task.Priority)
        && write(TaskDue, TaskDateToText(Task.Due))
        && write(TaskBegin, TaskDateToText(Task.Begin))
        && write(TaskDescription, Task.Description);
}

} // namespace

QString ProjectSection(const TProjectValue &Value, const QString &Entry)
{
    const QString section = text(Value.Section);
    // For example, a PerEntry value of section S with entry "7" gives S\7; without PerEntry the
    // entry is ignored.
    return Value.PerEntry ? section + u'\\' + Entry : section;
}

QString ReadProjectString(CompoundStorage *Storage, const TProjectValue &Value, const QString &Entry)
{
    return StgReadString(Storage, ProjectSection(Value, Entry), text(Value.Key));
}

qint32 ReadProjectInteger(CompoundStorage *Storage, const TProjectValue &Value, const QString &Entry)
{
    // Value.Default is returned when nothing is stored.
    return StgReadInteger(Storage, ProjectSection(Value, Entry), text(Value.Key), Value.Default);
}

bool ReadProjectBool(CompoundStorage *Storage, const TProjectValue &Value, const QString &Entry)
{
    // A nonzero Default reads as true.
    return StgReadBool(Storage, ProjectSection(Value, Entry), text(Value.Key), Value.Default != 0);
}

QByteArray ReadProjectBuffer(CompoundStorage *Storage, const TProjectValue &Value, qint64 Size, const QString &Entry)
{
    return StgReadBuffer(Storage, ProjectSection(Value, Entry), text(Value.Key), Size);
}

bool WriteProjectString(CompoundStorage *Storage, const TProjectValue &Value, const QString &Text, const QString &Entry)
{
    return writeProject(Storage, Value, Entry, [&](CompoundStorage *at, const QString &section) {
        return StgWriteString(at, section, text(Value.Key), Text);
    });
}

bool WriteProjectInteger(CompoundStorage *Storage, const TProjectValue &Value, qint32 Number, const QString &Entry)
{
    return writeProject(Storage, Value, Entry, [&](CompoundStorage *at, const QString &section) {
        return StgWriteInteger(at, section, text(Value.Key), Number);
    });
}

bool WriteProjectBool(CompoundStorage *Storage, const TProjectValue &Value, bool Flag, const QString &Entry)
{
    return writeProject(Storage, Value, Entry, [&](CompoundStorage *at, const QString &section) {
        return StgWriteBool(at, section, text(Value.Key), Flag);
    });
}

bool WriteProjectBuffer(CompoundStorage *Storage, const TProjectValue &Value, const QByteArray &Bytes, const QString &Entry)
{
    return writeProject(Storage, Value, Entry, [&](CompoundStorage *at, const QString &section) {
        return StgWriteBuffer(at, section, text(Value.Key), Bytes);
    });
}

qint32 ReadTaskFilter(CompoundStorage *Storage)
{
    const qint32 filter = ReadProjectInteger(Storage, ProjectValue::TaskFilter);
    return filter == -1 ? 0 : filter;
}

// --- Auto-replace entries ----------------------------------------------------------

QList<TReplaceDetails> ReadReplaceList(CompoundStorage *Storage)
{
    using namespace ProjectValue;
    QList<TReplaceDetails> list;
    // Entries are read in numbered order. One whose From is empty is skipped, so it is gone after
    // the next write.
    for (const QString &entry : inEntryOrder(StgListSections(Storage, text(ReplaceFrom.Section)))) {
        TReplaceDetails item;
        item.From = ReadProjectString(Storage, ReplaceFrom, entry);
        if (item.From.isEmpty())
            continue;
        item.ReplaceText = ReadProjectString(Storage, ReplaceText, entry);
        item.UseFile = ReadProjectBool(Storage, ReplaceUseFile, entry);
        item.FileName = ReadProjectString(Storage, ReplaceFileName, entry);
        list.append(item);
    }
    return list;
}

bool WriteReplaceList(CompoundStorage *Storage, const QList<TReplaceDetails> &List)
{
    using namespace ProjectValue;
    bool older = false;
    // older tells whether the replaced section held Windows-1252 strings, and it is passed to each
    // string write.
    auto replace = remakeSection(Storage, ReplaceFrom.Section, &older);
    bool ok = replace != nullptr;
    for (qsizetype i = 0; ok && i < List.size(); ++i) {
        const TReplaceDetails &item = List[i];
        // Entries are renumbered 0, 1, ... in list order, whatever their old names were.
        const QString entry = QString::number(i);
        ok = StgOpenSection(replace.get(), entry, true) != nullptr
            && StgWriteString(replace.get(), entry, text(ReplaceFrom.Key), item.From, older)
            && StgWriteString(replace.get(), entry, text(ReplaceText.Key), item.ReplaceText, older)
            && StgWriteBool(replace.get(), entry, text(ReplaceUseFile.Key), item.UseFile)
            && (!item.UseFile || StgWriteString(replace.get(), entry, text(ReplaceFileName.Key), item.FileName, older));
    }
    // The loop stops at the first failure, and the root is then not committed.
    return ok && StgCommit(Storage);
}

// --- Upload tags ---------------------------------------------------------------------

QString UploadTagText(const TUploadTag &Tag)
{
    // For example, Attribute "src" with Upload set gives "src,True".
    return Tag.Attribute + (Tag.Upload ? QStringLiteral(",True") : QStringLiteral(",False"));
}

QList<TUploadTag> ReadUploadTags(CompoundStorage *Storage)
{
    QList<TUploadTag> tags;
    const QString section = text(UploadTagsSection);
    for (const QString &key : StgListValues(Storage, section)) {
        const QString value = StgReadString(Storage, section, key);
        const int comma = value.indexOf(u',');
        TUploadTag tag;
        tag.Tag = key;
        // The value splits at its first comma. A value without a comma has no upload flag, and
        // only a case-insensitive "True" after the comma, with spaces trimmed, sets Upload.
        tag.Attribute = comma < 0 ? value : value.left(comma);
        tag.Upload = comma >= 0 && value.mid(comma + 1).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        tags.append(tag);
    }
    return tags;
}

bool WriteUploadTags(CompoundStorage *Storage, const QList<TUploadTag> &Tags)
{
    bool older = false;
    auto section = remakeSection(Storage, UploadTagsSection, &older);
    if (!section)
        return false;
    for (const TUploadTag &tag : Tags) {
        // The tag's name is the stream name, and its value is the text from UploadTagText.
        auto stream = section->createStream(tag.Tag, true);
        if (!stream || !stream->write(StgEncodeString(UploadTagText(tag), older)))
            return false;
    }
    return StgCommit(Storage);
}

// --- Extensions -------------------------------------------------------------------------

QStringList DefaultExtensions()
{
    return {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("shtm"), QStringLiteral("shtml")};
}

QStringList ReadExtensions(CompoundStorage *Storage)
{
    QStringList extensions;
    const QString section = text(ExtensionsSection);
    // Stream names are the numbers written by WriteExtensions, so inEntryOrder restores the saved
    // order; empty values are dropped.
    for (const QString &key : inEntryOrder(StgListValues(Storage, section))) {
        const QString extension = StgReadString(Storage, section, key);
        if (!extension.isEmpty())
            extensions.append(extension);
    }
    return extensions;
}

bool WriteExtensions(CompoundStorage *Storage, const QStringList &Extensions)
{
    bool older = false;
    auto section = remakeSection(Storage, ExtensionsSection, &older);
    if (!section)
        return false;
    for (qsizetype i = 0; i < Extensions.size(); ++i) {
        // Streams are named by position so that reading restores the order.
        auto stream = section->createStream(QString::number(i));
        if (!stream || !stream->write(StgEncodeString(Extensions[i], older)))
            return false;
    }
    return StgCommit(Storage);
}

// --- Tasks ---------------------------------------------------------------------------------

bool ReadTask(CompoundStorage *Tasks, const QString &Key, double Now, TTaskDetails &Task)
{
    using namespace ProjectValue;
    const auto read = [&](const TProjectValue &value) { return StgReadString(Tasks, Key, text(value.Key)); };
    const auto readDate = [&](const TProjectValue &value) {
        double date = 0;
        // A missing or unreadable date becomes Now.
        return TextToTaskDate(read(value), date) ? date : Now;
    };
    Task = TTaskDetails();
    Task.Key = Key;
    Task.Subject = read(TaskSubject);
    // A task without a subject is treated as absent.
    if (Task.Subject.isEmpty())
        return false;
    Task.To = read(TaskTo);
    Task.From = read(TaskFrom);
    Task.Category = read(TaskCategory);
    Task.FileName = read(TaskFileName);
    Task.Status = StgReadInteger(Tasks, Key, text(TaskStatus.Key), TaskStatus.Default);
    Task.Priority = StgReadInteger(Tasks, Key, text(TaskPriority.Key), TaskPriority.Default);
    Task.Due = readDate(TaskDue);
    Task.Begin = readDate(TaskBegin);
    Task.Description = read(TaskDescription);
    // ShortDescription is the text up to the first CRLF, or all of it when there is none.
    const qsizetype lineEnd = Task.Description.indexOf(QLatin1String("\r\n"));
    Task.ShortDescription = lineEnd < 0 ? Task.Description : Task.Description.left(lineEnd);
    return true;
}

QList<TTaskDetails> ReadTaskList(CompoundStorage *Storage, double Now)
{
    QList<TTaskDetails> list;
    auto tasks = StgOpenSection(Storage, text(ProjectValue::TaskSubject.Section), false);
    if (!tasks)
        return list;
    QStringList keys;
    // Only child storages are tasks; streams at this level, such as the count and filter, are
    // skipped.
    for (const CompoundElement &e : tasks->elements()) {
        if (e.kind == CompoundElementKind::Storage)
            keys.append(e.name);
    }
    for (const QString &key : inEntryOrder(keys)) {
        TTaskDetails task;
        if (ReadTask(tasks.get(), key, Now, task))
            list.append(task);
    }
    return list;
}

bool WriteTask(CompoundStorage *Tasks, const TTaskDetails &Task)
{
    // A new task of an older project is written as its other tasks are.
    return Tasks && writeTask(Tasks, Task, holdsWindows1252(Tasks, stringKeys(ProjectValue::TaskSubject.Section)));
}

bool WriteTaskList(CompoundStorage *Storage, const QList<TTaskDetails> &List, qint32 TaskFilter)
{
    using namespace ProjectValue;
    bool older = false;
    auto tasks = remakeSection(Storage, TaskSubject.Section, &older);
    if (!tasks)
        return false;
    // The count and filter are raw 4-byte little-endian streams in the tasks section, so 3 tasks
    // gives the bytes 03 00 00 00.
    const auto writeInteger = [&](const TProjectValue &value, qint32 number) {
        auto stream = tasks->createStream(text(value.Key), true);
        QByteArray bytes(4, '\0');
        qToLittleEndian(number, bytes.data());
        return stream && stream->write(bytes);
    };
    if (!writeInteger(TaskCount, qint32(List.size())))
        return false;
    for (qsizetype i = 0; i < List.size(); ++i) {
        TTaskDetails task = List[i];
        // Tasks are renumbered 0, 1, ... so that the stored keys follow list order; the caller's
        // Key values are not used.
        task.Key = QString::number(i);
        if (!writeTask(tasks.get(), task, older))
            return false;
    }
    // The filter is written after the tasks, and the root is committed only when every write
    // succeeded.
    return writeInteger(ProjectValue::TaskFilter, TaskFilter) && StgCommit(Storage);
}

QString MakeTaskKey(const QDateTime &Utc)
{
    const QDate d = Utc.date();
    const QTime t = Utc.time();
    const QChar zero(u'0');
    // 17 digits: four for the year, two each for month, day, hour, minute and second, and three
    // for milliseconds. Because they are all digits, such keys sort by time in inEntryOrder.
    return QStringLiteral("%1%2%3%4%5%6%7")
        .arg(d.year(), 4, 10, zero)
        .arg(d.month(), 2, 10, zero)
        .arg(d.day(), 2, 10, zero)
        .arg(t.hour(), 2, 10, zero)
        .arg(t.minute(), 2, 10, zero)
        .arg(t.second(), 2, 10, zero)
        .arg(t.msec(), 3, 10, zero);
}

QString NewTaskKey(CompoundStorage *Tasks)
{
    // Keys given out before, so that tasks made within one millisecond, or
    // not yet in the file, never share one.
    static QSet<QString> issued;
    // Names in Tasks are compared in lower case, so a key that differs only in case counts as
    // taken.
    QSet<QString> taken;
    if (Tasks) {
        for (const CompoundElement &e : Tasks->elements())
            taken.insert(e.name.toLower());
    }
    const QString base = MakeTaskKey(QDateTime::currentDateTimeUtc());
    QString key = base;
    // On a clash the suffixes -1, -2, ... are tried until one is free; inEntryOrder places such a
    // key right after its base.
    for (int n = 1; issued.contains(key) || taken.contains(key.toLower()); ++n)
        key = base + u'-' + QString::number(n);
    // issued lasts for the whole process and is shared by every Tasks storage.
    issued.insert(key);
    return key;
}

// --- Dates ------------------------------------------------------------------------------------

QString FormatProjectDate(const QDateTime &When)
{
    // The C locale gives English day and month names whatever the user's locale is.
    const QLocale english = QLocale::c();
    const QDate d = When.date();
    const QTime t = When.time();
    // Hours map to a 12-hour clock: 00:05 gives 12:05am and 13:30 gives 1:30pm.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1 %2 %3 %4, %5:%6%7")
        .arg(english.dayName(d.dayOfWeek(), QLocale::LongFormat))
        .arg(d.day())
        .arg(english.monthName(d.month(), QLocale::LongFormat))
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(hour12)
        .arg(t.minute(), 2, 10, QChar(u'0'))
        .arg(t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

double DateTimeToTaskDate(const QDateTime &When)
{
    // For example, six in the morning on the day after the base gives 1 + 0.25 = 1.25; on the day
    // before the base at the same time, days is -1 and the result is -1.25.
    const qint64 days = kDateBase.daysTo(When.date());
    const double fraction = double(When.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    // Before the base day the fraction still counts forward from midnight.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime TaskDateToDateTime(double Date)
{
    // The whole part is the day and the fraction's magnitude is the time, which undoes the sign
    // rule of DateTimeToTaskDate; -1.25 gives the day before the base at 06:00.
    qint64 days = qint64(std::trunc(Date));
    qint64 msecs = std::llround(std::fabs(Date - double(days)) * kMsecsPerDay);
    // Rounding to whole milliseconds can reach a full day, e.g. from a fraction of 0.9999999999;
    // that carries into the next day as midnight.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        ++days;
    }
    return QDateTime(kDateBase.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QString TaskDateToText(double Date)
{
    // Up to 15 significant digits, always with '.' as the decimal point.
    return QString::number(Date, 'g', 15);
}

bool TextToTaskDate(const QString &Text, double &Date)
{
    QString t = Text.trimmed();
    bool ok = false;
    double value = t.toDouble(&ok);
    // Older files wrote the user's decimal separator; a single ',' is one.
    if (!ok && t.count(u',') == 1 && !t.contains(u'.'))
        value = t.replace(u',', u'.').toDouble(&ok);
    // For example, "45000,5" becomes 45000.5, but "1,234.5" is refused. Infinities and NaN are
    // refused too, and Date is left untouched on any failure.
    if (!ok || !std::isfinite(value))
        return false;
    Date = value;
    return true;
}

// --- Side files -------------------------------------------------------------------------------

namespace {
QString withExtension(const QString &file, const QString &extension)
{
    // Only a dot after the last '/' counts as an extension, so "a.b/site" gives "a.b/site.chk" and
    // "a/site.x" gives "a/site.chk".
    const qsizetype slash = file.lastIndexOf(u'/');
    const qsizetype dot = file.lastIndexOf(u'.');
    return (dot > slash ? file.left(dot) : file) + extension;
}
} // namespace

QString ProjectLockFileName(const QString &ProjectFile)
{
    return withExtension(ProjectFile, QStringLiteral(".chk"));
}

QString ProjectSignalFileName(const QString &ProjectFile)
{
    return withExtension(ProjectFile, QStringLiteral(".dsk"));
}
