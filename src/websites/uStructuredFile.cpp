/*
 * Stores typed values in a compound file whose sections are sub-storages and whose keys are
 * streams inside them. Integers are four little-endian bytes, booleans one byte, and strings are
 * text decoded by vantor::decodeText and written as UTF-8 or, where it fits, Windows-1252. Readers
 * open without creating and fall back to a default or empty result when the section, key or bytes
 * are missing. Writers create the section and stream as needed, write, then commit the root
 * storage. The Update functions compare the stored content first and skip both the write and the
 * commit when nothing would change.
 */
#include "uStructuredFile.h"

#include "uTextEncoding.h"

#include <QtEndian>
#include <QtGlobal>

namespace {

QString decodeText(const QByteArray &bytes)
{
    // Only the decoded text is kept; the rest of the decode result is dropped.
    return vantor::decodeText(bytes).text;
}

QByteArray encodeInteger(qint32 value)
{
    QByteArray bytes(4, '\0');
    // The byte order is fixed whatever the host, so 21 is stored as 15 00 00 00.
    qToLittleEndian(value, bytes.data());
    return bytes;
}

bool commitReported(CompoundStorage &storage)
{
    if (storage.commit())
        return true;
    // The failure is logged here, and returning false lets each writer report it to its caller.
    qWarning("Saving %s failed: %s", qPrintable(storage.fileName()), qPrintable(storage.lastError()));
    return false;
}

std::unique_ptr<CompoundStream> openValue(CompoundStorage *Storage, const QString &Section, const QString &Key)
{
    auto section = StgOpenSection(Storage, Section, false);
    // This opens without creating, so a missing section or key gives null and the reader returns
    // its default.
    return section ? section->openStream(Key) : nullptr;
}

// The stream Key of Section, each made when missing.
std::unique_ptr<CompoundStream> makeValue(CompoundStorage *Storage, const QString &Section, const QString &Key)
{
    auto section = StgOpenSection(Storage, Section, true);
    if (!section)
        return nullptr;
    auto stream = section->openStream(Key);
    // An existing stream is reused so that its content is overwritten in place.
    return stream ? std::move(stream) : section->createStream(Key);
}

bool writeAt0(CompoundStorage *Storage, const QString &Section, const QString &Key, const QByteArray &bytes)
{
    auto stream = makeValue(Storage, Section, Key);
    // The commit runs only after the seek and write have succeeded; the first step that fails
    // stops the chain.
    return stream && stream->seek(0) && stream->write(bytes) && commitReported(*Storage);
}

bool replaceContent(CompoundStorage *Storage, CompoundStream &stream, const QByteArray &bytes)
{
    // Resizing first drops any longer old content, so replacing "abcdef" with "xy" leaves a stream
    // of exactly 2 bytes.
    return stream.setSize(bytes.size()) && stream.seek(0) && stream.write(bytes) && commitReported(*Storage);
}

QStringList listElements(CompoundStorage *Storage, const QString &Section, CompoundElementKind kind)
{
    QStringList names;
    if (auto section = StgOpenSection(Storage, Section, false)) {
        for (const CompoundElement &e : section->elements()) {
            if (e.kind == kind)
                names.append(e.name);
        }
    }
    return names;
}

} // namespace

bool StgCommit(CompoundStorage *Storage)
{
    return Storage && commitReported(*Storage);
}

std::unique_ptr<CompoundStorage> StgOpenSection(CompoundStorage *Storage, const QString &Name, bool Create)
{
    // A null storage or an empty name gives null.
    if (!Storage || Name.isEmpty())
        return nullptr;
    auto section = Storage->openStorage(Name);
    if (!section && Create)
        section = Storage->createStorage(Name);
    return section;
}

QString StgReadString(CompoundStorage *Storage, const QString &Section, const QString &Key)
{
    auto stream = openValue(Storage, Section, Key);
    return stream ? decodeText(stream->readAll()) : QString();
}

bool StgIsWindows1252(const QByteArray &Bytes)
{
    // Bytes that are not valid UTF-8 are taken to be Windows-1252.
    return !vantor::isValidUtf8(Bytes);
}

QByteArray StgEncodeString(const QString &Value, bool Windows1252)
{
    if (Windows1252) {
        bool fits = false;
        QByteArray bytes = vantor::encodeText(Value, vantor::TextEncoding::Windows1252, &fits);
        // Text containing characters that Windows-1252 cannot hold is written as UTF-8 instead.
        if (fits)
            return bytes;
    }
    return Value.toUtf8();
}

bool StgWriteString(CompoundStorage *Storage, const QString &Section, const QString &Key, const QString &Value,
                    bool Windows1252)
{
    // An empty Value leaves any stored text as it is and creates no section or stream.
    if (Value.isEmpty())
        return true;
    auto stream = makeValue(Storage, Section, Key);
    if (!stream)
        return false;
    // A value already stored as Windows-1252 keeps that encoding when it is rewritten.
    const bool older = Windows1252 || StgIsWindows1252(stream->readAll());
    return replaceContent(Storage, *stream, StgEncodeString(Value, older));
}

qint32 StgReadInteger(CompoundStorage *Storage, const QString &Section, const QString &Key, qint32 Default)
{
    auto stream = openValue(Storage, Section, Key);
    const QByteArray bytes = stream ? stream->read(4) : QByteArray();
    // A missing stream, or one shorter than 4 bytes, gives Default.
    return bytes.size() == 4 ? qFromLittleEndian<qint32>(bytes.constData()) : Default;
}

bool StgWriteInteger(CompoundStorage *Storage, const QString &Section, const QString &Key, qint32 Value)
{
    return writeAt0(Storage, Section, Key, encodeInteger(Value));
}

bool StgReadBool(CompoundStorage *Storage, const QString &Section, const QString &Key, bool Default)
{
    auto stream = openValue(Storage, Section, Key);
    const QByteArray bytes = stream ? stream->read(1) : QByteArray();
    // Any nonzero byte reads as true.
    return bytes.size() == 1 ? bytes[0] != 0 : Default;
}

bool StgWriteBool(CompoundStorage *Storage, const QString &Section, const QString &Key, bool Value)
{
    return writeAt0(Storage, Section, Key, QByteArray(1, Value ? '\1' : '\0'));
}

bool StgWriteBuffer(CompoundStorage *Storage, const QString &Section, const QString &Key, const QByteArray &Buffer)
{
    return writeAt0(Storage, Section, Key, Buffer);
}

QByteArray StgReadBuffer(CompoundStorage *Storage, const QString &Section, const QString &Key, qint64 Size)
{
    auto stream = openValue(Storage, Section, Key);
    return stream ? stream->read(Size) : QByteArray();
}

bool StgDeleteValue(CompoundStorage *Storage, const QString &Name)
{
    if (!Storage)
        return false;
    // Only the commit result is returned; the result of destroying the element is not checked.
    Storage->destroyElement(Name);
    return commitReported(*Storage);
}

QStringList StgListValues(CompoundStorage *Storage, const QString &Section)
{
    return listElements(Storage, Section, CompoundElementKind::Stream);
}

QStringList StgListSections(CompoundStorage *Storage, const QString &Section)
{
    return listElements(Storage, Section, CompoundElementKind::Storage);
}

bool StgUpdateString(CompoundStorage *Storage, const QString &Section, const QString &Key, const QString &Value)
{
    auto stream = makeValue(Storage, Section, Key);
    if (!stream)
        return false;
    const QByteArray stored = stream->readAll();
    // The comparison is on decoded text, so the same text held in the other encoding is left as it
    // is and not committed.
    if (decodeText(stored) == Value)
        return true;
    return replaceContent(Storage, *stream, StgEncodeString(Value, StgIsWindows1252(stored)));
}

bool StgUpdateInteger(CompoundStorage *Storage, const QString &Section, const QString &Key, qint32 Value)
{
    auto stream = makeValue(Storage, Section, Key);
    if (!stream)
        return false;
    const QByteArray bytes = encodeInteger(Value);
    // A stream that was just created reads no bytes, so the comparison fails and the value gets
    // written.
    if (stream->read(4) == bytes)
        return true;
    return stream->seek(0) && stream->write(bytes) && commitReported(*Storage);
}

bool StgUpdateBool(CompoundStorage *Storage, const QString &Section, const QString &Key, bool Value)
{
    auto stream = makeValue(Storage, Section, Key);
    if (!stream)
        return false;
    const QByteArray current = stream->read(1);
    // An empty stream always gets written, even when Value is false.
    if (current.size() == 1 && (current[0] != 0) == Value)
        return true;
    return stream->seek(0) && stream->write(QByteArray(1, Value ? '\1' : '\0')) && commitReported(*Storage);
}
