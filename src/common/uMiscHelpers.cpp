/*
 * Text helpers built on posOf, registry helpers that open a key below HKEY_CURRENT_USER with a
 * TRegistry made for each call, and a backup of a registry key tree to INI text and back. The
 * export lists the tree with ListRegistryKeys, which records each subkey as a path that starts
 * with the caller's Key. It then reopens each key read-only and writes its string values. The
 * import replays the text line by line, creating each section's key and writing values below it.
 * Both restore the registry object's current key through CurrentKeyKeeper, so callers find it as
 * they left it.
 */
#include "uMiscHelpers.h"

#include "uGeneralHelpers.h"
#include "uSystemHelpers.h"
#include "uRegIniFile.h"
#include "uRegistry.h"
#include "uTextHelpers.h"

#include <algorithm>

// ---- Text ----

int PosFromCase(const QString &Sub, const QString &Text, int Start, bool MatchCase)
{
    // posOf's result is passed through unchanged: a 1-based position, with 0 when Sub is not found
    // from Start on.
    return posOf(Sub, Text, Start, !MatchCase);
}

void ReplaceAllFrom(const QString &Find, const QString &ReplaceWith, QString &Text,
                    bool MatchCase, int Start)
{
    // An empty Find leaves Text unchanged; the loop below relies on each match covering at least
    // one character.
    if (Find.isEmpty())
        return;
    // A Start below 1 means the first character.
    int from = std::max(Start, 1);
    for (;;) {
        const int at = posOf(Find, Text, from, !MatchCase);
        if (at == 0)
            return;
        // at is 1-based while QString::replace counts from 0, hence at - 1.
        Text.replace(at - 1, Find.size(), ReplaceWith);
        // The search resumes after the inserted text, so a ReplaceWith that contains Find is not
        // matched again: Find "a", ReplaceWith "aa" and Text "ab" give "aab", then the search from
        // 3 finds nothing.
        from = at + int(ReplaceWith.size());
    }
}

void ReplaceAllRepeat(QString &Text, const QString &Find, const QString &ReplaceWith)
{
    if (Find.isEmpty())
        return;
    // A replacement that holds the searched text would never run out; one
    // pass is all such a pair gets.
    if (lowerAscii(ReplaceWith).contains(lowerAscii(Find))) {
        Text = ReplaceAllText(Text, Find, ReplaceWith);
        return;
    }
    // The flag true is the value PosFromCase passes when MatchCase is false.
    for (;;) {
        const int at = posOf(Find, Text, 1, true);
        if (at == 0)
            return;
        // Each pass searches again from position 1, so a match formed where a replacement meets
        // its neighbours is replaced too: Find "ab", ReplaceWith "b" turn "aaab" into "aab", then
        // "ab", then "b".
        Text.replace(at - 1, Find.size(), ReplaceWith);
    }
}

int LastPos(const QString &Sub, const QString &Text)
{
    // Each following search starts just past the previous match, so overlapping occurrences are
    // skipped: Sub "aa" in "aaa" gives 1, not 2.
    int p = posOf(Sub, Text);
    if (p == 0)
        return 0;
    for (;;) {
        const int next = posOf(Sub, Text, p + int(Sub.size()));
        if (next == 0)
            return p;
        p = next;
    }
}

QString TrimCharSet(const QString &Text, const QString &Chars, bool MatchCase)
{
    // When MatchCase is false, both the text and the set are lowered, and the result comes back
    // lowered too, not in Text's own case.
    QString text = MatchCase ? Text : lowerAscii(Text);
    const QString chars = MatchCase ? Chars : lowerAscii(Chars);
    int begin = 0;
    int end = int(text.size());
    // The begin < end guard makes a text made only of set characters come back empty.
    while (begin < end && chars.contains(text[begin]))
        ++begin;
    while (end > begin && chars.contains(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString StripTags(const QString &Text)
{
    QString result;
    // Only characters at depth 0 are kept: "<b>Hi</b>" gives "Hi". A '>' with no '<' before it
    // takes depth below 0, and text stays dropped until a '<' brings depth back to 0.
    int depth = 0;
    for (QChar ch : Text) {
        if (ch == QLatin1Char('<'))
            ++depth;
        else if (ch == QLatin1Char('>'))
            --depth;
        else if (depth == 0)
            result.append(ch);
    }
    // Removing tags can leave spaces and line breaks at either end, and these are trimmed.
    return TrimCharSet(result, QStringLiteral(" \r\n"), true);
}

QString RemoveEmptyStyleAttributes(const QString &TagText)
{
    static const QString emptyStyle = QStringLiteral(" style=\"{}\"");
    QString text = TagText;
    for (;;) {
        // Each pass searches again from the start. The pattern includes its leading space, so <p
        // style="{}"> becomes <p>.
        const int at = posOf(emptyStyle, text, 1, true);
        if (at == 0)
            return text;
        text.remove(at - 1, emptyStyle.size());
    }
}

int FindMiddleTagEnd(const QString &Text)
{
    // half is the number of '>' divided by two and rounded down. The scan returns the 1-based
    // position of the half-th '>': in "<a>x<b>" half is 1 and the result is 3.
    const int half = int(Text.count(QLatin1Char('>'))) / 2;
    int seen = 0;
    for (int p = 1; p < Text.size(); ++p) {
        if (Text[p - 1] == QLatin1Char('>'))
            ++seen;
        if (seen == half)
            return p;
    }
    return 0;
}

// ---- Registry ----

namespace {

// Puts a registry object's current key back as it was.
class CurrentKeyKeeper
{
public:
    // Records whether a key was open, and its path, at construction. The destructor reopens that
    // path without creating it, or closes the key, so every return from the caller restores the
    // registry object.
    explicit CurrentKeyKeeper(TRegistry *reg)
        : m_reg(reg), m_hadKey(reg->HasCurrentKey()), m_path(reg->CurrentPath())
    {
    }
    ~CurrentKeyKeeper()
    {
        // The stored path is relative to the root, hence the leading backslash.
        if (m_hadKey)
            m_reg->OpenKey(QLatin1Char('\\') + m_path, false);
        else
            m_reg->CloseKey();
    }
    // A key path as an absolute path from the root.
    QString absolute(const QString &key) const
    {
        // A key starting with '\' is already absolute, and with no key open a relative key hangs
        // from the root. Otherwise the key is joined to the current path: current path
        // "Software\App" and key "Opts" give "\Software\App\Opts".
        if (key.startsWith(QLatin1Char('\\')) || !m_hadKey)
            return key.startsWith(QLatin1Char('\\')) ? key : QLatin1Char('\\') + key;
        return QLatin1Char('\\') + m_path + QLatin1Char('\\') + key;
    }

private:
    TRegistry *m_reg;
    bool m_hadKey;
    QString m_path;
};

QString withoutLeadingBackslash(const QString &path)
{
    return path.startsWith(QLatin1Char('\\')) ? path.mid(1) : path;
}

// Depth-first: each subkey's shown path is appended before its own subkeys, so a parent always
// precedes its children. names is read before recursing because each recursive open moves the
// current key. A key that cannot be opened adds nothing.
void listKeysBelow(TRegistry *reg, const QString &shown, const QString &absolute, QStringList &list)
{
    if (!reg->OpenKeyReadOnly(absolute))
        return;
    const QStringList names = reg->GetKeyNames();
    for (const QString &name : names) {
        list.append(shown + QLatin1Char('\\') + name);
        listKeysBelow(reg, shown + QLatin1Char('\\') + name, absolute + QLatin1Char('\\') + name, list);
    }
}

// Whether a section path of a backup lies at or below Key.
bool isAtOrBelow(const QString &section, const QString &key)
{
    // A doubled backslash (an empty key name) is never accepted.
    if (section.contains(QStringLiteral("\\\\")))
        return false;
    const QString s = section.toCaseFolded();
    const QString k = key.toCaseFolded();
    // Case-folded comparison; the prefix test needs a backslash after Key, so Key "A\B" does not
    // take in section "A\BC".
    return s == k || (k.endsWith(QLatin1Char('\\')) ? s.startsWith(k) : s.startsWith(k + QLatin1Char('\\')));
}

} // namespace

QString RegReadString(const QString &KeyPath, const QString &ValueName)
{
    TRegistry reg(HKEY_CURRENT_USER);
    // Exactly one leading backslash makes the path absolute from HKEY_CURRENT_USER, whether or not
    // KeyPath had one. A missing key or value gives an empty string, and so does a value that
    // ReadString refuses with ERegistryException.
    if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + withoutLeadingBackslash(KeyPath)) || !reg.ValueExists(ValueName))
        return QString();
    try {
        return reg.ReadString(ValueName);
    } catch (const ERegistryException &) {
        return QString();
    }
}

void RegWriteString(const QString &KeyPath, const QString &ValueName, const QString &Value)
{
    TRegistry reg(HKEY_CURRENT_USER);
    // The key is created when missing; if opening fails, nothing is written.
    if (reg.OpenKey(QLatin1Char('\\') + withoutLeadingBackslash(KeyPath), true))
        reg.WriteString(ValueName, Value);
}

void RegCreateSubkey(const QString &KeyPath, const QString &Name)
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(QLatin1Char('\\') + withoutLeadingBackslash(KeyPath), true))
        return;
    if (!reg.ValueExists(Name))
        reg.CreateKey(Name);
}

void RegDeleteSubkey(const QString &KeyPath, const QString &Name)
{
    TRegistry reg(HKEY_CURRENT_USER);
    // An empty Name is refused before anything is opened, and the key is opened without creating
    // it.
    if (Name.isEmpty() || !reg.OpenKey(QLatin1Char('\\') + withoutLeadingBackslash(KeyPath), false))
        return;
    if (reg.KeyExists(Name))
        reg.DeleteKey(Name);
}

bool RegSubkeyExists(const QString &KeyPath, const QString &Name)
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (Name.isEmpty() || !reg.OpenKey(QLatin1Char('\\') + withoutLeadingBackslash(KeyPath), true))
        return false;
    return reg.KeyExists(Name);
}

bool ListRegistryKeys(TRegistry *Registry, const QString &Key, QStringList &List)
{
    if (!Registry)
        return false;
    CurrentKeyKeeper keeper(Registry);
    // List is appended to, not cleared. It gets Key first and then every key below it, so the
    // result is true only when at least one subkey was found. Key "A" with subkeys B and B\C adds
    // "A", "A\B" and "A\B\C".
    const int before = int(List.size());
    List.append(Key);
    listKeysBelow(Registry, Key, keeper.absolute(Key), List);
    return List.size() > before + 1;
}

bool ExportRegIniToIniFile(TRegIniFile *RegIni, const QString &Key, const QString &FileName)
{
    if (!RegIni)
        return false;
    CurrentKeyKeeper keeper(RegIni);
    const QString absoluteKey = keeper.absolute(Key);
    QStringList keys;
    ListRegistryKeys(RegIni, Key, keys);
    QString text;
    for (const QString &key : std::as_const(keys)) {
        // Each listed key starts with Key, so cutting Key off and prefixing absoluteKey gives the
        // path to open: Key "App", absoluteKey "\Software\App" and listed "App\Opts" give
        // "\Software\App\Opts".
        const QString absolute = absoluteKey + key.mid(Key.size());
        // A key that cannot be opened is left out entirely, header included.
        if (!RegIni->OpenKeyReadOnly(absolute))
            continue;
        // The header holds the listed path, which starts with Key, and the import maps it back
        // through its own Key.
        text += QLatin1Char('[') + key + QStringLiteral("]\r\n");
        const QStringList names = RegIni->GetValueNames();
        for (const QString &name : names) {
            QString value;
            try {
                value = RegIni->ReadString(name);
            } catch (const ERegistryException &) {
                // Only string values belong to the backup.
                continue;
            }
            text += name + QLatin1Char('=') + value + QStringLiteral("\r\n");
        }
        text += QStringLiteral("\r\n");
    }
    // A key with no values still adds its header, so the text is empty only when no key could be
    // opened; then nothing is written.
    if (text.isEmpty())
        return false;
    return WriteTextFile(FileName, text);
}

bool ImportIniFileToRegIni(TRegIniFile *RegIni, const QString &Key, const QString &FileName, bool Merge)
{
    if (!RegIni || Key.isEmpty())
        return false;
    QStringList lines;
    // CRLF, the separator the export writes, splits the text into lines.
    SplitToList(ReadTextFile(FileName), QStringLiteral("\r\n"), lines);
    if (lines.isEmpty())
        return false;
    CurrentKeyKeeper keeper(RegIni);
    const QString absoluteKey = keeper.absolute(Key);
    // Without Merge the whole tree at Key is deleted first. The qualified call runs the TRegistry
    // version of DeleteKey, not the TRegIniFile one.
    if (!Merge)
        RegIni->TRegistry::DeleteKey(absoluteKey);

    QString section;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            const QString name = line.mid(1, line.size() - 2);
            // A section outside the key given is not restored.
            section = isAtOrBelow(name, Key) ? name : QString();
            if (!section.isEmpty())
                RegIni->CreateKey(absoluteKey + section.mid(Key.size()));
        }
        // The name is everything before the first '=' and the value everything after it, so a
        // value may hold '='. Lines without '=', the empty separators among them, are ignored.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && !section.isEmpty()) {
            // Each value line opens its section's key, creating it if needed, before writing; if
            // the key cannot be opened, that line is skipped.
            if (!RegIni->OpenKey(absoluteKey + section.mid(Key.size()), true))
                continue;
            RegIni->WriteString(line.left(eq), line.mid(eq + 1));
        }
    }
    // Returns true once the file gave any lines, whatever the individual writes did.
    return true;
}

// ---- Web-browser control ----

int GetWebBrowserControlVersion()
{
    // IEAvailable's result is passed through as the version.
    return IEAvailable();
}

bool IsGeckoAvailable()
{
    return false;
}

// ---- User interface ----

void ShowHourglass()
{
    SetBusyCursor();
}

void RestoreCursor()
{
    SetNormalCursor();
}
