#pragma once
// Operations that touch the machine around the program: the status line,
// event sounds, discovery of the installed web browsers and of the hosted
// browser control, the recent-files list, the sibling editor and the partner
// programs, the animated busy cursor, folder listing and deletion. Sounds
// and the cursor go through the user-interface services; wizard pictures
// and toolbar buttons are in uFormHelpers.
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QPoint;
class QByteArray;

// The main window shows status texts and the caret position through these
// handlers; without them both calls do nothing.
using TStatusHandler = std::function<void(const QString &text)>;
using TCaretHandler = std::function<void(int column, int line)>;
void setStatusHandlers(TStatusHandler status, TCaretHandler caret);

// Opens the add-on download page (with a suffix for the page); installed by
// the panel that owns it. Without it the partner launchers only ask.
using TDownloadPageHandler = std::function<void(const QString &suffix)>;
void setDownloadPageHandler(TDownloadPageHandler handler);

// What LaunchInteractor needs of the open document: its text, the caret as
// a 0-based offset, whether something is selected, and selecting a range.
class TInteractorDocument
{
public:
    virtual ~TInteractorDocument() = default;
    virtual QString text() const = 0;
    virtual int caretOffset() const = 0;
    virtual bool hasSelection() const = 0;
    virtual void select(int start, int length) = 0;
};

void ShowStatus(const QString &Text);
void ReportCaretPosition(int Column, int Line);
void PlayEventSound(const QString &Event);
bool FindBrowsers(QStringList &List);
// The hosted browser control is Qt WebEngine: 4 when its widgets library
// loads into this process, -1 when it does not (or the build has none).
int IEAvailable();
// The same answer for a given library file or name.
int BrowserControlAvailable(const QString &Library);
void AddToRecentFiles(const QString &FileName);
QString GetBrevantPath();
bool RunBrevant();
// Document is the open document, or nullptr when none is open.
void LaunchInteractor(TInteractorDocument *Document);
void LaunchLinkbot();
void LaunchPaintShopPro(const QString &FileName);
void RunComponent(const QString &ComponentName, const QString &Program);
void RegisterHelperServers();
void LoadAnimatedCursor();
void DeleteFolderTree(const QString &Folder);
int ListFolder(const QString &Folder, QStringList &FolderList, QStringList &FileList);

// The delimiters of an embedded Interactor block.
extern const char *const InteractorBlockStart;
extern const char *const InteractorBlockEnd;
// The first frame of an animated cursor file, with its hot spot; a null
// image when the file is not one.
QImage firstAniFrame(const QByteArray &ani, QPoint *hotSpot);

// Known browser programs looked for on the search path, with the names the
// browser list shows for them.
struct TKnownBrowser {
    const char *program;
    const char *name;
};
extern const TKnownBrowser KnownBrowsers[];
extern const int KnownBrowserCount;
