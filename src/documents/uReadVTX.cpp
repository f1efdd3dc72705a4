/*
 * Converts a binary record file into an HTML page. ImportBrevantDocument checks the header and
 * version, skips the optional strings, then calls ReadBrevantRecord for up to the stated number of
 * records. Each record reads its fields with the integer, string and flag readers and returns HTML
 * for that record. Read errors throw EBrevantError. A missing file, a wrong header or major
 * version, or no converted records give an empty string.
 */
#include "uReadVTX.h"

#include "uTextEncoding.h"

#include <QBuffer>
#include <QFile>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QChar Q = QLatin1Char('"');

// Any short read throws instead of returning a truncated value.
QByteArray readExactly(QIODevice &file, qint64 count)
{
    const QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        throw EBrevantError("Read beyond end of file");
    return bytes;
}

qint32 readInt(QIODevice &file)
{
    const QByteArray b = readExactly(file, 4);
    // Bytes are assembled low byte first, so 01 02 00 00 gives 513 on any host.
    return qint32(quint32(uint8_t(b[0])) | quint32(uint8_t(b[1])) << 8 | quint32(uint8_t(b[2])) << 16
                  | quint32(uint8_t(b[3])) << 24);
}

// An int32 N followed by N + 1 bytes of text; N below 0 is the empty string.
QString readString(QIODevice &file)
{
    const qint32 n = readInt(file);
    if (n < 0)
        return {};
    // A length larger than the whole file cannot be satisfied and is refused before reading.
    if (n > file.size())
        throw EBrevantError("Read beyond end of file");
    // The stored count is one less than the bytes read: N = 4 reads 5 bytes, decoded as
    // Windows-1252.
    return vantor::windows1252ToUnicode(readExactly(file, qint64(n) + 1));
}

bool readFlag(QIODevice &file)
{
    return readExactly(file, 1).at(0) != 0;
}

QString alignmentName(qint32 value)
{
    // Only the low byte of the value counts; any other value gives an empty name.
    switch (value & 0xFF) {
    case 1:
        return QStringLiteral("Left");
    case 2:
        return QStringLiteral("Center");
    case 3:
        return QStringLiteral("Right");
    default:
        return {};
    }
}

QChar firstDigit(const QString &text)
{
    if (text.isEmpty())
        throw EBrevantError("The level or size of a record is empty");
    // Only the first character is used, so a level "23" yields H2.
    return text.at(0);
}

int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw EBrevantError(("'" + text.toStdString() + "' is not a valid integer value"));
    return value;
}

} // namespace

QString ReadBrevantRecord(QIODevice &file, bool *atEnd)
{
    *atEnd = false;
    // The type decides the layout of the fields that follow. Each case reads them in file order,
    // so the reads cannot be reordered.
    const qint32 type = readInt(file);
    QString out;
    switch (type) {
    case 0: { // paragraph
        QString text = readString(file);
        const qint32 align = readInt(file);
        const bool brk = readFlag(file);
        const QString name = alignmentName(align);
        // A low alignment byte of 0 means no wrapping element.
        const bool aligned = (align & 0xFF) != 0;
        if (aligned)
            out += QStringLiteral("<P ALIGN=") + name + QStringLiteral(">") + CrLf;
        // Each CR in the text gets a line break tag in front of it: "a\rb" becomes "a<BR>\rb".
        out += text.replace(QLatin1Char('\r'), QStringLiteral("<BR>\r"));
        if (aligned)
            out += QStringLiteral("</P>") + CrLf;
        if (brk)
            out += QStringLiteral("<BR>") + CrLf;
        return out;
    }
    case 1: { // link
        const QString before = readString(file);
        const QString url = readString(file);
        const QString linkText = readString(file);
        const QString after = readString(file);
        const qint32 align = readInt(file);
        const bool brk = readFlag(file);
        const bool aligned = (align & 0xFF) != 0;
        if (aligned)
            out += QStringLiteral("<DIV ALIGN=") + alignmentName(align) + QStringLiteral(">") + CrLf;
        out += before + QStringLiteral(" <A HREF=") + Q + url + Q + QStringLiteral(">") + linkText
            + QStringLiteral("</A> ") + after + CrLf;
        if (aligned)
            out += QStringLiteral("</DIV>") + CrLf;
        if (brk)
            out += QStringLiteral("<BR>") + CrLf;
        return out;
    }
    case 2: { // image
        QString source = readString(file);
        const QString height = readString(file);
        const QString width = readString(file);
        const QString alt = readString(file);
        const QString link = readString(file);
        const qint32 align = readInt(file);
        const bool brk = readFlag(file);
        // Center (2) wraps the image in CENTER. Left and Right go into the IMG tag's ALIGN
        // attribute instead.
        const int a = align & 0xFF;
        if (a == 2)
            out += QStringLiteral("<CENTER>") + CrLf;
        const bool linked = !link.isEmpty() && link != QLatin1String("http://");
        if (linked)
            out += QStringLiteral("<A HREF=") + Q + link + Q + QStringLiteral(">") + CrLf;
        // Backslashes in the source become slashes: "img\logo.gif" gives "img/logo.gif".
        out += QStringLiteral("<IMG SRC=") + Q + source.replace(QLatin1Char('\\'), QLatin1Char('/')) + Q;
        if (!height.isEmpty())
            out += QStringLiteral(" HEIGHT=") + height;
        if (!width.isEmpty())
            out += QStringLiteral(" WIDTH=") + width;
        if (a != 0 && a != 2)
            out += QStringLiteral(" ALIGN=") + alignmentName(align);
        if (!alt.isEmpty())
            out += QStringLiteral(" ALT=") + Q + alt + Q;
        out += QStringLiteral(">") + CrLf;
        if (linked)
            out += QStringLiteral("</A>") + CrLf;
        if (a == 2)
            out += QStringLiteral("</CENTER>") + CrLf;
        if (brk)
            out += QStringLiteral("<BR>") + CrLf;
        return out;
    }
    case 3: { // heading
        const QChar level = firstDigit(readString(file));
        const QString text = readString(file);
        const qint32 align = readInt(file);
        // Example: level "2", text "Hi" and alignment 2 give "<H2 ALIGN=Center>Hi</H2>".
        out += QStringLiteral("<H") + level;
        if ((align & 0xFF) != 0)
            out += QStringLiteral(" ALIGN=") + alignmentName(align);
        out += QStringLiteral(">") + text + QStringLiteral("</H") + level + QStringLiteral(">") + CrLf;
        return out;
    }
    case 4: { // e-mail link
        const QString address = readString(file);
        const QString before = readString(file);
        const QString linkText = readString(file);
        const QString after = readString(file);
        const qint32 align = readInt(file);
        const bool brk = readFlag(file);
        const bool aligned = (align & 0xFF) != 0;
        if (aligned)
            out += QStringLiteral("<DIV ALIGN=") + alignmentName(align) + QStringLiteral(">") + CrLf;
        out += before + QStringLiteral(" <A HREF=") + Q + QStringLiteral("mailto:") + address + Q
            + QStringLiteral(">") + linkText + QStringLiteral("</A> ") + after + CrLf;
        if (aligned)
            out += QStringLiteral("</DIV>");
        if (brk)
            out += QStringLiteral("<BR>") + CrLf;
        return out;
    }
    case 5: { // rule
        const QString width = readString(file);
        const QChar size = firstDigit(readString(file));
        out += QStringLiteral("<HR");
        // The width is written as a percentage: "50" becomes WIDTH=50%.
        if (!width.isEmpty())
            out += QStringLiteral(" WIDTH=") + width + QStringLiteral("%");
        out += QStringLiteral(" SIZE=") + size + QStringLiteral(">") + CrLf;
        return out;
    }
    // Types 0 to 5 are converted. Any other value sets atEnd, and the caller stops reading.
    default: // the end record, or a type this reader does not know
        *atEnd = true;
        return {};
    }
}

QString ImportBrevantDocument(const QString &fileName)
{
    // The records are read from memory: each string asks for the size, and
    // many small reads from the file would cost more than the conversion.
    QByteArray bytes;
    {
        QFile disk(fileName);
        // An unreadable file gives an empty result, not an exception.
        if (!disk.open(QIODevice::ReadOnly))
            return {};
        bytes = disk.readAll();
    }
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);

    const QByteArray header("Brevant File");
    // The header must match byte for byte, or the result is empty.
    if (file.read(header.size()) != header)
        return {};
    const QByteArray version = file.read(4);
    if (version.size() != 4)
        return {};
    // The first of the four version bytes is the major number and the last two the minor, each
    // read as decimal text. Text that is not a number throws.
    const int major = decimal(QString::fromLatin1(version.left(1)));
    const int minor = decimal(QString::fromLatin1(version.right(2)));
    if (major != 1)
        return {};
    // Minor versions above 0 carry one extra string, and those above 2 a second. Both are read
    // only to move past them.
    if (minor > 0)
        readString(file);
    if (minor > 2)
        readString(file);
    // A record count of zero or less gives an empty result.
    const qint32 count = readInt(file);
    if (count <= 0)
        return {};

    QString page = QStringLiteral("<HTML>") + CrLf + QStringLiteral("<HEAD>") + CrLf
        + QStringLiteral("<TITLE> Vantor Professional 4 HTML Document </TITLE>") + CrLf + QStringLiteral("</HEAD>")
        + CrLf + QStringLiteral("<BODY>") + CrLf + CrLf;
    // The page grows in place and is closed once at the end; closing a copy
    // after every record made the import quadratic in the file's length.
    bool converted = false;
    // Reading stops at the count or at the first record that sets atEnd, whichever comes first. If
    // the first record sets it, the result is empty.
    for (qint32 i = 0; i < count; ++i) {
        bool atEnd = false;
        const QString fragment = ReadBrevantRecord(file, &atEnd);
        if (atEnd)
            break;
        page += fragment;
        converted = true;
    }
    if (!converted)
        return {};
    return page + CrLf + QStringLiteral("</BODY>") + CrLf + QStringLiteral("</HTML>");
}
