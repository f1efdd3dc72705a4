/*
 * Implements the free helpers of uGeneralHelpers.h. Search returns 1-based positions;
 * case-insensitive search lower-cases one character at a time, and long patterns use FastPos's
 * skip-table search. Splitting and cutting are built on PosNoCase. Colour conversions pass through
 * resolveSystemColor, which maps a system colour index to a palette role. Form positions are
 * stored as strings under "Form Positions\<name>". Every question or error notice goes through
 * helperPrompter(), which uses the installed g_prompter or else the default that calls the
 * user-interface services.
 */
#include "uGeneralHelpers.h"

#include "uFolders.h"
#include "uPathHelpers.h"
#include "uRegIniFile.h"
#include "uTextEncoding.h"
#include "uTextHelpers.h"
#include "uTextOperations.h"
#include "uUiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QSaveFile>
#include <QTemporaryFile>

#include <array>
#include <limits>

namespace {

// Lower-cases character by character, so that positions keep their place.
QString lowerKeepLength(const QString &text)
{
    // Each QChar is mapped on its own, so the result has the same length as the input. An index
    // found in the lowered copy therefore also points into the original, which ReplaceAllCase
    // relies on.
    QString result = text;
    for (QChar &ch : result)
        ch = ch.toLower();
    return result;
}

// Reads a whole text as an integer; throws EConvertError otherwise.
int strictInteger(const QString &text)
{
    // A text that StrToIntFallback cannot read comes back as the fallback. A first result other
    // than INT_MIN is therefore a real number.
    static const int sentinel = std::numeric_limits<int>::min();
    const int first = StrToIntFallback(text, sentinel);
    if (first != sentinel)
        return first;
    // The sentinel itself may be what the text says.
    if (StrToIntFallback(text, 0) == sentinel)
        return sentinel;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Which palette colour stands for each system colour index.
struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Maps the low byte of a system colour to a palette group and role through a 31-entry table.
SystemColorRole systemColorRole(int index)
{
    using P = QPalette;
    static const std::array<SystemColorRole, 31> roles = {{
        {P::Active, P::Button},          // scroll bar
        {P::Active, P::Dark},            // desktop
        {P::Active, P::Highlight},       // active caption
        {P::Inactive, P::Mid},           // inactive caption
        {P::Active, P::Window},          // menu
        {P::Active, P::Base},            // window
        {P::Active, P::Shadow},          // window frame
        {P::Active, P::WindowText},      // menu text
        {P::Active, P::Text},            // window text
        {P::Active, P::HighlightedText}, // caption text
        {P::Active, P::Button},          // active border
        {P::Inactive, P::Button},        // inactive border
        {P::Active, P::Dark},            // application work space
        {P::Active, P::Highlight},       // highlight
        {P::Active, P::HighlightedText}, // highlight text
        {P::Active, P::Button},          // button face
        {P::Active, P::Dark},            // button shadow
        {P::Disabled, P::WindowText},    // grey text
        {P::Active, P::ButtonText},      // button text
        {P::Inactive, P::WindowText},    // inactive caption text
        {P::Active, P::Light},           // button highlight
        {P::Active, P::Shadow},          // 3-D dark shadow
        {P::Active, P::Midlight},        // 3-D light
        {P::Active, P::ToolTipText},     // info text
        {P::Active, P::ToolTipBase},     // info background
        {P::Active, P::Window},          // (unused index)
        {P::Active, P::Link},            // hot light
        {P::Active, P::Highlight},       // gradient active caption
        {P::Inactive, P::Mid},           // gradient inactive caption
        {P::Active, P::Highlight},       // menu highlight
        {P::Active, P::Window},          // menu bar
    }};
    // Any index outside the table gets the active window background.
    if (index < 0 || index >= int(roles.size()))
        return {P::Active, P::Window};
    return roles[index];
}

// Without an installed prompter the helpers ask through the user-interface
// services the frame set.
class DefaultPrompter : public THelperPrompter
{
public:
    bool askYesNo(const QString &question) override { return UiServices().AskYesNo(question); }
    void showError(const QString &message) override { UiServices().ShowError(message); }
};

DefaultPrompter g_defaultPrompter;
// Null means the default prompter is used.
THelperPrompter *g_prompter = nullptr;

// Two paths share a root when both start with '/', or when neither does and their first two
// characters agree. For example, "C:\a" and "C:\b" share a root, while "C:\a" and "D:\a" do not.
bool sameRoot(const QString &a, const QString &b)
{
    const bool aAbsolute = a.startsWith(QLatin1Char('/'));
    if (aAbsolute != b.startsWith(QLatin1Char('/')))
        return false;
    return aAbsolute || a.left(2) == b.left(2);
}

} // namespace

// ---- Search, split and cut ----

int FastPos(const QString &Pattern, const QString &Text)
{
    // Compares from the end of a window of Pattern's length and, on a mismatch, shifts by the skip
    // of the text character under the window's last place. For example, "abc" in "xxabc" gives
    // skip a=2, b=1, others 3. At k=3 the text has 'a', not 'c', so k becomes 5, where all three
    // match and 3 is returned. An empty pattern is found at 1.
    const int m = int(Pattern.size());
    if (m == 0)
        return 1;
    std::array<int, 256> skip;
    skip.fill(m);
    // Characters beyond one byte share the entry of their low byte; the
    // smallest shift of all of them keeps the search correct.
    for (int i = 1; i <= m - 1; ++i)
        skip[Pattern[i - 1].unicode() & 0xFF] = m - i;
    const int n = int(Text.size());
    int k = m;
    while (k <= n) {
        int j = m;
        int t = k;
        while (j >= 1 && Pattern[j - 1] == Text[t - 1]) {
            --j;
            --t;
        }
        if (j == 0)
            return k - m + 1;
        k += skip[Text[k - 1].unicode() & 0xFF];
    }
    return 0;
}

int PosNoCase(const QString &Sub, const QString &Text)
{
    // An empty Sub counts as not found (0), unlike FastPos. Both texts are lowered so that case is
    // ignored.
    if (Sub.isEmpty())
        return 0;
    const QString sub = lowerKeepLength(Sub);
    const QString text = lowerKeepLength(Text);
    // For short patterns, indexOf's -1 for "absent" becomes 0 after adding 1.
    if (sub.size() <= 8)
        return int(text.indexOf(sub)) + 1;
    return FastPos(sub, text);
}

// Returns the index of the last item: an empty Text gives an empty list and -1. The delimiter is
// matched without regard to case. An empty delimiter text leaves the whole text as one item.
int SplitDelimited(const QString &Text, const QVariant &Delimiter, QStringList &List)
{
    List.clear();
    const QString delimiter = Delimiter.isNull() ? QString(QChar(0)) : Delimiter.toString();
    QString rest = Text;
    // A leading delimiter yields an empty first item. A trailing one adds nothing, so "a,b,"
    // splits into "a" and "b" and returns 1.
    while (!rest.isEmpty()) {
        const int at = PosNoCase(delimiter, rest);
        if (at == 0) {
            List.append(rest);
            break;
        }
        List.append(rest.left(at - 1));
        rest = rest.mid(at - 1 + delimiter.size());
    }
    return int(List.size()) - 1;
}

QString TextBeforeDelimiter(const QString &Text, const QString &Delimiter, bool WholeIfMissing)
{
    const int at = PosNoCase(Delimiter, Text);
    // A delimiter at position 1 is treated like a missing one: "abc" cut before "a" gives the
    // whole text, or an empty one.
    if (at <= 1)
        return WholeIfMissing ? Text : QString();
    return Text.left(at - 1);
}

QString TextAfterDelimiter(const QString &Text, const QString &Delimiter, bool WholeIfMissing)
{
    const int at = PosNoCase(Delimiter, Text);
    if (at == 0)
        return WholeIfMissing ? Text : QString();
    return Text.mid(at - 1 + Delimiter.size());
}

QString MidText(const QString &Text, int From, int Count)
{
    // With Count -1, the text's length is used as the count, which reaches the end from any start.
    if (Count == -1)
        Count = int(Text.size());
    return MidStr(Text, From, Count);
}

QString LeftText(const QString &Text, int Count)
{
    return LeftStr(Text, Count);
}

QString RightText(const QString &Text, int Count)
{
    return RightStr(Text, Count);
}

QString DropRightText(const QString &Text, int Count)
{
    return DropRight(Text, Count);
}

QString RemoveSuffix(const QString &Text, const QString &Suffix)
{
    // The ending is compared after lowerAscii of both sides, so "Page.HTM" without ".htm" gives
    // "Page".
    if (Suffix.isEmpty() || Suffix.size() > Text.size())
        return Text;
    if (lowerAscii(Text.right(Suffix.size())) != lowerAscii(Suffix))
        return Text;
    return Text.left(Text.size() - Suffix.size());
}

QString ReplaceAllCase(const QString &Text, const QString &Find, const QString &ReplaceWith,
                       bool MatchCase)
{
    if (Find.isEmpty())
        return Text;
    // Matches are searched in a lowered copy but text is copied from the original, so unmatched
    // parts keep their case. lowerKeepLength keeps the offsets equal.
    const QString text = MatchCase ? Text : lowerKeepLength(Text);
    const QString find = MatchCase ? Find : lowerKeepLength(Find);
    QString result;
    int from = 0;
    for (;;) {
        int at = -1;
        // Only case-sensitive patterns longer than 8 characters use FastPos. Its 1-based result is
        // relative to the remaining text, so it is turned into an index of the whole text.
        if (MatchCase && find.size() > 8) {
            const int p = FastPos(find, text.mid(from));
            at = p == 0 ? -1 : from + p - 1;
        } else {
            at = int(text.indexOf(find, from));
        }
        if (at < 0)
            break;
        result += QStringView(Text).mid(from, at - from);
        result += ReplaceWith;
        // The search resumes after the match, so matches never overlap and inserted text is never
        // searched again. For example, replacing "a" in "aAa" without matching case gives three
        // replacements.
        from = at + int(find.size());
    }
    result += QStringView(Text).mid(from);
    return result;
}

QString EnsureQuoted(const QString &Text)
{
    QString result = Text;
    if (!result.startsWith(QLatin1Char('"')))
        result.prepend(QLatin1Char('"'));
    // A text that is a lone quote, or one made so by the prepend (an empty text), still needs its
    // closing quote, giving "".
    if (result.size() == 1 || !result.endsWith(QLatin1Char('"')))
        result.append(QLatin1Char('"'));
    return result;
}

// ---- Numbers, Booleans, keys ----

int StrToIntDefault(const QString &Text, int Default)
{
    return StrToIntFallback(Text, Default);
}

bool IsIntegerText(const QVariant &Value)
{
    try {
        // The variant is read as text; any text strictInteger rejects gives false.
        strictInteger(Value.toString());
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

bool TextToBool(const QString &Text)
{
    const QString text = lowerAscii(Text);
    // Only "yes", "true" and "1" are true, compared after lowerAscii. Anything else, including an
    // empty text, is false.
    return text == QLatin1String("yes") || text == QLatin1String("true") || text == QLatin1String("1");
}

QString BoolToText(bool Value)
{
    return Value ? QStringLiteral("true") : QStringLiteral("false");
}

bool RegIniReadBool(TRegIniFile *RegIni, const QString &Section, const QString &Ident,
                    const QString &Default)
{
    // The default is a text and goes through the same test as a stored value.
    return TextToBool(RegIni->ReadString(Section, Ident, Default));
}

QChar DigitKeyFilter(QChar Key)
{
    // Digits and the character with code 8 pass; every other key becomes character 0.
    if ((Key >= QLatin1Char('0') && Key <= QLatin1Char('9')) || Key.unicode() == 8)
        return Key;
    return QChar(0);
}

// ---- Colours ----

TColor HexTextToColor(const QString &Text)
{
    // Characters 1–2 give red and 3–4 green, and the last two always give blue. So "ABCD" reads
    // "AB", "CD", "CD". A pair strictInteger rejects throws EConvertError.
    const int red = strictInteger(QLatin1Char('$') + Text.mid(0, 2));
    const int green = strictInteger(QLatin1Char('$') + Text.mid(2, 2));
    const int blue = strictInteger(QLatin1Char('$') + RightStr(Text, 2));
    return RGBToColor(red, green, blue);
}

TColor resolveSystemColor(TColor color)
{
    // With the top bit clear the value is plain RGB, and only its low 24 bits are kept.
    if (!(color & 0x80000000u))
        return color & 0xFFFFFFu;
    // With the top bit set, the low byte indexes the role table. For example, 0x8000000F takes
    // entry 15, the active Button colour. Without an application object, a default QPalette
    // supplies the colour.
    const SystemColorRole role = systemColorRole(int(color & 0xFF));
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    const QColor c = palette.color(role.group, role.role);
    return RGBToColor(c.red(), c.green(), c.blue());
}

QString ColorToHexText(TColor Color)
{
    return ColorToHTMLHex(resolveSystemColor(Color));
}

QString ColorToRGBText(TColor Color)
{
    const TColor c = resolveSystemColor(Color);
    return QStringLiteral("%1,%2,%3").arg(ColorRed(c)).arg(ColorGreen(c)).arg(ColorBlue(c));
}

void ColorToRGBValues(TColor Color, TRGBValues &RGB)
{
    const TColor c = resolveSystemColor(Color);
    RGB.Red = ColorRed(c);
    RGB.Green = ColorGreen(c);
    RGB.Blue = ColorBlue(c);
}

TColor RGBTextToColor(const QString &Text)
{
    QStringList items;
    // Items are split on "," only. Items past the third are ignored, and fewer than three throw
    // EListError before any number is read.
    SplitDelimited(Text, QStringLiteral(","), items);
    if (items.size() < 3)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(items.size()));
    return RGBToColor(strictInteger(items[0]), strictInteger(items[1]), strictInteger(items[2]));
}

// ---- Files, folders, windows and the user ----

QString ReadFileText(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    // The raw bytes are given to vantor::decodeText, and only its text is returned.
    return vantor::decodeText(file.readAll()).text;
}

QString GetTempDir()
{
    return VantorFolders::tempFolder();
}

QString GetWindowsTempPath()
{
    return GetTempDir();
}

QString GetPreviewTempFileName()
{
    // The file name is appended directly to GetTempDir's result.
    return GetTempDir() + QStringLiteral("~vtprev.htm");
}

QString GetTempFolder()
{
    return GetTempDir();
}

QString CreateTempFile(const QString &Prefix)
{
    const QString prefix = Prefix.isEmpty() ? QStringLiteral("tmp") : Prefix;
    // QTemporaryFile replaces the XXXXXX with unique characters. Turning off auto-removal keeps
    // the file after the object goes, so the caller owns it; an empty text means it could not be
    // created.
    QTemporaryFile file(GetTempFolder() + prefix + QStringLiteral("XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

QString JoinPathText(const QString &Folder, const QString &Name)
{
    if (Folder.isEmpty())
        return Name;
    // The separator is a backslash when Folder contains one, otherwise '/'. One trailing separator
    // of Folder and one leading separator of Name are dropped. So "C:\docs\" and "a.htm" give
    // "C:\docs\a.htm".
    const QChar sep = Folder.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    QString folder = Folder;
    if (folder.endsWith(sep))
        folder.chop(1);
    const QString name = Name.startsWith(sep) ? Name.mid(1) : Name;
    return folder + sep + name;
}

QString MakeRelativeLink(const QString &FromFile, const QString &ToFile)
{
    if (FromFile.isEmpty())
        return ToFile;
    if (ToFile.isEmpty())
        return QString();
    QString from = FromFile;
    // A FromFile that ends in a separator or ':' names a folder. A dummy file name is added so
    // that its last part counts as a folder below.
    if (from.endsWith(QLatin1Char('\\')) || from.endsWith(QLatin1Char(':'))
        || from.endsWith(QLatin1Char('/')))
        from = JoinPathText(from, QStringLiteral("dummy.dum"));
    QString to = ToFile;
    QChar sep;
    // A FromFile without '/' sets the backslash style and converts ToFile to it. Otherwise both
    // paths switch to '/'.
    if (!from.contains(QLatin1Char('/'))) {
        sep = QLatin1Char('\\');
        to.replace(QLatin1Char('/'), sep);
    } else {
        sep = QLatin1Char('/');
        from.replace(QLatin1Char('\\'), sep);
        to.replace(QLatin1Char('\\'), sep);
    }
    // Paths with different roots, or of one character, return ToFile exactly as passed,
    // unconverted.
    if (from.size() <= 1 || to.size() <= 1 || !sameRoot(from, to))
        return ToFile;
    // Strips leading folders the two paths share, comparing case-sensitively, and restarts after
    // each shared separator.
    int i = 0;
    while (i < from.size() && i < to.size()) {
        if (from[i] != to[i])
            break;
        if (from[i] == sep) {
            from.remove(0, i + 1);
            to.remove(0, i + 1);
            i = 0;
            continue;
        }
        ++i;
    }
    QString prefix;
    // Each separator left in from is one folder to climb. For example, "C:\a\b\x.htm" to
    // "C:\a\c\y.htm" leaves "b\x.htm" and "c\y.htm", giving "..\c\y.htm".
    for (int n = int(from.count(sep)); n > 0; --n)
        prefix += QStringLiteral("..") + sep;
    return prefix + to;
}

QString GetExeDir()
{
    return QCoreApplication::applicationDirPath();
}

bool ExtractResourceToFile(const QString &FileName, const QString &ResName, const QString &ResType)
{
    const QString folder = QFileInfo(FileName).absolutePath();
    // A folder that cannot be created throws instead of returning false.
    if (!QDir().mkpath(folder))
        throw EFOpenError(QStringLiteral("Unable to create directory %1").arg(folder));
    QString error;
    QFile resource(QStringLiteral(":/%1/%2").arg(ResType, ResName));
    if (!resource.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Resource %1 not found").arg(ResName);
    } else {
        // QSaveFile writes to a temporary file and replaces FileName only on commit, so a failed
        // write leaves any existing file as it was.
        QSaveFile file(FileName);
        const QByteArray bytes = resource.readAll();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            error = file.errorString();
    }
    if (error.isEmpty())
        return true;
    // Errors are reported through the prompter, so a caller without a window can catch them.
    helperPrompter().showError(QStringLiteral("An error occurred while trying to extract ") + ResName
                               + QStringLiteral(" to ") + FileName + QStringLiteral(".\r\n\r\n")
                               + error);
    return false;
}

namespace {

QString formPositionKey(const QString &formName)
{
    return QStringLiteral("Form Positions\\") + formName;
}

} // namespace

TFormPosition ReadFormPosition(TRegIniFile *RegIni, const QString &FormName)
{
    const QString key = formPositionKey(FormName);
    // Missing values read as "-999", matching TFormPosition's defaults and the checks in
    // LoadFormPosition; strictInteger throws for any other non-number.
    const QString unset = QStringLiteral("-999");
    TFormPosition position;
    position.Top = strictInteger(RegIni->ReadString(key, QStringLiteral("Top"), unset));
    position.Left = strictInteger(RegIni->ReadString(key, QStringLiteral("Left"), unset));
    position.Width = strictInteger(RegIni->ReadString(key, QStringLiteral("Width"), unset));
    position.Height = strictInteger(RegIni->ReadString(key, QStringLiteral("Height"), unset));
    position.State = lowerAscii(RegIni->ReadString(key, QStringLiteral("Window State"), QString()));
    return position;
}

bool WriteFormPosition(TRegIniFile *RegIni, const QString &FormName, const TFormPosition &Position)
{
    const QString key = formPositionKey(FormName);
    // Any std::exception from the writes turns into false; values already written stay.
    try {
        RegIni->WriteString(key, QStringLiteral("Top"), QString::number(Position.Top));
        RegIni->WriteString(key, QStringLiteral("Left"), QString::number(Position.Left));
        RegIni->WriteString(key, QStringLiteral("Width"), QString::number(Position.Width));
        RegIni->WriteString(key, QStringLiteral("Height"), QString::number(Position.Height));
        RegIni->WriteString(key, QStringLiteral("Window State"), Position.State);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

bool AskYesNo(const QString &Question)
{
    return helperPrompter().askYesNo(Question);
}

THelperPrompter *setHelperPrompter(THelperPrompter *prompter)
{
    // Only the pointer is stored: the prompter is never deleted here, so it must outlive its use.
    THelperPrompter *old = g_prompter;
    g_prompter = prompter;
    return old;
}

THelperPrompter &helperPrompter()
{
    return g_prompter ? *g_prompter : g_defaultPrompter;
}

void SetBusyCursor()
{
    UiServices().SetBusyCursor();
}

void SetNormalCursor()
{
    UiServices().SetNormalCursor();
}

// ---- Scrambler ----

QString XorWithKey(const QString &Text)
{
    return XorWithKeyText(Text);
}

QString ScrambleString(const QString &Text, const QString &Mode)
{
    return scrambleWithKey(Text, Mode);
}
