#pragma once
// Operations that touch the machine around the program: the status line,
// event sounds, discovery of the installed web browsers and of the hosted
// browser control, the recent-files list, the sibling editor and the partner
// programs, the busy cursor, wizard pictures, folder listing and deletion,
// and the enabling of toolbar buttons.
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

// The main window shows status texts and the caret position through these
// handlers; without them both calls do nothing.
using TStatusHandler = std::function<void(const QString &text)>;
using TCaretHandler = std::function<void(int column, int line)>;
void setStatusHandlers(TStatusHandler status, TCaretHandler caret);

void ShowStatus(const QString &Text);
void ReportCaretPosition(int Column, int Line);
bool FindBrowsers(QStringList &List);
int IEAvailable();
void RegisterHelperServers();
void PaintWizardImage(const QString &ResName256, const QString &ResNameFull, QPainter &Painter);
void DeleteFolderTree(const QString &Folder);
int ListFolder(const QString &Folder, QStringList &FolderList, QStringList &FileList);

// Known browser programs looked for on the search path, with the names the
// browser list shows for them.
struct TKnownBrowser {
    const char *program;
    const char *name;
};
extern const TKnownBrowser KnownBrowsers[];
extern const int KnownBrowserCount;
