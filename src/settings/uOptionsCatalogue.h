/*
 * Lists every stored option once, in an X-macro that is expanded three times: into the TOptionId
 * enum, into the OptionCatalogue array of TOptionDef rows, and, in uOptions.h, into the named
 * accessors of TVantorOptions. Because the enum and the array come from the same rows in the same
 * order, OptionCatalogue[optX] is the row of X. The generic GetBool, GetInt, GetStr, GetCard and
 * Put overloads look up subkey, value name, default and flags from that index alone. The flags
 * column decides how a read maps a missing subkey, an empty text or the marker to the default. The
 * static_assert at the end pins the row count, so adding or removing a row needs that number
 * changed too.
 */
#pragma once
// The options catalogue: every option of the program with its subkey below
// the product key, its value name, its type and its default. The stored
// names are a file format and stay exactly as they are, misspellings
// included. One line per option; TVantorOptions builds its typed accessors
// from this table.
//
// Columns: property name, type (Bool: integer 0/1, Int: integer, Str:
// string, Card: decimal text), accessors (GS: table getter and setter, CG:
// own getter, CS: own setter, G: getter only, F: held in the object),
// subkey, value name, default for Bool/Int/Card, default for Str, rules.
#include <QtGlobal>

// Flags are combined with bitwise OR in the last column and kept as plain unsigned in TOptionDef.
// GetStr tests ofR, ofM, ofD and ofMarkerAnyCase in that order and the first one set decides, so
// when a row has two of these text rules only the earlier one counts. ofEmptyIfNoKey and
// ofProgramFolder combine freely with them because they act on the missing-key and default steps.
enum TOptionFlag : unsigned {
    // A row with ofNone reads by the plain rule: a missing subkey gives the default, and a Str row
    // returns the stored text unchanged, marker included.
    ofNone = 0,
    // Str: an empty text or the marker gives the default.
    ofM = 1u << 0,
    // Str: the marker or "default" in any case gives the default; empty stays empty.
    ofD = 1u << 1,
    // Str: the stored text unchanged, marker included; empty when the subkey is missing.
    ofR = 1u << 2,
    // Str: the marker in any case gives the default; empty stays empty.
    ofMarkerAnyCase = 1u << 3,
    // Str: empty while the subkey is missing.
    ofEmptyIfNoKey = 1u << 4,
    // Str: the default is a folder relative to the program folder.
    ofProgramFolder = 1u << 5,
    // Bool: false while the subkey is missing.
    ofFalseIfNoKey = 1u << 6,
    // Read even when the subkey did not open (then from the product key).
    ofReadWithoutKey = 1u << 7,
    // Any failure gives the default (reads) or is ignored (writes).
    ofGuarded = 1u << 8,
    // The getter always returns the default; the setter still writes.
    ofAlwaysDefault = 1u << 9,
    // Bool: false while reopening is off for this run.
    ofReopen = 1u << 10,
    // Held in the object, not stored.
    ofField = 1u << 11,
};

// Generated from the same type token that picks the accessor's C++ type (bool, int, QString or
// quint32), so a row's enum value and its accessor type cannot disagree.
enum class TOptionType { Bool, Int, Str, Card };

// One catalogue row, built by VANTOR_OPTION_DEF; the access column is not stored, because it only
// shapes the generated accessors.
struct TOptionDef
{
    // The option's name as a string literal, made by stringizing the first column.
    const char *Property;
    TOptionType Type;
    // Path below the product key with backslash separators, passed to OpenProductKey; it is empty
    // for ofField rows, which never open a key.
    const char *SubKey;
    // Stored value name. Several rows share one, e.g. DocumentDirectory and GenDocumentDirectory
    // both use DocumentDir, so a setter on either writes the value the other reads.
    const char *Value;
    // Default for Bool rows (nonzero means true), Int rows and Card rows; Str rows all carry 0
    // here and ignore it. GetInt narrows this field to int and GetCard to quint32.
    qint64 IntDefault;
    // Default text for Str rows, returned by DefaultText; with ofProgramFolder it is relative, so
    // "Template" becomes the program folder followed by "Template". The other types all carry an
    // empty text.
    const char *StrDefault;
    // CG rows (NormalTemplate, DocumentDirectory, GraphicsDirectory and ViewFontName) have
    // hand-written getters in uOptions.cpp that bypass GetStr, so their flags are not consulted on
    // reads; Put still writes through the row. CS rows, the three Last*Dir options, read through
    // the table, but their setters first check that the path is a directory.
    unsigned Flags;
};

// Each row is X(name, type, access, subKey, value, intDefault, strDefault, flags), and row order
// fixes each option's id. NavViewTags and NavShowEndTags both use ViewAsTags, so setting one
// changes what the other reads. ViewFontName is stored under "Font Size" and ViewFontSize under
// "Font Name". The three F rows must stay last and in this order, because GetStr and Put index the
// three-entry m_fields by id - optVersion.
#define VANTOR_OPTIONS(X) \
    X(DlgCurrentDir, Bool, GS, "Options\\General", "UseCurrentDir", 1, "", ofNone) \
    X(ParaContainer, Bool, GS, "Options\\General", "ParaContainer", 0, "", ofNone) \
    X(PreformatText, Bool, GS, "Options\\General", "PreText", 1, "", ofReadWithoutKey) \
    X(ChooseBrowser, Bool, GS, "Options\\General", "ChooseBrowser", 0, "", ofNone) \
    X(PreviewPublish, Bool, GS, "Options\\General", "PreviewPublish", 0, "", ofNone) \
    X(SoundFX, Bool, GS, "Options\\General", "SoundEffects", 1, "", ofNone) \
    X(AnimCursor, Bool, GS, "Options\\General", "AnimCursor", 0, "", ofNone) \
    X(UseBackgroundImage, Bool, GS, "Options\\General", "UseBGImage", 0, "", ofNone) \
    X(BackgroundImage, Str, GS, "Options\\General", "BGImage", 0, "", ofD) \
    X(UseBackgroundColor, Bool, GS, "Options\\General", "UseBGColor", 0, "", ofNone) \
    X(BackgroundColor, Str, GS, "Options\\General", "BGColor", 0, "808080", ofD | ofEmptyIfNoKey) \
    X(AnimSplash, Bool, GS, "Options\\General", "Animation", 1, "", ofNone) \
    X(UseCustomFileDialog, Bool, GS, "Options\\General", "WINDialog", 0, "", ofNone) \
    X(ShowAccessibility, Bool, GS, "Options\\General", "ShowAccessibility", 1, "", ofNone) \
    X(SaveClipboard, Bool, GS, "Options\\General", "SaveClipboard", 1, "", ofNone) \
    X(UndoLevel, Int, GS, "Options\\General", "UndoLevel", 10, "", ofNone) \
    X(PreferencesColours, Str, GS, "Options\\General", "ComboColors", 0, "", ofD) \
    X(ReopenFiles, Bool, GS, "Options\\General", "ReOpenFiles", 1, "", ofReopen) \
    X(FilestoReopen, Str, GS, "Options\\General", "FilesToOpen", 0, "", ofD) \
    X(RecordingFiles, Bool, GS, "Options\\General", "RecordingFiles", 1, "", ofNone) \
    X(NormalTemplate, Str, CG, "Options\\General", "NormalTemplate", 0, "", ofM) \
    X(WelcomeMessageShown, Bool, GS, "Options\\General", "WelcomeMsgShown", 0, "", ofNone) \
    X(DlgPreview, Bool, GS, "Options\\General", "DialogPreview", 1, "", ofNone) \
    X(Greeting, Bool, GS, "Options\\General", "ShowGreeting", 1, "", ofNone) \
    X(ShowJavaWarning, Bool, GS, "Options\\General", "ShowJavaWarning", 1, "", ofNone) \
    X(ShowPublishMsg, Bool, GS, "Options\\General", "ShowPublishMsg", 1, "", ofNone) \
    X(ShowImageMsg, Bool, GS, "Options\\General", "ShowImageMsg", 1, "", ofNone) \
    X(VersionWarning, Bool, GS, "Options\\General", "VersionWarning", 0, "", ofNone) \
    X(Styles, Bool, GS, "Options\\General", "ShowStyles", 1, "", ofNone) \
    X(PropertySheetHelp, Bool, GS, "Options\\General", "PSheetHelp", 1, "", ofNone) \
    X(DocumentDirectory, Str, CG, "Options\\Directories", "DocumentDir", 0, "HTMLFiles", ofM | ofProgramFolder) \
    X(GenDocumentDirectory, Str, GS, "Options\\Directories", "DocumentDir", 0, "HTMLFiles", ofM | ofProgramFolder) \
    X(TemplateDirectory, Str, GS, "Options\\Directories", "TemplateDir", 0, "Template", ofM | ofProgramFolder) \
    X(GenTemplateDirectory, Str, GS, "Options\\Directories", "TemplateDir", 0, "Template", ofM | ofProgramFolder) \
    X(GraphicsDirectory, Str, CG, "Options\\Directories", "GraphicsDir", 0, "HTMLFiles/Graphics", ofM | ofProgramFolder) \
    X(GenGraphicsDirectory, Str, GS, "Options\\Directories", "GraphicsDir", 0, "HTMLFiles/Graphics", ofM | ofProgramFolder) \
    X(PublishDirectory, Str, GS, "Options\\Directories", "PublishDir", 0, "HTMLFiles", ofM | ofProgramFolder) \
    X(GenPublishDirectory, Str, GS, "Options\\Directories", "PublishDir", 0, "HTMLFiles", ofM | ofProgramFolder) \
    X(AutoSaveDirectory, Str, GS, "Options\\Directories", "AutosaveDir", 0, "HTMLFiles", ofM | ofProgramFolder) \
    X(GenAutoSaveDirectory, Str, GS, "Options\\Directories", "AutosaveDir", 0, "HTMLFiles", ofM | ofProgramFolder) \
    X(LastHTMLDir, Str, CS, "Options\\Directories", "LastDocumentDir", 0, "HTMLFiles", ofM | ofProgramFolder) \
    X(LastGraphicsDir, Str, CS, "Options\\Directories", "LastGraphicsDir", 0, "HTMLFiles/Graphics", ofM | ofProgramFolder) \
    X(LastMMDir, Str, CS, "Options\\Directories", "LastMMDir", 0, "HTMLFiles/Multimedia", ofM | ofProgramFolder) \
    X(EditDrag, Bool, GS, "Options\\Editing", "DragAndDrop", 1, "", ofNone) \
    X(EditPara, Bool, GS, "Options\\Editing", "ShowFields", 0, "", ofNone) \
    X(EditSmooth, Bool, GS, "Options\\Editing", "Smooth", 0, "", ofNone) \
    X(EditDimWhiteSpace, Bool, GS, "Options\\Editing", "Dim", 0, "", ofNone) \
    X(EditRightM, Bool, GS, "Options\\Editing", "RightMarginVisible", 0, "", ofNone) \
    X(EditRightMSize, Int, GS, "Options\\Editing", "RightMarginSize", 80, "", ofNone) \
    X(EditAutoIndent, Bool, GS, "Options\\Editing", "AutoIndent", 0, "", ofNone) \
    X(EditTabsAsSpaces, Bool, GS, "Options\\Editing", "TabsAsSpaces", 0, "", ofNone) \
    X(EditIndentSize, Int, GS, "Options\\Editing", "IndentSize", 4, "", ofNone) \
    X(EditColMax, Int, GS, "Options\\Editing", "Columns", 1024, "", ofNone) \
    X(EditTabSize, Int, GS, "Options\\Editing", "TabSize", 4, "", ofNone) \
    X(CodeCompletionOn, Bool, GS, "Options\\Editing", "CodeCompletion", 1, "", ofNone) \
    X(CodeCompletionMode, Int, GS, "Options\\Editing", "CodeCompletionMode", 0, "", ofNone) \
    X(CodeCompletionDelay, Int, GS, "Options\\Editing", "CodeCompletionDelay", 1000, "", ofNone) \
    X(ASPSyntaxFilter, Str, GS, "Options\\Editing", "ASPSyntaxFilter", 0, "ANY", ofMarkerAnyCase) \
    X(DOMSyntaxFilter, Str, GS, "Options\\Editing", "DOMSyntaxFilter", 0, "ANY", ofMarkerAnyCase) \
    X(HTMLSyntaxFilter, Str, GS, "Options\\Editing", "HTMLSyntaxFilter", 0, "ANY", ofMarkerAnyCase) \
    X(JavaScriptSyntaxFilter, Str, GS, "Options\\Editing", "JavaScriptSyntaxFilter", 0, "ANY", ofMarkerAnyCase) \
    X(VBScriptSyntaxFilter, Str, GS, "Options\\Editing", "VBScriptSyntaxFilter", 0, "ANY", ofMarkerAnyCase) \
    X(HTMLSyntax, Bool, GS, "Options\\Editing", "SyntaxHighlight", 1, "", ofNone) \
    X(HTMLTagColor, Bool, GS, "Options\\Editing", "TagColour", 0, "", ofNone) \
    X(HTMLToolTips, Bool, GS, "Options\\Editing", "ToolTips", 1, "", ofNone) \
    X(HTMLCoolTips, Bool, GS, "Options\\Editing", "CoolTips", 1, "", ofNone) \
    X(HTMLImageTips, Bool, GS, "Options\\Editing", "ImageTips", 1, "", ofNone) \
    X(HTMLColorTips, Bool, GS, "Options\\Editing", "ColorTips", 1, "", ofNone) \
    X(HTMLEMTag, Bool, GS, "Options\\Editing", "EMTag", 0, "", ofNone) \
    X(HTMLStrongTag, Bool, GS, "Options\\Editing", "StrongTag", 0, "", ofNone) \
    X(OpenMaxDoc, Bool, GS, "Options\\Editing", "MaximizedDoc", 1, "", ofNone) \
    X(ShowGutter, Bool, GS, "Options\\Editing", "ShowGutter", 1, "", ofNone) \
    X(LineGutter, Bool, GS, "Options\\Editing", "LineGutter", 1, "", ofNone) \
    X(LineGutterNumber, Int, GS, "Options\\Editing", "LineGutterNumber", 3, "", ofNone) \
    X(GutterWidth, Int, GS, "Options\\Editing", "LineGutterWidth", 36, "", ofNone) \
    X(ImageGutter, Bool, GS, "Options\\Editing", "ImageGutter", 1, "", ofNone) \
    X(HTMLCloseTag, Bool, GS, "Options\\Editing", "CloseTag", 0, "", ofNone) \
    X(LowMemDoc, Bool, GS, "Options\\Editing", "LowMemDoc", 1, "", ofNone) \
    X(ShowPavix, Bool, GS, "Options\\Editing", "ShowPavix", 0, "", ofNone) \
    X(PavixView, Bool, GS, "Options\\Editing", "PavixView", 0, "", ofNone) \
    X(EditorToolbarLarge, Bool, GS, "Options\\Editing", "LargeEditorToolbar", 1, "", ofFalseIfNoKey) \
    X(DefaultDocExtension, Str, GS, "Options\\Editing", "HTMLFileExt", 0, "html", ofM) \
    X(BackupExt, Str, GS, "Options\\Editing", "BackupExt", 0, "bak", ofM) \
    X(ExtCharConvert, Bool, GS, "Options\\Editing", "ExtConvert", 0, "", ofNone) \
    X(EditWordWrap, Bool, GS, "Options\\Appearance", "WordWrap", 1, "", ofNone) \
    X(ViewFontName, Str, CG, "Options\\Appearance", "Font Size", 0, "Arial", ofNone) \
    X(ViewFontSize, Int, GS, "Options\\Appearance", "Font Name", 10, "", ofNone) \
    X(ViewTextColour, Str, GS, "Options\\Appearance", "Text Colour", 0, "000000", ofD) \
    X(ViewBackColour, Str, GS, "Options\\Appearance", "Back Colour", 0, "FFFFFF", ofD) \
    X(LocalHorizontalAlignment, Bool, GS, "Options\\Appearance", "Local Horizontal", 1, "", ofNone) \
    X(InternetHorizontalAlignment, Bool, GS, "Options\\Appearance", "Internet Horizontal", 1, "", ofNone) \
    X(ProjectHorizontalAlignment, Bool, GS, "Options\\Appearance", "Project Horizontal", 1, "", ofNone) \
    X(KavarixAreVsList, Bool, GS, "Options\\Appearance", "KavarixView", 1, "", ofNone) \
    X(ColorTextBack, Str, GS, "Options\\Appearance\\Colors", "TextBack", 0, "", ofD) \
    X(ColorTextText, Str, GS, "Options\\Appearance\\Colors", "Text", 0, "", ofD) \
    X(ColorTextStyle, Int, GS, "Options\\Appearance\\Colors", "TextStyle", -1, "", ofNone) \
    X(ColorOperatorBack, Str, GS, "Options\\Appearance\\Colors", "OperatorBack", 0, "FFFFFF", ofD) \
    X(ColorOperatorText, Str, GS, "Options\\Appearance\\Colors", "Operator", 0, "000080", ofD) \
    X(ColorOperatorStyle, Int, GS, "Options\\Appearance\\Colors", "OperatorStyle", -1, "", ofNone) \
    X(ColorErrorBack, Str, GS, "Options\\Appearance\\Colors", "ErrorBack", 0, "FF0000", ofD) \
    X(ColorErrorText, Str, GS, "Options\\Appearance\\Colors", "Error", 0, "FFFFFF", ofD) \
    X(ColorErrorStyle, Int, GS, "Options\\Appearance\\Colors", "ErrorStyle", -1, "", ofNone) \
    X(ColorTagBack, Str, GS, "Options\\Appearance\\Colors", "TagBack", 0, "FFFFFF", ofD) \
    X(ColorTagText, Str, GS, "Options\\Appearance\\Colors", "Tag", 0, "0000FF", ofD) \
    X(ColorTagStyle, Int, GS, "Options\\Appearance\\Colors", "TagStyle", -1, "", ofNone) \
    X(ColorAttributeBack, Str, GS, "Options\\Appearance\\Colors", "AttributeBack", 0, "FFFFFF", ofD) \
    X(ColorAttributeText, Str, GS, "Options\\Appearance\\Colors", "Attribute", 0, "FF00FF", ofD) \
    X(ColorAttributeStyle, Int, GS, "Options\\Appearance\\Colors", "AttributeStyle", -1, "", ofNone) \
    X(ColorCommentBack, Str, GS, "Options\\Appearance\\Colors", "CommentBack", 0, "FFFFFF", ofD) \
    X(ColorCommentText, Str, GS, "Options\\Appearance\\Colors", "Comment", 0, "C0C0C0", ofD) \
    X(ColorCommentStyle, Int, GS, "Options\\Appearance\\Colors", "CommentStyle", -1, "", ofNone) \
    X(ColorStringBack, Str, GS, "Options\\Appearance\\Colors", "StringBack", 0, "FFFFFF", ofD) \
    X(ColorStringText, Str, GS, "Options\\Appearance\\Colors", "String", 0, "008000", ofD) \
    X(ColorStringStyle, Int, GS, "Options\\Appearance\\Colors", "StringStyle", -1, "", ofNone) \
    X(ColorIntegerBack, Str, GS, "Options\\Appearance\\Colors", "IntegerBack", 0, "FFFFFF", ofD) \
    X(ColorIntegerText, Str, GS, "Options\\Appearance\\Colors", "Integer", 0, "000080", ofD) \
    X(ColorIntegerStyle, Int, GS, "Options\\Appearance\\Colors", "IntegerStyle", -1, "", ofNone) \
    X(ColorEnumBack, Str, GS, "Options\\Appearance\\Colors", "EnumBack", 0, "FFFFFF", ofD) \
    X(ColorEnumText, Str, GS, "Options\\Appearance\\Colors", "Enum", 0, "800080", ofD) \
    X(ColorEnumStyle, Int, GS, "Options\\Appearance\\Colors", "EnumStyle", -1, "", ofNone) \
    X(ColorColorBack, Str, GS, "Options\\Appearance\\Colors", "ColorBack", 0, "FFFFFF", ofD) \
    X(ColorColorText, Str, GS, "Options\\Appearance\\Colors", "Color", 0, "008080", ofD) \
    X(ColorColorStyle, Int, GS, "Options\\Appearance\\Colors", "ColorStyle", -1, "", ofNone) \
    X(ColorURLBack, Str, GS, "Options\\Appearance\\Colors", "URLBack", 0, "FFFFFF", ofD) \
    X(ColorURLText, Str, GS, "Options\\Appearance\\Colors", "URL", 0, "800000", ofD) \
    X(ColorURLStyle, Int, GS, "Options\\Appearance\\Colors", "URLSTYLE", -1, "", ofNone) \
    X(ColorInvisibleBack, Str, GS, "Options\\Appearance\\Colors", "InvisibleBack", 0, "FFFFFF", ofD) \
    X(ColorInvisibleText, Str, GS, "Options\\Appearance\\Colors", "Invisible", 0, "808080", ofD) \
    X(ColorInvisibleStyle, Int, GS, "Options\\Appearance\\Colors", "InvisibleStyle", -1, "", ofNone) \
    X(ColorSelectionBack, Str, GS, "Options\\Appearance\\Colors", "SelectionBack", 0, "000000", ofD) \
    X(ColorSelectionText, Str, GS, "Options\\Appearance\\Colors", "Selection", 0, "FFFFFF", ofD) \
    X(ColorSelectionStyle, Int, GS, "Options\\Appearance\\Colors", "SelectionStyle", -1, "", ofNone) \
    X(ColorLineNoStyle, Int, GS, "Options\\Appearance\\Colors", "LineNoStyle", -1, "", ofNone) \
    X(ColorCollapsedStyle, Int, GS, "Options\\Appearance\\Colors", "CollapsedStyle", -1, "", ofNone) \
    X(ValidColour, Card, GS, "Options\\Validation", "ValidColor", 16777215, "", ofNone) \
    X(ValidUnderline, Bool, GS, "Options\\Validation", "ValidUnderline", 0, "", ofNone) \
    X(ValidCurlyUnderline, Bool, GS, "Options\\Validation", "ValidCurlyUnderline", 0, "", ofNone) \
    X(InValidColour, Card, GS, "Options\\Validation", "InValidColor", 255, "", ofNone) \
    X(InValidUnderline, Bool, GS, "Options\\Validation", "InValidUnderline", 1, "", ofNone) \
    X(InValidCurlyUnderline, Bool, GS, "Options\\Validation", "InValidCurlyUnderline", 0, "", ofNone) \
    X(AutoSave, Bool, GS, "Options\\Save", "AutoSave", 1, "", ofNone) \
    X(AutoSaveTime, Int, GS, "Options\\Save", "AutoSaveRate", 10, "", ofNone) \
    X(BackupFiles, Bool, GS, "Options\\Save", "BackupFiles", 1, "", ofNone) \
    X(SaveBrowserRefresh, Bool, GS, "Options\\Save", "BrowserRefresh", 0, "", ofNone) \
    X(StartWithNewDoc, Bool, GS, "Options\\Save", "NewDocAtStartup", 1, "", ofNone) \
    X(NoMultiVantor, Bool, GS, "Options\\Save", "AllowMultiVantor", 0, "", ofNone) \
    X(PublishCR, Bool, GS, "Options\\Publish", "RemoveCR", 0, "", ofNone) \
    X(PublishFileFormat, Int, GS, "Options\\Publish", "FileFormat", 0, "", ofNone) \
    X(PublishExtChar, Bool, GS, "Options\\Publish", "ExtChar", 0, "", ofNone) \
    X(PublishSlash, Bool, GS, "Options\\Publish", "ReplaceSlash", 0, "", ofNone) \
    X(PublishTagCase, Int, GS, "Options\\Publish", "TagCase", 0, "", ofNone) \
    X(PublishToDir, Bool, GS, "Options\\Publish", "UsePublishDir", 0, "", ofNone) \
    X(PavixToolbarLarge, Bool, GS, "Options\\Pavix", "LargePavixToolbar", 1, "", ofFalseIfNoKey) \
    X(IEPavix, Bool, GS, "Options\\Pavix", "UseIEPavix", 1, "", ofNone) \
    X(IEMessageShown, Bool, GS, "Options\\Pavix", "IEMsgShown", 0, "", ofNone) \
    X(NetscapeBookmark, Str, GS, "Options\\Browsers", "NetscapeBookmark", 0, "", ofR) \
    X(LastBrowserUsed, Str, GS, "Options\\Browsers\\Last", "LastBrowser", 0, "", ofR) \
    X(UseServers, Bool, GS, "Options\\Servers", "UseServers", 1, "", ofNone) \
    X(VantorLoaded, Bool, GS, "Config\\Main", "Loaded", 1, "", ofGuarded) \
    X(VantorCrashed, Bool, GS, "Config\\Main", "EarlryEnd", 0, "", ofGuarded) \
    X(ShowVantorCrashed, Bool, GS, "Config\\Main", "ShowEarlyEnd", 1, "", ofGuarded) \
    X(ToolbarTips, Bool, GS, "Config\\Toolbars", "Tooltips", 1, "", ofAlwaysDefault) \
    X(ToolbarShortcuts, Bool, GS, "Config\\Toolbars", "Shortcuts", 1, "", ofNone) \
    X(TotalToolbars, Int, GS, "Config\\Toolbars", "TotalToolbars", -1, "", ofNone) \
    X(TotalBackToolbars, Int, GS, "Config\\BackToolbars", "TotalToolbars", -1, "", ofNone) \
    X(TabToolbarVisible, Bool, GS, "Config\\Toolbars", "TabVisible", 1, "", ofNone) \
    X(TabToolbarCount, Int, GS, "Config\\Toolbars", "TabToolbarCount", 0, "", ofNone) \
    X(TabToolbarIndex, Int, GS, "Config\\Toolbars", "TabIndex", 0, "", ofNone) \
    X(LeftResourceTabVisible, Bool, GS, "Config\\Resource", "LeftTabVisible", 1, "", ofFalseIfNoKey) \
    X(RightResourceTabVisible, Bool, GS, "Config\\Resource", "RightTabVisible", 1, "", ofFalseIfNoKey) \
    X(LeftResourceTabIndex, Int, GS, "Config\\Resource", "LeftTabIndex", -1, "", ofNone) \
    X(RightResourceTabIndex, Int, GS, "Config\\Resource", "RightTabIndex", -1, "", ofNone) \
    X(ResourceHidden, Bool, GS, "Config\\Resource", "Hidden", 0, "", ofNone) \
    X(ClipboardLines, Int, GS, "Config\\Resource", "ClipLines", 20, "", ofNone) \
    X(NavViewFilter, Int, GS, "Config\\Resource\\Navigation", "Filter", 127, "", ofNone) \
    X(NavViewTags, Bool, GS, "Config\\Resource\\Navigation", "ViewAsTags", 1, "", ofNone) \
    X(NavShowEndTags, Bool, GS, "Config\\Resource\\Navigation", "ViewAsTags", 1, "", ofNone) \
    X(NavEmbedEndTags, Bool, GS, "Config\\Resource\\Navigation", "EmbedEndTags", 0, "", ofNone) \
    X(NavShowAttributes, Bool, GS, "Config\\Resource\\Navigation", "ShowAttributes", 0, "", ofNone) \
    X(NavShowAccessibility, Bool, GS, "Config\\Resource\\Navigation", "ShowAcessibility", 1, "", ofNone) \
    X(ImagePrevStrech, Bool, GS, "Config\\ImagePrev", "Stretched", 0, "", ofNone) \
    X(MetaDeleteBlankFields, Bool, GS, "Config\\Meta", "DeleteBlank", 1, "", ofNone) \
    X(AutoDownloaderDir, Str, G, "AutoDownloader", "pool", 0, "", ofR) \
    X(Version, Str, F, "", "", 0, "", ofField) \
    X(Revision, Str, F, "", "", 0, "", ofField) \
    X(AppTitle, Str, F, "", "", 0, "", ofField)

// Ids run from 0 in row order, so optDlgCurrentDir is 0 and optAppTitle is optCount - 1; optCount
// equals the number of rows and the length of OptionCatalogue.
enum TOptionId : int {
// Takes only the name column; the rest is swallowed by the variadic parameter.
#define VANTOR_OPTION_ID(name, ...) opt##name,
    VANTOR_OPTIONS(VANTOR_OPTION_ID)
#undef VANTOR_OPTION_ID
    optCount
};

// Indexed directly by TOptionId, so any id passed in must be below optCount; inline constexpr
// gives one table shared by every translation unit that includes this header.
inline constexpr TOptionDef OptionCatalogue[] = {
#define VANTOR_OPTION_DEF(name, type, access, subKey, value, intDefault, strDefault, flags) \
    {#name, TOptionType::type, subKey, value, intDefault, strDefault, flags},
    VANTOR_OPTIONS(VANTOR_OPTION_DEF)
#undef VANTOR_OPTION_DEF
};

// The catalogue has 186 rows; adding or dropping a row without changing this number stops the
// build, which also catches a row lost to a broken line continuation in the macro.
static_assert(optCount == 186);
