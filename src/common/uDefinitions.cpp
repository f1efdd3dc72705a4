/*
 * Holds the storage behind the shared declarations: the button identifier texts, the empty
 * command-button table, the program-wide paths and flags, and the drag objects' path handling. A
 * drag object keeps its one path as UTF-8 bytes under its own MIME type. The same bytes are read
 * back either through the object itself or, through pathIn, from any MIME data that carries that
 * type.
 */
#include "uDefinitions.h"

// The position of each text is its button identifier, so entries must follow the order of
// TButtonId. If the list had fewer than ButtonCount entries, std::array would silently fill the
// tail with empty texts.
const std::array<QString, ButtonCount> ButtonNames = {
    // 0 - 9
    QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("OpenRemote"),
    QStringLiteral("OpenWebsite"), QStringLiteral("CloseWebsite"), QStringLiteral("VTXOpen"),
    QStringLiteral("Save"), QStringLiteral("SaveAs"), QStringLiteral("SaveAll"),
    QStringLiteral("SaveRemote"),
    // 10 - 19
    QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Find"),
    QStringLiteral("Replace"), QStringLiteral("Undo"), QStringLiteral("Redo"),
    QStringLiteral("Preview"), QStringLiteral("Spell"), QStringLiteral("Thes"),
    // 20 - 29
    QStringLiteral("Print"), QStringLiteral("Font"), QStringLiteral("Bold"), QStringLiteral("Italic"),
    QStringLiteral("Underline"), QStringLiteral("Centre"), QStringLiteral("Background"),
    QStringLiteral("Information"), QStringLiteral("Para"), QStringLiteral("Break"),
    // 30 - 39
    QStringLiteral("NOBR"), QStringLiteral("Heading"), QStringLiteral("DHTML"), QStringLiteral("Image"),
    QStringLiteral("Link"), QStringLiteral("Target"), QStringLiteral("Comment"), QStringLiteral("Line"),
    QStringLiteral("List"), QStringLiteral("DefList"),
    // 40 - 49
    QStringLiteral("Form"), QStringLiteral("Frame"), QStringLiteral("Table"), QStringLiteral("QTable"),
    QStringLiteral("Embed"), QStringLiteral("VantorLink"), QStringLiteral("Matching"),
    QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Head"),
    // 50 - 59: the three partner buttons have no identifier text
    QStringLiteral("Body"), QString(), QString(), QString(), QStringLiteral("Preferences"),
    QStringLiteral("TagsUpper"), QStringLiteral("TagsLower"), QStringLiteral("PasteLeft"),
    QStringLiteral("PasteTable"), QStringLiteral("Resources"),
    // 60 - 69: slot 66 stays empty
    QStringLiteral("QuickColor"), QStringLiteral("Pavix"), QStringLiteral("PavixRuler"),
    QStringLiteral("Close"), QStringLiteral("CloseAll"), QStringLiteral("ImportText"), QString(),
    QStringLiteral("CheckBox"), QStringLiteral("TextBox"), QStringLiteral("Hidden"),
    // 70 - 79
    QStringLiteral("Password"), QStringLiteral("Radio"), QStringLiteral("Reset"),
    QStringLiteral("Submit"), QStringLiteral("TextArea"), QStringLiteral("FormList"),
    QStringLiteral("FormImage"), QStringLiteral("TableTag"), QStringLiteral("TableRow"),
    QStringLiteral("TableDataCell"),
    // 80 - 85
    QStringLiteral("FrameSetTag"), QStringLiteral("FrameTag"), QStringLiteral("NoFrames"),
    QStringLiteral("File"), QStringLiteral("Push"), QStringLiteral("Accessibility"),
};

// Every slot starts as a null pointer. A slot that is never filled keeps meaning "no command".
std::array<std::unique_ptr<TButtonDetails>, ButtonCount> ButtonDetails;

QString ProgramFolder;
QStringList RecentFileList;
QString PreviewTempFile;
QString HTMLSyntaxFile;
QString ASPSyntaxFile;
QString CSSSyntaxFile;
QString JSSyntaxFile;
QString VBSyntaxFile;
QString AppearanceFile;
QString AppearanceTempFile;
QString TagColoursFile;
// All four flags start false, so each stays false unless something sets it.
bool SecondCopy = false;
bool FirstRun = false;
bool ShowReadMe = false;
bool ClosingAllDocuments = false;

// The member initializer stores the MIME type before the body runs. setPath needs it, since the
// path is stored under m_mimeType.
TTreeDragObject::TTreeDragObject(const QString &mimeType, const QString &path)
    : m_mimeType(mimeType)
{
    setPath(path);
}

QString TTreeDragObject::path() const
{
    // Reads back the bytes stored under this object's own type. An object whose path was never set
    // gives an empty text.
    return QString::fromUtf8(data(m_mimeType));
}

void TTreeDragObject::setPath(const QString &path)
{
    // setData replaces any earlier path. UTF-8 lets paths with non-ASCII characters survive the
    // round trip.
    setData(m_mimeType, path.toUtf8());
}

QString TTreeDragObject::pathIn(const QMimeData *data, const QString &mimeType)
{
    // A null pointer or data of another format gives an empty text. Because only the format is
    // tested, not the class, a drop target can probe each drag kind in turn, even for a drag from
    // another process.
    if (!data || !data->hasFormat(mimeType))
        return QString();
    return QString::fromUtf8(data->data(mimeType));
}
