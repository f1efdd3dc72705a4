/*
 * String helpers for links and files. They split an address into server, folder and extension,
 * resolve a page's links against a base address, strip file schemes off local links, replace text
 * ignoring case, read a file as text and create temporary files. Only FileAsText and
 * RendererTempFile use files, and none of the routines keeps state of its own.
 */
#include "uhtmlun2.h"

#include "uFolders.h"
#include "uTextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>


// Everything with code 32 or below counts as a blank, control characters included.
QString TrimBlanks(const QString &s)
{
    int b = 0;
    int e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

bool IsRemoteName(const QString &name)
{
    return name.contains(QLatin1String("http://")) || name.contains(QLatin1String("ftp://"));
}

QString LinkServer(const QString &url)
{
    const int scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return url;
    const int slash = url.indexOf(QLatin1Char('/'), scheme + 3);
    return slash < 0 ? url : url.left(slash);
}

// Positions are 1-based. The result is 0 when part is absent, and -1 when start is outside 1 to
// size + 1.
int PosAfter(const QString &part, const QString &text, int start)
{
    if (start < 1 || start > text.size() + 1)
        return -1;
    return text.indexOf(part, start - 1) + 1;
}

// True when the URL has no "/" after its "://" (just a scheme and a server).
static bool hasNoPathSlash(const QString &url)
{
    const int scheme = url.indexOf(QLatin1String("://"));
    const int from = scheme < 0 ? 0 : scheme + 3;
    return url.indexOf(QLatin1Char('/'), from) < 0;
}

QString CombineLink(const QString &base, const QString &link)
{
    if (base.isEmpty() || link.contains(QLatin1String("://")) || link.contains(QLatin1String("mailto:"))
        || link.startsWith(QLatin1Char('#')))
        return link;
    if (link.isEmpty())
        return base;
    QString l = link;
    if (l.startsWith(QLatin1String("./")))
        l.remove(0, 2);
    if (l.startsWith(QLatin1Char('/')))
        return LinkServer(base) + l;
    QString b = base;
    if (hasNoPathSlash(b))
        b += QLatin1Char('/');
    const int lastSlash = b.lastIndexOf(QLatin1Char('/'));
    const int lastDot = b.lastIndexOf(QLatin1Char('.'));
    if (lastSlash < lastDot)
        b.truncate(lastSlash + 1);
    if (b.endsWith(QLatin1Char('/')))
        return b + l;
    return b + QLatin1Char('/') + l;
}

QString LinkFolder(const QString &url)
{
    QString u = url;
    if (hasNoPathSlash(u))
        u += QLatin1Char('/');
    const int lastSlash = u.lastIndexOf(QLatin1Char('/'));
    const int lastDot = u.lastIndexOf(QLatin1Char('.'));
    if (lastSlash < lastDot) {
        const int cut = std::max(lastSlash, int(u.lastIndexOf(QLatin1Char(':'))));
        u.truncate(cut + 1);
    }
    return u;
}

// The result is empty when the last dot lies before the last "/" or ":".
QString LinkExtension(const QString &url)
{
    const int dot = url.lastIndexOf(QLatin1Char('.'));
    const int slash = url.lastIndexOf(QLatin1Char('/'));
    const int colon = url.lastIndexOf(QLatin1Char(':'));
    if (dot >= 0 && dot > slash && dot > colon)
        return url.mid(dot);
    return QString();
}

// Local paths keep their letter case and their "/" separators: file names
// are case-sensitive here. Only the "file:" scheme is taken off, so that
// "file:///home/a.htm" becomes "/home/a.htm".
QString LinkToLocalPath(const QString &link)
{
    if (!link.contains(QLatin1Char('/')))
        return link;
    QString s = link;
    const int at = s.indexOf(QLatin1String("file://"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        s.remove(at, 7);
    return s;
}

QString FileLinkToPath(const QString &link)
{
    QString s = TrimBlanks(link);
    const int at = s.indexOf(QLatin1String("///"));
    if (at >= 0)
        s.remove(0, at + 2);
    return s;
}

// Matching resumes after each replacement, so newText is never searched again.
QString ReplaceNoCase(const QString &text, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return text;
    QString result;
    int from = 0;
    for (;;) {
        const int at = text.indexOf(oldText, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += newText;
        from = at + oldText.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

// The text of a file as the platform reads files (UTF-8 when valid, else
// Windows-1252), with CRLF line ends made LF; empty when it cannot be read.
QString FileAsText(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = vantor::decodeText(f.readAll()).text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The renderer's temporary files live in the program's private folder.
QString TempFolderPath()
{
    QString dir = VantorFolders::tempFolder();
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

// Auto-removal is off, so the file stays on disk after return. The result is empty when the file
// cannot be created.
QString RendererTempFile()
{
    QTemporaryFile f(TempFolderPath() + QStringLiteral("/~vtXXXXXX.tmp"));
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    return f.fileName();
}
