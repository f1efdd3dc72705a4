/*
 * Turns one line of an FTP directory listing into a TFtpListEntry, choosing the line layout by
 * server type, and sorts listed names into those usable as local names and those dropped. Fields
 * are read through ListingField, which counts blank-separated fields. Names come from
 * NameAfterFields, which takes everything after a given number of fields, so names with blanks
 * survive. TFtpListParser carries half of a VMS entry from one call to the next in m_pendingLine,
 * so the lines of one listing must pass through one parser in order.
 */
#include "FtpListing.h"

#include <QStringList>

namespace {

// Runs of blanks shrink to one blank, so "a   b" becomes "a b". A leading run stays as one blank,
// which makes field 0 of such a line empty. Only the space character counts, not tabs.
QString collapseBlanks(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out.append(c);
    }
    return out;
}

// Date parts joined by single blanks, empty parts included.
QString joinFields(const QString &line, std::initializer_list<int> indexes)
{
    QStringList parts;
    for (int i : indexes)
        parts.append(ListingField(line, i));
    return parts.join(QLatin1Char(' '));
}

// Returns false only for an empty line or an unknown type letter, and then leaves Entry untouched.
// In the usual layout field 1 is the link count: "-rw-r--r-- 1 usr grp 512 Jan 5 2020 a b.txt"
// gives owner "usr", size "512", date "Jan 5 2020" and name "a b.txt". When field 1 starts with
// "[" the line has no link count, and every later field sits one place further left.
bool parseUnixLike(const QString &line, TFtpListEntry &e)
{
    if (line.isEmpty())
        return false;
    switch (line.at(0).unicode()) {
    case '-':
    case 'f': e.Kind = ftpKindFile; break;
    case 'd': e.Kind = ftpKindFolder; break;
    case 'l': e.Kind = ftpKindLink; break;
    default: return false;
    }
    e.Attributes = ListingField(line, 0);
    if (ListingField(line, 1).startsWith(QLatin1Char('['))) {
        e.Name = NameAfterFields(line, 7);
        e.Owner = ListingField(line, 1);
        e.Group = ListingField(line, 2);
        e.Size = ListingField(line, 3);
        e.Date = joinFields(line, {4, 5, 6});
    } else {
        e.Name = NameAfterFields(line, 8);
        e.Owner = ListingField(line, 2);
        e.Group = ListingField(line, 3);
        e.Size = ListingField(line, 4);
        e.Date = joinFields(line, {5, 6, 7});
    }
    return true;
}

// Expects "date time size-or-<DIR> name": "01-05-20 10:00AM <DIR> docs" gives date "01-05-20
// 10:00AM", size "<DIR>" and a folder named "docs". Any line is accepted, so a line counts as no
// entry only if its name comes out empty.
bool parseDosLike(const QString &line, TFtpListEntry &e)
{
    e.Kind = line.contains(QLatin1String("<DIR>")) ? ftpKindFolder : ftpKindFile;
    e.Name = NameAfterFields(line, 3);
    e.Attributes.clear();
    e.Owner.clear();
    e.Group.clear();
    e.Date = joinFields(line, {0, 1});
    e.Size = ListingField(line, 2);
    return true;
}

} // namespace

bool UsableAsLocalName(const QString &Name)
{
    return !Name.isEmpty() && Name != QLatin1String(".") && Name != QLatin1String("..")
           && !Name.contains(QLatin1Char('/')) && !Name.contains(QChar(0));
}

// Files and folders keep their own order. Dropped holds the rejected files first, then the
// rejected folders, without telling which was which.
TFtpLocalNames LocalNames(const QStringList &Files, const QStringList &Folders)
{
    TFtpLocalNames names;
    for (const QString &name : Files)
        (UsableAsLocalName(name) ? names.Files : names.Dropped).append(name);
    for (const QString &name : Folders)
        (UsableAsLocalName(name) ? names.Folders : names.Dropped).append(name);
    return names;
}

// For "a  b c", index 1 gives "b" but index 2 gives empty, because "c" has no blank after it. An
// index past the last blank also gives empty.
QString ListingField(const QString &Line, int Index)
{
    QString s = collapseBlanks(Line);
    for (int i = 0; i < Index; ++i) {
        const qsizetype blank = s.indexOf(QLatin1Char(' '));
        if (blank < 0)
            return QString();
        s.remove(0, blank + 1);
    }
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : s.left(blank);
}

// Text from the first "->" onward is dropped before counting. Trimming after each removed field
// skips runs of blanks. If the line has fewer than Count blanks, the last remaining field is
// returned.
QString NameAfterFields(const QString &Line, int Count)
{
    QString s = Line;
    const qsizetype arrow = s.indexOf(QLatin1String("->"));
    if (arrow >= 0)
        s.truncate(arrow);
    s = s.trimmed();
    for (int i = 0; i < Count; ++i) {
        const qsizetype blank = s.indexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        s = s.mid(blank + 1).trimmed();
    }
    return s;
}

// Kind is reset first, so every false return leaves Kind as ftpKindNone, though other fields may
// already have been overwritten.
bool TFtpListParser::ParseListLine(FTPServerType ServerType, const QString &Line, TFtpListEntry &Entry)
{
    Entry.Kind = ftpKindNone;
    bool entry = false;
    switch (ServerType) {
    case ftpstNT:
        // NT servers send either layout; a line holding "group" or "owner" anywhere is read as
        // Unix-style.
        if (Line.contains(QLatin1String("group")) || Line.contains(QLatin1String("owner")))
            entry = parseUnixLike(Line, Entry);
        else
            entry = parseDosLike(Line, Entry);
        break;
    case ftpstDefault:
    case ftpstUNIX:
    case ftpstULTRIX:
    case ftpstU5000:
    case ftpstSINTFTPD:
        entry = parseUnixLike(Line, Entry);
        break;
    case ftpstVmsMultinet:
    case ftpstVmsUcx: {
        Entry.Attributes.clear();
        // A long name stands alone on its line, the rest of the entry on
        // the next one.
        QString line = Line;
        if (!m_pendingLine.isEmpty())
            line = m_pendingLine + QLatin1Char(' ') + Line;
        m_pendingLine.clear();
        // A line without a ";" version mark is no VMS entry, and it also discards any half-entry
        // kept from before.
        if (!line.contains(QLatin1Char(';')))
            return false;
        QString name = ListingField(line, 0);
        // Field 0 is empty when no blank follows the name, meaning the name stands alone. The line
        // is then kept and read together with the next one.
        if (name.isEmpty()) {
            m_pendingLine = line;
            return false;
        }
        // The version after ";" is cut off, and a ".DIR" part marks a folder and is cut as well,
        // so "DOCS.DIR;1" gives the folder "DOCS".
        name.truncate(name.indexOf(QLatin1Char(';')));
        const qsizetype dir = name.indexOf(QLatin1String(".DIR"));
        if (dir >= 0) {
            name.truncate(dir);
            Entry.Kind = ftpKindFolder;
        } else {
            Entry.Kind = ftpKindFile;
        }
        Entry.Name = name;
        Entry.Size = ListingField(line, 1);
        Entry.Date = joinFields(line, {2, 3});
        entry = true;
        break;
    }
    case ftpstVM:
        Entry.Attributes.clear();
        if (ListingField(Line, 0).isEmpty())
            return false;
        // Fields 0 and 1 are joined by a dot, so "PROFILE EXEC ..." gives "PROFILE.EXEC".
        Entry.Name = ListingField(Line, 0) + QLatin1Char('.') + ListingField(Line, 1);
        Entry.Size = ListingField(Line, 3);
        Entry.Date = joinFields(Line, {6, 7});
        Entry.Kind = ftpKindFile;
        entry = true;
        break;
    case ftpstVMVPS:
        Entry.Attributes.clear();
        // Lines holding any of these marks are treated as headers or totals, not entries.
        if (Line.contains(QLatin1Char('=')) || Line.contains(QLatin1String("totals:"))
            || Line.contains(QLatin1String(" rf trks")) || Line.contains(QLatin1String("track limit")))
            return false;
        if (ListingField(Line, 1).isEmpty())
            return false;
        Entry.Name = QLatin1Char('.') + ListingField(Line, 1);
        Entry.Size = ListingField(Line, 2);
        // The date is field 7 followed by field 6, in that order.
        Entry.Date = joinFields(Line, {7, 6});
        Entry.Kind = ftpKindFile;
        entry = true;
        break;
    // Other server types, auto-detect included, have no line reader here.
    default:
        return false;
    }
    // A line that yields no name names nothing a caller could fetch.
    if (entry && Entry.Name.isEmpty()) {
        Entry.Kind = ftpKindNone;
        return false;
    }
    return entry;
}
