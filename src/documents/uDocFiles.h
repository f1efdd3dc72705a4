#pragma once
// File naming and lists of the document window that need no window: backup
// file names, the list of documents to reopen at the next start, the
// preview files written beside documents, the recent-files list, the
// sibling editor's conversion target and starting an external browser.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace docfiles {

// The backup file of a document: <folder>/<name without extension>.<ext>.
// The folder is AutoSaveDirectory when that is set and exists, the
// document's own folder when it is empty; a set but missing folder gives no
// backup (empty result).
QString BackupFileName(const QString &FileName, const QString &AutoSaveDirectory, const QString &BackupExt);

// Copies Source over Target without ever losing Target: the copy is
// written beside Target and renamed over it. False when nothing was written.
bool ReplaceFileWithCopy(const QString &Source, const QString &Target);

// The list of documents to reopen is stored as one text of entries each
// followed by ",". An entry holding a comma or a double quote is written in
// double quotes with inner quotes doubled, so paths with commas survive;
// lists of plain entries read as before.
QString AppendReopenFile(const QString &List, const QString &FileName);
QStringList SplitReopenList(const QString &List);

// The preview files of named documents. A preview goes beside its document
// ("vtprev" + the document's extension) so that relative links resolve.
// When a file of that name already exists and is not one of ours, the
// preview takes the next free name "vtprev1", "vtprev2", ... in the same
// folder, so a user's own file is never written over or deleted.
class TPreviewFiles
{
public:
    // The preview file of a document file (an empty name is untitled and
    // gets TempFile).
    QString PreviewFileFor(const QString &FileName, const QString &TempFile);
    // Deletes the preview file of a document when it is one of ours and
    // forgets it.
    void Release(const QString &FileName);
    bool IsOwn(const QString &Path) const { return m_own.contains(Path); }

private:
    QHash<QString, QString> m_byDocument;
    QSet<QString> m_own;
};
TPreviewFiles &PreviewFiles();

// Where a converted sibling file goes: the "HTMLFiles" folder beside the
// sibling editor's program, or the program folder's "HTMLFiles" when the
// sibling editor is not installed; named after the file with ".html".
QString SiblingTargetFile(const QString &BvxFile, const QString &SiblingPath, const QString &ProgramFolder);

// The file's extension from its last "." on, compared with exact case by
// callers; empty when the name has none.
QString ExtractFileExtension(const QString &FileName);

// Starts Browser with FileName as its one argument, detached. False when
// the program could not be started.
bool StartBrowser(const QString &Browser, const QString &FileName);

} // namespace docfiles

// The record of one internet site a remote document came from.
struct FTP_SITE_INFO
{
    QString SiteFile;
    quint8 Open = 0;
    QString Server;
    QString User;
    QString Password;
    QString InitialDirectory;
    int Port = 21;
    int TimeOut = 0; // milliseconds
};
