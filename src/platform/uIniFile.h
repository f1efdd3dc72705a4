#pragma once
// INI files: "[section]" headers and "key=value" lines. Sections and keys
// are found without regard to case. Every write goes to the file at once and
// replaces it whole (a temporary file renamed over it), so a failed write
// leaves the old file intact. The file keeps its encoding (UTF-8 or
// Windows-1252) and its line ends (CRLF or LF).
#include <QString>
#include <QStringList>
#include <stdexcept>

class EIniFileException : public std::runtime_error
{
public:
    explicit EIniFileException(const QString &message);
};

class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);

    QString FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, int value);
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &ident, bool value);

    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;       // key names
    QStringList ReadSectionValues(const QString &section) const; // "key=value" lines
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;

    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);
    // Writes go to the file at once; kept for callers that flush explicitly.
    void UpdateFile();

private:
    struct Content;
    Content load() const;
    void save(const Content &content) const;

    QString m_fileName;
};
