/*
 * Tells valid UTF-8 from other bytes and converts text to and from windows-1252, using Qt's
 * converter when present and a byte-by-byte mapping when not. decodeText and encodeText choose
 * between UTF-8, UTF-8 with BOM and windows-1252. TextCodec pairs a decoder and an encoder for any
 * named encoding and checks its output by decoding it again.
 */
#include "uTextEncoding.h"

#include <array>

namespace vantor {

namespace {

constexpr char kWindows1252[] = "windows-1252";
// Stateless converters keep no partial sequence from one call to the next.
constexpr auto kStateless = QStringConverter::Flag::Stateless;

// The characters of the bytes 0x80..0x9F, the only part of the code page
// that differs from Latin-1, as the converter reads them. The five bytes
// the code page leaves undefined come back as the C1 control of the same
// value.
const std::array<char16_t, 32> &highCharacters()
{
    // Built on first use only; C++ runs the initialiser of a local static once.
    static const std::array<char16_t, 32> table = [] {
        std::array<char16_t, 32> t{};
        QByteArray bytes(32, Qt::Uninitialized);
        for (int i = 0; i < 32; ++i)
            bytes[i] = char(0x80 + i);
        QStringDecoder decoder(kWindows1252, kStateless);
        const QString text = decoder.isValid() ? decoder(bytes) : QString();
        if (text.size() != 32)
            qWarning("The windows-1252 converter is missing; bytes 0x80-0x9F read as Latin-1");
        // Without the converter each byte maps to the character of the same value, as in Latin-1.
        for (int i = 0; i < 32; ++i)
            t[i] = text.size() == 32 ? text[i].unicode() : char16_t(0x80 + i);
        return t;
    }();
    return table;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QStringDecoder decoder(kWindows1252, kStateless);
    if (decoder.isValid())
        return decoder(bytes);
    // Without the converter every byte is mapped one at a time through windows1252Char.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = windows1252Char(static_cast<unsigned char>(bytes[i]));
    return text;
}

// Names that dictionaries use and the converters do not know.
QByteArray converterName(const QString &name)
{
    QString n = name.trimmed();
    // " Microsoft-X " becomes "X": the name is trimmed, then the ten characters of the prefix are
    // dropped, whatever their case.
    if (n.startsWith(QLatin1String("microsoft-"), Qt::CaseInsensitive))
        n.remove(0, 10);
    return n.toLatin1();
}

} // namespace

bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned int cp;
        // Lead bytes C0, C1 and F5 and above, and stray continuation bytes, are refused at once.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data fails.
        if (i + extra >= size)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = p[i + k];
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, values past U+10FFFF and surrogates: E2 82
        // AC builds 2, then 0x82, then 0x20AC, which passes.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QChar windows1252Char(unsigned char byte)
{
    // Only 0x80..0x9F need the table; every other byte reads as in Latin-1.
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(highCharacters()[byte - 0x80]);
    return QChar(byte);
}

int windows1252Byte(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const auto &high = highCharacters();
    // Characters outside both direct ranges are looked up in the table; -1 means the code page has
    // no byte for them.
    for (int i = 0; i < 32; ++i) {
        if (high[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QString windows1252ToUnicode(QByteArrayView bytes)
{
    return decodeWindows1252(bytes);
}

bool fitsWindows1252(QStringView text)
{
    for (QChar c : text) {
        if (windows1252Byte(c) < 0)
            return false;
    }
    return true;
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText result;
    const QByteArrayView view(bytes);
    // A BOM counts only when the rest is valid UTF-8; anything else that is not valid UTF-8 falls
    // back to windows-1252.
    if (view.startsWith("\xEF\xBB\xBF") && isValidUtf8(view.sliced(3))) {
        result.encoding = TextEncoding::Utf8Bom;
        result.text = QString::fromUtf8(view.sliced(3));
    } else if (isValidUtf8(view)) {
        result.encoding = TextEncoding::Utf8;
        result.text = QString::fromUtf8(view);
    } else {
        result.encoding = TextEncoding::Windows1252;
        result.text = decodeWindows1252(view);
    }
    return result;
}

QByteArray encodeText(const QString &text, TextEncoding encoding, bool *ok)
{
    if (ok)
        *ok = true;
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Windows1252:
        break;
    }
    QStringEncoder encoder(kWindows1252, kStateless);
    QByteArray bytes;
    // With the converter, any character it cannot encode sets hasError and fails the call; without
    // it, the hand mapping is used only when every character fits.
    if (encoder.isValid()) {
        bytes = encoder(text);
        if (!encoder.hasError())
            return bytes;
    } else if (fitsWindows1252(text)) {
        bytes.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            bytes[i] = char(windows1252Byte(text[i]));
        return bytes;
    }
    // A failure gives empty bytes and ok false.
    if (ok)
        *ok = false;
    return {};
}

TextCodec::TextCodec(const QString &name)
    : m_decoder(converterName(name).constData(), kStateless)
    , m_encoder(converterName(name).constData(), kStateless)
{
    // Valid only when both directions exist; the name is then the converter's own, else the one
    // given.
    m_valid = m_decoder.isValid() && m_encoder.isValid();
    m_name = m_valid ? QString::fromLatin1(m_decoder.name()) : name;
}

QString TextCodec::decode(QByteArrayView bytes, bool *ok)
{
    QString text = m_valid ? QString(m_decoder(bytes)) : QString();
    if (ok)
        *ok = m_valid && !m_decoder.hasError();
    // Resetting after every call keeps calls independent of each other.
    m_decoder.resetState();
    return text;
}

QByteArray TextCodec::encode(QStringView text, bool *ok)
{
    QByteArray bytes = m_valid ? QByteArray(m_encoder(text)) : QByteArray();
    bool good = m_valid && !m_encoder.hasError();
    m_encoder.resetState();
    // Some converters put "?" for a character they lack without telling;
    // reading the bytes back shows it.
    if (good && !text.isEmpty()) {
        good = QString(m_decoder(bytes)) == text && !m_decoder.hasError();
        m_decoder.resetState();
    }
    if (ok)
        *ok = good;
    // A failed encode returns empty bytes rather than partial ones.
    return good ? bytes : QByteArray();
}

} // namespace vantor
