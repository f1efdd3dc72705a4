// The FTP listing parser: every line of a listing under every server type,
// with one parser per listing as the listing readers use it. A name that is
// let through as a local name is one path component.
#include "FuzzTargets.h"

#include "FtpListing.h"

#include <QStringList>

namespace vantorfuzz {

void FuzzFtpListing(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int type = ftpstDefault; type <= ftpstVMVPS; ++type) {
        TFtpListParser parser;
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            TFtpListEntry entry;
            if (parser.ParseListLine(FTPServerType(type), line, entry) && UsableAsLocalName(entry.Name)
                && (entry.Name.isEmpty() || entry.Name == QLatin1String(".") || entry.Name == QLatin1String("..")
                    || entry.Name.contains(QLatin1Char('/')) || entry.Name.contains(QChar(0))))
                Fail("ftplisting", QStringLiteral("\"%1\" passes as a local name").arg(entry.Name));
        }
    }
    for (int i = 0; i < 10; ++i) {
        ListingField(lines.value(0), i);
        NameAfterFields(lines.value(0), i);
    }
}

} // namespace vantorfuzz
