// The path and URL routines: the first line is a base (a file or a page
// address), the second a link. A URL mapped below a local root never leaves
// it, and an expanded path is normalised.
#include "FuzzTargets.h"

#include "uPathHelpers.h"

#include <QStringList>

namespace vantorfuzz {

namespace {

bool hasDotComponent(const QString &path)
{
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return true;
    }
    return false;
}

} // namespace

void FuzzPaths(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const int cut = int(input.indexOf(QLatin1Char('\n')));
    const QString base = cut < 0 ? input : input.left(cut);
    const QString link = cut < 0 ? QString() : input.mid(cut + 1);

    const QString root = QStringLiteral("/grab/site");
    const QString mapped = MapURLToLocalFolder(root + QLatin1Char('/'), link);
    if (mapped != root && (!mapped.startsWith(root + QLatin1Char('/')) || hasDotComponent(mapped)))
        Fail("paths", QStringLiteral("URL \"%1\" maps outside the root: \"%2\"").arg(link, mapped));

    const QString expanded = ExpandRelativePath(QStringLiteral("/srv/site/pages/p.htm"), link);
    if (!expanded.isEmpty() && (!expanded.startsWith(QLatin1Char('/')) || hasDotComponent(expanded)
                                || expanded.contains(QLatin1String("//"))))
        Fail("paths", QStringLiteral("link \"%1\" expands to \"%2\"").arg(link, expanded));
    ExpandRelativePath(base, link);
    MakeRelativePath(base, link);

    ResolveURL(link, base);
    QString protocol, rest, host, path, fileName;
    SplitURL(base, protocol, rest, host, path, fileName);
    IsAbsoluteURL(link);
    ExtractURLFolder(link);
    FileURLToPath(link);
    RemoveFileExt(link);
    PathJoin(base, link);
    URLPathToFolder(link);
    ExtractHTMLAttribute(base, link);
    SkipBlanks(int(size % 7), link);
}

} // namespace vantorfuzz
