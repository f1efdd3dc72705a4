#pragma once
// Free routines that turn local paths into links and back: joining, relative
// and absolute paths, file URLs, splitting and resolving absolute URLs,
// reading a link target out of a tag, temporary files and folder trees.
// Local paths are native: "/" separators, compared case-sensitively.
#include <QString>
#include <QStringList>

// Local paths and files.
QString PathJoin(const QString &Folder, const QString &Name);
QString RemoveFileExt(const QString &FileName);
QString MakeRelativePath(const QString &BaseFile, const QString &Target);
QString ExpandRelativePath(const QString &BaseFile, const QString &Link);
QString GetSystemDir();
QString CreateTempFileIn(const QString &Folder);
void ListSubfolders(const QString &Folder, QStringList &List);
void ListFilesInTree(QStringList &List, const QString &Folder);

// File URLs and URL texts.
QString FileURLToPath(const QString &URL);
QString PathToFileURL(const QString &Path);
QString ExtractURLFolder(const QString &PathOrURL);
QString BackslashesToSlashes(const QString &Text);
bool IsAbsoluteURL(const QString &URL);
void SplitURL(const QString &URL, QString &Protocol, QString &Rest, QString &Host,
              QString &Path, QString &FileName);
QString ResolveURL(const QString &Link, const QString &BaseURL);
QString MapURLToLocalFolder(const QString &LocalRoot, const QString &URL);
QString URLPathToFolder(const QString &Path);
int SkipBlanks(int Start, const QString &Text);
QString ExtractHTMLAttribute(const QString &TagText, const QString &Name);
