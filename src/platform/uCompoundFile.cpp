// glib's headers use names that Qt turns into macros: they come first.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "uCompoundFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

// How long a commit waits for another program's commit to finish.
constexpr int kLockWaitMs = 30000;
// The longest element name isValidName accepts.
constexpr int kMaxNameLength = 31;
// readTree and isCompoundFile compare a file's first eight bytes with this.
const QByteArray kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// Temporary files are named target name, this infix, then eight hex digits; writeBeside both makes
// them and clears leftovers by that pattern.
const QString kTempInfix = QStringLiteral(".tmp-");

// Process-wide and shared by every handle; set only through setBeforeRenameHook.
CompoundStorage::BeforeRenameHook g_beforeRename = nullptr;

void initGsf()
{
    // call_once makes gsf_init run once per process, even when the first reads or writes come from
    // several threads.
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// One element of the in-memory tree: a storage uses children, a stream uses data. Each parent owns
// its subtree through unique_ptr, so remove frees everything below. Children keep insertion order,
// which writeChildren and elements() pass on.
struct Node
{
    QString name;
    bool storage = true;
    QByteArray data;
    std::vector<std::unique_ptr<Node>> children;

    Node *find(const QString &childName) const
    {
        for (const auto &c : children) {
            // Names match case-insensitively and the first match wins.
            if (c->name.compare(childName, Qt::CaseInsensitive) == 0)
                return c.get();
        }
        return nullptr;
    }

    // No duplicate check here; every caller looks the name up with find first.
    Node *add(const QString &childName, bool isStorage)
    {
        auto node = std::make_unique<Node>();
        node->name = childName;
        node->storage = isStorage;
        children.push_back(std::move(node));
        return children.back().get();
    }

    void remove(const QString &childName)
    {
        for (auto it = children.begin(); it != children.end(); ++it) {
            if ((*it)->name.compare(childName, Qt::CaseInsensitive) == 0) {
                children.erase(it);
                return;
            }
        }
    }
};

// One change of a handle, replayed onto the file's current tree at commit.
// Replaying is forgiving: missing parents are made, so a change lands even
// when another program removed its section meanwhile.
enum class OpKind { MakeStorage, MakeStream, Remove, Resize, Write };

// A journal entry. path runs from the root and ends with the element's stored name. offset is the
// new size for Resize and the write position for Write; bytes is used only by Write.
struct Op
{
    Op(OpKind k, QStringList p, qint64 off = 0, QByteArray b = {})
        : kind(k)
        , path(std::move(p))
        , offset(off)
        , bytes(std::move(b))
    {
    }

    OpKind kind;
    QStringList path;
    qint64 offset;
    QByteArray bytes;
};

bool isValidName(const QString &name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
            return false;
    }
    return true;
}

// An empty path gives the root. Null comes back when a name is missing or an element on the way is
// a stream; the last element may be either kind.
Node *findPath(Node *root, const QStringList &path)
{
    Node *node = root;
    for (const QString &name : path) {
        if (!node || !node->storage)
            return nullptr;
        node = node->find(name);
    }
    return node;
}

// Creates any missing storage along the path and replaces a stream in the way with an empty
// storage. Replay therefore always reaches a storage, whatever another program has changed there.
Node *ensureStorages(Node &root, const QStringList &path)
{
    Node *node = &root;
    for (const QString &name : path) {
        Node *child = node->find(name);
        if (child && !child->storage) {
            node->remove(name);
            child = nullptr;
        }
        node = child ? child : node->add(name, true);
    }
    return node;
}

Node *ensureLeaf(Node &root, const QStringList &path, bool storage)
{
    // path must hold at least one name, since path.last() is taken.
    Node *parent = ensureStorages(root, path.mid(0, path.size() - 1));
    const QString &leaf = path.last();
    Node *node = parent->find(leaf);
    // A leaf of the other kind is dropped and recreated empty; one of the right kind keeps its
    // children or data.
    if (node && node->storage != storage) {
        parent->remove(leaf);
        node = nullptr;
    }
    return node ? node : parent->add(leaf, storage);
}

void applyOp(Node &root, const Op &op)
{
    switch (op.kind) {
    case OpKind::MakeStorage:
        ensureLeaf(root, op.path, true);
        break;
    case OpKind::MakeStream:
        ensureLeaf(root, op.path, false);
        break;
    case OpKind::Remove:
        // Removing an element that is already gone, or whose parent is gone, does nothing.
        if (Node *parent = findPath(&root, op.path.mid(0, op.path.size() - 1)); parent && parent->storage)
            parent->remove(op.path.last());
        break;
    case OpKind::Resize: {
        Node *s = ensureLeaf(root, op.path, false);
        const qint64 old = s->data.size();
        // A 10-byte stream resized to 16 gets bytes 10 to 15 zeroed; resized to 4, it loses
        // everything from byte 4 on.
        s->data.resize(op.offset);
        if (op.offset > old)
            std::memset(s->data.data() + old, 0, op.offset - old);
        break;
    }
    case OpKind::Write: {
        Node *s = ensureLeaf(root, op.path, false);
        const qint64 end = op.offset + op.bytes.size();
        const qint64 old = s->data.size();
        // Writing 4 bytes at offset 20 into a 10-byte stream grows it to 24 and zeroes bytes 10 to
        // 19; the copy then fills 20 to 23.
        if (end > old) {
            s->data.resize(end);
            std::memset(s->data.data() + old, 0, end - old);
        }
        std::memcpy(s->data.data() + op.offset, op.bytes.constData(), op.bytes.size());
        break;
    }
    }
}

bool readChildren(GsfInfile *dir, Node &node, QString *error)
{
    const int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        const char *rawName = gsf_infile_name_by_index(dir, i);
        GsfInput *child = gsf_infile_child_by_index(dir, i);
        if (!rawName || !child) {
            if (child)
                g_object_unref(child);
            *error = QStringLiteral("an element of the compound file cannot be read");
            return false;
        }
        const QString name = QString::fromUtf8(rawName);
        bool ok = true;
        // A child counts as a storage when it is an infile reporting a non-negative child count;
        // anything else is read as a stream.
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            ok = readChildren(GSF_INFILE(child), *node.add(name, true), error);
        } else {
            Node *stream = node.add(name, false);
            const gsf_off_t size = gsf_input_size(child);
            // A zero-size stream skips the read and keeps empty data.
            if (size > 0) {
                stream->data.resize(size);
                if (!gsf_input_read(child, size, reinterpret_cast<guint8 *>(stream->data.data()))) {
                    *error = QStringLiteral("the stream \"%1\" cannot be read").arg(name);
                    ok = false;
                }
            }
        }
        g_object_unref(child);
        if (!ok)
            return false;
    }
    return true;
}

std::unique_ptr<Node> readTree(const QByteArray &bytes, QString *error)
{
    if (!bytes.startsWith(kSignature)) {
        *error = QStringLiteral("not a compound file");
        return nullptr;
    }
    initGsf();
    // FALSE keeps gsf from freeing the buffer, which stays owned by bytes.
    GsfInput *input = gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()),
                                           bytes.size(), FALSE);
    GError *gerror = nullptr;
    GsfInfile *ole = gsf_infile_msole_new(input, &gerror);
    g_object_unref(input);
    if (!ole) {
        *error = QStringLiteral("damaged compound file");
        if (gerror) {
            *error += QStringLiteral(": ") + QString::fromUtf8(gerror->message);
            g_error_free(gerror);
        }
        return nullptr;
    }
    auto root = std::make_unique<Node>();
    const bool ok = readChildren(ole, *root, error);
    g_object_unref(ole);
    // Any failure below discards the partly built tree.
    return ok ? std::move(root) : nullptr;
}

bool writeChildren(GsfOutfile *dir, const Node &node)
{
    for (const auto &c : node.children) {
        // The storage flag decides whether gsf makes a directory or a stream child.
        GsfOutput *out = gsf_outfile_new_child(dir, c->name.toUtf8().constData(), c->storage);
        if (!out)
            return false;
        bool ok = true;
        if (c->storage)
            ok = writeChildren(GSF_OUTFILE(out), *c);
        else if (!c->data.isEmpty())
            ok = gsf_output_write(out, c->data.size(), reinterpret_cast<const guint8 *>(c->data.constData()));
        // Each child is closed even after a failed write, and a failed close also fails the build.
        ok = gsf_output_close(out) && ok;
        g_object_unref(out);
        if (!ok)
            return false;
    }
    return true;
}

bool writeTree(const Node &root, QByteArray *bytes)
{
    initGsf();
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    bool ok = ole && writeChildren(ole, root);
    if (ole) {
        // Closing the outfile finishes the compound file; only then are the sink's bytes complete.
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    if (ok) {
        const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        const gsf_off_t size = gsf_output_size(sink);
        *bytes = QByteArray(reinterpret_cast<const char *>(data), size);
    }
    // Closing the compound file closed its sink too.
    g_object_unref(sink);
    return ok;
}

bool readFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    *bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = f.errorString();
        return false;
    }
    return true;
}

void syncFolder(const QString &folder)
{
    // Syncing the folder records the rename itself on disk; an open or sync failure here is
    // ignored.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// Shared through shared_ptr by every handle on one file. root is the tree all handles read and
// change. journal holds the changes applied since the last successful commit.
class CompoundFileState
{
public:
    QString path;
    std::unique_ptr<Node> root = std::make_unique<Node>();
    std::vector<Op> journal;
    // A created file replaces what is on disk at its first commit.
    bool replaceBase = false;
    QString lastError;

    Node *resolve(const QStringList &elementPath) const { return findPath(root.get(), elementPath); }

    // Changes the local tree at once, so every handle sees the change, and records it for replay
    // at commit.
    void apply(Op op)
    {
        applyOp(*root, op);
        journal.push_back(std::move(op));
    }

    bool fail(const QString &why)
    {
        lastError = why;
        return false;
    }

    bool commit();

private:
    bool writeBeside(const QString &target, const QByteArray &bytes);
};

bool CompoundFileState::commit()
{
    // With no changes and no pending replacement, the file is not touched or locked.
    if (journal.empty() && !replaceBase)
        return true;

    // Write beside the file a link points at, so the link stays a link.
    QString target = path;
    const QFileInfo info(path);
    if (info.exists())
        target = info.canonicalFilePath();

    QLockFile lock(target + QStringLiteral(".lock"));
    // Waits up to thirty seconds for the lock file.
    if (!lock.tryLock(kLockWaitMs))
        return fail(QStringLiteral("%1 stays locked by another program").arg(path));

    std::unique_ptr<Node> base;
    // A created file starts from an empty tree, so disk contents are ignored.
    if (replaceBase) {
        base = std::make_unique<Node>();
    } else {
        if (!QFileInfo::exists(target))
            return fail(QStringLiteral("%1 no longer exists").arg(path));
        QByteArray bytes;
        QString why;
        if (!readFile(target, &bytes, &why) || !(base = readTree(bytes, &why)))
            return fail(QStringLiteral("%1 cannot be read again: %2").arg(path, why));
    }
    for (const Op &op : journal)
        applyOp(*base, op);

    QByteArray bytes;
    if (!writeTree(*base, &bytes))
        return fail(QStringLiteral("%1: the compound file cannot be built").arg(path));
    if (!writeBeside(target, bytes))
        return false;

    // The handle adopts the merged tree only after the rename succeeded. A failed commit keeps
    // tree, journal and replaceBase for another try.
    root = std::move(base);
    journal.clear();
    replaceBase = false;
    lastError.clear();
    return true;
}

bool CompoundFileState::writeBeside(const QString &target, const QByteArray &bytes)
{
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const QString prefix = targetInfo.fileName() + kTempInfix;

    // Only a lock holder writes these, so any found now were left by a crash.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        // Matches only the prefix followed by exactly eight characters, the length of the names
        // made below.
        if (entry.startsWith(prefix) && entry.size() == prefix.size() + 8)
            QFile::remove(folder + u'/' + entry);
    }

    QFile temp;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Every value from 0x10000000 up to below 0xFFFFFFFF prints as eight hex digits. NewOnly
        // refuses an existing name, so a clash just takes another of the sixteen tries.
        const QString name = prefix + QString::number(QRandomGenerator::global()->bounded(0x10000000u, 0xFFFFFFFFu), 16);
        temp.setFileName(folder + u'/' + name);
        if (temp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
    }
    if (!temp.isOpen())
        return fail(QStringLiteral("%1: no new file can be made beside it: %2").arg(path, temp.errorString()));

    // The project file holds a (scrambled) password: a new file is the
    // owner's alone; a rewrite keeps the permissions the file has.
    temp.setPermissions(targetInfo.exists() ? QFile::permissions(target) : QFile::ReadOwner | QFile::WriteOwner);

    // The file must be fully written, flushed and synced before the rename, so the rename never
    // exposes unsynced bytes.
    const bool written = temp.write(bytes) == bytes.size() && temp.flush() && ::fsync(temp.handle()) == 0;
    const QString tempPath = temp.fileName();
    temp.close();
    if (!written) {
        QFile::remove(tempPath);
        return fail(QStringLiteral("%1: the new file cannot be written: %2").arg(path, temp.errorString()));
    }

    if (g_beforeRename)
        g_beforeRename(tempPath, target);

    // rename replaces the target in one step, so readers see either the old file or the new one.
    if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tempPath);
        return fail(QStringLiteral("%1 cannot be replaced: %2").arg(path, why));
    }
    syncFolder(folder);
    return true;
}

// --- CompoundStorage ---------------------------------------------------------

CompoundStorage::CompoundStorage(std::shared_ptr<CompoundFileState> file, QStringList path)
    : m_file(std::move(file))
    , m_path(std::move(path))
{
}

CompoundStorage::~CompoundStorage() = default;

bool CompoundStorage::isCompoundFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(kSignature.size()) == kSignature;
}

std::unique_ptr<CompoundStorage> CompoundStorage::open(const QString &path, QString *error)
{
    QString why;
    QByteArray bytes;
    std::unique_ptr<Node> tree;
    if (!readFile(path, &bytes, &why) || !(tree = readTree(bytes, &why))) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return nullptr;
    }
    auto state = std::make_shared<CompoundFileState>();
    state->path = path;
    state->root = std::move(tree);
    return std::unique_ptr<CompoundStorage>(new CompoundStorage(std::move(state), {}));
}

std::unique_ptr<CompoundStorage> CompoundStorage::create(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists() || info.isDir()) {
        if (error)
            *error = QStringLiteral("%1: no such folder, or a folder of that name").arg(path);
        return nullptr;
    }
    auto state = std::make_shared<CompoundFileState>();
    state->path = path;
    state->replaceBase = true;
    return std::unique_ptr<CompoundStorage>(new CompoundStorage(std::move(state), {}));
}

std::unique_ptr<CompoundStorage> CompoundStorage::openStorage(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    // Starts from this handle's own element, so names are relative to it.
    Node *node = m_file->resolve(m_path);
    QStringList path = m_path;
    for (const QString &part : name.split(u'\\')) {
        if (!node || !node->storage || part.isEmpty())
            return nullptr;
        node = node->find(part);
        if (node)
            path.append(node->name);
    }
    if (!node || !node->storage)
        return nullptr;
    return std::unique_ptr<CompoundStorage>(new CompoundStorage(m_file, path));
}

std::unique_ptr<CompoundStorage> CompoundStorage::createStorage(const QString &name, bool replace)
{
    Node *parent = m_file->resolve(m_path);
    if (!parent || !parent->storage || !isValidName(name))
        return nullptr;
    if (parent->find(name)) {
        if (!replace)
            return nullptr;
        // The Remove is journaled before MakeStorage so replay also clears whatever of that name
        // the disk version holds.
        m_file->apply({OpKind::Remove, m_path + QStringList{name}});
    }
    m_file->apply({OpKind::MakeStorage, m_path + QStringList{name}});
    return std::unique_ptr<CompoundStorage>(new CompoundStorage(m_file, m_path + QStringList{name}));
}

std::unique_ptr<CompoundStream> CompoundStorage::openStream(const QString &name)
{
    Node *parent = m_file->resolve(m_path);
    if (!parent || !parent->storage || name.isEmpty())
        return nullptr;
    Node *node = parent->find(name);
    if (!node || node->storage)
        return nullptr;
    // The stored name is used, so the stream handle keeps the tree's case.
    return std::unique_ptr<CompoundStream>(new CompoundStream(m_file, m_path + QStringList{node->name}));
}

std::unique_ptr<CompoundStream> CompoundStorage::createStream(const QString &name, bool replace)
{
    Node *parent = m_file->resolve(m_path);
    if (!parent || !parent->storage || !isValidName(name))
        return nullptr;
    if (parent->find(name)) {
        if (!replace)
            return nullptr;
        m_file->apply({OpKind::Remove, m_path + QStringList{name}});
    }
    m_file->apply({OpKind::MakeStream, m_path + QStringList{name}});
    return std::unique_ptr<CompoundStream>(new CompoundStream(m_file, m_path + QStringList{name}));
}

bool CompoundStorage::destroyElement(const QString &name)
{
    Node *parent = m_file->resolve(m_path);
    if (!parent || !parent->storage || name.isEmpty())
        return false;
    Node *node = parent->find(name);
    if (!node)
        return false;
    // Journaled by stored name; replay matches case-insensitively anyway.
    m_file->apply({OpKind::Remove, m_path + QStringList{node->name}});
    return true;
}

QList<CompoundElement> CompoundStorage::elements() const
{
    QList<CompoundElement> list;
    Node *node = m_file->resolve(m_path);
    if (!node || !node->storage)
        return list;
    for (const auto &c : node->children)
        list.append({c->name, c->storage ? CompoundElementKind::Storage : CompoundElementKind::Stream});
    return list;
}

bool CompoundStorage::commit()
{
    // Only the root writes; a sub-storage just reports whether its element still exists.
    if (isRoot())
        return m_file->commit();
    if (!isValid())
        return m_file->fail(QStringLiteral("%1: the storage %2 no longer exists").arg(m_file->path, m_path.join(u'\\')));
    return true;
}

bool CompoundStorage::isValid() const
{
    Node *node = m_file->resolve(m_path);
    return node && node->storage;
}

bool CompoundStorage::isRoot() const
{
    return m_path.isEmpty();
}

bool CompoundStorage::hasPendingChanges() const
{
    // The journal is shared, so this is true for changes made through any handle on the file.
    return !m_file->journal.empty() || m_file->replaceBase;
}

QString CompoundStorage::fileName() const
{
    return m_file->path;
}

QString CompoundStorage::lastError() const
{
    return m_file->lastError;
}

void CompoundStorage::setBeforeRenameHook(BeforeRenameHook hook)
{
    g_beforeRename = hook;
}

// --- CompoundStream ----------------------------------------------------------

CompoundStream::CompoundStream(std::shared_ptr<CompoundFileState> file, QStringList path)
    : m_file(std::move(file))
    , m_path(std::move(path))
{
}

CompoundStream::~CompoundStream() = default;

qint64 CompoundStream::size() const
{
    Node *node = m_file->resolve(m_path);
    // Also -1 when the path now names a storage.
    return node && !node->storage ? node->data.size() : -1;
}

bool CompoundStream::setSize(qint64 newSize)
{
    if (newSize < 0 || size() < 0)
        return false;
    // A resize to the current size is not journaled.
    if (newSize != size())
        m_file->apply({OpKind::Resize, m_path, newSize});
    return true;
}

bool CompoundStream::seek(qint64 newPos)
{
    // A position past the end is allowed. Reading there yields nothing, and writing there
    // zero-fills the gap.
    if (newPos < 0 || size() < 0)
        return false;
    m_pos = newPos;
    return true;
}

QByteArray CompoundStream::read(qint64 maxSize)
{
    Node *node = m_file->resolve(m_path);
    if (!node || node->storage || maxSize <= 0 || m_pos >= node->data.size())
        return {};
    // mid clips at the end, so the position advances only by the bytes actually returned.
    const QByteArray bytes = node->data.mid(m_pos, maxSize);
    m_pos += bytes.size();
    return bytes;
}

QByteArray CompoundStream::readAll()
{
    // Clamped to zero, so a position past the end reads nothing.
    return read(qMax<qint64>(0, size() - m_pos));
}

bool CompoundStream::write(const QByteArray &bytes)
{
    if (size() < 0)
        return false;
    // Empty writes are not journaled, so they never create a commit on their own.
    if (!bytes.isEmpty())
        m_file->apply({OpKind::Write, m_path, m_pos, bytes});
    m_pos += bytes.size();
    return true;
}
