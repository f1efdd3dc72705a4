#pragma once
// The one place where bytes become text and text becomes bytes.
//
// Files are read as UTF-8 when the bytes are valid UTF-8 (a byte-order mark
// is honoured and kept), otherwise as Windows-1252. Every byte of a
// Windows-1252 file maps to one character and back, the five bytes that code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) included, so a file
// read and written unchanged keeps every byte.
//
// TextCodec covers the other character sets that files name for themselves
// (an HTML charset declaration, a spelling dictionary's SET line).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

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
inline bool isValidUtf8(QByteArrayView bytes)
{
    return isValidUtf8(bytes.data(), bytes.size());
}

// The text of file bytes and the encoding they were found in.
DecodedText decodeText(const QByteArray &bytes);

// Encodes text in the given encoding. Windows-1252 cannot hold every
// character: when the text has one it cannot hold, ok is set false and the
// result is empty, so a caller never writes a lossy file by accident.
QByteArray encodeText(const QString &text, TextEncoding encoding, bool *ok = nullptr);

// Bytes read as Windows-1252, whatever they hold.
QString windows1252ToUnicode(QByteArrayView bytes);

// True when every character of the text has a Windows-1252 byte.
bool fitsWindows1252(QStringView text);

// Single characters: the character of a Windows-1252 byte, and the byte of a
// character (-1 when the code page has none).
QChar windows1252Char(unsigned char byte);
int windows1252Byte(QChar ch);

// A character set known by its name, as a file states it ("ISO8859-1",
// "windows-1251", "KOI8-R", "utf-8"). Converts whole texts; one object is
// meant for one thread.
class TextCodec
{
public:
    explicit TextCodec(const QString &name);

    // False when no converter of that name exists.
    bool isValid() const { return m_valid; }
    // The name the converter goes by.
    QString name() const { return m_name; }

    // ok is set false when the bytes are not valid in this character set
    // (the text then holds replacement characters).
    QString decode(QByteArrayView bytes, bool *ok = nullptr);
    // ok is set false, and the result is empty, when the text holds a
    // character this character set cannot carry.
    QByteArray encode(QStringView text, bool *ok = nullptr);

private:
    QStringDecoder m_decoder;
    QStringEncoder m_encoder;
    QString m_name;
    bool m_valid = false;
};

} // namespace vantor
