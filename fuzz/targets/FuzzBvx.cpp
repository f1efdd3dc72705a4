// The importer of the sibling editor's ".bvx" pages, from a file and record
// by record from memory.
#include "FuzzTargets.h"

#include "uReadVTX.h"

#include <QBuffer>

namespace vantorfuzz {

void FuzzBvx(const uint8_t *data, size_t size)
{
    try {
        ImportBrevantDocument(ScratchFile(QStringLiteral("page.bvx"), data, size));
    } catch (const EBrevantError &) {
        // A damaged file ends the import with this error.
    }
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        bool atEnd = false;
        while (!atEnd)
            ReadBrevantRecord(buffer, &atEnd);
    } catch (const EBrevantError &) {
        // Reading past the end of the bytes ends the walk with this error.
    }
}

} // namespace vantorfuzz
