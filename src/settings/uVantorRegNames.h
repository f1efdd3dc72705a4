/*
 * One list of identifier and text pairs is expanded three times: into named QLatin1StringView
 * constants, into an enumeration of positions that ends in a count, and into a std::array that
 * holds the same views in the same order. Because all three come from the one list, rnFooIndex
 * always gives the position of rnFoo in VantorRegNameTable. Code can therefore refer to an entry
 * either by its named constant or by its number. None of this is run-time state: every constant is
 * constexpr, and nothing needs to be initialised or called before use.
 */
#pragma once
// Every registry subkey (relative to the product key) and value name the
// program uses, in one table. The order is fixed: entry 0 is the marker that
// the readers return for an absent string value.
#include <QLatin1StringView>
#include <array>

// Each row is written as X(identifier, text), and the caller passes the macro to apply as X, so
// the list is written once and expanded in several ways. The trailing numbers are plain comments
// the compiler never checks, and a row's real position is its order in the list. Texts need not be
// unique: "Type", "WordWrap", "Hidden", "Caption" and "Visible" each appear under two identifiers,
// for example rnServerType at 48 and rnType at 269. A text alone therefore does not identify an
// entry. The doubled backslashes are C++ escapes, so "Options\\General" holds a single backslash.
#define VANTOR_REG_NAMES(X) \
    X(rnKeyNotExist, "KeyNotExist") /* 0 */ \
    X(rnAutoDownloader, "AutoDownloader") /* 1 */ \
    X(rnPartnersInteractor, "Partners\\Interactor") /* 2 */ \
    X(rnPartnersLinkBot, "Partners\\LinkBot") /* 3 */ \
    X(rnPartnersPSP, "Partners\\PSP") /* 4 */ \
    X(rnOptionsGeneral, "Options\\General") /* 5 */ \
    X(rnOptionsDirectories, "Options\\Directories") /* 6 */ \
    X(rnOptionsEditing, "Options\\Editing") /* 7 */ \
    X(rnOptionsAppearance, "Options\\Appearance") /* 8 */ \
    X(rnOptionsValidation, "Options\\Validation") /* 9 */ \
    X(rnOptionsAppearanceColors, "Options\\Appearance\\Colors") /* 10 */ \
    X(rnOptionsSave, "Options\\Save") /* 11 */ \
    X(rnOptionsPublish, "Options\\Publish") /* 12 */ \
    X(rnOptionsPavix, "Options\\Pavix") /* 13 */ \
    X(rnOptionsBrowsers, "Options\\Browsers") /* 14 */ \
    X(rnOptionsBrowsersLast, "Options\\Browsers\\Last") /* 15 */ \
    X(rnOptionsExtensions, "Options\\Extensions") /* 16 */ \
    X(rnOptionsFilters, "Options\\Filters") /* 17 */ \
    X(rnOptionsFileTypes, "Options\\FileTypes") /* 18 */ \
    X(rnOptionsFirewall, "Options\\Firewall") /* 19 */ \
    X(rnOptionsWebSites, "Options\\WebSites") /* 20 */ \
    X(rnOptionsServers, "Options\\Servers") /* 21 */ \
    X(rnConfigToolbars, "Config\\Toolbars") /* 22 */ \
    X(rnConfigBackToolbars, "Config\\BackToolbars") /* 23 */ \
    X(rnConfigToolbarsMacros, "Config\\Toolbars\\Macros") /* 24 */ \
    X(rnConfigPavix, "Config\\Pavix") /* 25 */ \
    X(rnConfigMain, "Config\\Main") /* 26 */ \
    X(rnConfigBackground, "Config\\Background") /* 27 */ \
    X(rnConfigResource, "Config\\Resource") /* 28 */ \
    X(rnConfigResourceNavigation, "Config\\Resource\\Navigation") /* 29 */ \
    X(rnConfigRecentFiles, "Config\\Recent Files") /* 30 */ \
    X(rnConfigClipboard, "Config\\Clipboard") /* 31 */ \
    X(rnSyntaxFiles, "SyntaxFiles") /* 32 */ \
    X(rnConfigRemoteDlg, "Config\\RemoteDlg") /* 33 */ \
    X(rnProjects, "Projects") /* 34 */ \
    X(rnConfigImagePrev, "Config\\ImagePrev") /* 35 */ \
    X(rnConfigFonts, "Config\\Fonts") /* 36 */ \
    X(rnConfigMeta, "Config\\Meta") /* 37 */ \
    X(rnpool, "pool") /* 38 */ \
    X(rnAppEventsSchemesAppsVantor, "AppEvents\\Schemes\\Apps\\Vantor") /* 39 */ \
    X(rnRecentFiles, "RecentFiles") /* 40 */ \
    X(rnInternet, "Internet") /* 41 */ \
    X(rnHTMLTags, "HTMLTags") /* 42 */ \
    X(rnTagColor, "TagColor") /* 43 */ \
    X(rnTagShortCuts, "TagShortCuts") /* 44 */ \
    X(rnTagsHide, "TagsHide") /* 45 */ \
    X(rnInternetServers, "Internet\\Servers") /* 46 */ \
    X(rnPassiveTransfer, "PassiveTransfer") /* 47 */ \
    X(rnServerType, "Type") /* 48 */ \
    X(rnHostName, "HostName") /* 49 */ \
    X(rnUserID, "UserID") /* 50 */ \
    X(rnPassword, "Password") /* 51 */ \
    X(rnPort, "Port") /* 52 */ \
    X(rnUseCurrentDir, "UseCurrentDir") /* 53 */ \
    X(rnParaContainer, "ParaContainer") /* 54 */ \
    X(rnPreText, "PreText") /* 55 */ \
    X(rnNetscapeBookmark, "NetscapeBookmark") /* 56 */ \
    X(rnChooseBrowser, "ChooseBrowser") /* 57 */ \
    X(rnLastBrowser, "LastBrowser") /* 58 */ \
    X(rnPreviewPublish, "PreviewPublish") /* 59 */ \
    X(rnSoundEffects, "SoundEffects") /* 60 */ \
    X(rnAnimCursor, "AnimCursor") /* 61 */ \
    X(rnUseBGImage, "UseBGImage") /* 62 */ \
    X(rnBGImage, "BGImage") /* 63 */ \
    X(rnUseBGColor, "UseBGColor") /* 64 */ \
    X(rnBGColor, "BGColor") /* 65 */ \
    X(rnAnimation, "Animation") /* 66 */ \
    X(rnWINDialog, "WINDialog") /* 67 */ \
    X(rnShowAccessibility, "ShowAccessibility") /* 68 */ \
    X(rnSaveClipboard, "SaveClipboard") /* 69 */ \
    X(rnShowGreeting, "ShowGreeting") /* 70 */ \
    X(rnShowJavaWarning, "ShowJavaWarning") /* 71 */ \
    X(rnShowPublishMsg, "ShowPublishMsg") /* 72 */ \
    X(rnShowImageMsg, "ShowImageMsg") /* 73 */ \
    X(rnDialogPreview, "DialogPreview") /* 74 */ \
    X(rnUndoLevel, "UndoLevel") /* 75 */ \
    X(rnReOpenFiles, "ReOpenFiles") /* 76 */ \
    X(rnFilesToOpen, "FilesToOpen") /* 77 */ \
    X(rnRecordingFiles, "RecordingFiles") /* 78 */ \
    X(rnVersionWarning, "VersionWarning") /* 79 */ \
    X(rnComboColors, "ComboColors") /* 80 */ \
    X(rnShowStyles, "ShowStyles") /* 81 */ \
    X(rnExtConvert, "ExtConvert") /* 82 */ \
    X(rnHTMLFileExt, "HTMLFileExt") /* 83 */ \
    X(rnBackupExt, "BackupExt") /* 84 */ \
    X(rnLowerCaseTags, "LowerCase Tags") /* 85 */ \
    X(rnDragAndDrop, "DragAndDrop") /* 86 */ \
    X(rnShowFields, "ShowFields") /* 87 */ \
    X(rnSmooth, "Smooth") /* 88 */ \
    X(rnDim, "Dim") /* 89 */ \
    X(rnRightMarginVisible, "RightMarginVisible") /* 90 */ \
    X(rnRightMarginSize, "RightMarginSize") /* 91 */ \
    X(rnAutoIndent, "AutoIndent") /* 92 */ \
    X(rnTabsAsSpaces, "TabsAsSpaces") /* 93 */ \
    X(rnIndentSize, "IndentSize") /* 94 */ \
    X(rnColumns, "Columns") /* 95 */ \
    X(rnTabSize, "TabSize") /* 96 */ \
    X(rnASPSyntaxFilter, "ASPSyntaxFilter") /* 97 */ \
    X(rnDOMSyntaxFilter, "DOMSyntaxFilter") /* 98 */ \
    X(rnHTMLSyntaxFilter, "HTMLSyntaxFilter") /* 99 */ \
    X(rnJavaScriptSyntaxFilter, "JavaScriptSyntaxFilter") /* 100 */ \
    X(rnVBScriptSyntaxFilter, "VBScriptSyntaxFilter") /* 101 */ \
    X(rnSyntaxHighlight, "SyntaxHighlight") /* 102 */ \
    X(rnTagColour, "TagColour") /* 103 */ \
    X(rnToolTips, "ToolTips") /* 104 */ \
    X(rnCoolTips, "CoolTips") /* 105 */ \
    X(rnImageTips, "ImageTips") /* 106 */ \
    X(rnColorTips, "ColorTips") /* 107 */ \
    X(rnEMTag, "EMTag") /* 108 */ \
    X(rnStrongTag, "StrongTag") /* 109 */ \
    X(rnShowGutter, "ShowGutter") /* 110 */ \
    X(rnLineGutter, "LineGutter") /* 111 */ \
    X(rnLineGutterNumber, "LineGutterNumber") /* 112 */ \
    X(rnLineGutterWidth, "LineGutterWidth") /* 113 */ \
    X(rnImageGutter, "ImageGutter") /* 114 */ \
    X(rnMaximizedDoc, "MaximizedDoc") /* 115 */ \
    X(rnCloseTag, "CloseTag") /* 116 */ \
    X(rnLowMemDoc, "LowMemDoc") /* 117 */ \
    X(rnShowPavix, "ShowPavix") /* 118 */ \
    X(rnPavixView, "PavixView") /* 119 */ \
    X(rnLargeEditorToolbar, "LargeEditorToolbar") /* 120 */ \
    X(rnIEMsgShown, "IEMsgShown") /* 121 */ \
    X(rnWelcomeMsgShown, "WelcomeMsgShown") /* 122 */ \
    X(rnTextBack, "TextBack") /* 123 */ \
    X(rnText, "Text") /* 124 */ \
    X(rnTextStyle, "TextStyle") /* 125 */ \
    X(rnOperatorBack, "OperatorBack") /* 126 */ \
    X(rnOperator, "Operator") /* 127 */ \
    X(rnOperatorStyle, "OperatorStyle") /* 128 */ \
    X(rnErrorBack, "ErrorBack") /* 129 */ \
    X(rnError, "Error") /* 130 */ \
    X(rnErrorStyle, "ErrorStyle") /* 131 */ \
    X(rnTagBack, "TagBack") /* 132 */ \
    X(rnTag, "Tag") /* 133 */ \
    X(rnTagStyle, "TagStyle") /* 134 */ \
    X(rnAttributeBack, "AttributeBack") /* 135 */ \
    X(rnAttribute, "Attribute") /* 136 */ \
    X(rnAttributeStyle, "AttributeStyle") /* 137 */ \
    X(rnCommentBack, "CommentBack") /* 138 */ \
    X(rnComment, "Comment") /* 139 */ \
    X(rnCommentStyle, "CommentStyle") /* 140 */ \
    X(rnStringBack, "StringBack") /* 141 */ \
    X(rnString, "String") /* 142 */ \
    X(rnStringStyle, "StringStyle") /* 143 */ \
    X(rnIntegerBack, "IntegerBack") /* 144 */ \
    X(rnInteger, "Integer") /* 145 */ \
    X(rnIntegerStyle, "IntegerStyle") /* 146 */ \
    X(rnEnumBack, "EnumBack") /* 147 */ \
    X(rnEnum, "Enum") /* 148 */ \
    X(rnEnumStyle, "EnumStyle") /* 149 */ \
    X(rnColorBack, "ColorBack") /* 150 */ \
    X(rnColor, "Color") /* 151 */ \
    X(rnColorStyle, "ColorStyle") /* 152 */ \
    X(rnURLBack, "URLBack") /* 153 */ \
    X(rnURL, "URL") /* 154 */ \
    X(rnURLSTYLE, "URLSTYLE") /* 155 */ \
    X(rnInvisibleBack, "InvisibleBack") /* 156 */ \
    X(rnInvisible, "Invisible") /* 157 */ \
    X(rnInvisibleStyle, "InvisibleStyle") /* 158 */ \
    X(rnSelectionBack, "SelectionBack") /* 159 */ \
    X(rnSelection, "Selection") /* 160 */ \
    X(rnSelectionStyle, "SelectionStyle") /* 161 */ \
    X(rnCollapsedBack, "CollapsedBack") /* 162 */ \
    X(rnCollapsed, "Collapsed") /* 163 */ \
    X(rnCollapsedStyle, "CollapsedStyle") /* 164 */ \
    X(rnLineNoText, "LineNoText") /* 165 */ \
    X(rnLineNoStyle, "LineNoStyle") /* 166 */ \
    X(rnFontName, "FontName") /* 167 */ \
    X(rnFontSize, "FontSize") /* 168 */ \
    X(rnSyntaxWordWrap, "WordWrap") /* 169 */ \
    X(rnPavixRefresh, "PavixRefresh") /* 170 */ \
    X(rnPavixRefreshRate, "PavixRefreshRate") /* 171 */ \
    X(rnPavixRefreshSave, "PavixRefreshSave") /* 172 */ \
    X(rnUseIEPavix, "UseIEPavix") /* 173 */ \
    X(rnTagRefresh, "TagRefresh") /* 174 */ \
    X(rnSizeDisable, "SizeDisable") /* 175 */ \
    X(rnSizeLimit, "SizeLimit") /* 176 */ \
    X(rnLargePavixToolbar, "LargePavixToolbar") /* 177 */ \
    X(rnLeftTabVisible, "LeftTabVisible") /* 178 */ \
    X(rnRightTabVisible, "RightTabVisible") /* 179 */ \
    X(rnLeftTabIndex, "LeftTabIndex") /* 180 */ \
    X(rnRightTabIndex, "RightTabIndex") /* 181 */ \
    X(rnFileSplit, "FileSplit") /* 182 */ \
    X(rnPanelCount, "PanelCount") /* 183 */ \
    X(rnCurrentPanel, "CurrentPanel") /* 184 */ \
    X(rnHidden, "Hidden") /* 185 */ \
    X(rnClipLines, "ClipLines") /* 186 */ \
    X(rnViewAsTags, "ViewAsTags") /* 187 */ \
    X(rnEmbedEndTags, "EmbedEndTags") /* 188 */ \
    X(rnShowAttributes, "ShowAttributes") /* 189 */ \
    X(rnShowAcessibility, "ShowAcessibility") /* 190 */ \
    X(rnFilter, "Filter") /* 191 */ \
    X(rnDocumentDir, "DocumentDir") /* 192 */ \
    X(rnTemplateDir, "TemplateDir") /* 193 */ \
    X(rnNormalTemplate, "NormalTemplate") /* 194 */ \
    X(rnGraphicsDir, "GraphicsDir") /* 195 */ \
    X(rnBackgroundDir, "BackgroundDir") /* 196 */ \
    X(rnPublishDir, "PublishDir") /* 197 */ \
    X(rnUsePublishDir, "UsePublishDir") /* 198 */ \
    X(rnAutosaveDir, "AutosaveDir") /* 199 */ \
    X(rnBrowserPath, "Browser Path") /* 200 */ \
    X(rnHelpDir, "HelpDir") /* 201 */ \
    X(rnLastDocumentDir, "LastDocumentDir") /* 202 */ \
    X(rnLastGraphicsDir, "LastGraphicsDir") /* 203 */ \
    X(rnLastMMDir, "LastMMDir") /* 204 */ \
    X(rnAutoSave, "AutoSave") /* 205 */ \
    X(rnAutoSaveRate, "AutoSaveRate") /* 206 */ \
    X(rnBackupFiles, "BackupFiles") /* 207 */ \
    X(rnBrowserRefresh, "BrowserRefresh") /* 208 */ \
    X(rnNewDocAtStartup, "NewDocAtStartup") /* 209 */ \
    X(rnAllowMultiVantor, "AllowMultiVantor") /* 210 */ \
    X(rnPavixRuler, "PavixRuler") /* 211 */ \
    X(rnPavixWidth, "PavixWidth") /* 212 */ \
    X(rnRemoveCR, "RemoveCR") /* 213 */ \
    X(rnFileFormat, "FileFormat") /* 214 */ \
    X(rnExtChar, "ExtChar") /* 215 */ \
    X(rnReplaceSlash, "ReplaceSlash") /* 216 */ \
    X(rnTagCase, "TagCase") /* 217 */ \
    X(rnReplacements, "Replacements") /* 218 */ \
    X(rnUseWizard, "UseWizard") /* 219 */ \
    X(rnCurrent, "Current") /* 220 */ \
    X(rnDocuments, "Documents") /* 221 */ \
    X(rnLocalDir, "LocalDir") /* 222 */ \
    X(rnPath, "Path") /* 223 */ \
    X(rnUseServers, "UseServers") /* 224 */ \
    X(rnWordWrap, "WordWrap") /* 225 */ \
    X(rnAppFontSize, "Font Size") /* 226 */ \
    X(rnAppFontName, "Font Name") /* 227 */ \
    X(rnTextColour, "Text Colour") /* 228 */ \
    X(rnBackColour, "Back Colour") /* 229 */ \
    X(rnFontBold, "Font Bold") /* 230 */ \
    X(rnFontItalic, "Font Italic") /* 231 */ \
    X(rnFontUnderline, "Font Underline") /* 232 */ \
    X(rnLocalHorizontal, "Local Horizontal") /* 233 */ \
    X(rnInternetHorizontal, "Internet Horizontal") /* 234 */ \
    X(rnProjectHorizontal, "Project Horizontal") /* 235 */ \
    X(rnKavarixView, "KavarixView") /* 236 */ \
    X(rnLarge, "Large") /* 237 */ \
    X(rnCaptions, "Captions") /* 238 */ \
    X(rnToolbarTooltips, "Tooltips") /* 239 */ \
    X(rnShortcuts, "Shortcuts") /* 240 */ \
    X(rnDockHeight, "Dock Height") /* 241 */ \
    X(rnDocked, "Docked") /* 242 */ \
    X(rnPosition, "Position") /* 243 */ \
    X(rnLine, "Line") /* 244 */ \
    X(rnMain, "Main") /* 245 */ \
    X(rnFormat, "Format") /* 246 */ \
    X(rnInsert, "Insert") /* 247 */ \
    X(rnStyles, "Styles") /* 248 */ \
    X(rnToolbarHidden, "Hidden") /* 249 */ \
    X(rnTabVisible, "TabVisible") /* 250 */ \
    X(rnTabIndex, "TabIndex") /* 251 */ \
    X(rnTabToolbarCount, "TabToolbarCount") /* 252 */ \
    X(rnTotalToolbars, "TotalToolbars") /* 253 */ \
    X(rnTotalButtons, "TotalButtons") /* 254 */ \
    X(rnTabToolbarIndex, "TabToolbarIndex") /* 255 */ \
    X(rnCaption, "Caption") /* 256 */ \
    X(rnDefault, "(Default)") /* 257 */ \
    X(rnDockedTo, "DockedTo") /* 258 */ \
    X(rnDockPos, "DockPos") /* 259 */ \
    X(rnDockRow, "DockRow") /* 260 */ \
    X(rnFloatBottom, "FloatBottom") /* 261 */ \
    X(rnFloatLeft, "FloatLeft") /* 262 */ \
    X(rnFloatRight, "FloatRight") /* 263 */ \
    X(rnFloatRightX, "FloatRightX") /* 264 */ \
    X(rnFloatTop, "FloatTop") /* 265 */ \
    X(rnVisible, "Visible") /* 266 */ \
    X(rnButtonCaption, "Caption") /* 267 */ \
    X(rnShortcut, "Shortcut") /* 268 */ \
    X(rnType, "Type") /* 269 */ \
    X(rnRight, "Right") /* 270 */ \
    X(rnLeft, "Left") /* 271 */ \
    X(rnTop, "Top") /* 272 */ \
    X(rnHeight, "Height") /* 273 */ \
    X(rnWidth, "Width") /* 274 */ \
    X(rnMaximized, "Maximized") /* 275 */ \
    X(rnMetaVisible, "Visible") /* 276 */ \
    X(rnDeleteBlank, "DeleteBlank") /* 277 */ \
    X(rnVantorStartup, "VantorStartup") /* 278 */ \
    X(rnVantorShutdown, "VantorShutdown") /* 279 */ \
    X(rnVantorOpen, "VantorOpen") /* 280 */ \
    X(rnVantorClose, "VantorClose") /* 281 */ \
    X(rnVantorUploaded, "VantorUploaded") /* 282 */ \
    X(rnVantorFTPConnect, "VantorFTPConnect") /* 283 */ \
    X(rnVantorFTPDisconnect, "VantorFTPDisconnect") /* 284 */ \
    X(rnVantorDownloaded, "VantorDownloaded") /* 285 */ \
    X(rnVantorDock, "VantorDock") /* 286 */ \
    X(rnValidColor, "ValidColor") /* 287 */ \
    X(rnValidUnderline, "ValidUnderline") /* 288 */ \
    X(rnValidCurlyUnderline, "ValidCurlyUnderline") /* 289 */ \
    X(rnInValidColor, "InValidColor") /* 290 */ \
    X(rnInValidUnderline, "InValidUnderline") /* 291 */ \
    X(rnInValidCurlyUnderline, "InValidCurlyUnderline") /* 292 */ \
    X(rnContents, "Contents") /* 293 */ \
    X(rnStretched, "Stretched") /* 294 */ \
    X(rnPSheetHelp, "PSheetHelp") /* 295 */

// Turns each row into an inline constexpr view named by its identifier. This lets the header be
// included in many translation units without duplicate-definition errors, and every use refers to
// the same object. The view holds only a pointer to the string literal and its length; the text
// stays in static storage. Its contents and size are fixed at compile time, so the row for
// rnAutoDownloader yields a view of size 14.
#define VANTOR_REG_NAME_CONSTANT(id, text) inline constexpr QLatin1StringView id{text};
// Expands every row into one constant per identifier. Because these are namespace-scope names, two
// rows may share text but never an identifier, and a repeated identifier fails to compile here.
// The helper macro is undefined right after, so its short name cannot leak into later expansions
// of the list.
VANTOR_REG_NAMES(VANTOR_REG_NAME_CONSTANT)
#undef VANTOR_REG_NAME_CONSTANT

// The element type and count are spelled out: deducing them from 296
// initialisers would instantiate a fold expression deeper than some
// compilers allow.
#define VANTOR_REG_NAME_INDEX(id, text) id##Index,
enum VantorRegNameIndex : int { VANTOR_REG_NAMES(VANTOR_REG_NAME_INDEX) VantorRegNameCount };
#undef VANTOR_REG_NAME_INDEX

// The enumeration above numbers rows from 0 in list order, so rnKeyNotExistIndex is 0, rnTagIndex
// is 133 and rnPSheetHelpIndex is 295. The closing VantorRegNameCount therefore equals the row
// count, 296. This macro emits only the identifier, so the table below is initialised from those
// same constants in the same order. That is why VantorRegNameTable[rnTagIndex] holds rnTag.
#define VANTOR_REG_NAME_ENTRY(id, text) id,
// Sized by VantorRegNameCount, the array has one slot per row, and the same list supplies the
// initialisers, so their numbers match. If there were fewer initialisers, std::array would fill
// the remaining slots with empty views. operator[] does no range check, so an index must lie in 0
// to 295, while at() checks and throws std::out_of_range. Being constexpr, a lookup with a
// constant index, such as VantorRegNameTable[rnKeyNotExistIndex], can be evaluated at compile time
// and gives the same text as rnKeyNotExist.
inline constexpr std::array<QLatin1StringView, VantorRegNameCount> VantorRegNameTable{
    VANTOR_REG_NAMES(VANTOR_REG_NAME_ENTRY)};
#undef VANTOR_REG_NAME_ENTRY

// Pins the row count. Adding or removing a row changes VantorRegNameCount and stops the build
// here, so whoever edits the list must update this number. They must also check that any code
// using fixed positions, and the hand-written row numbers, still match. The assertion tests only
// the count: swapping two rows keeps it at 296 but silently changes which text each index gives.
static_assert(VantorRegNameTable.size() == 296);
