#pragma once
// Reading the lines of an FTP directory listing. The layout of a line
// depends on the server's system, which the login's SYST reply tells.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum FTPServerType {
    ftpstDefault,
    ftpstAutoDetect,
    ftpstUNIX,
    ftpstNT,
    ftpstULTRIX,
    ftpstU5000,
    ftpstSINTFTPD,
    ftpstVmsMultinet,
    ftpstVmsUcx,
    ftpstMVS,
    ftpstMacFtpd,
    ftpstClix,
    ftpstQVT,
    ftpstNCSA,
    ftpstChameleon,
    ftpstVM,
    ftpstVMVPS,
};

// Kinds of a listing entry.
constexpr quint8 ftpKindNone = 0;
constexpr quint8 ftpKindFile = 1;
constexpr quint8 ftpKindLink = 2;
constexpr quint8 ftpKindFolder = 3;

// One entry, its values as texts exactly as they stand in the line.
struct TFtpListEntry
{
    QString Name;
    QString Size;
    QString Date;
    QString Attributes;
    QString Owner;
    QString Group;
    quint8 Kind = ftpKindNone;
};

// A remote name: the text shown, and the bytes the server sent for it,
// which commands about the entry send back unchanged.
struct TFtpName
{
    QString Text;
    QByteArray Raw;
};

// True when a name from a listing can serve as one local path component:
// not empty, not "." or "..", no "/" and no NUL. A backslash is an ordinary
// character here.
bool UsableAsLocalName(const QString &Name);

// The names of a listing that may become local files or folders, and the
// entries left out because they may not.
struct TFtpLocalNames
{
    QStringList Files;
    QStringList Folders;
    QStringList Dropped;
};

TFtpLocalNames LocalNames(const QStringList &Files, const QStringList &Folders);

// The field at a zero-based index; runs of blanks count as one, and a field
// with no blank after it reads as empty.
QString ListingField(const QString &Line, int Index);

// The rest of the line after Count fields, without a link's "-> target".
QString NameAfterFields(const QString &Line, int Count);

// Parses listing lines of one listing. VMS servers may split an entry over
// two lines, so a parser carries the first half to the next call; every
// listing reader keeps a parser of its own.
class TFtpListParser
{
public:
    // True when Line is an entry. Entry's values are overwritten as the
    // server type fills them (VMS and VM leave Owner and Group as they were).
    bool ParseListLine(FTPServerType ServerType, const QString &Line, TFtpListEntry &Entry);
    void Reset() { m_pendingLine.clear(); }

private:
    QString m_pendingLine;
};
