/*
 * Works on local paths and URL texts as plain strings, with '/' as the separator; most helpers
 * turn backslashes into slashes first. Relative links are resolved against a base file or a base
 * URL. Private helpers remove "." and ".." segments so that a result cannot climb above the host
 * or the folder a URL is mapped below. When climbing would go too far, the URL helpers return an
 * empty string. SplitURL breaks an absolute URL into protocol, host, path and file name, and
 * ResolveURL and MapURLToLocalFolder build on it. Folder listing recurses but does not enter
 * symbolic links.
 */
#include "uPathHelpers.h"

#include "uTextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QChar kSlash = QLatin1Char('/');

bool isBlank(QChar ch)
{
    // Only the space counts as blank; tabs and line breaks do not.
    return ch == QLatin1Char(' ');
}

bool isQuote(QChar ch)
{
    return ch == QLatin1Char('"') || ch == QLatin1Char('\'');
}

// Removes "." and ".." segments from a URL path so that it cannot leave the
// folder it is mapped below; ".." never climbs above the first segment.
QString confinedURLPath(const QString &path)
{
    // "/a/../../b/./c" gives "/b/c/": the first ".." drops "a" and the second finds nothing left
    // to drop. A segment holding a NUL is dropped entirely.
    QStringList kept;
    const QStringList parts = QString(path).replace(QLatin1Char('\\'), kSlash).split(kSlash);
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part.contains(QChar(0)))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    // The result always begins and ends with '/', and is just "/" when nothing is left.
    if (kept.isEmpty())
        return QString(kSlash);
    return kSlash + kept.join(kSlash) + kSlash;
}

// Drops empty and "." components and lets each whole ".." component remove
// the one before it; climbing stops at the root of an absolute path and at
// the start of a relative one. Names such as "..." or "..x" are ordinary.
// A path that names a folder keeps its closing "/".
QString normalisedPath(const QString &path)
{
    // "../a/./b/../c/" gives "a/c/": the leading ".." has nothing to remove, and the second ".."
    // removes "b".
    const QStringList parts = path.split(kSlash);
    QStringList kept;
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    const QString &last = parts.last();
    // The last component decides whether a folder is meant: "a/b/.." gives "a/". A path reduced to
    // nothing gets no closing slash, so "/.." gives "/" and "x/.." gives an empty string.
    const bool folder = last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
    QString result = path.startsWith(kSlash) ? QString(kSlash) : QString();
    result += kept.join(kSlash);
    if (folder && !kept.isEmpty())
        result += kSlash;
    return result;
}

// Position of the last "../" that is a whole component of Link (at its
// start or after a "/"), or -1.
int lastParentStep(const QString &link)
{
    // Each further search starts before the previous hit. "/x/../y" gives 3, while "x/a../b" gives
    // -1 because its "../" follows 'a'.
    for (int at = int(link.lastIndexOf(QStringLiteral("../"))); at >= 0;
         at = at == 0 ? -1 : int(link.lastIndexOf(QStringLiteral("../"), at - 1))) {
        if (at == 0 || link.at(at - 1) == kSlash)
            return at;
    }
    return -1;
}

// Resolves ".." segments left in the path of an absolute URL; empty when
// they climb above the host.
QString withoutDotDotSegments(const QString &url, int pathStart)
{
    int end = int(url.size());
    // The path ends at the first '?' or '#'; that part and everything after it are kept unchanged.
    for (QChar stop : {QChar(u'?'), QChar(u'#')}) {
        const int at = url.indexOf(stop, pathStart);
        if (at >= 0 && at < end)
            end = at;
    }
    const QString path = url.mid(pathStart, end - pathStart);
    const QStringList parts = path.split(kSlash);
    // A path without a whole ".." segment is returned unchanged, "." segments included.
    if (!parts.contains(QLatin1String("..")))
        return url;
    QStringList kept;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part == QLatin1String("..")) {
            // The first item is what precedes the leading "/" (empty).
            if (kept.size() <= 1)
                return QString();
            kept.removeLast();
            // A trailing ".." names a folder, so an empty part keeps the closing slash: "/a/b/.."
            // gives "/a/".
            if (i == parts.size() - 1)
                kept.append(QString());
            continue;
        }
        kept.append(part);
    }
    return url.left(pathStart) + kept.join(kSlash) + url.mid(end);
}

} // namespace

// ---- Local paths and files ----

QString PathJoin(const QString &Folder, const QString &Name)
{
    // An empty Folder returns Name with its leading slash; otherwise one leading slash of Name is
    // dropped, so "a/" and "/b" give "a/b".
    if (Folder.isEmpty())
        return Name;
    const QString name = Name.startsWith(kSlash) ? Name.mid(1) : Name;
    if (Folder.endsWith(kSlash))
        return Folder + name;
    return Folder + kSlash + name;
}

QString RemoveFileExt(const QString &FileName)
{
    const int dot = BackPos(0, FileName, QStringLiteral("."));
    // BackPos's result is used as a 1-based position with 0 for none, so the name is cut just
    // before that dot.
    return dot > 0 ? FileName.left(dot - 1) : FileName;
}

QString MakeRelativePath(const QString &BaseFile, const QString &Target)
{
    if (Target.isEmpty())
        return QString();
    // Paths of one character or less are not related, and Target comes back unchanged.
    if (BaseFile.size() <= 1 || Target.size() <= 1)
        return Target;
    // Absolute paths share the one root; a relative path can only be related
    // to another one that starts the same way.
    const bool baseAbsolute = BaseFile.startsWith(kSlash);
    if (baseAbsolute != Target.startsWith(kSlash))
        return Target;
    if (!baseAbsolute && BaseFile.left(2) != Target.left(2))
        return Target;

    QString base = BaseFile;
    QString target = Target;
    int i = 0;
    // Walks the common prefix and cuts both strings at each shared '/', so only whole folders
    // count. The slashes left in base give the number of "../" steps. "/a/b/f.htm" and
    // "/a/c/g.htm" lose "/" and "a/", leaving "b/f.htm" and "c/g.htm", hence "../c/g.htm".
    while (i < base.size() && i < target.size()) {
        if (base[i] != target[i])
            break;
        if (base[i] == kSlash) {
            base.remove(0, i + 1);
            target.remove(0, i + 1);
            i = 0;
            continue;
        }
        ++i;
    }
    QString prefix;
    for (int n = int(base.count(kSlash)); n > 0; --n)
        prefix += QStringLiteral("../");
    return prefix + target;
}

QString ExpandRelativePath(const QString &BaseFile, const QString &Link)
{
    // A NUL would end the name early at the file system: refuse the link
    // rather than open something else.
    if (Link.contains(QChar(0)) || BaseFile.contains(QChar(0)))
        return QString();
    // Quotes are stripped after backslashes become slashes; a link starting with '/' ignores
    // BaseFile.
    const QString link = StripQuotes(BackslashesToSlashes(Link));
    if (link.startsWith(kSlash))
        return normalisedPath(link);
    const int baseSlash = BaseFile.lastIndexOf(kSlash);
    // The base's folder keeps its closing '/', and a BaseFile without '/' adds nothing. Base
    // "/s/p.htm" and link "../img/x.png" give "/img/x.png".
    const QString folder = baseSlash < 0 ? QString() : BaseFile.left(baseSlash + 1);
    return normalisedPath(folder + link);
}

QString GetSystemDir()
{
    return QStringLiteral("/usr/bin");
}

QString CreateTempFileIn(const QString &Folder)
{
    // QTemporaryFile replaces the XXXXXX with unique characters. Auto-removal is off, so the file
    // outlives this call and the caller must delete it; an empty string means it could not be
    // created.
    QTemporaryFile file(PathJoin(Folder, QStringLiteral("~vtXXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

void ListSubfolders(const QString &Folder, QStringList &List)
{
    // Subfolders come sorted by name, each followed at once by its own subfolders, and List is
    // appended to, not cleared.
    const QDir dir(Folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = PathJoin(Folder, entry.fileName());
        List.append(path);
        // A linked folder is listed but not entered, so that a link cycle
        // cannot make the walk endless.
        if (!entry.isSymLink())
            ListSubfolders(path, List);
    }
}

void ListFilesInTree(QStringList &List, const QString &Folder)
{
    QStringList folders;
    ListSubfolders(Folder, folders);
    // Folder itself comes last, so its entries follow those of all its subfolders. Entries of
    // every kind, hidden and system ones too, are listed in name order.
    folders.append(Folder);
    for (const QString &folder : std::as_const(folders)) {
        const QDir dir(folder);
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &name : names)
            List.append(PathJoin(folder, name));
    }
}

// ---- File URLs and URL texts ----

QString FileURLToPath(const QString &URL)
{
    QString text = StripQuotes(URL);
    const int at = text.indexOf(QStringLiteral("///"));
    if (at >= 0)
        text = text.mid(at + 2);
    return BackslashesToSlashes(text);
}

QString PathToFileURL(const QString &Path)
{
    // Only an absolute path naming something that exists becomes a file URL; anything else just
    // gets slashes.
    if (Path.startsWith(kSlash) && QFileInfo::exists(Path))
        return QStringLiteral("file://") + Path;
    return BackslashesToSlashes(Path);
}

QString ExtractURLFolder(const QString &PathOrURL)
{
    if (!PathOrURL.contains(kSlash) && !PathOrURL.contains(QLatin1Char('\\')))
        return QString();
    int last = -1;
    for (QChar ch : {kSlash, QChar(u'\\'), QChar(u':')})
        last = std::max(last, int(PathOrURL.lastIndexOf(ch)));
    return PathOrURL.left(last + 1);
}

QString BackslashesToSlashes(const QString &Text)
{
    return QString(Text).replace(QLatin1Char('\\'), kSlash);
}

bool IsAbsoluteURL(const QString &URL)
{
    const QString text = BackslashesToSlashes(URL);
    // "mailto:" counts anywhere in the text and in any case.
    return text.contains(QStringLiteral("://"))
        || text.contains(QStringLiteral("mailto:"), Qt::CaseInsensitive);
}

void SplitURL(const QString &URL, QString &Protocol, QString &Rest, QString &Host,
              QString &Path, QString &FileName)
{
    // For a URL that is not absolute, the output parameters keep what they held before.
    if (!IsAbsoluteURL(URL))
        return;
    const QString url = BackslashesToSlashes(URL);
    const int scheme = url.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        // Protocol keeps its "://", so protocol + host rebuilds the origin.
        Protocol = url.left(scheme + 3);
        Rest = url.mid(scheme + 3);
    } else {
        const int mail = url.indexOf(QStringLiteral("mailto:"), 0, Qt::CaseInsensitive);
        Protocol = QStringLiteral("mailto:");
        Rest = url.mid(mail + 7);
    }
    if (Protocol == QLatin1String("mailto:"))
        return;
    if (Rest.size() > 1 && Rest.endsWith(kSlash))
        Rest.chop(1);
    const int slash = Rest.indexOf(kSlash);
    if (slash < 0) {
        Host = Rest;
        Path = kSlash;
        FileName.clear();
        return;
    }
    Host = Rest.left(slash);
    const QString r = Rest.mid(slash + 1);
    if (r.contains(QLatin1Char('.'))) {
        const int last = r.lastIndexOf(kSlash);
        FileName = r.mid(last + 1);
        Path = kSlash + r.left(last + 1);
    } else {
        FileName.clear();
        Path = kSlash + r;
        if (!r.isEmpty() && !r.endsWith(kSlash))
            Path += kSlash;
    }
}

QString ResolveURL(const QString &Link, const QString &BaseURL)
{
    QString protocol, rest, host, path, fileName;
    SplitURL(BaseURL, protocol, rest, host, path, fileName);
    const QString origin = protocol + host;
    // Quotes around the link are not part of it; a relative link written
    // with backslashes means the same folders as with slashes.
    QString link = StripQuotes(Link);
    if (!IsAbsoluteURL(link))
        link = BackslashesToSlashes(link);
    QString result;

    // A link from the root ('/' or '~') is joined to the base's origin. If it holds a whole "../",
    // only the part from that step's slash on is used: "/a/../b" becomes origin + "/b".
    if (link.startsWith(kSlash) || link.startsWith(QLatin1Char('~'))) {
        const int last = lastParentStep(link);
        if (last >= 0)
            result = origin + link.mid(last + 2);
        else
            result = origin + (link.startsWith(QLatin1Char('~')) ? kSlash + link : link);
    } else if (!IsAbsoluteURL(BaseURL)) {
        // A relative link needs an absolute base to resolve against.
        return QString();
    } else if (IsAbsoluteURL(link)) {
        return link;
    } else {
        // Each leading "../" climbs one folder of the page; a ".." further
        // on is resolved with the rest of the path below.
        QString folder = path;
        if (folder.endsWith(kSlash))
            folder.chop(1);
        // Path "/a/b/" and link "../../c.htm" leave the folder at "/" and give origin + "/c.htm".
        // A third "../" would find no '/' left and give an empty string.
        while (link.startsWith(QLatin1String("../"))) {
            if (!folder.contains(kSlash))
                return QString();
            link.remove(0, 3);
            if (folder.endsWith(kSlash))
                folder.chop(1);
            folder = folder.left(folder.lastIndexOf(kSlash) + 1);
        }
        if (folder.endsWith(kSlash))
            folder.chop(1);
        result = origin + folder + kSlash + link;
    }
    // With no base protocol the origin is empty, and the ".." check is skipped.
    if (protocol.isEmpty())
        return result;
    // Any ".." left is resolved after the host; one that climbs above the host makes the result
    // empty.
    return withoutDotDotSegments(result, int(origin.size()));
}

QString MapURLToLocalFolder(const QString &LocalRoot, const QString &URL)
{
    QString protocol, rest, host, path, fileName;
    SplitURL(URL, protocol, rest, host, path, fileName);
    // confinedURLPath removes ".." and NULs so the result stays below LocalRoot. An empty path,
    // such as one from a mailto or a text that is not absolute, is left as it is.
    if (!path.isEmpty())
        path = confinedURLPath(path);
    return URLPathToFolder(LocalRoot) + URLPathToFolder(path);
}

QString URLPathToFolder(const QString &Path)
{
    QString folder = BackslashesToSlashes(Path);
    if (folder.endsWith(kSlash))
        folder.chop(1);
    return folder;
}

int SkipBlanks(int Start, const QString &Text)
{
    // Start is 1-based. Returns the first non-space position at or after Start, or Start itself
    // when only spaces follow, so a caller may get a position past the text or on a space.
    for (int p = std::max(Start, 1); p <= Text.size(); ++p) {
        if (!isBlank(Text[p - 1]))
            return p;
    }
    return Start;
}

QString ExtractHTMLAttribute(const QString &TagText, const QString &Name)
{
    if (Name.isEmpty())
        return QString();
    // Positions are found in a lowered copy while the value is cut from TagText, so it keeps its
    // case.
    const QString lower = lowerAscii(TagText);
    const QString name = lowerAscii(Name);
    const int length = int(lower.size());
    int from = 0;
    for (;;) {
        const int at = lower.indexOf(name, from);
        if (at < 0)
            return QString();
        // at counts from 0, so at + size is the 1-based position of the name's last character. A
        // name ending at or next to the last character leaves no room for '=' and a value.
        const int last = at + int(name.size()); // 1-based position of its last character
        if (last >= length - 1)
            return QString();
        const int eq = SkipBlanks(last + 1, lower);
        // A match not followed, after spaces, by '=' is skipped, and the search goes on past it.
        if (eq > length || lower[eq - 1] != QLatin1Char('=')) {
            from = last;
            continue;
        }
        if (length - eq < 3)
            return QString();
        int start = 0;
        // lower[eq] is the character right after '='. A quote there starts the value one further
        // on; otherwise spaces are skipped and a quote after them is stepped over.
        if (isQuote(lower[eq])) {
            start = SkipBlanks(eq + 2, lower);
        } else {
            start = SkipBlanks(eq + 1, lower);
            if (start <= length && isQuote(lower[start - 1]))
                start = SkipBlanks(start + 1, lower);
        }
        int stop = start;
        // The value ends at a quote, a space, '>' or the end of the text. For "href" in <a href =
        // "x.htm">, start is the 'x' and the result is "x.htm".
        while (stop <= length) {
            const QChar ch = lower[stop - 1];
            if (isQuote(ch) || isBlank(ch) || ch == QLatin1Char('>'))
                break;
            ++stop;
        }
        return TagText.mid(start - 1, stop - start);
    }
}
