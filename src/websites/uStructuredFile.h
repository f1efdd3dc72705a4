#pragma once
// Typed values in a compound file, in the manner of an INI file: a section is
// a sub-storage, a key is a stream inside it, and the stream holds exactly
// one value. Strings are the bytes of the text, integers 4 bytes
// little-endian, Booleans 1 byte.
//
// Strings are UTF-8, but projects of older versions hold Windows-1252. A
// string keeps the encoding it is stored in: one stored in Windows-1252 is
// written back in Windows-1252 while that code page can hold the text, and
// as UTF-8 only when it cannot; a new string is UTF-8.
//
// Nothing here throws. A value that cannot be read gives its default. A write
// commits the storage passed in and returns false when it could not write or
// commit; a failed commit is also logged with the storage's lastError(), and
// the change stays pending in the storage for its next commit.
#include "uCompoundFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Commits Storage; a failure is logged with the storage's lastError().
bool StgCommit(CompoundStorage *Storage);

// The sub-storage Name of Storage ('\' separates levels when opening); with
// Create a missing one is made as a direct child. Null for an empty name or
// when both fail.
std::unique_ptr<CompoundStorage> StgOpenSection(CompoundStorage *Storage, const QString &Name, bool Create);

// The whole stream; empty text when the section or key is missing.
QString StgReadString(CompoundStorage *Storage, const QString &Section, const QString &Key);
// An empty Value writes nothing (and counts as done). With Windows1252 a new
// string is written as one stored in Windows-1252 would be (for sections
// rewritten whole from an older project).
bool StgWriteString(CompoundStorage *Storage, const QString &Section, const QString &Key, const QString &Value,
                    bool Windows1252 = false);

// True when stored string bytes are Windows-1252 (they are not UTF-8).
bool StgIsWindows1252(const QByteArray &Bytes);
// The bytes of a string value: Windows-1252 when Windows1252 is set and the
// code page holds the text, else UTF-8.
QByteArray StgEncodeString(const QString &Value, bool Windows1252);

// Default when missing or shorter than 4 bytes.
qint32 StgReadInteger(CompoundStorage *Storage, const QString &Section, const QString &Key, qint32 Default);
// 4 bytes at position 0; a longer stream keeps its further bytes.
bool StgWriteInteger(CompoundStorage *Storage, const QString &Section, const QString &Key, qint32 Value);

// Any non-zero first byte is true; Default when missing or empty.
bool StgReadBool(CompoundStorage *Storage, const QString &Section, const QString &Key, bool Default);
bool StgWriteBool(CompoundStorage *Storage, const QString &Section, const QString &Key, bool Value);

// Raw bytes at position 0.
bool StgWriteBuffer(CompoundStorage *Storage, const QString &Section, const QString &Key, const QByteArray &Buffer);
// At most Size bytes from position 0; empty when the stream is missing.
QByteArray StgReadBuffer(CompoundStorage *Storage, const QString &Section, const QString &Key, qint64 Size);

// Destroys the direct child Name (a stream, or a storage with all below it),
// then commits; a missing element is no error.
bool StgDeleteValue(CompoundStorage *Storage, const QString &Name);

// Names of the streams, or of the sub-storages, of Section.
QStringList StgListValues(CompoundStorage *Storage, const QString &Section);
QStringList StgListSections(CompoundStorage *Storage, const QString &Section);

// Write only when the stored value differs (a missing or short stream
// differs); true when the stored value is Value afterwards. An empty string
// is written too.
bool StgUpdateString(CompoundStorage *Storage, const QString &Section, const QString &Key, const QString &Value);
bool StgUpdateInteger(CompoundStorage *Storage, const QString &Section, const QString &Key, qint32 Value);
bool StgUpdateBool(CompoundStorage *Storage, const QString &Section, const QString &Key, bool Value);
