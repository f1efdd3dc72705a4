#pragma once
// The per-user registry: a tree of keys holding typed values, kept in one
// SQLite database per user. TRegistry is a cursor on that tree with one
// current key, as the classic registry class is.
//
// Names of keys and values are compared without regard to case but keep the
// case they were first written with. Key paths use '\' between components;
// a leading '\' makes a path absolute (relative to the root key), otherwise
// it is relative to the current key when one is open.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

enum HKEY : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// Raised by the typed readers when a value is absent or of another type, and
// by writers on a key opened read-only or when no key is open.
class ERegistryException : public std::runtime_error
{
public:
    explicit ERegistryException(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

class TRegistry
{
public:
    TRegistry();
    explicit TRegistry(HKEY root);
    virtual ~TRegistry();

    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    HKEY RootKey() const { return m_root; }
    void SetRootKey(HKEY root); // closes the current key

    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    bool CreateKey(const QString &key);
    void CloseKey();
    // Path of the current key below the root, without a leading '\'.
    QString CurrentPath() const { return m_currentPath; }
    bool HasCurrentKey() const { return m_currentKey != 0; }

    bool KeyExists(const QString &key) const;
    bool ValueExists(const QString &name) const;
    bool HasSubKeys() const;
    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;
    TRegDataType GetDataType(const QString &name) const;
    int GetDataSize(const QString &name) const; // -1 when absent

    QString ReadString(const QString &name) const;
    int ReadInteger(const QString &name) const;
    bool ReadBool(const QString &name) const;
    QByteArray ReadBinaryData(const QString &name) const;
    double ReadFloat(const QString &name) const;

    void WriteString(const QString &name, const QString &value);
    void WriteExpandString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    void WriteBinaryData(const QString &name, const QByteArray &value);
    void WriteFloat(const QString &name, double value);

    bool DeleteValue(const QString &name);
    bool DeleteKey(const QString &key);
    // Copies the tree at oldName to newName (both relative to the current
    // key unless absolute), then deletes the old tree when deleteOld is set.
    // Does nothing when oldName is missing or newName already exists.
    void MoveKey(const QString &oldName, const QString &newName, bool deleteOld);

private:
    struct Resolved
    {
        qint64 id = 0;
        QString path;
    };
    Resolved resolve(const QString &key, bool canCreate) const;
    void checkWritable(const QString &name) const;
    void writeValue(const QString &name, int type, const QByteArray &data);

    HKEY m_root = HKEY_CURRENT_USER;
    qint64 m_currentKey = 0;
    QString m_currentPath;
    bool m_readOnly = false;
};

// The database behind every TRegistry of this process.
namespace RegistryDatabase {
// Path of the database file in use; empty when the settings live in memory
// only (the file could not be opened).
QString path();
// Opens the given database file (or the default one when path is empty),
// replacing the one in use. Keys opened before stay invalid afterwards.
// Returns false when the file could not be used and an in-memory store
// took its place.
bool open(const QString &path = QString(), int busyTimeoutMs = 15000);
bool isPersistent();
// Default file: "registry.db" in the configuration folder.
QString defaultPath();
}
