#pragma once
// Compound files (the MS-OLE structured storage format) held in memory.
//
// A root handle reads the whole file when it is opened and keeps the tree of
// storages and streams in memory; every change goes to that tree and to a
// journal of this handle's own changes. Commit takes a lock file beside the
// compound file, reads the file again, replays the journal onto what is on
// disk now, writes a new compound file beside it and renames it over the old
// one. So several programs can share one file, each keeps its own changes,
// and a crash leaves either the old file or the new one, never half of one.
//
// Sub-storage and stream handles name their element by its path from the
// root; they share the root's tree and stay usable after the root handle is
// released. Element names are case-insensitive and case-preserving, at most
// 31 characters, without '/', '\', ':' or '!'.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CompoundFileState;
class CompoundStream;

enum class CompoundElementKind { Storage, Stream };

struct CompoundElement
{
    QString name;
    CompoundElementKind kind;
};

class CompoundStorage
{
public:
    ~CompoundStorage();
    CompoundStorage(const CompoundStorage &) = delete;
    CompoundStorage &operator=(const CompoundStorage &) = delete;

    // True when the file starts with the compound-file signature.
    static bool isCompoundFile(const QString &path);

    // Opens an existing compound file for reading and writing (transacted:
    // nothing reaches the disk before commit()). Null when the file is
    // missing or is not a readable compound file; *error tells why.
    static std::unique_ptr<CompoundStorage> open(const QString &path, QString *error = nullptr);

    // Starts a new, empty compound file at path that replaces whatever is
    // there at the first commit(). Null when the folder does not exist.
    // A file made new is readable by its owner only; rewrites keep the
    // permissions a file has.
    static std::unique_ptr<CompoundStorage> create(const QString &path, QString *error = nullptr);

    // Opens the sub-storage name; a path of names separated by '\' is
    // followed level by level. Null when it is missing or a stream.
    std::unique_ptr<CompoundStorage> openStorage(const QString &name);
    // Creates the direct child storage name. Without replace it fails when an
    // element of that name exists; with replace that element is destroyed.
    std::unique_ptr<CompoundStorage> createStorage(const QString &name, bool replace = false);

    // The same for streams.
    std::unique_ptr<CompoundStream> openStream(const QString &name);
    std::unique_ptr<CompoundStream> createStream(const QString &name, bool replace = false);

    // Destroys the direct child name with everything below it; false when
    // there is no such element.
    bool destroyElement(const QString &name);

    // The direct children, in the order the tree holds them.
    QList<CompoundElement> elements() const;

    // On the root: writes the changes of this handle to the file (see above);
    // false on failure, with lastError() telling why and the changes still
    // pending. On a sub-storage there is nothing to do: its changes belong to
    // the root's transaction.
    bool commit();

    // True while this handle's element still exists in the tree.
    bool isValid() const;
    bool isRoot() const;
    bool hasPendingChanges() const;

    // The path of the compound file.
    QString fileName() const;
    // The reason of the last failure of any handle on this file.
    QString lastError() const;

    // Called by commit() after the new file is written and synced and before
    // it is renamed over the old one. Lets tests stop a program right there.
    using BeforeRenameHook = void (*)(const QString &newFile, const QString &target);
    static void setBeforeRenameHook(BeforeRenameHook hook);

private:
    CompoundStorage(std::shared_ptr<CompoundFileState> file, QStringList path);

    std::shared_ptr<CompoundFileState> m_file;
    QStringList m_path;

    friend class CompoundStream;
};

// A stream inside a compound file, with a position for reading and writing.
class CompoundStream
{
public:
    ~CompoundStream();
    CompoundStream(const CompoundStream &) = delete;
    CompoundStream &operator=(const CompoundStream &) = delete;

    // -1 when the stream no longer exists.
    qint64 size() const;
    // Grows with zero bytes or cuts off the end.
    bool setSize(qint64 size);
    bool seek(qint64 pos);
    qint64 pos() const { return m_pos; }
    // At most maxSize bytes from the position on; the position moves on.
    QByteArray read(qint64 maxSize);
    QByteArray readAll();
    // Writes at the position, growing the stream as needed; false when the
    // stream no longer exists.
    bool write(const QByteArray &bytes);

private:
    friend class CompoundStorage;
    CompoundStream(std::shared_ptr<CompoundFileState> file, QStringList path);

    std::shared_ptr<CompoundFileState> m_file;
    QStringList m_path;
    qint64 m_pos = 0;
};
