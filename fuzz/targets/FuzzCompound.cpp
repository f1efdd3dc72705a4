// Compound files and the web-site project file: open the bytes as a compound
// file, walk its tree reading every stream, then read every project value
// and record list from it.
#include "FuzzTargets.h"

#include "uCompoundFile.h"
#include "uProjectFile.h"

namespace vantorfuzz {

namespace {

void walk(CompoundStorage &storage, int depth)
{
    // Visits at most nine levels of storages (depth 0 to 8), so the walk stays bounded whatever
    // tree the bytes describe.
    if (depth > 8)
        return;
    for (const CompoundElement &element : storage.elements()) {
        if (element.kind == CompoundElementKind::Stream) {
            // A stream or storage that fails to open is skipped without any check.
            if (auto stream = storage.openStream(element.name)) {
                const qint64 size = stream->size();
                const QByteArray all = stream->readAll();
                // A stream must read back exactly the size it reports. A short or long read is a
                // broken property.
                if (all.size() != size)
                    Fail("compound", QStringLiteral("stream %1 reads %2 of %3 bytes")
                                         .arg(element.name).arg(all.size()).arg(size));
            }
        } else if (auto child = storage.openStorage(element.name)) {
            // Every child storage is walked one level deeper with the same checks.
            walk(*child, depth + 1);
        }
    }
}

} // namespace

void FuzzCompound(const uint8_t *data, size_t size)
{
    const QString path = ScratchFile(QStringLiteral("site.vws"), data, size);
    // Called only for its own checks; its answer is not used, and open below decides whether to go
    // on.
    CompoundStorage::isCompoundFile(path);
    QString error;
    std::unique_ptr<CompoundStorage> root = CompoundStorage::open(path, &error);
    // Bytes that do not open as a compound file end this target here, before any project value is
    // read.
    if (!root)
        return;
    walk(*root, 0);
    // Each project value is read with the reader for its declared type, so every reader meets the
    // damaged tree.
    for (const TProjectValue *value : ProjectValues) {
        switch (value->Type) {
        case TProjectValueType::String:
            ReadProjectString(root.get(), *value, QStringLiteral("0"));
            break;
        case TProjectValueType::Integer:
            ReadProjectInteger(root.get(), *value, QStringLiteral("0"));
            break;
        case TProjectValueType::Boolean:
            ReadProjectBool(root.get(), *value, QStringLiteral("0"));
            break;
        case TProjectValueType::Buffer:
            ReadProjectBuffer(root.get(), *value, 64, QStringLiteral("0"));
            break;
        }
    }
    // The record lists are read after the single values, all from the same opened root.
    ReadTaskFilter(root.get());
    ReadReplaceList(root.get());
    ReadUploadTags(root.get());
    ReadExtensions(root.get());
    ReadTaskList(root.get(), 45000.0);
}

} // namespace vantorfuzz
