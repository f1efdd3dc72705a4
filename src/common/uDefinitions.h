#pragma once
// Constants, types and globals shared by the whole program: version texts,
// document types, the default document, file-dialog filters, the toolbar
// button identifiers with their records, the panels' drag objects and the
// program-wide flags and paths.
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;

// Program constants.
inline const QString ProgramVersion = QStringLiteral("6");
inline const QString ProgramRevision = QStringLiteral("0 Public Beta 3");
inline const QString ProgramTitle = QStringLiteral("Vantor Professional");
// The key below Software\Pelidor that holds every setting.
inline const QString ProductKeyName = QStringLiteral("Vantor6");
// Every Help button passes this prefix followed by its topic part.
inline const QString HelpSelectorPrefix = QStringLiteral("SREG>Software\\Pelidor\\Vantor6\\HTMLHelp*");
// Caption of the bookmarks list item that leads to the parent folder.
inline const QString ParentItemCaption = QStringLiteral("Up one directory");

// Document types; the ordinals are stored per extension in the registry.
enum TDocumentType { dtDefault, dtHTML, dtCSS, dtJavaScript, dtVBScript, dtASP, dtText };
inline constexpr int DocumentTypeCount = 7;

inline const std::array<QString, DocumentTypeCount> DocumentTypeNames = {
    QStringLiteral("Default"),         QStringLiteral("HTML File"),
    QStringLiteral("CSS File"),        QStringLiteral("JavaScript File"),
    QStringLiteral("VBScript File"),   QStringLiteral("ASP File"),
    QStringLiteral("Text File"),
};

// Values of the CodeCompletionMode option.
inline constexpr int ccPassive = 0;
inline constexpr int ccActive = 1;
inline constexpr int ccTagActive = 2;

// The text of a new empty document and of a freshly made "Normal.tpl".
inline const QString DefaultDocumentText = QStringLiteral(
    "<HTML>\r\n"
    "<HEAD>\r\n"
    "<TITLE> Type_Document_Title_Here </TITLE>\r\n"
    "<META NAME=\"generator\" CONTENT=\"Pelidor Software Vantor Professional 6\">\r\n"
    "</HEAD>\r\n"
    "<BODY>\r\n"
    "\r\n"
    "</BODY>\r\n"
    "</HTML>");

// File-dialog filters: description and masks, separated by vertical bars.
inline const QString DocumentFilter = QStringLiteral(
    "HTML Files (*.htm, *.html, *.shtml)|*.html;*.htm;*.shtml|"
    "Vantor Template (*.tpl)|*.tpl|CSS Files (*.css)|*.css|"
    "JavaScript Files (*.jss, *.js)|*.jss;*.js|VBScript Files (*.vbs)|*.vbs|"
    "ASP Files (*.asp)|*.asp|Cold Fusion Markup Files (*.cfm)|*.cfm|All Files (*.*)|*.*");
inline const QString SaveDocumentFilter = QStringLiteral(
    "HTML Files (*.htm, *.html, *.shtml)|*.html;*.htm;*.shtml|"
    "Vantor Template (*.tpl)|*.tpl|Text Files (*.txt)|*.txt|ASP Files (*.asp)|*.asp|"
    "Cold Fusion Markup Files (*.cfm)|*.cfm|All Files (*.*)|*.*");
// The blank in "*.gif; *.png" is part of the stored text.
inline const QString GraphicsFilter =
    QStringLiteral("Graphics Files (*.jpg, *.gif, *.png)|*.jpg;*.gif; *.png|All Files (*.*)|*.*");
inline const QString AllGraphicsFilter = QStringLiteral(
    "All Graphics Files (*.jpg,*.gif,*.png,*.tif,*.tga,*.bmp,*.pcx;*.pcd)|"
    "*.jpg;*.gif;*.png;*.tif;*.tga;*.bmp;*.pcx;*.pcd");
inline const QString AllFilesFilter = QStringLiteral("All Files (*.*)|*.*");
inline const QString SoundFilter = QStringLiteral("Sound Files (*.au)|*.au");

// Toolbar button identifiers: indexes of ButtonDetails and of ButtonNames.
// Slot 66 has no identifier.
enum TButtonId : int {
    btnidNew = 0, btnidOpen, btnidOpenRemote, btnidOpenWebsite, btnidCloseWebsite,
    btnidVTXOpen, btnidSave, btnidSaveAs, btnidSaveAll, btnidSaveRemote,
    btnidCut = 10, btnidCopy, btnidPaste, btnidFind, btnidReplace,
    btnidUndo, btnidRedo, btnidPreview, btnidSpell, btnidThes,
    btnidPrint = 20, btnidFont, btnidBold, btnidItalic, btnidUnderline,
    btnidCentre, btnidBackground, btnidInformation, btnidPara, btnidBreak,
    btnidNOBR = 30, btnidHeading, btnidDHTML, btnidImage, btnidLink,
    btnidTarget, btnidComment, btnidLine, btnidList, btnidDefList,
    btnidForm = 40, btnidFrame, btnidTable, btnidQTable, btnidEmbed,
    btnidVantorLink, btnidMatching, btnidTop, btnidBottom, btnidHead,
    btnidBody = 50, btnidInteractor, btnidLinkBot, btnidPaintShopPro, btnidPreferences,
    btnidTagsUpper, btnidTagsLower, btnidPasteLeft, btnidPasteTable, btnidResources,
    btnidQuickColor = 60, btnidPavix, btnidPavixRuler, btnidClose, btnidCloseAll,
    btnidImportText,
    btnidCheckBox = 67, btnidTextBox, btnidHidden, btnidPassword,
    btnidRadio = 71, btnidReset, btnidSubmit, btnidTextArea, btnidFormList,
    btnidFormImage = 76, btnidTableTag, btnidTableRow, btnidTableDataCell, btnidFrameSetTag,
    btnidFrameTag = 81, btnidNoFrames, btnidFile, btnidPush, btnidAccessibility,
};
inline constexpr int ButtonCount = 86;

// The stored identifier text of each button identifier, as toolbar
// definitions name the commands. The partner buttons (51 to 53) and the
// empty slot 66 have none.
extern const std::array<QString, ButtonCount> ButtonNames;

// Further names of the same set: drop-down variants and navigation-bar items
// that the toolbar code places as special controls.
inline const QString ButtonNameNewDown = QStringLiteral("NewDown");
inline const QString ButtonNameUndoDown = QStringLiteral("UndoDown");
inline const QString ButtonNameRedoDown = QStringLiteral("RedoDown");
inline const QString ButtonNameRPanelsDown = QStringLiteral("RPanelsDown");
inline const QString ButtonNameBookmark = QStringLiteral("Bookmark");
inline const QString ButtonNameLineNo = QStringLiteral("LineNo");
inline const QString ButtonNameTag = QStringLiteral("Tag");
inline const QString ButtonNameError = QStringLiteral("Error");

// Names of the default toolbars.
inline const QString ToolbarNameFile = QStringLiteral("File");
inline const QString ToolbarNameEdit = QStringLiteral("Edit");
inline const QString ToolbarNameFormat = QStringLiteral("Format");
inline const QString ToolbarNameInsert = QStringLiteral("Insert");
inline const QString ToolbarNameNavigation = QStringLiteral("Navigation");
inline const QString ToolbarNameView = QStringLiteral("View");
inline const QString ToolbarNameForm = QStringLiteral("Form Toolbar");
inline const QString ToolbarNameTable = QStringLiteral("Table Toolbar");
inline const QString ToolbarNameFrame = QStringLiteral("Frame Toolbar");

// Types of the button records in stored toolbar definitions.
inline const QString ButtonTypeDefined = QStringLiteral("Defined");
inline const QString ButtonTypeMacro = QStringLiteral("Macro");
inline const QString ButtonTypeTags = QStringLiteral("TAGS");
inline const QString ButtonTypeSeparator = QStringLiteral("SEP");

// One command of the command-button table.
class TButtonDetails
{
public:
    // The toolbar button currently showing this command, or none.
    QAbstractButton *Button = nullptr;
    std::function<void()> OnClick;
    // Only for the commands that have one (the ruler toggle).
    std::function<void(Qt::MouseButton, const QPoint &globalPos)> OnMouseUp;
    // Caption and hint text joined by a vertical bar.
    QString Hint;
    int ImageIndex = -1;
};

// Indexed by button identifier; filled by the main window, empty slots hold
// no record.
extern std::array<std::unique_ptr<TButtonDetails>, ButtonCount> ButtonDetails;

// Drag objects of the resource panels. Each carries one path; a drop target
// tells where a drag came from by its class (or its MIME type when the drag
// crossed a process). QDrag owns the object and frees it when the drag ends,
// whatever its outcome.
class TTreeDragObject : public QMimeData
{
    Q_OBJECT
public:
    QString path() const;
    void setPath(const QString &path);
    QString mimeType() const { return m_mimeType; }

    // The path a drag of this kind carries in any MIME data, or an empty
    // text when the data is not of this kind.
    static QString pathIn(const QMimeData *data, const QString &mimeType);

protected:
    TTreeDragObject(const QString &mimeType, const QString &path);

private:
    QString m_mimeType;
};

class TFileTreeDrag : public TTreeDragObject
{
    Q_OBJECT
public:
    static inline const QString MimeType = QStringLiteral("application/x-vantor-file-tree-drag");
    explicit TFileTreeDrag(const QString &path = QString()) : TTreeDragObject(MimeType, path) {}
};

class TInternetTreeDrag : public TTreeDragObject
{
    Q_OBJECT
public:
    static inline const QString MimeType = QStringLiteral("application/x-vantor-internet-tree-drag");
    explicit TInternetTreeDrag(const QString &path = QString()) : TTreeDragObject(MimeType, path) {}
};

class TWebSiteTreeDrag : public TTreeDragObject
{
    Q_OBJECT
public:
    static inline const QString MimeType = QStringLiteral("application/x-vantor-website-tree-drag");
    explicit TWebSiteTreeDrag(const QString &path = QString()) : TTreeDragObject(MimeType, path) {}
};

// Program-wide globals, used on the GUI thread only.

// The program's (per-user data) folder, ending in exactly one "/".
extern QString ProgramFolder;
// The recent documents, newest first, at most 10.
extern QStringList RecentFileList;
extern QString PreviewTempFile;
extern QString HTMLSyntaxFile;
extern QString ASPSyntaxFile;
extern QString CSSSyntaxFile;
extern QString JSSyntaxFile;
extern QString VBSyntaxFile;
extern QString AppearanceFile;
extern QString AppearanceTempFile;
extern QString TagColoursFile;
// Another copy was running when this one started.
extern bool SecondCopy;
// No settings of any version existed at start.
extern bool FirstRun;
// The deferred start-up opens the read-me page.
extern bool ShowReadMe;
// True while all documents are being closed one by one.
extern bool ClosingAllDocuments;
