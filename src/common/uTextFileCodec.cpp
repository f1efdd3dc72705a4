/*
 * Detects and converts the encoding of text files. decodeFileBytes tries a UTF-8 byte-order mark,
 * then strict UTF-8 validation, then one Windows-1252 character per byte, and reports its choice;
 * encodeFileText writes text back in the encoding it is given. Both single-character conversions
 * use one 32-entry table for bytes 0x80 to 0x9F, and every other byte maps to the code point of
 * the same number.
 */
#include "uTextFileCodec.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals
// Latin-1. Zero marks the five bytes that have no character.
const char16_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

bool isValidUtf8(const QByteArray &bytes)
{
    // Only the error flag matters, so the decoded text is thrown away. An empty array is valid,
    // which makes an empty file read as plain UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace

QChar fromWindows1252(unsigned char byte)
{
    // For example, 0x41 gives 'A' and 0xE9 gives U+00E9. An unassigned byte in the table's range
    // gives the control character with its own number.
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(byte);
}

bool toWindows1252(QChar ch, unsigned char *byte)
{
    const char16_t code = ch.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        *byte = static_cast<unsigned char>(code);
        return true;
    }
    // Searches the table backwards from character to byte; characters outside the code page, such
    // as U+4E2D, fall through to false.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == code && code != 0) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    // The unassigned bytes read as their own control characters; write them
    // back the same way.
    if (code >= 0x80 && code <= 0x9F && kHighControls[code - 0x80] == 0) {
        *byte = static_cast<unsigned char>(code);
        return true;
    }
    return false;
}

QString decodeFileBytes(const QByteArray &bytes, TextEncoding *encoding)
{
    // The mark is checked first and is dropped from the text, so the file reports Utf8Bom.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (encoding)
            *encoding = TextEncoding::Utf8Bom;
        return QString::fromUtf8(bytes.mid(3));
    }
    if (isValidUtf8(bytes)) {
        if (encoding)
            *encoding = TextEncoding::Utf8;
        return QString::fromUtf8(bytes);
    }
    if (encoding)
        *encoding = TextEncoding::Windows1252;
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.append(fromWindows1252(static_cast<unsigned char>(c)));
    return text;
}

QByteArray encodeFileText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252) {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (QChar ch : text) {
            unsigned char b = 0;
            // At the first character the code page cannot hold, the whole text becomes UTF-8
            // without a mark, and the result does not show that this happened.
            if (!toWindows1252(ch, &b))
                return text.toUtf8();
            bytes.append(static_cast<char>(b));
        }
        return bytes;
    }
    if (encoding == TextEncoding::Utf8Bom)
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return text.toUtf8();
}

TextEncoding fileEncoding(const QString &fileName)
{
    QFile file(fileName);
    TextEncoding encoding = TextEncoding::Utf8;
    // A file that cannot be opened keeps the UTF-8 default; a readable one is read whole and
    // decoded only to learn its encoding.
    if (file.open(QIODevice::ReadOnly))
        decodeFileBytes(file.readAll(), &encoding);
    return encoding;
}
