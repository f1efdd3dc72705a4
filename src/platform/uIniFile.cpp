/*
 * Reads and writes INI files by loading the whole file into a Content of lines on every call and,
 * for writes, saving the edited lines straight back. load records the byte-order mark, the
 * encoding, the line-end style and whether the text ended in a newline. save rebuilds the bytes
 * from those same flags, so an edit leaves the rest of the file in the form it had. Lookups go
 * through findSection, sectionEnd and findKey, which compare names without regard to case and take
 * the first match. Readers only call load; writers call load and then save, and save throws
 * EIniFileException when the file cannot be written.
 */
#include "uIniFile.h"

#include "uTextEncoding.h"

#include <QFile>
#include <QSaveFile>

// Converts the message to a std::string so that what() returns it.
EIniFileException::EIniFileException(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// Windows-1252 bytes of the text; a character that code page lacks is
// written as "?", as INI files always were.
QByteArray toCp1252(const QString &text)
{
    QString fitting;
    fitting.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A non-negative result means the character has a byte in Windows-1252 and is kept as it
        // is.
        if (vantor::windows1252Byte(ch) >= 0) {
            fitting.append(ch);
            continue;
        }
        fitting.append(QLatin1Char('?'));
        // One "?" for the whole of a surrogate pair.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    // By now fitting holds only characters that passed the check above, apart from the "?" put in
    // their place.
    return vantor::encodeText(fitting, vantor::TextEncoding::Windows1252);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// For "[ Main ] ; x" this gives "Main". For "[Main" with no closing bracket, everything after "["
// is taken. A line that does not start with "[" gives an empty name.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const int close = t.indexOf(QLatin1Char(']'));
    // For t = "[ab]", close is 3 and mid(1, 2) is "ab".
    return close < 0 ? t.mid(1).trimmed() : t.mid(1, close - 1).trimmed();
}

bool isSection(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char(';'));
}

// Splits "key=value"; false for lines that hold no key.
bool splitEntry(const QString &line, QString *key, QString *value)
{
    // Comments and headers are excluded first, so neither "; a=b" nor "[x=y]" ever counts as an
    // entry.
    if (isComment(line) || isSection(line))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    // A line such as "=value" has no key, so it is not an entry.
    if (key->isEmpty())
        return false;
    // "'abc'" reads as abc. "\"abc'" keeps its quotes because they do not match, and a lone "\""
    // is too short to strip.
    QString v = line.mid(eq + 1).trimmed();
    // A value in a matching pair of quotes reads without them.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

} // namespace

struct TIniFile::Content
{
    // The file's text split at line ends, with the ends removed. When the file ended in a newline,
    // no empty last element is kept for it.
    QStringList lines;
    // False only when the decoder reported Windows-1252; save then encodes through toCp1252.
    bool utf8 = true;
    bool bom = false;
    bool crlf = false;
    // True by default, so a file created from nothing ends in a newline.
    bool finalNewline = true;

    // Index of the section's header line, or -1.
    int findSection(const QString &section) const
    {
        // When a section name occurs more than once, the first header wins.
        for (int i = 0; i < lines.size(); ++i)
            if (isSection(lines[i]) && sameName(sectionName(lines[i]), section))
                return i;
        return -1;
    }
    // One past the section's last line.
    int sectionEnd(int header) const
    {
        // For the last section, the search runs to the end of lines.
        int i = header + 1;
        while (i < lines.size() && !isSection(lines[i]))
            ++i;
        return i;
    }
    int findKey(int header, const QString &ident) const
    {
        // Lets callers pass findSection's -1 straight in and get -1 back.
        if (header < 0)
            return -1;
        const int end = sectionEnd(header);
        QString key, value;
        for (int i = header + 1; i < end; ++i)
            if (splitEntry(lines[i], &key, &value) && sameName(key, ident))
                return i;
        return -1;
    }
};

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName) {}

TIniFile::Content TIniFile::load() const
{
    Content c;
    QFile f(m_fileName);
    // A missing or unreadable file reads as empty, with UTF-8, no mark, LF ends and a final
    // newline, so the first write creates a file in that form.
    if (!f.open(QIODevice::ReadOnly))
        return c;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        c.bom = true;
        bytes.remove(0, 3);
    }
    const vantor::DecodedText decoded = vantor::decodeText(bytes);
    QString text = decoded.text;
    c.utf8 = decoded.encoding != vantor::TextEncoding::Windows1252;
    // A single CRLF anywhere makes the whole file CRLF on save. All ends, lone CRs included,
    // become LF so that split sees one separator.
    c.crlf = text.contains(QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return c;
    // For "a=1\nb=2\n", finalNewline is true and the chop leaves "a=1\nb=2", so lines is
    // ["a=1","b=2"]. Without the chop, an extra empty line would appear.
    c.finalNewline = text.endsWith(QLatin1Char('\n'));
    if (c.finalNewline)
        text.chop(1);
    c.lines = text.split(QLatin1Char('\n'));
    return c;
}

void TIniFile::save(const Content &c) const
{
    const QString eol = c.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = c.lines.join(eol);
    // An empty line list writes an empty file, even when finalNewline is set.
    if (!c.lines.isEmpty() && c.finalNewline)
        text += eol;
    QByteArray bytes = c.utf8 ? text.toUtf8() : toCp1252(text);
    if (c.bom)
        bytes.prepend("\xEF\xBB\xBF");

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the old file as it was.
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
}

QString TIniFile::ReadString(const QString &section, const QString &ident,
                             const QString &defaultValue) const
{
    const Content c = load();
    const int line = c.findKey(c.findSection(section), ident);
    QString key, value;
    // splitEntry runs again to take the value out of the line, with its quotes stripped.
    if (line >= 0 && splitEntry(c.lines[line], &key, &value))
        return value;
    return defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    Content c = load();
    // The key is trimmed. The value is written as given, with no quotes added.
    const QString entry = ident.trimmed() + QLatin1Char('=') + value;
    int header = c.findSection(section);
    if (header < 0) {
        // A blank line separates the new section from earlier text, unless the file already ends
        // in a blank line.
        if (!c.lines.isEmpty() && !c.lines.last().trimmed().isEmpty())
            c.lines.append(QString());
        c.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        c.lines.append(entry);
    } else if (const int line = c.findKey(header, ident); line >= 0) {
        // The key keeps the spelling it has in the file.
        QString key, old;
        splitEntry(c.lines[line], &key, &old);
        // Spacing and quotes around the old value are not kept.
        c.lines[line] = key + QLatin1Char('=') + value;
    } else {
        // After the section's last non-blank line.
        int at = c.sectionEnd(header);
        // With lines "[S]", "a=1", "", "[T]", sectionEnd is 3, and at moves back to 2. The new
        // entry goes after a=1 and the blank line stays before [T].
        while (at > header + 1 && c.lines[at - 1].trimmed().isEmpty())
            --at;
        c.lines.insert(at, entry);
    }
    save(c);
}

int TIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    // A missing key gives an empty text, which fails every parse below, so defaultValue is
    // returned.
    const QString text = ReadString(section, ident, QString()).trimmed();
    bool ok = false;
    int value;
    // "0x1F" and "$1F" both read as 31. Anything else is parsed as decimal, so "1F" or "12abc"
    // give the default.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void TIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    // Any non-zero integer counts as true. A text that is not a number gives defaultValue.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSections() const
{
    const Content c = load();
    QStringList sections;
    // Names that differ only in case are listed once, in the spelling of their first header.
    for (const QString &line : c.lines)
        if (isSection(line)) {
            const QString name = sectionName(line);
            if (!sections.contains(name, Qt::CaseInsensitive))
                sections.append(name);
        }
    return sections;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    const Content c = load();
    QStringList keys;
    const int header = c.findSection(section);
    if (header < 0)
        return keys;
    const int end = c.sectionEnd(header);
    QString key, value;
    for (int i = header + 1; i < end; ++i)
        if (splitEntry(c.lines[i], &key, &value) && !keys.contains(key, Qt::CaseInsensitive))
            keys.append(key);
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    QStringList lines;
    // Each value comes from a separate ReadString, which loads the file again and returns the
    // first entry with that key.
    for (const QString &key : ReadSection(section))
        lines.append(key + QLatin1Char('=') + ReadString(section, key, QString()));
    return lines;
}

bool TIniFile::SectionExists(const QString &section) const
{
    // A header with no entries counts as absent.
    return !ReadSection(section).isEmpty();
}

bool TIniFile::ValueExists(const QString &section, const QString &ident) const
{
    // Goes through ReadSection, so the comparison ignores case and a section without entries never
    // matches.
    return ReadSection(section).contains(ident.trimmed(), Qt::CaseInsensitive);
}

void TIniFile::EraseSection(const QString &section)
{
    Content c = load();
    bool changed = false;
    // Searches again after each erase, because indices shift. Every header of that name goes, with
    // all lines up to the next header.
    for (int header = c.findSection(section); header >= 0; header = c.findSection(section)) {
        c.lines.erase(c.lines.begin() + header, c.lines.begin() + c.sectionEnd(header));
        changed = true;
    }
    // The file is rewritten only when something was removed.
    if (changed)
        save(c);
}

void TIniFile::DeleteKey(const QString &section, const QString &ident)
{
    Content c = load();
    const int line = c.findKey(c.findSection(section), ident);
    if (line < 0)
        return;
    // Only the first matching entry in the first matching section is removed.
    c.lines.removeAt(line);
    save(c);
}

// Empty because every write has already saved the file.
void TIniFile::UpdateFile() {}
