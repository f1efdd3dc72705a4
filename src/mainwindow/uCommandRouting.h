#pragma once
// How the main frame's menu items and command buttons reach the document
// window, and when they are enabled. Every forwarding command follows one
// rule: when at least one document is open, call the operation on the
// active document window; otherwise do nothing. The commands are a table
// (caption, button, operation, enable rules) read by a few small routines,
// so the frame builds its menus from it and tests can walk it. Operations
// whose work comes later are on one "not built yet" list: their items are
// disabled with a hint and the window refuses them, so no command silently
// does nothing.
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// The document window as the frame's commands call it. Operations without
// arguments are listed once here and expanded into the interface; every
// implementation overrides each of them, so the compiler checks that none
// is missing.
#define VANTOR_DOCUMENT_OPERATIONS(X) \
    X(Save) X(SaveAs) X(SaveRemote) X(CloseWindow) X(Print) X(PrintSetup) \
    X(Undo) X(Redo) X(CutToClipboard) X(CopyToClipboard) X(PasteFromClipboard) \
    X(PasteAsTable) X(SmartPaste) X(ShowFindDialog) X(ShowReplaceDialog) X(SelectAll) \
    X(CheckSpelling) X(ShowThesaurus) X(InsertHorizontalRule) X(InsertOrEditList) \
    X(InsertList) X(InsertDefinitionList) X(ShowTablesWizard) X(InsertTargetID) \
    X(InsertComment) X(InsertEmbed) X(InsertDateTime) X(InsertVersion) X(InsertFileName) \
    X(InsertWindowsVersion) X(InsertUserName) X(InsertCompanyName) X(InsertPublishField) \
    X(InsertFormCheckBox) X(InsertFormText) X(InsertFormHidden) X(InsertFormPassword) \
    X(InsertFormRadio) X(InsertFormReset) X(InsertFormSubmit) X(InsertFormTextArea) \
    X(InsertFormSelect) X(InsertFormImage) X(InsertFormFile) X(InsertFormButton) \
    X(ShowFormWizard) X(InsertFrameSet) X(FormatFont) X(FormatParagraph) X(FormatBold) \
    X(FormatItalic) X(FormatUnderline) X(FormatCenter) X(InsertParagraph) X(InsertLineBreak) \
    X(InsertNonBreakingSpace) X(ShowDocumentProperties) X(ShowMetaTags) X(StripTags) \
    X(ConvertAbsoluteToRelative) X(ConvertRelativeToAbsolute) X(ConvertSelectionToTitleCase) \
    X(PublishDocument) X(CalculateImageDimensions) X(ShowAccessibilityCheck) X(PreviewInLastBrowser)

class IDocumentCommands
{
public:
    virtual ~IDocumentCommands() = default;

#define VANTOR_DECLARE_OPERATION(name) virtual void name() = 0;
    VANTOR_DOCUMENT_OPERATIONS(VANTOR_DECLARE_OPERATION)
#undef VANTOR_DECLARE_OPERATION

    virtual void InsertByKind(int Kind) = 0;
    virtual void InsertHeading(int Level) = 0;
    virtual void ConvertTagCase(bool Upper) = 0;
    virtual void ConvertCase(bool Upper) = 0;
    virtual void SetLineEndFormat(int Format) = 0;
    virtual void SelectMatchingTag(int Position) = 0;
    virtual QString TextToTable(const QString &Text) = 0;

    // The state the enabling reads.
    virtual QString GetSelText() = 0;
    virtual void SetSelText(const QString &Text) = 0;
    virtual int GetSelStart() = 0;
    virtual int GetSelLength() = 0;
    virtual bool GetModified() = 0;
    virtual QString GetFileName() = 0;
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual QString GetUndoText() = 0;
    virtual QString GetRedoText() = 0;
    virtual bool IsHTMLDocument() = 0;
    // "win", "unix" or "mac".
    virtual QString GetLineEndIndicator() = 0;
};

// The frame's top-level menus that hold document commands.
enum class TCommandMenu { None, File, Edit, Insert, Format, FormatConvert, FormatFileFormat, Table, Form, Frame };

// When a command is enabled.
enum class TEnableRule {
    Always,
    Document,        // a document is open
    SaveNeeded,      // ... and it is modified or has no file name yet
    Selection,       // ... and its selection is not empty
    ClipboardText,   // ... and the clipboard holds text
    CanUndo,
    CanRedo,
    HTMLDocument,    // ... and it is an HTML document
    PreviewFrame,    // the frame has a preview pane
    WebSiteOpen,
};

// What the enable rules look at.
struct TCommandContext
{
    int DocumentCount = 0;
    bool Modified = false;
    bool Untitled = false;
    int SelLength = 0;
    bool ClipboardHasText = false;
    bool CanUndo = false;
    bool CanRedo = false;
    bool HTMLDocument = false;
    bool PreviewFrame = false;
    bool WebSiteOpen = false;
};

bool IsRuleMet(TEnableRule Rule, const TCommandContext &Context);

// The context of a document window (or of none).
TCommandContext DocumentContext(int DocumentCount, IDocumentCommands *Window, bool ClipboardHasText,
                                bool PreviewFrame);

using TDocumentCall = void (*)(IDocumentCommands &Window, int Argument);

// One forwarded command: its menu item (Menu None: button only), the
// command button it shares its operation with (-1: none), the operation
// and when the menu item and the button are enabled.
struct TRoutedCommand
{
    const char *Name;         // the menu item's / action's object name
    TCommandMenu Menu;
    const char *Caption;      // menu caption; empty for a button-only command
    int ButtonId;             // TButtonId or -1
    const char *Operation;    // the document window's operation Call runs
    TDocumentCall Call;
    int Argument;
    TEnableRule MenuRule;
    TEnableRule ButtonRule;
};

const std::vector<TRoutedCommand> &RoutedCommands();
// Null when no command has that name.
const TRoutedCommand *FindRoutedCommand(const QString &Name);

// The not-built-yet list: operations of the document window whose dialogs
// and work come later.
bool IsNotBuiltYet(const char *Operation);
bool IsNotBuiltYet(const TRoutedCommand &Command);
QStringList NotBuiltYetOperations();
// The caption without its accelerator marks and trailing "..."
// ("Check S&pelling..." -> "Check Spelling").
QString CommandCaptionText(const TRoutedCommand &Command);
// The status-line hint of a command that is not built yet.
QString NotBuiltYetHint(const TRoutedCommand &Command);
// Thrown by a document window asked for an operation that is not built yet.
class ECommandNotBuiltYet : public std::runtime_error
{
public:
    explicit ECommandNotBuiltYet(const char *Operation);
};
// A menu item or button of the command is enabled: built, and its rule met.
bool IsCommandEnabled(const TRoutedCommand &Command, TEnableRule Rule, const TCommandContext &Context);

// The routing rule: with DocumentCount > 0 and a window, run the command on
// it. True when it ran.
bool RouteCommand(const TRoutedCommand &Command, int DocumentCount, IDocumentCommands *Window);

// The File-format item checked for a line-end indicator ("win", "unix",
// "mac", any case): 0, 1, 2, or -1 for none.
int LineEndFormatIndex(const QString &Indicator);

// The new-document drop-down: the six "New ..." items, and the document
// kind (TDocumentType ordinal) an item's caption asks for: the first of
// "html", "css", "javascript", "vbscript", "asp", "text" it contains, in
// that order, without regard to case; 0 for none.
inline const char *const NewDocumentTypeNames[] = {"HTML File", "CSS File", "JavaScript File",
                                                   "VBScript File", "ASP File", "Text File"};
int DocumentKindFromCaption(const QString &Caption);
// A template item's caption: the file name without its last extension.
QString TemplateItemCaption(const QString &FileName);
