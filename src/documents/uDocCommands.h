#pragma once
// The insertion, tag toggling, editing and formatting commands of the
// document window, written against two small interfaces so they run without
// a window: IDocText is the shown document's text (reads, in-place edits,
// lines, tokens, undo grouping) and IDocCommandHost is the window around it
// (selection, file name, preview, questions and messages). The window owns a
// TDocCommands and forwards its commands to it.
#include "uSearchBuffer.h"

#include <QString>
#include <QStringList>

#include <functional>

// The text of a document as the commands use it. Replace (from
// ISearchBuffer) is one undo step unless a group around it joins several.
class IDocText : public ISearchBuffer {
public:
    virtual int LineCount() const = 0;
    virtual int LineFromPosition(int position) const = 0;
    virtual int LineStart(int line) const = 0;
    // The lexer kind of the token holding Position with its start and
    // length; 0 when Position holds no token.
    virtual int TokenAt(int position, int *start, int *length) const = 0;
    // Word bounds around Position; false when they cannot be had.
    virtual bool WordStart(int position, int *start) const = 0;
    virtual bool WordEnd(int position, int *end) const = 0;
    // Every change between begin and end is undone in one step.
    virtual void BeginUndoGroup(const QString &description) = 0;
    virtual void EndUndoGroup() = 0;
    // Text with its line ends made the document's own. The commands pass
    // what they insert through it before they count positions, so a
    // document never mixes CR LF and LF.
    virtual QString WithDocumentLineEnds(const QString &text) const { return text; }
};

// The main window's multiline clipboard panel: rows 0 to 9 of its grid.
class IClipboardSlots {
public:
    virtual ~IClipboardSlots() = default;
    // The row's cell shows CellText and keeps Entry as its clipboard entry.
    virtual void StoreSlot(int row, const QString &cellText, const QString &entry) = 0;
    // The row's entry; false when the row has none.
    virtual bool SlotEntry(int row, QString *entry) const = 0;
};

// The options the commands read.
struct TDocCommandOptions {
    bool HTMLStrongTag = false;
    bool HTMLEMTag = false;
    bool ParaContainer = false;
    int PublishTagCase = 0;
    QString AutoDownloaderDir;
    QString LastBrowserUsed;
};

// What the commands need of the document window. The defaults serve a
// window that only shows a text: selection changes go through the text.
class IDocCommandHost {
public:
    virtual ~IDocCommandHost() = default;

    // The shown document's text; nullptr when no document is shown.
    virtual IDocText *ActiveText() = 0;
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    virtual void SelectRange(int start, int length) = 0;
    // Replaces the selection in one undo step; the caret ends after the
    // new text. The default edits the text and moves the caret.
    virtual void SetSelText(const QString &text);

    // The document's file name (empty when untitled) and its saving.
    virtual QString FileName() const = 0;
    virtual bool SaveDocument() { return false; }
    virtual QString PreviewFileName() const { return {}; }
    // The document's own tag-case conversion; the number of tokens converted.
    virtual int ConvertDocumentTagCase(bool upper)
    {
        Q_UNUSED(upper);
        return 0;
    }

    // After an insertion: the window refreshes the built-in preview when
    // its tag-refresh setting asks for it.
    virtual void TagInserted() {}
    // After the HEAD or BODY start tag changed: the preview frame refreshes.
    virtual void RefreshPreview() {}
    // Document tabs and edit commands need repainting.
    virtual void EditCommandsChanged() {}
    // Shows a file in an external browser (empty Browser: let the user choose).
    virtual bool ExternalPreview(const QString &browser, const QString &fileName)
    {
        Q_UNUSED(browser);
        Q_UNUSED(fileName);
        return false;
    }

    // Questions and messages.
    virtual bool AskYesNo(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    virtual void ShowInformation(const QString &text) = 0;

    // Outside facts, with defaults that read the machine and the settings.
    virtual QString ClipboardText() const;
    virtual TDocCommandOptions Options() const;
    // The first browser listed under Options\Browsers; empty when none.
    virtual QString FirstBrowser() const;
    virtual QString ProgramFolder() const;
    virtual int PrinterCount() const;
    // The clipboard panel, nullptr until the main window has built it.
    virtual IClipboardSlots *ClipboardSlots() { return nullptr; }
};

// A macro menu entry: a group starts a submenu, a macro runs by its caption.
struct TMacroMenuEntry {
    QString Caption;
    bool Group = false;
};

class TDocCommands {
public:
    explicit TDocCommands(IDocCommandHost *host) : m_host(host) {}

    // Insertion and tag toggling.
    void InsertTag(const QString &Text, const QString &CloseText, bool NoToggle);
    bool FindTagBlock(const QString &StartText, const QString &EndText, QString &Found,
                      bool CaretAfter, bool SelectFound, bool Replace, const QString &NewText);
    QString GetBodyTag();
    void SetBodyTag(const QString &Tag);
    void SetHeadContent(const QString &Text);
    QString GetHead();
    void SetHead(const QString &Value);
    void AppendToSelection(const QString &Text);
    void InsertQuickTable(const QString &Text) { SetSelText(Text); }
    void InsertQuickColor(const QString &Text) { SetSelText(Text); }

    // Text and selection primitives.
    int GetSelStart() const;
    int GetSelEnd() const;
    int GetSelLength() const;
    QString GetSelText() const;
    // Text with the line ends of the shown document.
    QString DocumentLineEnds(const QString &Text) const;
    void SetSelText(const QString &Text);
    void SelectRange(int Start, int Length);
    void SetCaretPos(int Pos) { SelectRange(Pos, 0); }
    void ClearSelection();
    QString GetText() const;
    int GetDocLength() const;
    QString GetTextRange(int Start, int Count) const;
    void InsertText(const QString &Text, int Pos) { ReplaceText(Pos, 0, Text); }
    void ReplaceText(int Start, int Count, const QString &Text);
    int FindText(const QString &Text, int StartPos, bool WholeWord, bool MatchCase) const;
    int GetTokenAt(int Pos, int &Start, int &Length) const;
    int FindNextToken(int Kind, int Pos) const;
    int FindPreviousToken(int Kind, int Pos) const;
    void GetNextTextToken(int &Pos, QString &Text) const;
    int GetWordStart(int Pos) const;
    int GetWordEnd(int Pos) const;
    int GetCaretLine() const;
    int GetLineStart(int Line) const;
    int GetNextLineStart(int Pos) const;
    int GetLineCount() const;

    // Clipboard and navigation.
    void SmartPaste();
    void PasteAsTable();
    void GotoBodyStart();

    // Markup.
    void FormatBold();
    void FormatItalic();
    void FormatUnderline();
    void FormatCenter();
    void InsertParagraph();
    void InsertHeading(int Level);
    void InsertNonBreakingSpace() { AppendToSelection(QStringLiteral("&nbsp;")); }
    void InsertLineBreak();

    // Inserted texts.
    void InsertDateTime();
    void InsertVersion();
    void InsertFileName();
    void InsertWindowsVersion(int PlatformId = -1);
    void InsertUserName();
    void InsertCompanyName();
    void InsertPartnerButton();

    // Conversions and builders.
    int ConvertCase(bool SelectionOnly, bool Lower);
    int ConvertTagCase(bool ByOption, bool Upper);
    void ConvertSelectionToTitleCase();
    void StripTags();
    int RemoveCarriageReturns(bool SelectionOnly);
    int ReplaceBackslashes();
    // Every occurrence of Find in Doc, without regard to case, in one undo step.
    static int ReplaceAllInDocument(IDocText *Doc, const QString &Find, const QString &Replace);
    void ConvertAbsoluteToRelative();
    void ConvertRelativeToAbsolute();
    QString MakeFileLink(const QString &File) const;
    QString MakeImageTag(const QString &File) const;
    // Documents keep the line ends they have.
    void SetLineEndFormat(int Format) { Q_UNUSED(Format); }

    // Macros.
    QString MacroFileName() const;
    // The Macros menu's entries from the macro file; empty when the file
    // is missing or holds none. The views' LoadMacroMenu shows them.
    QList<TMacroMenuEntry> MacroMenuEntries() const;
    void RunMacro(const QString &Caption);

    // Clipboard slots: digits "0" to "9".
    void StoreClipboardSlot(QChar Digit);
    void PasteClipboardSlot(QChar Digit);

    // External previews and printing.
    bool PreviewInBrowser(const QString &Browser);
    bool PreviewInFirstBrowser();
    bool PreviewInLastBrowser();
    int Print();
    int PrintSetup();

private:
    IDocText *text() const { return m_host->ActiveText(); }
    void wrapSelection(const QString &open, const QString &close);
    bool askSaveForLinks();
    bool documentFileExists() const;

    IDocCommandHost *m_host;
};

// Pure pieces of the commands, for tests and other callers.
// The platform identifier of the machine the program runs on: its system's
// name stands in for the Windows version there.
inline constexpr int ThisPlatform = -2;
QString WindowsVersionName(int PlatformId);
// The full name of a GECOS field (its first comma-separated part).
QString FullNameFromGecos(const QString &Gecos);
// The account's full name, else its login name.
QString AccountFullName();
// The account's organisation ($ORGANIZATION); empty when not set.
QString AccountOrganization();
QList<TMacroMenuEntry> ParseMacroMenu(const QStringList &Lines);
// The start and end texts of the macro with Caption; false when no line holds it.
bool FindMacro(const QStringList &Lines, const QString &Caption, QString *StartText, QString *EndText);
