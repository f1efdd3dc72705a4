/*
 * Builds backup, preview and conversion-target paths from a document's path, copies files through
 * QSaveFile so that a failed copy leaves the target as it was, and writes and reads the
 * comma-separated reopen list with quoting. TPreviewFiles keeps two shared structures: a map from
 * each document to its preview path, and the set of paths it has handed out. PreviewFileFor fills
 * both. Release empties them, and deletes a file only when no other document still maps to it. One
 * TPreviewFiles lives in PreviewFiles() until the program exits.
 */
#include "uDocFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace docfiles {

namespace {

QString withoutExtension(const QString &Name)
{
    // dot > 0 keeps a leading dot, so ".profile" stays whole, while "a.b.htm" gives "a.b".
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? Name.left(dot) : Name;
}

QString joinPath(const QString &Folder, const QString &Name)
{
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

} // namespace

QString BackupFileName(const QString &FileName, const QString &AutoSaveDirectory, const QString &BackupExt)
{
    const QFileInfo info(FileName);
    const QString base = withoutExtension(info.fileName()) + QLatin1Char('.') + BackupExt;
    // An empty AutoSaveDirectory puts the backup beside the document: "/d/page.htm" with "bak"
    // gives "/d/page.bak".
    if (AutoSaveDirectory.isEmpty())
        return joinPath(info.path(), base);
    if (!QFileInfo(AutoSaveDirectory).isDir())
        return QString();
    return joinPath(AutoSaveDirectory, base);
}

bool ReplaceFileWithCopy(const QString &Source, const QString &Target)
{
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and replaces Target only on commit, so every early
    // return leaves Target unchanged.
    QSaveFile out(Target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // An empty read before the end of the file is a read error.
        if (chunk.isEmpty() && !in.atEnd()) {
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

QString AppendReopenFile(const QString &List, const QString &FileName)
{
    QString entry = FileName;
    // Only an entry with a comma or a quote is quoted: a,b"c becomes "a,b""c".
    if (entry.contains(QLatin1Char(',')) || entry.contains(QLatin1Char('"'))) {
        entry.replace(QLatin1String("\""), QLatin1String("\"\""));
        entry = QLatin1Char('"') + entry + QLatin1Char('"');
    }
    return List + entry + QLatin1Char(',');
}

QStringList SplitReopenList(const QString &List)
{
    QStringList result;
    QString current;
    // quoted is true inside a quoted part; any is true once the current entry has a character or
    // an opening quote.
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < List.size(); ++i) {
        const QChar c = List.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < List.size() && List.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"') && current.isEmpty() && !any) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            if (!current.isEmpty())
                result << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (!current.isEmpty())
        result << current;
    return result;
}

QString TPreviewFiles::PreviewFileFor(const QString &FileName, const QString &TempFile)
{
    // Untitled documents all share TempFile and are not recorded.
    if (FileName.isEmpty())
        return TempFile;
    const auto known = m_byDocument.constFind(FileName);
    if (known != m_byDocument.constEnd())
        return known.value();
    const QFileInfo info(FileName);
    const QString ext = ExtractFileExtension(info.fileName());
    QString candidate;
    // Tries "vtprev.htm", then "vtprev1.htm", and so on. A name is taken when nothing exists there
    // or it is already ours, so documents of one folder share one preview.
    for (int n = 0;; ++n) {
        const QString name = QStringLiteral("vtprev") + (n ? QString::number(n) : QString()) + ext;
        candidate = joinPath(info.path(), name);
        // Another open document of the same folder may share our file.
        if (m_own.contains(candidate) || !QFileInfo::exists(candidate))
            break;
    }
    m_own.insert(candidate);
    m_byDocument.insert(FileName, candidate);
    return candidate;
}

void TPreviewFiles::Release(const QString &FileName)
{
    // take drops the mapping. An unrecorded document gives an empty path, and nothing is removed.
    const QString path = m_byDocument.take(FileName);
    if (path.isEmpty())
        return;
    // Still the preview of another open document of the same folder?
    for (auto it = m_byDocument.constBegin(); it != m_byDocument.constEnd(); ++it)
        if (it.value() == path)
            return;
    m_own.remove(path);
    QFile::remove(path);
}

TPreviewFiles &PreviewFiles()
{
    static TPreviewFiles files;
    return files;
}

QString SiblingTargetFile(const QString &BvxFile, const QString &SiblingPath, const QString &ProgramFolder)
{
    // With SiblingPath "/opt/ed/ed.exe" and BvxFile "x/site.bvx", this gives
    // "/opt/ed/HTMLFiles/site.html".
    const QString base = SiblingPath.isEmpty() ? ProgramFolder : QFileInfo(SiblingPath).path();
    const QString folder = joinPath(base, QStringLiteral("HTMLFiles"));
    return joinPath(folder, withoutExtension(QFileInfo(BvxFile).fileName()) + QStringLiteral(".html"));
}

QString ExtractFileExtension(const QString &FileName)
{
    // Only the file name is searched, so a dot in a folder name is ignored. Unlike
    // withoutExtension, a leading dot counts: ".htaccess" is all extension.
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot) : QString();
}

bool StartBrowser(const QString &Browser, const QString &FileName)
{
    if (Browser.isEmpty())
        return false;
    // FileName goes as one argument, not through a shell, so spaces in it need no quoting.
    return QProcess::startDetached(Browser, {FileName});
}

} // namespace docfiles
