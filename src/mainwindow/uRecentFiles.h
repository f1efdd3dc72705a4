#pragma once
// The recent-files list of the File menu: document paths, newest first, at
// most ten, kept in the registry under the product key's "RecentFiles" key
// as one empty string value per entry named by the path, in list order.
#include <QString>
#include <QStringList>

class TRegistry;

inline constexpr int MaxRecentFiles = 10;
inline const QString RecentFilesKey = QStringLiteral("RecentFiles");

// Puts FileName at the top of List unless it is there already (a file that
// is in the list keeps its place); the oldest entries beyond ten drop off.
void AddRecentFile(QStringList &List, const QString &FileName);

// Moves entry Index to the top (a recent item was opened again).
void PromoteRecentFile(QStringList &List, int Index);

// Caption of File menu item Index (0-based): "&1 " + path to "&10 " + path.
QString RecentFileCaption(int Index, const QString &Path);
// The path in such a caption: everything after its first blank.
QString RecentFilePathFromCaption(const QString &Caption);

// Reads the list from the product key's "RecentFiles" key; an absent key
// leaves List empty. Never raises.
void ReadRecentFileList(TRegistry &Reg, QStringList &List);
// Replaces the stored list with List, empty or not, in list order. Never
// raises; false when the key could not be written.
bool WriteRecentFileList(TRegistry &Reg, const QStringList &List);
