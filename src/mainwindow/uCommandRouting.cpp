/*
 * Describes the menu and button commands that act on the active document in one table, and
 * provides the enable tests and the dispatch built on it. A caller takes a TCommandContext from
 * DocumentContext and then asks IsCommandEnabled about each entry. IsCommandEnabled refuses
 * operations on the NotBuiltYet list before applying one of the entry's rules through IsRuleMet.
 * RouteCommand runs the entry's call on the document window with its fixed argument.
 * CommandCaptionText turns a caption into plain text, and three small helpers turn line-end
 * indicators, captions and template file names into indexes or menu text.
 */
#include "uCommandRouting.h"

#include "uDefinitions.h"
#include "uFailures.h"

#include <cstring>

namespace {

using M = TCommandMenu;
using R = TEnableRule;

// CALL wraps a statement that may use the window w and the entry's argument a. Unlike OP, it
// leaves the operation name to be written separately, and the listed-operation check reads that
// name, not the call. For example, the Table entries pass "SetSelText" while actually calling
// wrapSelection.
#define CALL(expr) [](IDocumentCommands &w, int a) { Q_UNUSED(a); expr; }
// An operation without argument: its name and the call, from one word, so
// the two cannot drift apart.
#define OP(name) #name, [](IDocumentCommands &w, int) { w.name(); }

// Wraps the selection in an element's start and end tags.
void wrapSelection(IDocumentCommands &w, const char *tag)
{
    // The tag is inserted as given, so "TR" with the selection "x" becomes "<TR>x</TR>"; an empty
    // selection yields an empty element.
    const QString name = QString::fromLatin1(tag);
    w.SetSelText(QLatin1Char('<') + name + QLatin1Char('>') + w.GetSelText() + QStringLiteral("</") + name
                 + QLatin1Char('>'));
}

// Each entry holds, in order: the command's name; its menu (None for the button-only entries,
// whose captions are empty); its caption with & accelerators; a button id or -1; the operation
// name; the call; a fixed argument; and two enable rules. The two rules are the same in every
// entry except Save, whose second rule also needs unsaved changes or an untitled file. Only calls
// that read a use the argument: the heading level 1 to 6 and the line-end format 0 to 2.
const std::vector<TRoutedCommand> Commands = {
    // File
    {"mnuFileSave", M::File, "&Save", btnidSave, OP(Save), 0, R::Document, R::SaveNeeded},
    {"mnuFileSaveAs", M::File, "Save &As...", btnidSaveAs, OP(SaveAs), 0, R::Document, R::Document},
    {"mnuFileSaveRemote", M::File, "Sa&ve Remote...", btnidSaveRemote, OP(SaveRemote), 0, R::Document, R::Document},
    {"mnuFileClose", M::File, "&Close", btnidClose, OP(CloseWindow), 0, R::Document, R::Document},
    {"mnuFilePrint", M::File, "&Print...", btnidPrint, OP(Print), 0, R::Document, R::Document},
    {"mnuFilePrintSetup", M::File, "Pr&int Setup...", -1, OP(PrintSetup), 0, R::Document, R::Document},
    {"mnuFilePublish", M::File, "&Publish Document", -1, OP(PublishDocument), 0, R::Document, R::Document},
    // Edit
    {"mnuEditUndo", M::Edit, "&Undo", btnidUndo, OP(Undo), 0, R::CanUndo, R::CanUndo},
    {"mnuEditRedo", M::Edit, "&Redo", btnidRedo, OP(Redo), 0, R::CanRedo, R::CanRedo},
    {"mnuEditCut", M::Edit, "Cu&t", btnidCut, OP(CutToClipboard), 0, R::Selection, R::Selection},
    {"mnuEditCopy", M::Edit, "&Copy", btnidCopy, OP(CopyToClipboard), 0, R::Selection, R::Selection},
    {"mnuEditPaste", M::Edit, "&Paste", btnidPaste, OP(PasteFromClipboard), 0, R::ClipboardText, R::ClipboardText},
    {"mnuEditPasteTable", M::Edit, "Paste Into &Table", btnidPasteTable, OP(PasteAsTable), 0, R::ClipboardText, R::ClipboardText},
    {"mnuEditSmartPaste", M::Edit, "&Smart Paste", btnidPasteLeft, OP(SmartPaste), 0, R::ClipboardText, R::ClipboardText},
    {"mnuEditClear", M::Edit, "C&lear", -1, "SetSelText", CALL(w.SetSelText(QString())), 0, R::Document, R::Document},
    {"mnuEditSelectAll", M::Edit, "Se&lect All", -1, OP(SelectAll), 0, R::Document, R::Document},
    {"mnuEditFind", M::Edit, "&Find...", btnidFind, OP(ShowFindDialog), 0, R::Document, R::Document},
    {"mnuEditReplace", M::Edit, "&Replace...", btnidReplace, OP(ShowReplaceDialog), 0, R::Document, R::Document},
    {"mnuEditSpell", M::Edit, "Check S&pelling...", btnidSpell, OP(CheckSpelling), 0, R::Document, R::Document},
    {"mnuEditThesaurus", M::Edit, "Thesaurus...", btnidThes, OP(ShowThesaurus), 0, R::Document, R::Document},
    {"mnuEditAccessibility", M::Edit, "Accessibility...", btnidAccessibility, OP(ShowAccessibilityCheck), 0, R::HTMLDocument, R::HTMLDocument},
    // Insert
    {"mnuInsertImage", M::Insert, "&Image...", btnidImage, "InsertByKind", CALL(w.InsertByKind(0)), 0, R::Document, R::Document},
    {"mnuInsertLink", M::Insert, "&Hyperlink...", btnidLink, "InsertByKind", CALL(w.InsertByKind(1)), 0, R::Document, R::Document},
    {"buttInsertLine", M::None, "", btnidLine, "InsertByKind", CALL(w.InsertByKind(6)), 0, R::Document, R::Document},
    {"mnuInsertRule", M::Insert, "Horizontal &Rule...", -1, OP(InsertHorizontalRule), 0, R::Document, R::Document},
    {"mnuInsertList", M::Insert, "Li&st...", -1, OP(InsertOrEditList), 0, R::Document, R::Document},
    {"buttInsertList", M::None, "", btnidList, OP(InsertList), 0, R::Document, R::Document},
    {"mnuInsertDefList", M::Insert, "Definitio&n List...", btnidDefList, OP(InsertDefinitionList), 0, R::Document, R::Document},
    {"mnuInsertTarget", M::Insert, "Target I&D...", btnidTarget, OP(InsertTargetID), 0, R::Document, R::Document},
    {"mnuInsertComment", M::Insert, "&Comment...", btnidComment, OP(InsertComment), 0, R::Document, R::Document},
    {"mnuInsertEmbed", M::Insert, "&Embedded Item...", btnidEmbed, OP(InsertEmbed), 0, R::Document, R::Document},
    {"mnuInsertDateTime", M::Insert, "&Date && Time", -1, OP(InsertDateTime), 0, R::Document, R::Document},
    {"mnuInsertVersion", M::Insert, "Vantor &Version", -1, OP(InsertVersion), 0, R::Document, R::Document},
    {"mnuInsertFileName", M::Insert, "Current &File Name", -1, OP(InsertFileName), 0, R::Document, R::Document},
    {"mnuInsertWinVersion", M::Insert, "&Windows Version", -1, OP(InsertWindowsVersion), 0, R::Document, R::Document},
    {"mnuInsertUserName", M::Insert, "Windows &User Name", -1, OP(InsertUserName), 0, R::Document, R::Document},
    {"mnuInsertCompanyName", M::Insert, "Windows &Company Name", -1, OP(InsertCompanyName), 0, R::Document, R::Document},
    {"mnuInsertPublishField", M::Insert, "&Publish Field", -1, OP(InsertPublishField), 0, R::Document, R::Document},
    {"buttInsertParagraph", M::None, "", btnidPara, OP(InsertParagraph), 0, R::Document, R::Document},
    {"buttInsertBreak", M::None, "", btnidBreak, OP(InsertLineBreak), 0, R::Document, R::Document},
    {"buttInsertNoBreak", M::None, "", btnidNOBR, OP(InsertNonBreakingSpace), 0, R::Document, R::Document},
    {"buttFindMatching", M::None, "", btnidMatching, "SelectMatchingTag", CALL(w.SelectMatchingTag(w.GetSelStart())), 0, R::Document, R::Document},
    // Format
    {"mnuFormatFont", M::Format, "&Font...", btnidFont, OP(FormatFont), 0, R::Document, R::Document},
    {"mnuFormatParagraph", M::Format, "Para&graph...", -1, OP(FormatParagraph), 0, R::Document, R::Document},
    {"mnuFormatBold", M::Format, "&Bold", btnidBold, OP(FormatBold), 0, R::Document, R::Document},
    {"mnuFormatItalic", M::Format, "&Italic", btnidItalic, OP(FormatItalic), 0, R::Document, R::Document},
    {"mnuFormatUnderline", M::Format, "&Underline", btnidUnderline, OP(FormatUnderline), 0, R::Document, R::Document},
    {"mnuFormatCenter", M::Format, "&Center", btnidCentre, OP(FormatCenter), 0, R::Document, R::Document},
    {"mnuFormatHeading1", M::Format, "Heading &1", -1, "InsertHeading", CALL(w.InsertHeading(a)), 1, R::Document, R::Document},
    {"mnuFormatHeading2", M::Format, "Heading &2", -1, "InsertHeading", CALL(w.InsertHeading(a)), 2, R::Document, R::Document},
    {"mnuFormatHeading3", M::Format, "Heading &3", -1, "InsertHeading", CALL(w.InsertHeading(a)), 3, R::Document, R::Document},
    {"mnuFormatHeading4", M::Format, "Heading &4", -1, "InsertHeading", CALL(w.InsertHeading(a)), 4, R::Document, R::Document},
    {"mnuFormatHeading5", M::Format, "Heading &5", -1, "InsertHeading", CALL(w.InsertHeading(a)), 5, R::Document, R::Document},
    {"mnuFormatHeading6", M::Format, "Heading &6", -1, "InsertHeading", CALL(w.InsertHeading(a)), 6, R::Document, R::Document},
    {"mnuFormatDocProps", M::Format, "&Document Properties...", btnidBackground, OP(ShowDocumentProperties), 0, R::Document, R::Document},
    {"mnuFormatDocInfo", M::Format, "Document Informatio&n...", btnidInformation, OP(ShowMetaTags), 0, R::Document, R::Document},
    {"mnuFormatTagsLower", M::Format, "Convert Tags to &Lower Case", btnidTagsLower, "ConvertTagCase", CALL(w.ConvertTagCase(false)), 0, R::Document, R::Document},
    {"mnuFormatTagsUpper", M::Format, "Convert Tags to &Upper Case", btnidTagsUpper, "ConvertTagCase", CALL(w.ConvertTagCase(true)), 0, R::Document, R::Document},
    {"mnuFormatSelLower", M::Format, "Convert &Selection to Lower Case", -1, "ConvertCase", CALL(w.ConvertCase(false)), 0, R::Document, R::Document},
    {"mnuFormatSelUpper", M::Format, "Con&vert Selection to Upper Case", -1, "ConvertCase", CALL(w.ConvertCase(true)), 0, R::Document, R::Document},
    {"mnuFormatSelTitle", M::Format, "Convert Selection to Title Cas&e", -1, OP(ConvertSelectionToTitleCase), 0, R::Document, R::Document},
    {"mnuFormatSelTable", M::Format, "Convert Selection to &Table", -1, "TextToTable", CALL(w.SetSelText(w.TextToTable(w.GetSelText()))), 0, R::Document, R::Document},
    {"mnuFormatSelList", M::Format, "Convert Selection to &Bulleted List", -1, OP(InsertOrEditList), 0, R::Document, R::Document},
    {"mnuFormatImageSize", M::Format, "Calculate Image Di&mensions", -1, OP(CalculateImageDimensions), 0, R::Document, R::Document},
    {"mnuFormatAbsRel", M::FormatConvert, "&Absolute to Relative", -1, OP(ConvertAbsoluteToRelative), 0, R::Selection, R::Selection},
    {"mnuFormatRelAbs", M::FormatConvert, "&Relative to Absolute", -1, OP(ConvertRelativeToAbsolute), 0, R::Selection, R::Selection},
    {"mnuFormatStripTags", M::FormatConvert, "&Strip Tags", -1, OP(StripTags), 0, R::Document, R::Document},
    {"mnuFormatWindows", M::FormatFileFormat, "&Windows / DOS", -1, "SetLineEndFormat", CALL(w.SetLineEndFormat(a)), 0, R::Document, R::Document},
    {"mnuFormatUnix", M::FormatFileFormat, "&UNIX", -1, "SetLineEndFormat", CALL(w.SetLineEndFormat(a)), 1, R::Document, R::Document},
    {"mnuFormatMac", M::FormatFileFormat, "&Macintosh / Amiga", -1, "SetLineEndFormat", CALL(w.SetLineEndFormat(a)), 2, R::Document, R::Document},
    // Table
    {"mnuTableWizard", M::Table, "&Table Wizard...", btnidTable, OP(ShowTablesWizard), 0, R::Document, R::Document},
    {"mnuTableInsert", M::Table, "&Insert Table", btnidTableTag, "SetSelText", CALL(wrapSelection(w, "TABLE")), 0, R::Document, R::Document},
    {"mnuTableRow", M::Table, "Insert Table &Row", btnidTableRow, "SetSelText", CALL(wrapSelection(w, "TR")), 0, R::Document, R::Document},
    {"mnuTableCell", M::Table, "Insert Table &Data Cell", btnidTableDataCell, "SetSelText", CALL(wrapSelection(w, "TD")), 0, R::Document, R::Document},
    // Form
    {"mnuFormWizard", M::Form, "Form &Wizard...", btnidForm, OP(ShowFormWizard), 0, R::Document, R::Document},
    {"mnuFormCheckBox", M::Form, "Insert &Check Box...", btnidCheckBox, OP(InsertFormCheckBox), 0, R::Document, R::Document},
    {"mnuFormText", M::Form, "Insert &Text Box...", btnidTextBox, OP(InsertFormText), 0, R::Document, R::Document},
    {"mnuFormHidden", M::Form, "Insert &Hidden Field...", btnidHidden, OP(InsertFormHidden), 0, R::Document, R::Document},
    {"mnuFormPassword", M::Form, "Insert &Password...", btnidPassword, OP(InsertFormPassword), 0, R::Document, R::Document},
    {"mnuFormRadio", M::Form, "Insert &Radio Button...", btnidRadio, OP(InsertFormRadio), 0, R::Document, R::Document},
    {"mnuFormReset", M::Form, "Insert R&eset Button...", btnidReset, OP(InsertFormReset), 0, R::Document, R::Document},
    {"mnuFormSubmit", M::Form, "Insert &Submit Field...", btnidSubmit, OP(InsertFormSubmit), 0, R::Document, R::Document},
    {"mnuFormTextArea", M::Form, "Insert Te&xt Area...", btnidTextArea, OP(InsertFormTextArea), 0, R::Document, R::Document},
    {"mnuFormSelect", M::Form, "Insert &List...", btnidFormList, OP(InsertFormSelect), 0, R::Document, R::Document},
    {"mnuFormImage", M::Form, "Insert &Image...", btnidFormImage, OP(InsertFormImage), 0, R::Document, R::Document},
    {"mnuFormFile", M::Form, "Insert &File Element...", btnidFile, OP(InsertFormFile), 0, R::Document, R::Document},
    {"mnuFormButton", M::Form, "Insert Push &Button...", btnidPush, OP(InsertFormButton), 0, R::Document, R::Document},
    // Frame
    {"mnuFrameWizard", M::Frame, "Frame &Wizard...", btnidFrame, OP(InsertFrameSet), 0, R::Document, R::Document},
    {"mnuFrameSet", M::Frame, "Insert F&rameset", btnidFrameSetTag, "SetSelText", CALL(wrapSelection(w, "FRAMESET")), 0, R::Document, R::Document},
    {"mnuFrameFrame", M::Frame, "Insert &Frame", btnidFrameTag, "SetSelText", CALL(wrapSelection(w, "FRAME")), 0, R::Document, R::Document},
    {"mnuFrameNoFrames", M::Frame, "Insert &NoFrames", btnidNoFrames, "SetSelText", CALL(wrapSelection(w, "NOFRAMES")), 0, R::Document, R::Document},
};

#undef OP
#undef CALL

// The document window's operations whose dialogs and work come later. Their
// menu items and buttons are disabled with a hint; the window refuses them.
const char *const NotBuiltYet[] = {
    "CheckSpelling", "ShowThesaurus", "InsertByKind", "InsertHorizontalRule", "InsertOrEditList", "InsertList",
    "InsertDefinitionList", "ShowTablesWizard", "InsertTargetID", "InsertComment", "InsertEmbed",
    "InsertPublishField", "InsertFormCheckBox", "InsertFormText", "InsertFormHidden", "InsertFormPassword",
    "InsertFormRadio", "InsertFormReset", "InsertFormSubmit", "InsertFormTextArea", "InsertFormSelect",
    "InsertFormImage", "InsertFormFile", "InsertFormButton", "ShowFormWizard", "InsertFrameSet", "FormatFont",
    "FormatParagraph", "ShowDocumentProperties", "ShowMetaTags", "PublishDocument", "CalculateImageDimensions",
    "ShowAccessibilityCheck", "SelectMatchingTag", "LoadEditorSettings",
};

} // namespace

// Every rule about the document also requires DocumentCount above 0. Always, PreviewFrame and
// WebSiteOpen do not depend on it.
bool IsRuleMet(TEnableRule Rule, const TCommandContext &Context)
{
    const bool document = Context.DocumentCount > 0;
    switch (Rule) {
    case TEnableRule::Always:
        return true;
    case TEnableRule::Document:
        return document;
    case TEnableRule::SaveNeeded:
        // An untitled document counts as needing a save even when it is unmodified.
        return document && (Context.Modified || Context.Untitled);
    case TEnableRule::Selection:
        return document && Context.SelLength > 0;
    case TEnableRule::ClipboardText:
        return document && Context.ClipboardHasText;
    case TEnableRule::CanUndo:
        return document && Context.CanUndo;
    case TEnableRule::CanRedo:
        return document && Context.CanRedo;
    case TEnableRule::HTMLDocument:
        return document && Context.HTMLDocument;
    case TEnableRule::PreviewFrame:
        return Context.PreviewFrame;
    case TEnableRule::WebSiteOpen:
        return Context.WebSiteOpen;
    }
    // This is reached only by a value outside the listed rules, which then counts as unmet.
    return false;
}

// Gathers into one struct everything the rules test, so one call can serve the enable tests of
// many commands.
TCommandContext DocumentContext(int DocumentCount, IDocumentCommands *Window, bool ClipboardHasText,
                                bool PreviewFrame)
{
    TCommandContext context;
    context.PreviewFrame = PreviewFrame;
    // Without a document or a window, only PreviewFrame is filled in. ClipboardHasText is likewise
    // recorded only when there is a document.
    if (DocumentCount <= 0 || !Window)
        return context;
    context.DocumentCount = DocumentCount;
    context.ClipboardHasText = ClipboardHasText;
    // A failing call on the document window is reported and leaves the
    // rest of the enable pass to run.
    ReportFailures(QStringLiteral("enabling the commands"), [&] {
        // If a read throws, the reads after it are skipped and their fields keep their default
        // values.
        context.Modified = Window->GetModified();
        // An empty file name is what makes a document untitled for SaveNeeded.
        context.Untitled = Window->GetFileName().isEmpty();
        context.SelLength = Window->GetSelLength();
        context.CanUndo = Window->CanUndo();
        context.CanRedo = Window->CanRedo();
        context.HTMLDocument = Window->IsHTMLDocument();
    });
    return context;
}

// Returns the table itself, in table order; it lives for the whole program.
const std::vector<TRoutedCommand> &RoutedCommands()
{
    return Commands;
}

const TRoutedCommand *FindRoutedCommand(const QString &Name)
{
    // A linear search with a case-sensitive comparison; the first entry with the name wins, and
    // null means there is no such command.
    for (const TRoutedCommand &command : Commands)
        if (Name == QLatin1String(command.Name))
            return &command;
    return nullptr;
}

// Compares by content with strcmp, so any string with a listed name matches, not only the table's
// own pointers.
bool IsNotBuiltYet(const char *Operation)
{
    for (const char *name : NotBuiltYet)
        if (std::strcmp(name, Operation) == 0)
            return true;
    return false;
}

bool IsNotBuiltYet(const TRoutedCommand &Command)
{
    // Checks the operation name, not the command name: mnuInsertImage, mnuInsertLink and
    // buttInsertLine all carry "InsertByKind", so all three count as listed.
    return IsNotBuiltYet(Command.Operation);
}

// Returns the listed names in list order as a new QStringList.
QStringList NotBuiltYetOperations()
{
    QStringList names;
    for (const char *name : NotBuiltYet)
        names << QLatin1String(name);
    return names;
}

QString CommandCaptionText(const TRoutedCommand &Command)
{
    QString caption = QString::fromLatin1(Command.Caption);
    // A doubled && stands for a literal ampersand. It is parked as a control character while the
    // single & markers are removed, then restored, so "&Date && Time" becomes "Date & Time".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    // A trailing ellipsis is dropped, so "Save &As..." gives "Save As".
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    // Button-only entries have empty captions and fall back to the operation name, for example
    // "InsertParagraph".
    return caption.isEmpty() ? QString::fromLatin1(Command.Operation) : caption;
}

// For mnuInsertImage the hint reads "Image is not available yet."
QString NotBuiltYetHint(const TRoutedCommand &Command)
{
    return CommandCaptionText(Command) + QStringLiteral(" is not available yet.");
}

// The exception's message uses the raw operation name, for example "InsertByKind is not available
// yet.", not the caption that the hint uses.
ECommandNotBuiltYet::ECommandNotBuiltYet(const char *Operation)
    : std::runtime_error(std::string(Operation) + " is not available yet.")
{
}

// A listed operation disables the command whatever the rule says. The rule is passed in so the
// caller chooses which of the entry's two rules applies.
bool IsCommandEnabled(const TRoutedCommand &Command, TEnableRule Rule, const TCommandContext &Context)
{
    return !IsNotBuiltYet(Command) && IsRuleMet(Rule, Context);
}

bool RouteCommand(const TRoutedCommand &Command, int DocumentCount, IDocumentCommands *Window)
{
    // Returns false without calling anything when there is no document or no window, so the caller
    // can tell that the command did not run.
    if (DocumentCount <= 0 || !Window)
        return false;
    // The entry's fixed argument is passed, for example 3 for mnuFormatHeading3; exceptions from
    // the call are not caught here.
    Command.Call(*Window, Command.Argument);
    return true;
}

int LineEndFormatIndex(const QString &Indicator)
{
    // Matching is case-insensitive. The results 0, 1 and 2 equal the arguments of the Windows,
    // UNIX and Macintosh line-end entries, and any other text gives -1.
    const QString text = Indicator.toLower();
    if (text == QLatin1String("win"))
        return 0;
    if (text == QLatin1String("unix"))
        return 1;
    if (text == QLatin1String("mac"))
        return 2;
    return -1;
}

int DocumentKindFromCaption(const QString &Caption)
{
    static const char *const words[] = {"html", "css", "javascript", "vbscript", "asp", "text"};
    const QString text = Caption.toLower();
    // The first word in list order that the caption contains decides the result, not the first
    // word to appear in the caption. "Text and HTML" gives 1, "New CSS file" gives 2, and a
    // caption with none of the words gives 0.
    for (int i = 0; i < 6; ++i)
        if (text.contains(QLatin1String(words[i])))
            return i + 1;
    return 0;
}

QString TemplateItemCaption(const QString &FileName)
{
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is removed: "page.htm" gives "page" and "a.b.htm" gives "a.b". A
    // name with no dot, or whose last dot is its first character such as ".htm", is returned
    // whole.
    return dot <= 0 ? FileName : FileName.left(dot);
}
