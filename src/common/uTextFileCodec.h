#pragma once
// How text files are read and written: UTF-8 when the bytes are valid UTF-8
// (a byte-order mark is honoured), else Windows-1252; a file is written back
// in the encoding it was read in, and new files are UTF-8.
#include <QByteArray>
#include <QString>

enum class TextEncoding { Utf8, Utf8Bom, Windows1252 };

// Decodes file bytes and tells which encoding they were in.
QString decodeFileBytes(const QByteArray &bytes, TextEncoding *encoding = nullptr);

// Encodes text for a file. Windows-1252 falls back to UTF-8 when the text
// holds a character that code page cannot carry.
QByteArray encodeFileText(const QString &text, TextEncoding encoding);

// The encoding an existing file is in; UTF-8 for a missing or empty file.
TextEncoding fileEncoding(const QString &fileName);

// Windows-1252 conversions of single bytes and characters. toWindows1252
// returns false when the character has no byte in that code page.
QChar fromWindows1252(unsigned char byte);
bool toWindows1252(QChar ch, unsigned char *byte);
