/*
 * Implements the editing commands of an HTML document window on top of an IDocText buffer reached
 * through a host interface. TDocCommands reads the selection through the host and writes back
 * through SetSelText, SelectRange and SetCaretPos. Commands that need a buffer return early when
 * text() is null. Edits that take several steps are bracketed by UndoGroup so they undo in one
 * step. Free functions parse the macro file format, the account's names and platform names without
 * touching any document. The host's default methods take option values, clipboard text, the first
 * browser and the printer count from the global options, registry and UI services.
 */
#include "uDocCommands.h"

#include "uDocTransforms.h"
#include "uFolders.h"
#include "uIniFile.h"
#include "uOptions.h"
#include "uPathHelpers.h"
#include "uTagHelpers.h"
#include "uTextBufferSearch.h"
#include "uTextHelpers.h"
#include "uUiServices.h"
#include "uVantorReg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

// Used to cut a selection at its first line break and to expand the line separators in macro
// bodies.
const QString CrLf = QStringLiteral("\r\n");
const char *const SaveFirstText =
    "This document must be saved before relative links can be created. Do you want to save the document now?";
const char *const NoPrintersText = "There are currently no installed printers.You will need to install a "
                                   "Windows printer to print the document.";

// Without the global options object, the tag is returned exactly as written, so commands still
// produce markup.
QString fmt(const QString &tag)
{
    return VantorOptions ? VantorOptions->FormatTag(tag) : tag;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A wanted kind of 5 also accepts a token of kind 6; any other kind needs an exact match. For
// example, kindMatches(5, 6) is true but kindMatches(6, 5) is false.
bool kindMatches(int want, int have)
{
    return have == want || (want == 5 && have == 6);
}

// Brackets a command's edits so that they are undone in one step.
class UndoGroup {
public:
    // A null buffer skips both BeginUndoGroup and EndUndoGroup, so the pair stays balanced.
    UndoGroup(IDocText *text, const QString &description) : m_text(text)
    {
        if (m_text)
            m_text->BeginUndoGroup(description);
    }
    // Runs on every way out of the enclosing scope, including stack unwinding, so a group opened
    // by a command is always closed.
    ~UndoGroup()
    {
        if (m_text)
            m_text->EndUndoGroup();
    }
    // Copying is disabled so that no second object can end the same group again.
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    IDocText *m_text;
};

// Replaces every occurrence in one undo step; the number replaced.
int replaceEvery(IDocText *doc, const QString &find, const QString &replacement, const QString &description)
{
    // An empty search text returns 0 before any undo group is opened.
    if (!doc || find.isEmpty())
        return 0;
    UndoGroup group(doc, description);
    TTextBufferSearch search;
    search.SetTextBuffer(doc);
    search.SetSearchText(find);
    search.SetReplaceText(replacement);
    int count = 0;
    TSearchObj hit;
    // The count is the number of successful FindNext calls; the undo group ends when group leaves
    // scope after the loop.
    while (search.FindNext(hit))
        ++count;
    return count;
}

QStringList readMacroLines(const QString &fileName, bool *opened)
{
    QStringList lines;
    *opened = QFileInfo(fileName).isFile();
    if (!*opened)
        return lines;
    const QString text = ReadTextFile(fileName);
    // Splitting on LF and dropping a trailing CR reads both LF and CRLF files; blank lines are
    // skipped. For example, "a\r\n\r\nb" gives ["a", "b"].
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.isEmpty())
            lines << l;
    }
    return lines;
}

} // namespace

// ---- Host defaults ----

void IDocCommandHost::SetSelText(const QString &text)
{
    // Does nothing when the host has no active buffer.
    IDocText *doc = ActiveText();
    if (!doc)
        return;
    const int start = SelStart();
    // The text is first converted to the document's line ends, and the caret is placed using the
    // converted length, which may differ from the length of text.
    const QString inserted = doc->WithDocumentLineEnds(text);
    doc->Replace(start, SelLength(), inserted);
    // Collapses the selection to a caret after the insertion: a start of 10 with 4 inserted
    // characters puts the caret at 14.
    SelectRange(start + int(inserted.size()), 0);
}

QString IDocCommandHost::ClipboardText() const
{
    return UiServices().ClipboardText();
}

TDocCommandOptions IDocCommandHost::Options() const
{
    TDocCommandOptions o;
    // Both globals must exist; otherwise the default-constructed options are returned.
    if (!VantorOptions || !VantorReg)
        return o;
    o.HTMLStrongTag = VantorOptions->HTMLStrongTag();
    o.HTMLEMTag = VantorOptions->HTMLEMTag();
    o.ParaContainer = VantorOptions->ParaContainer();
    o.PublishTagCase = VantorOptions->PublishTagCase();
    o.AutoDownloaderDir = VantorOptions->AutoDownloaderDir();
    o.LastBrowserUsed = VantorOptions->LastBrowserUsed();
    return o;
}

QString IDocCommandHost::FirstBrowser() const
{
    // Returns the first non-empty value name under Options\Browsers, or an empty string without a
    // registry object or when the key cannot be opened.
    if (!VantorReg)
        return {};
    QString first;
    try {
        if (OpenProductKey(VantorReg, QStringLiteral("Options\\Browsers"), false)) {
            for (const QString &name : VantorReg->GetValueNames()) {
                if (!name.isEmpty()) {
                    first = name;
                    break;
                }
            }
        }
    } catch (const std::exception &) {
        // A std::exception while reading the key yields an empty result and not a partial one.
        first.clear();
    }
    // The key is closed after both the normal path and a caught std::exception.
    CloseRegistryKey(VantorReg);
    return first;
}

QString IDocCommandHost::ProgramFolder() const
{
    return VantorFolders::programFolder();
}

int IDocCommandHost::PrinterCount() const
{
    return UiServices().PrinterCount();
}

// ---- Pure pieces ----

QString WindowsVersionName(int PlatformId)
{
    // Ids 0 to 2 map to fixed names, and ThisPlatform maps to the running system's name from
    // QSysInfo. Any other id gives an empty string, which InsertWindowsVersion treats as nothing
    // to insert.
    switch (PlatformId) {
    case 0:
        return QStringLiteral("Windows 3.1");
    case 1:
        return QStringLiteral("Windows 95");
    case 2:
        return QStringLiteral("Windows NT");
    case ThisPlatform:
        return QSysInfo::prettyProductName();
    default:
        return {};
    }
}

QString FullNameFromGecos(const QString &Gecos)
{
    // Keeps the trimmed first comma-separated field of the GECOS text: "Full Name, Room, Phone"
    // gives "Full Name". An empty GECOS gives an empty string.
    return Gecos.section(QLatin1Char(','), 0, 0).trimmed();
}

QString AccountFullName()
{
    // getpwuid_r writes its strings into this caller-owned buffer. If 16384 bytes are too few, the
    // call fails and the USER variable is used instead.
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd *found = nullptr;
    // Success needs both a zero return and a non-null result; a uid with no entry returns zero
    // with found null.
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found) {
        // Null GECOS or name pointers are read as empty strings.
        const QString name = FullNameFromGecos(QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : ""));
        if (!name.isEmpty())
            return name;
        // Falls back to the login name when the GECOS field holds no full name.
        return QString::fromLocal8Bit(found->pw_name ? found->pw_name : "");
    }
    // Used only when the password lookup fails or finds no entry.
    return qEnvironmentVariable("USER");
}

QString AccountOrganization()
{
    // An unset variable gives an empty string, and InsertCompanyName then inserts nothing.
    return qEnvironmentVariable("ORGANIZATION").trimmed();
}

// A line without '{' becomes an entry with its second member true. Any other line yields the text
// between the last "}{" and the first "}}{{". For example, "{x}{Bold}}{{<B>{{}}</B>" gives head
// "{x}{Bold", "}{" found at 2, so the caption is "Bold".
QList<TMacroMenuEntry> ParseMacroMenu(const QStringList &Lines)
{
    QList<TMacroMenuEntry> entries;
    for (const QString &line : Lines) {
        if (!line.contains(QLatin1Char('{'))) {
            entries.append({line, true});
            continue;
        }
        const int bodyAt = int(line.indexOf(QStringLiteral("}}{{")));
        // Without "}}{{", the whole line is the head; without "}{", the whole head becomes the
        // caption.
        const QString head = bodyAt < 0 ? line : line.left(bodyAt);
        const int nameAt = int(head.indexOf(QStringLiteral("}{")));
        entries.append({nameAt < 0 ? head : head.mid(nameAt + 2), false});
    }
    return entries;
}

bool FindMacro(const QStringList &Lines, const QString &Caption, QString *StartText, QString *EndText)
{
    // The key wraps the caption in "}{" and "}}{{", so "Bold" does not match a line whose caption
    // is "Bolder". The first matching line wins.
    const QString key = QStringLiteral("}{") + Caption + QStringLiteral("}}{{");
    for (const QString &l : Lines) {
        if (!l.contains(key))
            continue;
        QString line = l;
        // Each character with code 30 becomes CRLF before the body is split, so the inserted texts
        // get real line breaks.
        line.replace(QChar(30), CrLf);
        // Adding 4 skips "}}{{". The body before "{{}}" is the start text and the body after it is
        // the end text: "…}}{{<B>{{}}</B>" gives "<B>" and "</B>".
        const int bodyAt = int(line.indexOf(QStringLiteral("}}{{"))) + 4;
        const int splitAt = int(line.indexOf(QStringLiteral("{{}}"), bodyAt));
        // Without "{{}}", the whole body is the start text and the end text is cleared.
        if (splitAt < 0) {
            *StartText = line.mid(bodyAt);
            EndText->clear();
        } else {
            *StartText = line.mid(bodyAt, splitAt - bodyAt);
            *EndText = line.mid(splitAt + 4);
        }
        return true;
    }
    return false;
}

// ---- Insertion and tag toggling ----

void TDocCommands::InsertTag(const QString &Text, const QString &CloseText, bool NoToggle)
{
    const int start = GetSelStart();
    const int length = GetSelLength();
    // The selection state is captured before SetSelText replaces the selection, because the caret
    // placement below depends on it.
    const bool hadSelection = length > 0;
    // The caret goes between the open and close texts only when both are given and nothing was
    // selected.
    const bool caretInside = !Text.isEmpty() && !CloseText.isEmpty() && length == 0;

    QString open = DocumentLineEnds(Text);
    QString close = DocumentLineEnds(CloseText);
    bool toggled = false;
    if (!NoToggle)
        toggled = StripWrappingTags(open, close);
    const QString inserted = toggled ? open : open + close;

    SetSelText(inserted);
    // With a selection, the whole insertion is reselected. For a tag pair typed at caret 5, "<B>"
    // and "</B>" put the caret at 8. Otherwise the caret goes after the insertion.
    if (hadSelection)
        SelectRange(start, int(inserted.size()));
    else if (caretInside)
        SetCaretPos(start + int(open.size()));
    else
        SetCaretPos(start + int(inserted.size()));
    // The host is told only after the caret or selection is placed.
    m_host->TagInserted();
}

bool TDocCommands::FindTagBlock(const QString &StartText, const QString &EndText, QString &Found,
                                bool CaretAfter, bool SelectFound, bool Replace, const QString &NewText)
{
    // Cleared first, so a caller sees an empty Found whenever false is returned.
    Found.clear();
    IDocText *doc = text();
    if (!doc)
        return false;
    TTagSearch search;
    search.OpenDelimiter = StartText;
    search.CloseDelimiter = EndText;
    search.SetTextBuffer(doc);
    TSearchObj block;
    // Only the first block FindNextTag returns is used; the delimiters are the literal start and
    // end texts.
    if (!search.FindNextTag(block))
        return false;
    Found = block.Text;
    // Replacement happens before the selection or caret is set from the block's recorded
    // positions.
    if (Replace)
        search.ReplaceTag(block, NewText);
    if (SelectFound)
        SelectRange(block.Start, block.End - block.Start);
    else if (CaretAfter)
        SetCaretPos(block.End);
    return true;
}

QString TDocCommands::GetBodyTag()
{
    QString found;
    // Finds the opening BODY tag from "<BODY" to the first ">"; returns an empty string when there
    // is none.
    FindTagBlock(QStringLiteral("<BODY"), QStringLiteral(">"), found, false, false, false, {});
    return found;
}

void TDocCommands::SetBodyTag(const QString &Tag)
{
    QString found;
    // The preview is refreshed only when a BODY tag was found and replaced.
    if (FindTagBlock(QStringLiteral("<BODY"), QStringLiteral(">"), found, false, false, true, Tag))
        m_host->RefreshPreview();
}

void TDocCommands::SetHeadContent(const QString &Text)
{
    // The whole HEAD element is replaced by Text between formatted HEAD tags.
    const QString head = fmt(QStringLiteral("<HEAD>")) + Text + fmt(QStringLiteral("</HEAD>"));
    QString found;
    if (FindTagBlock(QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"), found, false, false, true, head))
        m_host->RefreshPreview();
}

QString TDocCommands::GetHead()
{
    QString found;
    // Reads only the opening HEAD tag, from "<HEAD" up to the first ">".
    FindTagBlock(QStringLiteral("<HEAD"), QStringLiteral(">"), found, false, false, false, {});
    return found;
}

void TDocCommands::SetHead(const QString &Value)
{
    QString found;
    // Replaces from "<HEAD" through "</HEAD>" with Value; nothing happens when no such block
    // exists.
    FindTagBlock(QStringLiteral("<HEAD"), QStringLiteral("</HEAD>"), found, false, false, true, Value);
}

void TDocCommands::AppendToSelection(const QString &Text)
{
    const int start = GetSelStart();
    const int length = GetSelLength();
    const QString appended = DocumentLineEnds(Text);
    // The new text goes after the current selection in one replacement. Without a selection, the
    // caret then lands after the appended text; otherwise the range is reselected from start.
    SetSelText(GetSelText() + appended);
    if (length == 0)
        SetCaretPos(start + int(appended.size()));
    else
        SelectRange(start, length + int(Text.size()));
}

// ---- Primitives ----

int TDocCommands::GetSelStart() const
{
    // Negative host values are clamped to 0, and the result is 0 without a buffer.
    return text() ? std::max(m_host->SelStart(), 0) : 0;
}

int TDocCommands::GetSelEnd() const
{
    return GetSelStart() + GetSelLength();
}

int TDocCommands::GetSelLength() const
{
    return text() ? std::max(m_host->SelLength(), 0) : 0;
}

QString TDocCommands::GetSelText() const
{
    const int length = GetSelLength();
    // An empty selection returns an empty string without reading the buffer.
    return length > 0 ? GetTextRange(GetSelStart(), length) : QString();
}

QString TDocCommands::DocumentLineEnds(const QString &Text) const
{
    IDocText *doc = text();
    // Without a buffer, Text is returned unchanged.
    return doc ? doc->WithDocumentLineEnds(Text) : Text;
}

void TDocCommands::SetSelText(const QString &Text)
{
    // Host calls are skipped when there is no buffer.
    if (text())
        m_host->SetSelText(Text);
}

void TDocCommands::SelectRange(int Start, int Length)
{
    if (text())
        m_host->SelectRange(Start, Length);
}

void TDocCommands::ClearSelection()
{
    // Deletes the selected text by replacing it with nothing; does nothing without a selection.
    if (GetSelLength() > 0)
        SetSelText(QString());
}

QString TDocCommands::GetText() const
{
    IDocText *doc = text();
    // Reads the whole buffer from 0 to its length.
    return doc ? doc->Read(0, doc->Length()) : QString();
}

int TDocCommands::GetDocLength() const
{
    IDocText *doc = text();
    return doc ? doc->Length() : 0;
}

QString TDocCommands::GetTextRange(int Start, int Count) const
{
    IDocText *doc = text();
    // A non-positive Count returns empty without reading.
    if (!doc || Count <= 0)
        return {};
    return doc->Read(Start, Count);
}

void TDocCommands::ReplaceText(int Start, int Count, const QString &Text)
{
    if (IDocText *doc = text())
        doc->Replace(Start, Count, Text);
}

int TDocCommands::FindText(const QString &Text, int StartPos, bool WholeWord, bool MatchCase) const
{
    IDocText *doc = text();
    if (!doc || Text.isEmpty())
        return -1;
    TTextBufferSearch search;
    search.SetTextBuffer(doc);
    search.WholeWord = WholeWord;
    search.MatchCase = MatchCase;
    // Searches from max(StartPos, 0) to the end of the document, so a negative StartPos means the
    // start. The result is the first hit's start, or -1 for empty text, no buffer or no hit.
    search.SetRange(std::max(StartPos, 0), doc->Length());
    search.SetSearchText(Text);
    TSearchObj hit;
    return search.FindNext(hit) ? hit.Start : -1;
}

int TDocCommands::GetTokenAt(int Pos, int &Start, int &Length) const
{
    // Start and Length are zeroed so that callers see 0 and 0 when there is no buffer; the return
    // value is the token kind, or 0.
    Start = 0;
    Length = 0;
    IDocText *doc = text();
    return doc ? doc->TokenAt(Pos, &Start, &Length) : 0;
}

int TDocCommands::FindNextToken(int Kind, int Pos) const
{
    IDocText *doc = text();
    if (!doc)
        return -1;
    int start = 0;
    int length = 0;
    // Starts at the end of the token that contains Pos: for a token covering 10 to 15, the walk
    // begins at 15.
    doc->TokenAt(Pos, &start, &length);
    int position = start + length;
    const int end = doc->Length();
    while (position < end) {
        const int kind = doc->TokenAt(position, &start, &length);
        if (kindMatches(Kind, kind))
            return start;
        // A token that does not reach past the position would stall the walk.
        if (start + length <= position)
            return -1;
        // Each step jumps to the end of the token just read, so the walk runs token by token until
        // a match or the end of the document.
        position = start + length;
    }
    return -1;
}

int TDocCommands::FindPreviousToken(int Kind, int Pos) const
{
    IDocText *doc = text();
    if (!doc)
        return -1;
    int start = 0;
    int length = 0;
    doc->TokenAt(Pos, &start, &length);
    // Steps backward by asking for the token just before the current token's start. The loop needs
    // start to be at least 2, so a token starting at 1 is the last one checked.
    while (start - 1 >= 1) {
        const int before = start - 1;
        int tokenStart = 0;
        const int kind = doc->TokenAt(before, &tokenStart, &length);
        // Position 0 is never reported.
        if (kindMatches(Kind, kind) && tokenStart >= 1)
            return tokenStart;
        // A token that does not start before the current one would make the walk repeat, so the
        // search gives up.
        if (tokenStart >= start)
            return -1;
        start = tokenStart;
    }
    return -1;
}

void TDocCommands::GetNextTextToken(int &Pos, QString &Text) const
{
    Text.clear();
    IDocText *doc = text();
    if (!doc)
        return;
    // Scanning stops one character before the end, so a token starting at the last position is
    // never examined.
    while (Pos < doc->Length() - 1) {
        int start = 0;
        int length = 0;
        const int kind = doc->TokenAt(Pos, &start, &length);
        // A zero-length token ends the search with Text empty.
        if (length <= 0)
            return;
        // On success, Pos is left at the start of the returned token; the caller must advance it
        // past Text to continue.
        Pos = start;
        // Only kind 1 tokens with non-whitespace content are returned; other tokens are skipped by
        // their length.
        if (kind == 1) {
            const QString token = doc->Read(start, length);
            if (!token.trimmed().isEmpty()) {
                Text = token;
                return;
            }
        }
        Pos += length;
    }
}

int TDocCommands::GetWordStart(int Pos) const
{
    IDocText *doc = text();
    int start = 0;
    // Returns 0 when there is no buffer or WordStart fails, the same value as a real word start at
    // 0.
    return doc && doc->WordStart(Pos, &start) ? start : 0;
}

int TDocCommands::GetWordEnd(int Pos) const
{
    IDocText *doc = text();
    int end = 0;
    // Returns 0 when there is no buffer or WordEnd fails.
    return doc && doc->WordEnd(Pos, &end) ? end : 0;
}

int TDocCommands::GetCaretLine() const
{
    IDocText *doc = text();
    // The line of the selection start, clamped to 0.
    return doc ? std::max(doc->LineFromPosition(GetSelStart()), 0) : 0;
}

int TDocCommands::GetLineStart(int Line) const
{
    IDocText *doc = text();
    return doc ? std::max(doc->LineStart(Line), 0) : 0;
}

int TDocCommands::GetNextLineStart(int Pos) const
{
    IDocText *doc = text();
    if (!doc)
        return 0;
    const int line = doc->LineFromPosition(Pos);
    // Returns the start of the line after Pos. When the line is not below LineCount, the start of
    // Pos's own line is returned. Negative results become 0.
    if (line < doc->LineCount())
        return std::max(doc->LineStart(line + 1), 0);
    return std::max(doc->LineStart(line), 0);
}

int TDocCommands::GetLineCount() const
{
    IDocText *doc = text();
    // Reports one line when there is no buffer.
    return doc ? doc->LineCount() : 1;
}

// ---- Clipboard and navigation ----

void TDocCommands::SmartPaste()
{
    // The clipboard text is transformed by SmartPasteText and replaces the selection.
    SetSelText(SmartPasteText(m_host->ClipboardText()));
}

void TDocCommands::PasteAsTable()
{
    SetSelText(TextToTable(m_host->ClipboardText()));
}

void TDocCommands::GotoBodyStart()
{
    if (!text())
        return;
    QStringList blocks;
    // Each entry holds an offset, a comma, then the text of a "<body" block up to ">".
    CollectDelimitedBlocks(GetText(), QStringLiteral("<body"), QStringLiteral(">"), true, blocks);
    if (blocks.isEmpty())
        return;
    const QString entry = blocks.first();
    const int comma = int(entry.indexOf(QLatin1Char(',')));
    bool ok = comma > 0;
    const int offset = ok ? entry.left(comma).toInt(&ok) : 0;
    if (ok)
        SetCaretPos(offset + int(entry.size()) - comma - 1);
    else
        SetCaretPos(FindText(QStringLiteral("<BODY"), 0, false, false) + 7);
}

// ---- Markup ----

void TDocCommands::wrapSelection(const QString &open, const QString &close)
{
    // The current selection becomes part of the open text, so InsertTag replaces it with the
    // formatted open tag, the same text and the close tag, with toggling allowed.
    InsertTag(fmt(open) + GetSelText(), fmt(close), false);
}

void TDocCommands::FormatBold()
{
    // The options are built fresh for each command, so a changed preference applies at once.
    if (m_host->Options().HTMLStrongTag)
        wrapSelection(QStringLiteral("<STRONG>"), QStringLiteral("</STRONG>"));
    else
        wrapSelection(QStringLiteral("<B>"), QStringLiteral("</B>"));
}

void TDocCommands::FormatItalic()
{
    if (m_host->Options().HTMLEMTag)
        wrapSelection(QStringLiteral("<EM>"), QStringLiteral("</EM>"));
    else
        wrapSelection(QStringLiteral("<I>"), QStringLiteral("</I>"));
}

void TDocCommands::FormatUnderline()
{
    wrapSelection(QStringLiteral("<U>"), QStringLiteral("</U>"));
}

void TDocCommands::FormatCenter()
{
    wrapSelection(QStringLiteral("<CENTER>"), QStringLiteral("</CENTER>"));
}

void TDocCommands::InsertParagraph()
{
    // With ParaContainer set, the selection is wrapped in a P pair; otherwise a single formatted
    // <P> is appended after it.
    if (m_host->Options().ParaContainer)
        wrapSelection(QStringLiteral("<P>"), QStringLiteral("</P>"));
    else
        AppendToSelection(fmt(QStringLiteral("<P>")));
}

void TDocCommands::InsertHeading(int Level)
{
    // Level 0 removes a heading from the selection, which is replaced only when RemoveHeading
    // reports a change.
    if (Level == 0) {
        bool changed = false;
        const QString plain = RemoveHeading(GetSelText(), &changed);
        if (changed)
            SetSelText(plain);
        return;
    }
    // Levels outside 1 to 6 are ignored; level 3 wraps the selection in <H3> and </H3>.
    if (Level < 1 || Level > 6)
        return;
    const QString n = QString::number(Level);
    wrapSelection(QStringLiteral("<H") + n + QLatin1Char('>'), QStringLiteral("</H") + n + QLatin1Char('>'));
}

void TDocCommands::InsertLineBreak()
{
    IDocText *doc = text();
    if (!doc)
        return;
    // The deletion and the insertion below form one undo step.
    UndoGroup group(doc, QStringLiteral("Insert"));
    const QString selection = GetSelText();
    SetSelText(QString());
    // The selection start is read after the deletion, which leaves a caret where the selection
    // began.
    const int at = GetSelStart();
    const QString inserted = DocumentLineEnds(LineBreakText(selection));
    InsertText(inserted, at);
    SetCaretPos(at + int(inserted.size()));
}

// ---- Inserted texts ----

void TDocCommands::InsertDateTime()
{
    // Date in the system locale's short format and time in its long format, inserted with no close
    // text.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    InsertTag(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                  + locale.toString(now.time(), QLocale::LongFormat),
              {}, false);
}

void TDocCommands::InsertVersion()
{
    InsertTag(QStringLiteral("Vantor Professional 6"), {}, false);
}

void TDocCommands::InsertFileName()
{
    const QString name = m_host->FileName();
    // "Untitled" is inserted when the document has no file name.
    InsertTag(name.isEmpty() ? QStringLiteral("Untitled") : name, {}, false);
}

void TDocCommands::InsertWindowsVersion(int PlatformId)
{
    const QString name = WindowsVersionName(PlatformId);
    if (!name.isEmpty())
        InsertTag(name, {}, false);
}

void TDocCommands::InsertUserName()
{
    const QString name = AccountFullName();
    if (!name.isEmpty())
        InsertTag(name, {}, false);
}

void TDocCommands::InsertCompanyName()
{
    const QString name = AccountOrganization();
    if (!name.isEmpty())
        InsertTag(name, {}, false);
}

void TDocCommands::InsertPartnerButton()
{
    // Reads the URL and Image URL keys of the Details section of Partner.ini in the downloader
    // folder.
    const QString fileName = PathJoin(m_host->Options().AutoDownloaderDir, QStringLiteral("Partner.ini"));
    QString url;
    QString image;
    try {
        const TIniFile ini(fileName);
        url = ini.ReadString(QStringLiteral("Details"), QStringLiteral("URL"), {});
        image = ini.ReadString(QStringLiteral("Details"), QStringLiteral("Image URL"), {});
    } catch (const std::exception &) {
        return;
    }
    InsertTag(QStringLiteral("<A HREF=") + quoted(url) + QStringLiteral("><IMG SRC=") + quoted(image)
                  + QStringLiteral(" BORDER=0>"),
              QStringLiteral("</A>"), true);
}

// ---- Conversions ----

int TDocCommands::ConvertCase(bool SelectionOnly, bool Lower)
{
    if (!text())
        return 0;
    // Selection mode converts the letters of the selection and reselects it with the converted
    // length, always returning 0.
    if (SelectionOnly) {
        const int start = GetSelStart();
        const QString converted = ConvertLetterCase(GetSelText(), Lower);
        SetSelText(converted);
        SelectRange(start, int(converted.size()));
        return 0;
    }
    // Otherwise the host converts the tag case of the whole document, upper when Lower is false,
    // and its result is returned.
    return m_host->ConvertDocumentTagCase(!Lower);
}

int TDocCommands::ConvertTagCase(bool ByOption, bool Upper)
{
    if (!text())
        return 0;
    const int start = GetSelStart();
    const int length = GetSelLength();
    int result = 0;
    if (ByOption) {
        // The option value 1 means upper case and 2 lower case; any other value converts nothing.
        const int tagCase = m_host->Options().PublishTagCase;
        if (tagCase == 1)
            result = m_host->ConvertDocumentTagCase(true);
        else if (tagCase == 2)
            result = m_host->ConvertDocumentTagCase(false);
    } else {
        // The host's result is not used on this path, so 0 is returned.
        m_host->ConvertDocumentTagCase(Upper);
        m_host->EditCommandsChanged();
    }
    // The original selection range is restored after the conversion.
    SelectRange(start, length);
    return result;
}

void TDocCommands::ConvertSelectionToTitleCase()
{
    // Replaces the selection with its title-case form; nothing happens without a buffer.
    if (text())
        SetSelText(ToTitleCase(GetSelText()));
}

void TDocCommands::StripTags()
{
    IDocText *doc = text();
    if (!doc)
        return;
    // Every tag the search finds is deleted, and all deletions undo in one step.
    UndoGroup group(doc, QStringLiteral("Strip Tags"));
    TTagSearch search;
    search.SetTextBuffer(doc);
    TSearchObj tag;
    while (search.FindNextTag(tag))
        search.ReplaceTag(tag, QString());
}

int TDocCommands::RemoveCarriageReturns(bool SelectionOnly)
{
    if (!text())
        return 0;
    if (SelectionOnly) {
        // Selection mode removes only CR characters and returns 0; the document path returns the
        // number of CRs replaced.
        SetSelText(GetSelText().remove(QLatin1Char('\r')));
        return 0;
    }
    return replaceEvery(text(), QStringLiteral("\r"), QString(), QStringLiteral("Replace"));
}

int TDocCommands::ReplaceBackslashes()
{
    // Every backslash becomes a forward slash in one undo step; returns the count.
    return replaceEvery(text(), QStringLiteral("\\"), QStringLiteral("/"), QStringLiteral("Replace"));
}

int TDocCommands::ReplaceAllInDocument(IDocText *Doc, const QString &Find, const QString &Replace)
{
    return replaceEvery(Doc, Find, Replace, QStringLiteral("Replace All"));
}

bool TDocCommands::documentFileExists() const
{
    const QString name = m_host->FileName();
    // Needs both a file name and a regular file on disk under that name.
    return !name.isEmpty() && QFileInfo(name).isFile();
}

bool TDocCommands::askSaveForLinks()
{
    // The user is asked to save only when the file is not on disk yet.
    if (!documentFileExists() && m_host->AskYesNo(QString::fromLatin1(SaveFirstText)))
        m_host->SaveDocument();
    // The check is repeated, so declining or a save that writes no file gives false.
    return documentFileExists();
}

void TDocCommands::ConvertAbsoluteToRelative()
{
    IDocText *doc = text();
    if (!doc || !askSaveForLinks())
        return;
    const QString fileName = m_host->FileName();
    int from = GetSelStart();
    // The end of the range moves with each replacement, so a selection's
    // end still bounds the conversion after earlier links shrank.
    int until = GetSelLength() == 0 ? doc->Length() : GetSelEnd();
    UndoGroup group(doc, QStringLiteral("Replace"));
    for (;;) {
        const int p = FindText(QStringLiteral("file:///"), from, false, false);
        if (p < 0 || p >= until)
            break;
        // The URL runs up to the next double quote; without one, the conversion stops.
        const int q = FindText(QStringLiteral("\""), p, false, false);
        if (q < 0)
            break;
        const QString url = GetTextRange(p, q - p);
        // The path is made relative to the document's own file.
        const QString relative = MakeRelativePath(fileName, FileURLToPath(url));
        ReplaceText(p, q - p, relative);
        // The bound shifts by the length change: a 30-character URL replaced by 10 characters
        // lowers until by 20.
        until += int(relative.size()) - (q - p);
        // Advancing by at least one character keeps an empty replacement from being found again at
        // the same place.
        from = p + std::max(int(relative.size()), 1);
    }
}

void TDocCommands::ConvertRelativeToAbsolute()
{
    if (!text() || !askSaveForLinks())
        return;
    // Works only on a selected reference.
    if (GetSelLength() == 0) {
        m_host->ShowError(QStringLiteral("Please highlight the reference you wish to change."));
        return;
    }
    QString ref = GetSelText();
    // A file URL is first turned back into a path.
    if (ref.startsWith(QLatin1String("file:///")))
        ref = FileURLToPath(ref);
    QString result;
    // A '|' or ':' marks the reference as not relative.
    if (ref.contains(QLatin1Char('|')) || ref.contains(QLatin1Char(':'))) {
        m_host->ShowError(QStringLiteral("This does not appear to be a relative reference."));
    } else {
        const QString absolute = ExpandRelativePath(m_host->FileName(), ref);
        result = PathToFileURL(absolute);
        // A reference that started with a double quote gets its result quoted again.
        if (!result.isEmpty() && ref.startsWith(QLatin1Char('"')))
            result = quoted(result);
    }
    // An empty result means no conversion, and the selection is left unchanged.
    if (result.isEmpty())
        m_host->ShowError(QStringLiteral("Vantor couldn't convert this reference."));
    else
        SetSelText(result);
}

QString TDocCommands::MakeFileLink(const QString &File) const
{
    // The link target is the file's path relative to the document, written as a file URL.
    const QString url = PathToFileURL(MakeRelativePath(m_host->FileName(), File));
    const QString selection = GetSelText();
    return fmt(QStringLiteral("<A HREF=\"")) + url + QStringLiteral("\">")
        + (GetSelLength() == 0 ? QFileInfo(File).fileName() : selection) + fmt(QStringLiteral("</A>"));
}

QString TDocCommands::MakeImageTag(const QString &File) const
{
    // The busy cursor stays for the whole function because the image header is read below.
    const TBusyCursor wait;
    const QString url = PathToFileURL(MakeRelativePath(m_host->FileName(), File));
    const QString selection = GetSelText();
    // With a selection, a link around the selection is made instead of an image tag.
    if (GetSelLength() > 0)
        return fmt(QStringLiteral("<A HREF=\"")) + url + QStringLiteral("\">") + selection
            + fmt(QStringLiteral("</A>"));

    QString tag = fmt(QStringLiteral("<IMG SRC=\"")) + url + QLatin1Char('"');
    QImageReader reader(File);
    // QImageReader reads the dimensions from the file; an unreadable file gives an invalid size,
    // so WIDTH and HEIGHT are left out. A 640 by 480 image gives WIDTH="640" HEIGHT="480".
    const QSize size = reader.size();
    if (size.width() > 0)
        tag += QStringLiteral(" WIDTH=") + quoted(QString::number(size.width()));
    if (size.height() > 0)
        tag += QStringLiteral(" HEIGHT=") + quoted(QString::number(size.height()));
    tag += QStringLiteral(" BORDER=") + quoted(QStringLiteral("0"));
    const QFileInfo info(File);
    // ALT is added only for an existing file, as its name and its size in bytes.
    if (info.isFile())
        tag += QStringLiteral(" ALT=")
            + quoted(info.fileName() + QStringLiteral(" - ") + QString::number(info.size())
                     + QStringLiteral(" Bytes"));
    // selection is empty on this path, so only the closing bracket is added.
    return tag + QLatin1Char('>') + selection;
}

// ---- Macros ----

QString TDocCommands::MacroFileName() const
{
    // The macro file lives in the program folder.
    return PathJoin(m_host->ProgramFolder(), QStringLiteral("VTMacros.mac"));
}

QList<TMacroMenuEntry> TDocCommands::MacroMenuEntries() const
{
    bool opened = false;
    // The opened flag is ignored here; a missing file yields an empty menu.
    return ParseMacroMenu(readMacroLines(MacroFileName(), &opened));
}

void TDocCommands::RunMacro(const QString &Caption)
{
    if (!text())
        return;
    bool opened = false;
    const QString fileName = MacroFileName();
    const QStringList lines = readMacroLines(fileName, &opened);
    if (!opened) {
        m_host->ShowError(QStringLiteral("Cannot open file \"%1\".").arg(fileName));
        return;
    }
    QString startText;
    QString endText;
    // An unknown caption inserts nothing and shows no message.
    if (!FindMacro(lines, Caption, &startText, &endText))
        return;
    const int start = GetSelStart();
    // The selection is wrapped in the macro's start and end texts, and the caret goes after the
    // result.
    const QString inserted = startText + GetSelText() + endText;
    SetSelText(inserted);
    SetCaretPos(start + int(inserted.size()));
}

// ---- Clipboard panel ----

void TDocCommands::StoreClipboardSlot(QChar Digit)
{
    IClipboardSlots *panel = m_host->ClipboardSlots();
    // Only a digit picks a slot, and its digit value is the slot number; anything else is ignored.
    if (!panel || !Digit.isDigit() || !text())
        return;
    QCoreApplication::processEvents();
    const QString selection = GetSelText();
    const int lineBreak = int(selection.indexOf(CrLf));
    // The first line of the selection, up to CRLF, is stored as the label, and the whole selection
    // as the content.
    panel->StoreSlot(Digit.digitValue(), lineBreak < 0 ? selection : selection.left(lineBreak), selection);
}

void TDocCommands::PasteClipboardSlot(QChar Digit)
{
    IClipboardSlots *panel = m_host->ClipboardSlots();
    if (!panel || !Digit.isDigit() || !text())
        return;
    QString entry;
    // Pastes only when the panel reports an entry for that slot.
    if (panel->SlotEntry(Digit.digitValue(), &entry))
        SetSelText(entry);
}

// ---- Previews and printing ----

bool TDocCommands::PreviewInBrowser(const QString &Browser)
{
    if (!text())
        return false;
    const QString fileName = m_host->PreviewFileName();
    // The full document text is written to the host's preview file first; no file name or a failed
    // write returns false.
    if (fileName.isEmpty() || !WriteTextFile(fileName, GetText()))
        return false;
    return m_host->ExternalPreview(Browser, fileName);
}

bool TDocCommands::PreviewInFirstBrowser()
{
    return PreviewInBrowser(m_host->FirstBrowser());
}

bool TDocCommands::PreviewInLastBrowser()
{
    try {
        const QString last = m_host->Options().LastBrowserUsed.trimmed();
        // The last browser is used only when it names an existing file; otherwise the first
        // registered browser is tried.
        if (!last.isEmpty() && QFileInfo(last).isFile())
            return PreviewInBrowser(last);
        return PreviewInBrowser(m_host->FirstBrowser());
    } catch (const std::exception &) {
        return false;
    }
}

int TDocCommands::Print()
{
    const int count = m_host->PrinterCount();
    // Returns the printer count; with none, an error is shown.
    if (count == 0)
        m_host->ShowError(QString::fromLatin1(NoPrintersText));
    return count;
}

int TDocCommands::PrintSetup()
{
    const int count = m_host->PrinterCount();
    // Same check, but the message is shown as information.
    if (count == 0)
        m_host->ShowInformation(QString::fromLatin1(NoPrintersText));
    return count;
}
