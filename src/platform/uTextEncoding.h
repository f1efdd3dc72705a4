#pragma once
// Decoding and encoding of document files: UTF-8 when the bytes are valid
// UTF-8 (a byte-order mark is honoured and kept), otherwise Windows-1252.
// Every byte of a Windows-1252 file maps to one character and back, so a
// file read and written unchanged keeps every byte.
#include <QByteArray>
#include <QString>

namespace vantor {

enum class TextEncoding {
    Utf8,        // UTF-8 without a byte-order mark (also the encoding of new files)
    Utf8Bom,     // UTF-8 with a byte-order mark
    Windows1252, // anything that is not valid UTF-8
};

struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool isValidUtf8(const char *data, qsizetype size);

DecodedText decodeText(const QByteArray &bytes);

// Encodes text in the given encoding. Windows-1252 cannot hold every
// character: when the text has one it cannot hold, ok is set false and the
// result is empty, so a caller never writes a lossy file by accident.
QByteArray encodeText(const QString &text, TextEncoding encoding, bool *ok = nullptr);

// True when every character of the text has a Windows-1252 byte.
bool fitsWindows1252(const QString &text);

QString windows1252ToUnicode(const QByteArray &bytes);

} // namespace vantor
