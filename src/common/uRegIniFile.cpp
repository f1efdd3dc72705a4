/*
 * Gives ini-style access to registry values below one key under HKEY_CURRENT_USER. A section is a
 * subkey and an identifier is a value name inside it. SectionScope opens the section for a single
 * call and then goes back to the key that was open before, so calls can follow one another in any
 * order. Numbers and booleans are written as decimal text, and reads also accept real integer
 * values, so both forms read the same.
 */
#include "uRegIniFile.h"

#include "uTextHelpers.h"

// Opens a section for the life of one call and undoes the move afterwards; an empty section means
// the key that is already open.
class TRegIniFile::SectionScope
{
public:
    SectionScope(TRegIniFile &reg, const QString &section, bool canCreate)
        : m_reg(reg), m_hadKey(reg.HasCurrentKey()), m_saved(reg.CurrentPath())
    {
        if (section.isEmpty()) {
            m_open = m_hadKey;
            m_moved = false;
            return;
        }
        m_open = reg.OpenKey(section, canCreate);
        m_moved = m_open;
    }
    ~SectionScope()
    {
        if (!m_moved)
            return;
        if (m_hadKey)
            m_reg.OpenKey(QLatin1Char('\\') + m_saved, false);
        else
            m_reg.CloseKey();
    }
    bool open() const { return m_open; }

private:
    TRegIniFile &m_reg;
    bool m_hadKey;
    QString m_saved;
    bool m_open = false;
    bool m_moved = false;
};

TRegIniFile::TRegIniFile(const QString &FileName) : TRegistry(HKEY_CURRENT_USER), m_fileName(FileName)
{
    // Opens the key named FileName and creates it if needed, so later calls with an empty section
    // act on it.
    OpenKey(FileName, true);
}

QString TRegIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default)
{
    SectionScope scope(*this, Section, false);
    if (!scope.open() || !ValueExists(Ident))
        return Default;
    try {
        return TRegistry::ReadString(Ident);
    } catch (const ERegistryException &) {
        // A value of another type: its decimal text when it is a number.
        try {
            // An integer value 42 is returned as "42"; any other type gives Default.
            return QString::number(TRegistry::ReadInteger(Ident));
        } catch (const ERegistryException &) {
            return Default;
        }
    }
}

void TRegIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    SectionScope scope(*this, Section, true);
    // A section that cannot be opened or created raises an error instead of being skipped.
    if (!scope.open())
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(Section));
    TRegistry::WriteString(Ident, Value);
}

int TRegIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default)
{
    // Reads through ReadString, so both the string "17" and an integer value 17 give 17; a missing
    // value passes Default as the fallback.
    return StrToIntFallback(ReadString(Section, Ident, QString()), Default);
}

void TRegIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TRegIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default)
{
    // Any nonzero number reads as true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TRegIniFile::ReadSection(const QString &Section, QStringList &Strings)
{
    // Cleared first, so a missing section gives an empty list.
    Strings.clear();
    SectionScope scope(*this, Section, false);
    if (scope.open())
        Strings = GetValueNames();
}

void TRegIniFile::ReadSections(QStringList &Strings)
{
    Strings = HasCurrentKey() ? GetKeyNames() : QStringList();
}

void TRegIniFile::EraseSection(const QString &Section)
{
    // An empty Section deletes nothing.
    if (!Section.isEmpty())
        TRegistry::DeleteKey(Section);
}

void TRegIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    SectionScope scope(*this, Section, false);
    if (scope.open())
        DeleteValue(Ident);
}
