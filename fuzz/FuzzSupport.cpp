/*
 * Shared helpers of the fuzz targets. Fail reports a broken property on stderr and aborts.
 * ScratchFile writes input bytes to named files inside one temporary folder.
 */
#include "FuzzTargets.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace vantorfuzz {

void Fail(const char *target, const QString &what)
{
    std::fprintf(stderr, "fuzz target %s: %s\n", target, qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

QString ScratchFile(const QString &name, const uint8_t *data, size_t size)
{
    // The folder is made on the first call and kept for the process. A later call with the same
    // name truncates and overwrites that file.
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        Fail("scratch", QStringLiteral("cannot write ") + path);
    return path;
}

} // namespace vantorfuzz
