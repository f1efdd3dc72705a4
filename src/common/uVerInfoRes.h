#pragma once
// The version resource of a Windows program file, read straight from the
// file's resource section. Linux programs carry none: to the reader they
// are files without version information.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

// The fixed file-information block, 52 bytes in the file.
struct TVSFixedFileInfo
{
    std::uint32_t dwSignature = 0;
    std::uint32_t dwStrucVersion = 0;
    std::uint32_t dwFileVersionMS = 0;
    std::uint32_t dwFileVersionLS = 0;
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0;
    std::uint32_t dwFileType = 0;
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;
};

class EVerInfoError : public std::runtime_error
{
public:
    explicit EVerInfoError(const QString &Message) : std::runtime_error(Message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};
class ENoVerInfoError : public EVerInfoError
{
public:
    using EVerInfoError::EVerInfoError;
};
class eNoFixeVerInfo : public EVerInfoError
{
public:
    using EVerInfoError::EVerInfoError;
};

// Names of the version strings, by index 0 to 9.
inline constexpr int VersionStringCount = 10;
QString VersionStringName(int Index);

class TVerInfoRes
{
public:
    // Reads the version block, its first translation, the fixed block and
    // the file flags; throws ENoVerInfoError, EVerInfoError or
    // eNoFixeVerInfo with the user's message.
    explicit TVerInfoRes(const QString &FileName);

    QString FileName() const { return m_fileName; }
    const TVSFixedFileInfo &FixedFileInfo() const { return m_fixed; }
    // "Pre-release", "Private build", "Special build", "Debug": those set.
    const QStringList &FileFlags() const { return m_flags; }
    quint16 Language() const { return m_language; }
    quint16 CodePage() const { return m_codePage; }
    // The string of the given index in the first translation; empty when
    // the file has no such string or the index is out of range.
    QString GetVersionString(int Index) const;

private:
    QString m_fileName;
    QByteArray m_block;
    quint16 m_language = 0;
    quint16 m_codePage = 0;
    TVSFixedFileInfo m_fixed;
    QStringList m_flags;
};

// The raw version block of a program file; empty when it has none (not a
// program file, no resource section, no version resource). Throws
// EVerInfoError when the file claims one that lies outside the file.
QByteArray ReadVersionBlock(const QString &FileName);

// Info is zeroed, then filled from the file's fixed block when it has one.
void GetFixedFileInfo(const QString &FileName, TVSFixedFileInfo &Info);
// "major.minor.release.build" of the file version; "0.0.0.0" without one.
QString GetFileVersionText(const QString &FileName);
