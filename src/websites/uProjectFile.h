#pragma once
// The web-site project file (".vws"): every section and key with its type and
// default, the records of its repeated sections (auto-replace entries, upload
// tags, extensions, tasks), its date texts and task keys, and the names of
// the side files beside it.
#include "uStructuredFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

enum class TProjectValueType { String, Integer, Boolean, Buffer };

// One key of the project file. Entry values live one level deeper, in
// Section\<entry> ("Replace\0", "Tasks\<task key>", "Desktop\3").
struct TProjectValue
{
    const char *Section;
    const char *Key;
    TProjectValueType Type;
    qint32 Default; // for Integer and Boolean values
    bool PerEntry;
};

namespace ProjectValue {
using enum TProjectValueType;
inline constexpr TProjectValue Version{"Version", "Version", String, 0, false};
inline constexpr TProjectValue Revision{"Version", "Revision", String, 0, false};
inline constexpr TProjectValue Created{"History", "Created", String, 0, false};
inline constexpr TProjectValue LastOpen{"History", "Last Open", String, 0, false};
inline constexpr TProjectValue TimeOpen{"History", "Time Open", Integer, 0, false};
inline constexpr TProjectValue Documents{"Directories", "Documents", String, 0, false};
inline constexpr TProjectValue HomePage{"Directories", "HomePage", String, 0, false};
inline constexpr TProjectValue UploadDir{"Directories", "Upload", String, 0, false};
inline constexpr TProjectValue Backup{"Directories", "Backup", String, 0, false};
inline constexpr TProjectValue MakeBackup{"Directories", "MakeBackup", Boolean, false, false};
inline constexpr TProjectValue BackupPrompt{"Directories", "BackupPrompt", Boolean, false, false};
inline constexpr TProjectValue Server{"Internet", "Server", String, 0, false};
inline constexpr TProjectValue Directory{"Internet", "Directory", String, 0, false};
inline constexpr TProjectValue User{"Internet", "User", String, 0, false};
inline constexpr TProjectValue Password{"Internet", "Password", String, 0, false};
inline constexpr TProjectValue Port{"Internet", "Port", Integer, 21, false};
inline constexpr TProjectValue TimeOut{"Internet", "TimeOut", Integer, 10, false};
inline constexpr TProjectValue UploadPolicy{"Internet", "Upload", Integer, 0, false};
inline constexpr TProjectValue SiteName{"Internet", "Name", String, 0, false};
inline constexpr TProjectValue UploadLocal{"Uploading", "UploadLocal", Boolean, false, false};
inline constexpr TProjectValue NoPublish{"Publishing", "NoPublish", Boolean, true, false};
inline constexpr TProjectValue RemoveCR{"Publishing", "RemoveCR", Boolean, false, false};
inline constexpr TProjectValue ExtChar{"Publishing", "ExtChar", Boolean, false, false};
inline constexpr TProjectValue ReplaceSlash{"Publishing", "ReplaceSlash", Boolean, false, false};
inline constexpr TProjectValue TagCase{"Publishing", "TagCase", Integer, 0, false};
inline constexpr TProjectValue FileFormat{"Publishing", "FileFormat", Integer, 0, false};
inline constexpr TProjectValue ReplaceFrom{"Replace", "From", String, 0, true};
inline constexpr TProjectValue ReplaceText{"Replace", "ReplaceText", String, 0, true};
inline constexpr TProjectValue ReplaceUseFile{"Replace", "UseFile", Boolean, false, true};
inline constexpr TProjectValue ReplaceFileName{"Replace", "FileName", String, 0, true};
inline constexpr TProjectValue TaskCount{"Tasks", "Count", Integer, 0, false};
inline constexpr TProjectValue TaskFilter{"Tasks", "TaskFilter", Integer, 0, false};
inline constexpr TProjectValue TaskSubject{"Tasks", "Subject", String, 0, true};
inline constexpr TProjectValue TaskTo{"Tasks", "To", String, 0, true};
inline constexpr TProjectValue TaskFrom{"Tasks", "From", String, 0, true};
inline constexpr TProjectValue TaskFileName{"Tasks", "FileName", String, 0, true};
inline constexpr TProjectValue TaskCategory{"Tasks", "Category", String, 0, true};
inline constexpr TProjectValue TaskStatus{"Tasks", "Status", Integer, 0, true};
inline constexpr TProjectValue TaskPriority{"Tasks", "Priority", Integer, 1, true};
inline constexpr TProjectValue TaskDue{"Tasks", "Due", String, 0, true};
inline constexpr TProjectValue TaskBegin{"Tasks", "Begin", String, 0, true};
inline constexpr TProjectValue TaskDescription{"Tasks", "Description", String, 0, true};
inline constexpr TProjectValue DocumentName{"Desktop", "DocumentName", String, 0, true};
inline constexpr TProjectValue DocumentOpen{"Desktop", "DocumentOpen", Boolean, true, true};
inline constexpr TProjectValue DocumentPropertiesSize{"Desktop", "DocumentPropertiesSize", Integer, 0, true};
inline constexpr TProjectValue DocumentProperties{"Desktop", "DocumentProperties", Buffer, 0, true};
inline constexpr TProjectValue CSSFiles{"CSS\\CSS", "Files", String, 0, false};
} // namespace ProjectValue

// Every key of the project file that has a fixed name, in file-format order.
// UploadTags and Extensions name their keys by their content (below).
inline constexpr const TProjectValue *ProjectValues[] = {
    &ProjectValue::Version, &ProjectValue::Revision,
    &ProjectValue::Created, &ProjectValue::LastOpen, &ProjectValue::TimeOpen,
    &ProjectValue::Documents, &ProjectValue::HomePage, &ProjectValue::UploadDir, &ProjectValue::Backup,
    &ProjectValue::MakeBackup, &ProjectValue::BackupPrompt,
    &ProjectValue::Server, &ProjectValue::Directory, &ProjectValue::User, &ProjectValue::Password,
    &ProjectValue::Port, &ProjectValue::TimeOut, &ProjectValue::UploadPolicy, &ProjectValue::SiteName,
    &ProjectValue::UploadLocal,
    &ProjectValue::NoPublish, &ProjectValue::RemoveCR, &ProjectValue::ExtChar, &ProjectValue::ReplaceSlash,
    &ProjectValue::TagCase, &ProjectValue::FileFormat,
    &ProjectValue::ReplaceFrom, &ProjectValue::ReplaceText, &ProjectValue::ReplaceUseFile, &ProjectValue::ReplaceFileName,
    &ProjectValue::TaskCount, &ProjectValue::TaskFilter,
    &ProjectValue::TaskSubject, &ProjectValue::TaskTo, &ProjectValue::TaskFrom, &ProjectValue::TaskFileName,
    &ProjectValue::TaskCategory, &ProjectValue::TaskStatus, &ProjectValue::TaskPriority,
    &ProjectValue::TaskDue, &ProjectValue::TaskBegin, &ProjectValue::TaskDescription,
    &ProjectValue::DocumentName, &ProjectValue::DocumentOpen,
    &ProjectValue::DocumentPropertiesSize, &ProjectValue::DocumentProperties,
    &ProjectValue::CSSFiles,
};

inline constexpr char UploadTagsSection[] = "UploadTags";
inline constexpr char ExtensionsSection[] = "Extensions";

// The section that holds Value: Section, or Section\Entry for entry values.
QString ProjectSection(const TProjectValue &Value, const QString &Entry = {});

// Values by their table entry, with the table's default. Writing an entry
// value makes its Section and the entry when missing, then commits Storage.
QString ReadProjectString(CompoundStorage *Storage, const TProjectValue &Value, const QString &Entry = {});
qint32 ReadProjectInteger(CompoundStorage *Storage, const TProjectValue &Value, const QString &Entry = {});
bool ReadProjectBool(CompoundStorage *Storage, const TProjectValue &Value, const QString &Entry = {});
QByteArray ReadProjectBuffer(CompoundStorage *Storage, const TProjectValue &Value, qint64 Size, const QString &Entry = {});
bool WriteProjectString(CompoundStorage *Storage, const TProjectValue &Value, const QString &Text, const QString &Entry = {});
bool WriteProjectInteger(CompoundStorage *Storage, const TProjectValue &Value, qint32 Number, const QString &Entry = {});
bool WriteProjectBool(CompoundStorage *Storage, const TProjectValue &Value, bool Flag, const QString &Entry = {});
bool WriteProjectBuffer(CompoundStorage *Storage, const TProjectValue &Value, const QByteArray &Bytes, const QString &Entry = {});

// Tasks\TaskFilter, with -1 read as 0 ("Show All").
qint32 ReadTaskFilter(CompoundStorage *Storage);

// --- Auto-replace entries (Replace\0, Replace\1, ...) ------------------------

struct TReplaceDetails
{
    QString From;
    QString ReplaceText;
    QString FileName;
    bool UseFile = false;
};

// In entry-number order; entries with an empty From are left out.
QList<TReplaceDetails> ReadReplaceList(CompoundStorage *Storage);
// Destroys Replace and writes the entries "0", "1", ...; FileName only when
// UseFile is set. Commits Storage.
bool WriteReplaceList(CompoundStorage *Storage, const QList<TReplaceDetails> &List);

// --- Upload tags (UploadTags\IMG = "SRC,True") -------------------------------

struct TUploadTag
{
    QString Tag;       // upper case, the key's name
    QString Attribute; // upper case
    bool Upload = false;
};

// The tags that new and converted web sites get, with their attribute.
inline constexpr const char *DefaultUploadTags[][2] = {
    {"IMG", "SRC"}, {"APPLET", "CODE"}, {"A", "HREF"}, {"EMBED", "SRC"}, {"BGSOUND", "SRC"},
};

QString UploadTagText(const TUploadTag &Tag); // "SRC,True"
QList<TUploadTag> ReadUploadTags(CompoundStorage *Storage);
// Destroys UploadTags and writes the list. Commits Storage.
bool WriteUploadTags(CompoundStorage *Storage, const QList<TUploadTag> &Tags);

// --- Document extensions (Extensions\0 = "htm", ...) -------------------------

QStringList DefaultExtensions();
// In key-number order, without dots.
QStringList ReadExtensions(CompoundStorage *Storage);
// Destroys Extensions and writes "0", "1", .... Commits Storage.
bool WriteExtensions(CompoundStorage *Storage, const QStringList &Extensions);

// --- Tasks (Tasks\<key>) -----------------------------------------------------

struct TTaskDetails
{
    QString Key;
    QString Subject;
    QString To;
    QString From;
    QString FileName;
    QString Category;
    qint32 Status = 0;   // 0 not started, 1 in progress, 2 completed
    qint32 Priority = 1; // 0 high, 1 normal, 2 low
    double Due = 0;      // date-times as days since 30 December 1899
    double Begin = 0;
    QString ShortDescription; // first line of Description, not stored
    QString Description;      // lines separated by CR LF
};

// Reads the task Key of the Tasks storage given. False (and Task partly
// filled) when it has no Subject. Due and Begin that are missing or do not
// convert become Now.
bool ReadTask(CompoundStorage *Tasks, const QString &Key, double Now, TTaskDetails &Task);
// The tasks of Storage's Tasks section, in its order, without those that
// have no Subject.
QList<TTaskDetails> ReadTaskList(CompoundStorage *Storage, double Now);
// Writes Task into the sub-storage Task.Key of the Tasks storage given,
// making it when missing: Subject, To, From, FileName, Category, Status,
// Priority, Due, Begin, Description. Empty texts are not written. The caller
// commits the root.
bool WriteTask(CompoundStorage *Tasks, const TTaskDetails &Task);
// Destroys Tasks, then writes Count, every task under "0", "1", ... and
// TaskFilter. Commits Storage.
bool WriteTaskList(CompoundStorage *Storage, const QList<TTaskDetails> &List, qint32 TaskFilter);

// The key for a task made at the UTC time Utc: year, month, day, hour,
// minute, second and milliseconds, each zero-padded to its full width, so
// different times never give the same key.
QString MakeTaskKey(const QDateTime &Utc);
// A key for a new task from the current time that no task in Tasks has and
// this program has not given out before. Tasks may be null.
QString NewTaskKey(CompoundStorage *Tasks);

// --- Dates --------------------------------------------------------------------

// "Saturday 5 June 1999, 3:07pm", with English names whatever the locale.
QString FormatProjectDate(const QDateTime &When);

// Days since 30 December 1899, the time of day as the fraction.
double DateTimeToTaskDate(const QDateTime &When);
QDateTime TaskDateToDateTime(double Date);
// Shortest text of up to 15 significant digits, always with '.'.
QString TaskDateToText(double Date);
// Reads '.' texts, and texts written with ',' as the decimal separator.
bool TextToTaskDate(const QString &Text, double &Date);

// --- Side files -----------------------------------------------------------------

// The lock file and the change-signal file: the project file's name with
// its extension changed to ".chk" and ".dsk".
QString ProjectLockFileName(const QString &ProjectFile);
QString ProjectSignalFileName(const QString &ProjectFile);

// The one line of the change-signal file.
inline constexpr char SignalFileText[] = "Pelidor Software\r\n";

// Sections, keys and values of the lock file.
namespace LockFile {
inline constexpr char Check[] = "Check";         // document path = process id
inline constexpr char Task[] = "Task";           // task key = process id
inline constexpr char Processes[] = "Processes"; // process id = "Active"
inline constexpr char Upload[] = "Upload";       // document path = "Prevent"
inline constexpr char Active[] = "Active";
inline constexpr char Prevent[] = "Prevent";
inline constexpr char Reload[] = "Reload"; // in the section named by a process id
inline constexpr char Tasks[] = "Tasks";
} // namespace LockFile
