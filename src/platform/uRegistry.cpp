/*
 * A registry-style settings store kept in SQLite. Keys form a tree in the keys table, whose three
 * seeded root rows have ids 1 to 3, and values live in vals, found by key id and case-folded name.
 * One process-wide Database, guarded by a recursive mutex, holds the connection. It opens on first
 * use at the default path, or through RegistryDatabase::open, and switches to an in-memory store
 * when the file cannot be used. TRegistry remembers a current key id and path: resolve walks
 * backslash-separated parts from a root or from that key, and the read and write methods act on
 * it. Query and Transaction release statements and transactions on scope exit.
 */
#include "uRegistry.h"
#include "uFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <unistd.h>

ERegistryException::ERegistryException(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// Stored type codes; kept stable because they are part of the file format.
enum StoredType { stString = 1, stExpandString = 2, stBinary = 3, stInteger = 4 };

// Maps a root to its seeded row in schemaSql, for example HKEY_LOCAL_MACHINE to 2.
constexpr qint64 rootId(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return 3;
    case HKEY_LOCAL_MACHINE: return 2;
    case HKEY_CURRENT_USER: break;
    }
    // HKEY_CURRENT_USER breaks out of the switch to here, as does any root not listed, so both use
    // row 1.
    return 1;
}

// Names match case-insensitively through this folded form. The fold columns store it and the
// UNIQUE constraints compare it, while the name columns keep the spelling used when the row was
// created, for listing.
QString fold(const QString &name)
{
    return name.toCaseFolded();
}

// Deleting a key row removes its subkeys and values through ON DELETE CASCADE. That works only
// because prepareSchema turns foreign_keys on for each connection. The seq column records
// insertion order for GetValueNames, and INSERT OR IGNORE stops the roots being added twice on
// later starts.
const char *const schemaSql =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS vals("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB,"
    " UNIQUE(key, fold));"
    "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES"
    " (1, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),"
    " (2, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),"
    " (3, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root');";

// The one connection of the process. Every access holds the mutex.
struct Database
{
    // Recursive because MoveKey holds the lock while resolve takes it again.
    std::recursive_mutex mutex;
    sqlite3 *db = nullptr;
    QString path; // empty for the in-memory store
    // Failure lines printed since the last open; report stops at 10.
    int reported = 0;
    // Set as soon as open is tried, even if it fails, so ensureOpen does not retry the default
    // file after the in-memory fallback.
    bool opened = false;

    void report(const QString &what, int rc)
    {
        // A broken database could repeat the same failure on every access;
        // a few lines are enough to tell the user.
        if (reported >= 10)
            return;
        ++reported;
        // The connection's last error message when there is a connection, otherwise the generic
        // text for the code.
        const char *detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        std::fprintf(stderr, "Vantor: settings store %s: %s (%s)\n",
                     path.isEmpty() ? "(memory)" : qPrintable(path), qPrintable(what), detail);
    }

    // open calls this before it replaces the connection. opened is left as it is.
    void close()
    {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
    }

    // The steps run in order: foreign keys on, a count of the two tables (the first real read of
    // the file), WAL setup when asked, then the schema. A new file counts 0 tables and gets
    // schemaSql; an existing file counts 2 and needs no write.
    static int prepareSchema(sqlite3 *handle, bool wal)
    {
        int rc = sqlite3_exec(handle, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        // Reading the schema first touches the file: a damaged file fails here.
        int tables = 0;
        rc = sqlite3_exec(
            handle, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals');",
            [](void *out, int, char **values, char **) {
                *static_cast<int *>(out) = values[0] ? std::atoi(values[0]) : 0;
                // Returning 0 lets sqlite3_exec go on with the statement.
                return 0;
            },
            &tables, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        if (wal) {
            // Only the first start switches the file to WAL; later starts
            // (maybe while another copy writes) need no lock for it.
            bool isWal = false;
            rc = sqlite3_exec(
                handle, "PRAGMA journal_mode;",
                [](void *out, int, char **values, char **) {
                    *static_cast<bool *>(out) = values[0] && std::strcmp(values[0], "wal") == 0;
                    return 0;
                },
                &isWal, nullptr);
            // Switches to WAL only when the file is not in WAL yet.
            if (rc == SQLITE_OK && !isWal)
                rc = sqlite3_exec(handle, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return rc;
            // The result is ignored: a failure here does not stop the store from opening.
            sqlite3_exec(handle, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        }
        // A partial store (count 1) runs schemaSql again. Its IF NOT EXISTS and INSERT OR IGNORE
        // leave the existing parts alone.
        return tables == 2 ? SQLITE_OK : sqlite3_exec(handle, schemaSql, nullptr, nullptr, nullptr);
    }

    // Result codes are ignored here. The empty path is what isPersistent reads as "not saved to
    // disk".
    void openMemory()
    {
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        path.clear();
        prepareSchema(db, false);
    }

    // Returns false when the in-memory fallback took over, and true when the file is in use.
    bool open(const QString &file, int busyTimeoutMs)
    {
        close();
        opened = true;
        // Gives the new connection a fresh budget of failure lines.
        reported = 0;
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The settings may hold scrambled passwords: the file is the user's alone.
        const QByteArray native = QFile::encodeName(file);
        // O_EXCL creates the file with mode 0600 only when it does not exist yet. An existing file
        // keeps its mode, and the failed open is ignored.
        int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);

        sqlite3 *handle = nullptr;
        // FULLMUTEX puts the connection in SQLite's serialized threading mode.
        int rc = sqlite3_open_v2(native.constData(), &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            // Waits up to busyTimeoutMs for another process's lock before a statement fails with
            // SQLITE_BUSY. ensureOpen passes 15000.
            sqlite3_busy_timeout(handle, busyTimeoutMs);
            rc = prepareSchema(handle, true);
        }
        if (rc == SQLITE_OK) {
            db = handle;
            path = file;
            return true;
        }
        // The message is read before the handle is closed, because sqlite3_errmsg belongs to the
        // handle.
        const QString reason = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                      : QString::fromUtf8(sqlite3_errstr(rc));
        if (handle)
            sqlite3_close_v2(handle);
        std::fprintf(stderr,
                     "Vantor: the settings database \"%s\" cannot be used (%s).\n"
                     "Vantor: starting with default settings; changes made in this session "
                     "will not be saved. The file has been left as it is.\n",
                     qPrintable(file), qPrintable(reason));
        // Falls back to the in-memory store; the file on disk is not touched again.
        openMemory();
        return false;
    }

    void ensureOpen()
    {
        if (!opened)
            open(RegistryDatabase::defaultPath(), 15000);
    }
};

Database &database()
{
    // A function-local static, constructed once on first call; C++ makes that initialisation
    // thread-safe.
    static Database instance;
    return instance;
}

// One prepared statement, finalised on scope exit.
class Query
{
public:
    // When preparing fails, m_stmt stays null. The binds then do nothing and next returns false,
    // so the caller sees "no rows".
    Query(Database &d, const char *sql) : m_d(d)
    {
        m_rc = sqlite3_prepare_v2(d.db, sql, -1, &m_stmt, nullptr);
        if (m_rc != SQLITE_OK)
            d.report(QStringLiteral("cannot prepare a query"), m_rc);
    }
    ~Query() { sqlite3_finalize(m_stmt); }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Query &bind(int i, qint64 v)
    {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Query &bind(int i, const QString &v)
    {
        if (m_stmt) {
            const QByteArray utf8 = v.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed at the end
            // of this block.
            sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    Query &bindBlob(int i, const QByteArray &v)
    {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is available.
    bool next()
    {
        if (!m_stmt)
            return false;
        m_rc = sqlite3_step(m_stmt);
        if (m_rc == SQLITE_ROW)
            return true;
        if (m_rc != SQLITE_DONE)
            m_d.report(QStringLiteral("a settings query failed"), m_rc);
        return false;
    }
    // Runs a statement that returns no rows.
    bool exec()
    {
        // Only SQLITE_DONE counts as success. A failed prepare leaves its error code in m_rc, and
        // a statement that yields a row also gives false.
        next();
        return m_rc == SQLITE_DONE;
    }
    qint64 integer(int c) const { return sqlite3_column_int64(m_stmt, c); }
    QString text(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                                 sqlite3_column_bytes(m_stmt, c));
    }
    QByteArray blob(int c) const
    {
        const void *p = sqlite3_column_blob(m_stmt, c);
        return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, c));
    }
    bool isNull(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }

private:
    Database &m_d;
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// A write transaction that takes the write lock at once, so two processes
// never deadlock upgrading a read lock.
class Transaction
{
public:
    // BEGIN IMMEDIATE takes the write lock at once and waits up to the busy timeout for it.
    explicit Transaction(Database &d) : m_d(d)
    {
        const int rc = sqlite3_exec(d.db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        m_active = rc == SQLITE_OK;
        if (!m_active)
            d.report(QStringLiteral("cannot start a change"), rc);
    }
    // A transaction that was not committed, or whose commit failed, is rolled back here.
    ~Transaction()
    {
        if (m_active)
            sqlite3_exec(m_d.db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    bool active() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        const int rc = sqlite3_exec(m_d.db, "COMMIT;", nullptr, nullptr, nullptr);
        // On failure m_active stays true, so the destructor still rolls back.
        if (rc != SQLITE_OK) {
            m_d.report(QStringLiteral("cannot save a change"), rc);
            return false;
        }
        m_active = false;
        return true;
    }

private:
    Database &m_d;
    bool m_active = false;
};

QStringList splitPath(const QString &path)
{
    // SkipEmptyParts turns "\A\\B\" into A and B. A leading backslash matters only to resolve's
    // absolute check.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Returns 0 when there is no such child; callers treat 0 as "no key".
qint64 childKey(Database &d, qint64 parent, const QString &name)
{
    Query q(d, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2;");
    q.bind(1, parent).bind(2, fold(name));
    return q.next() ? q.integer(0) : 0;
}

// Inserts or keeps the existing row, then looks it up, so it returns the id either way. It returns
// 0 only if the row still cannot be found.
qint64 createChildKey(Database &d, qint64 parent, const QString &name)
{
    Query q(d, "INSERT OR IGNORE INTO keys(parent, name, fold) VALUES(?1, ?2, ?3);");
    q.bind(1, parent).bind(2, name).bind(3, fold(name)).exec();
    return childKey(d, parent, name);
}

// A stored id may refer to a key that another handle or process has deleted since.
bool keyAlive(Database &d, qint64 id)
{
    Query q(d, "SELECT 1 FROM keys WHERE id = ?1;");
    q.bind(1, id);
    return q.next();
}

// Integers are held in number; every other type keeps its bytes.
struct StoredValue
{
    int type = 0;
    QByteArray bytes;
    qint64 number = 0;
};

std::optional<StoredValue> readStored(Database &d, qint64 key, const QString &name)
{
    Query q(d, "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2;");
    q.bind(1, key).bind(2, fold(name));
    if (!q.next())
        return std::nullopt;
    StoredValue v;
    v.type = int(q.integer(0));
    if (v.type == stInteger)
        v.number = q.integer(1);
    else
        v.bytes = q.blob(1);
    return v;
}

// Values are copied in seq order, so new names keep their source order. A name that already exists
// in the target is updated in place, keeping its position and spelling. Each child then merges
// into the target's child of the same folded name, created if missing.
void copyTree(Database &d, qint64 from, qint64 to)
{
    {
        Query q(d, "INSERT INTO vals(key, name, fold, type, data)"
                   " SELECT ?2, name, fold, type, data FROM vals WHERE key = ?1 ORDER BY seq"
                   " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data;");
        q.bind(1, from).bind(2, to).exec();
    }
    QList<QPair<qint64, QString>> children;
    {
        Query q(d, "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY fold;");
        q.bind(1, from);
        while (q.next())
            children.append({q.integer(0), q.text(1)});
    }
    for (const auto &[id, name] : children)
        copyTree(d, id, createChildKey(d, to, name));
}

// Walks up the parent chain from key. Example: key 7, whose parent is 5, with ancestor 5 gives
// true on the second step. A key that is gone, or a root whose parent is NULL, ends the walk with
// false.
bool isInside(Database &d, qint64 key, qint64 ancestor)
{
    while (key) {
        if (key == ancestor)
            return true;
        Query q(d, "SELECT parent FROM keys WHERE id = ?1;");
        q.bind(1, key);
        if (!q.next() || q.isNull(0))
            return false;
        key = q.integer(0);
    }
    return false;
}

// Names a stored type for the type-mismatch messages.
QString typeText(int type)
{
    switch (type) {
    case stString: return QStringLiteral("string");
    case stExpandString: return QStringLiteral("expandable string");
    case stBinary: return QStringLiteral("binary");
    case stInteger: return QStringLiteral("integer");
    }
    return QStringLiteral("unknown");
}

} // namespace

// ---------------------------------------------------------------------------

namespace RegistryDatabase {

QString defaultPath()
{
    return VantorFolders::configFolder() + QStringLiteral("registry.db");
}

// An empty path means the default file. The result is false when the in-memory store replaced the
// file.
bool open(const QString &path, int busyTimeoutMs)
{
    Database &d = database();
    std::lock_guard lock(d.mutex);
    return d.open(path.isEmpty() ? defaultPath() : path, busyTimeoutMs);
}

// Opens the default store if nothing is open yet. The result is empty for the in-memory store.
QString path()
{
    Database &d = database();
    std::lock_guard lock(d.mutex);
    d.ensureOpen();
    return d.path;
}

bool isPersistent()
{
    return !path().isEmpty();
}

} // namespace RegistryDatabase

// ---------------------------------------------------------------------------

TRegistry::TRegistry() = default;

TRegistry::TRegistry(HKEY root) : m_root(root) {}

TRegistry::~TRegistry() = default;

// The current key belongs to the old root's tree, so it is closed first.
void TRegistry::SetRootKey(HKEY root)
{
    CloseKey();
    m_root = root;
}

// Starts at the root when key begins with a backslash or no key is open, and at the current key
// otherwise. Example: with Software\Vantor open, "Editor" becomes "Software\Vantor\Editor". An
// empty key gives the start point itself. Any failure returns an empty Resolved.
TRegistry::Resolved TRegistry::resolve(const QString &key, bool canCreate) const
{
    Database &d = database();
    std::lock_guard lock(d.mutex);
    d.ensureOpen();

    const bool absolute = key.startsWith(QLatin1Char('\\')) || m_currentKey == 0;
    Resolved r;
    r.id = absolute ? rootId(m_root) : m_currentKey;
    r.path = absolute ? QString() : m_currentPath;
    const QStringList parts = splitPath(key);
    // The open key may have been deleted since it was opened.
    if (!absolute && !keyAlive(d, r.id))
        return {};
    for (const QString &part : parts) {
        qint64 next = childKey(d, r.id, part);
        if (!next && canCreate)
            next = createChildKey(d, r.id, part);
        if (!next)
            return {};
        r.id = next;
        // Paths carry no leading backslash, and an empty path stands for a root; DeleteKey and
        // MoveKey rely on this.
        r.path = r.path.isEmpty() ? part : r.path + QLatin1Char('\\') + part;
    }
    return r;
}

// On failure the current key stays as it was.
bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    const Resolved r = resolve(key, canCreate);
    if (!r.id)
        return false;
    m_currentKey = r.id;
    m_currentPath = r.path;
    m_readOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    const Resolved r = resolve(key, false);
    if (!r.id)
        return false;
    m_currentKey = r.id;
    m_currentPath = r.path;
    m_readOnly = true;
    return true;
}

// Creates any missing keys on the path without changing the current key.
bool TRegistry::CreateKey(const QString &key)
{
    return resolve(key, true).id != 0;
}

void TRegistry::CloseKey()
{
    m_currentKey = 0;
    m_currentPath.clear();
    m_readOnly = false;
}

bool TRegistry::KeyExists(const QString &key) const
{
    return resolve(key, false).id != 0;
}

bool TRegistry::ValueExists(const QString &name) const
{
    return GetDataSize(name) >= 0;
}

bool TRegistry::HasSubKeys() const
{
    if (!m_currentKey)
        return false;
    Database &d = database();
    std::lock_guard lock(d.mutex);
    Query q(d, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1;");
    q.bind(1, m_currentKey);
    return q.next();
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    if (!m_currentKey)
        return names;
    Database &d = database();
    std::lock_guard lock(d.mutex);
    // Sorted by folded name, so the order ignores case.
    Query q(d, "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold;");
    q.bind(1, m_currentKey);
    while (q.next())
        names.append(q.text(0));
    return names;
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    if (!m_currentKey)
        return names;
    Database &d = database();
    std::lock_guard lock(d.mutex);
    // The order in which the values were first written, because rewrites keep their seq.
    Query q(d, "SELECT name FROM vals WHERE key = ?1 ORDER BY seq;");
    q.bind(1, m_currentKey);
    while (q.next())
        names.append(q.text(0));
    return names;
}

TRegDataType TRegistry::GetDataType(const QString &name) const
{
    if (!m_currentKey)
        return rdUnknown;
    Database &d = database();
    std::lock_guard lock(d.mutex);
    const auto v = readStored(d, m_currentKey, name);
    if (!v)
        return rdUnknown;
    switch (v->type) {
    case stString: return rdString;
    case stExpandString: return rdExpandString;
    case stInteger: return rdInteger;
    case stBinary: return rdBinary;
    }
    return rdUnknown;
}

// Strings are sized as UTF-16 with a terminator: "abc" gives (3 + 1) * 2 = 8. Integers report 4,
// and binary and unknown types report their stored byte count.
int TRegistry::GetDataSize(const QString &name) const
{
    if (!m_currentKey)
        return -1;
    Database &d = database();
    std::lock_guard lock(d.mutex);
    const auto v = readStored(d, m_currentKey, name);
    if (!v)
        return -1;
    switch (v->type) {
    case stInteger: return 4;
    case stString:
    case stExpandString: return int((QString::fromUtf8(v->bytes).size() + 1) * 2);
    }
    return int(v->bytes.size());
}

// Throws when no key is open, the value is missing or it is not a string. Expandable strings come
// back as stored.
QString TRegistry::ReadString(const QString &name) const
{
    Database &d = database();
    std::lock_guard lock(d.mutex);
    const auto v = m_currentKey ? readStored(d, m_currentKey, name) : std::nullopt;
    if (!v)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v->type != stString && v->type != stExpandString)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1' (%2)").arg(name, typeText(v->type)));
    return QString::fromUtf8(v->bytes);
}

int TRegistry::ReadInteger(const QString &name) const
{
    Database &d = database();
    std::lock_guard lock(d.mutex);
    const auto v = m_currentKey ? readStored(d, m_currentKey, name) : std::nullopt;
    if (!v)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v->type != stInteger)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1' (%2)").arg(name, typeText(v->type)));
    return int(v->number);
}

bool TRegistry::ReadBool(const QString &name) const
{
    return ReadInteger(name) != 0;
}

QByteArray TRegistry::ReadBinaryData(const QString &name) const
{
    Database &d = database();
    std::lock_guard lock(d.mutex);
    const auto v = m_currentKey ? readStored(d, m_currentKey, name) : std::nullopt;
    if (!v)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v->type != stBinary)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1' (%2)").arg(name, typeText(v->type)));
    return v->bytes;
}

// Expects the 8 little-endian bytes that WriteFloat stores; binary data of any other length
// throws.
double TRegistry::ReadFloat(const QString &name) const
{
    const QByteArray bytes = ReadBinaryData(name);
    if (bytes.size() != int(sizeof(double)))
        throw ERegistryException(QStringLiteral("Invalid data type for '%1' (binary)").arg(name));
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TRegistry::checkWritable(const QString &name) const
{
    if (!m_currentKey || m_readOnly)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

// An upsert: rewriting a name keeps its row, position and original spelling and replaces only the
// type and data. For integers, data must hold at least 4 little-endian bytes, which are stored as
// an SQL integer.
void TRegistry::writeValue(const QString &name, int type, const QByteArray &data)
{
    checkWritable(name);
    Database &d = database();
    std::lock_guard lock(d.mutex);
    Query q(d, "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
               " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data;");
    q.bind(1, m_currentKey).bind(2, name).bind(3, fold(name)).bind(4, type);
    if (type == stInteger)
        q.bind(5, qint64(qFromLittleEndian<qint32>(data.constData())));
    else
        q.bindBlob(5, data);
    if (!q.exec())
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    writeValue(name, stString, value.toUtf8());
}

void TRegistry::WriteExpandString(const QString &name, const QString &value)
{
    writeValue(name, stExpandString, value.toUtf8());
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    writeValue(name, stInteger, bytes);
}

void TRegistry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const QString &name, const QByteArray &value)
{
    writeValue(name, stBinary, value);
}

void TRegistry::WriteFloat(const QString &name, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint64>(bits, bytes.data());
    writeValue(name, stBinary, bytes);
}

// True only when a row was removed. sqlite3_changes counts the last statement on the shared
// connection, and the held lock keeps other threads from running statements in between.
bool TRegistry::DeleteValue(const QString &name)
{
    if (!m_currentKey || m_readOnly)
        return false;
    Database &d = database();
    std::lock_guard lock(d.mutex);
    Query q(d, "DELETE FROM vals WHERE key = ?1 AND fold = ?2;");
    q.bind(1, m_currentKey).bind(2, fold(name));
    return q.exec() && sqlite3_changes(d.db) > 0;
}

// The cascade removes the whole subtree with its values.
bool TRegistry::DeleteKey(const QString &key)
{
    const Resolved r = resolve(key, false);
    // Never a root, and never through a read-only handle.
    if (!r.id || r.path.isEmpty() || m_readOnly)
        return false;
    Database &d = database();
    std::lock_guard lock(d.mutex);
    Query q(d, "DELETE FROM keys WHERE id = ?1;");
    q.bind(1, r.id);
    const bool ok = q.exec();
    if (ok && isInside(d, m_currentKey, r.id))
        CloseKey();
    return ok;
}

// Everything runs in one immediate transaction; each early return rolls back through the
// destructor. Moving "A" to "A\B" creates A\B, fails the isInside check and rolls back, so the new
// key disappears again.
void TRegistry::MoveKey(const QString &oldName, const QString &newName, bool deleteOld)
{
    Database &d = database();
    std::lock_guard lock(d.mutex);
    d.ensureOpen();
    Transaction t(d);
    if (!t.active())
        return;
    const Resolved from = resolve(oldName, false);
    // The source must exist and must not be a root, and the destination must not exist yet; both
    // are checked before anything is created.
    if (!from.id || from.path.isEmpty() || resolve(newName, false).id)
        return;
    const Resolved to = resolve(newName, true);
    // A tree cannot be copied into itself.
    if (!to.id || isInside(d, to.id, from.id))
        return;
    copyTree(d, from.id, to.id);
    if (deleteOld) {
        // The cascade removes the source subtree after it has been copied.
        Query q(d, "DELETE FROM keys WHERE id = ?1;");
        q.bind(1, from.id).exec();
    }
    // After commit, closes this handle if its current key was inside the deleted source.
    if (t.commit() && deleteOld && m_currentKey && !keyAlive(d, m_currentKey))
        CloseKey();
}
