#pragma once
// TRegIniFile: the registry read like an INI file. The object opens its
// key (below HKEY_CURRENT_USER, created when missing); a section is a subkey
// of the current key and an ident a string value in it. Numbers and
// Booleans are stored as decimal text.
#include "uRegistry.h"

#include <QString>
#include <QStringList>

class TRegIniFile : public TRegistry
{
public:
    explicit TRegIniFile(const QString &FileName);

    QString FileName() const { return m_fileName; }

    using TRegistry::ReadBool;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteBool;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default);
    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    int ReadInteger(const QString &Section, const QString &Ident, int Default);
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    bool ReadBool(const QString &Section, const QString &Ident, bool Default);
    void WriteBool(const QString &Section, const QString &Ident, bool Value);
    void ReadSection(const QString &Section, QStringList &Strings);
    void ReadSections(QStringList &Strings);
    void EraseSection(const QString &Section);
    void DeleteKey(const QString &Section, const QString &Ident);

private:
    // Opens Section below the current key for one call and reopens the
    // current key afterwards.
    class SectionScope;

    QString m_fileName;
};
