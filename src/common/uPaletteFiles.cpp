/*
 * Reads and writes palettes in a fixed 256-entry buffer. ReadPaletteFile picks a parser by
 * extension: ".act" is raw RGB triples, ".gif" reads the global colour table after the 13-byte
 * header, and ".pal" is tried as JASC text and then as RIFF. Each parser fills a
 * TPaletteReadResult that says whether the data was recognised; RIFF also lists entries cut off by
 * the file's end, while JASC text that is too short throws instead. Writers build the bytes in
 * memory and save them through QSaveFile. The rest supplies the web-safe palette, a lightness sort
 * and fade frames.
 */
#include "uPaletteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

const char *const GifPaletteErrorText =
    "An error occurred while reading this file.  It is either not a valid GIF file or it has no Global Palette.";

namespace {

int toIntDefault(const QByteArray &text, int fallback)
{
    bool ok = false;
    // Text that is not a number gives the fallback; surrounding whitespace, including a leftover
    // '\r', is ignored.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

quint16 le16(const QByteArray &b, int at)
{
    // Little-endian: the bytes 0x00 0x03 read as 0x0300. The caller makes sure at + 1 lies inside
    // b.
    return quint16(uint8_t(b[at])) | quint16(uint8_t(b[at + 1])) << 8;
}

void putLe16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void putLe32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

bool saveBytes(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failed or
    // short write leaves any existing file as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

TPaletteReadResult parseRiff(const QByteArray &bytes)
{
    TPaletteReadResult r;
    r.Kind = TPaletteFileKind::Riff;
    // Anything without "RIFF" at byte 0 and "PAL " at byte 8 is reported as not recognised, with
    // the buffer left black.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "PAL ")
        return r;
    r.Recognised = true;
    if (bytes.size() < 24) {
        r.EntryErrors << QStringLiteral("Read beyond end of file");
        r.Palette.Count = 0;
        return r;
    }
    // The count sits at byte 22, after the data chunk header and the version, and the entries
    // follow at 24. A count above 256 is capped so reads stay inside the buffer. Count records the
    // capped value even when the file holds fewer entries.
    const int declared = le16(bytes, 22);
    const int count = std::min(declared, 256);
    r.Palette.Count = count;
    for (int i = 0; i < count; ++i) {
        const int at = 24 + 4 * i;
        // Each entry past the end adds one error and stays black: a declared count of 4 in a
        // 30-byte file reads entry 0 from bytes 24 to 27, then reports entries 1 to 3.
        if (at + 4 > bytes.size()) {
            r.EntryErrors << QStringLiteral("Read beyond end of file");
            continue;
        }
        auto &e = r.Palette.Entries[i];
        e.Red = uint8_t(bytes[at]);
        e.Green = uint8_t(bytes[at + 1]);
        e.Blue = uint8_t(bytes[at + 2]);
        // The file's fourth byte is not read; Flags is set to 0.
        e.Flags = 0;
    }
    return r;
}

} // namespace

TPaletteReadResult ParsePalText(const QByteArray &bytes)
{
    // Bytes that do not start with "JASC-PAL" go to the RIFF parser, which reports whether it
    // recognised them.
    if (!bytes.startsWith("JASC-PAL"))
        return parseRiff(bytes);

    TPaletteReadResult r;
    r.Kind = TPaletteFileKind::JascText;
    r.Recognised = true;
    // Splitting on '\n' and dropping a trailing '\r' accepts both LF and CRLF line ends.
    QList<QByteArray> lines = bytes.split('\n');
    for (auto &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (lines.size() < 3)
        throw EPaletteFileError("List index out of bounds (2)");
    const int count = std::clamp(toIntDefault(lines[2], 0), 0, 256);
    r.Palette.Count = count;
    for (int i = 0; i < count; ++i) {
        const int lineIndex = 3 + i;
        if (lineIndex >= lines.size())
            throw EPaletteFileError("List index out of bounds (" + std::to_string(lineIndex) + ")");
        // Fields are split on single spaces, so "1  2 3" has an empty second field, read as 0, and
        // gives red 1, green 0, blue 2.
        const QList<QByteArray> items = lines[lineIndex].split(' ');
        if (items.size() < 3)
            throw EPaletteFileError("List index out of bounds (" + std::to_string(items.size()) + ")");
        auto &e = r.Palette.Entries[i];
        // & 0xFF keeps the low byte: 300 becomes 44 and -1 becomes 255.
        e.Red = uint8_t(toIntDefault(items[0], 0) & 0xFF);
        e.Green = uint8_t(toIntDefault(items[1], 0) & 0xFF);
        e.Blue = uint8_t(toIntDefault(items[2], 0) & 0xFF);
        e.Flags = 0;
    }
    return r;
}

TPaletteReadResult ParseActBytes(const QByteArray &bytes)
{
    TPaletteReadResult r;
    r.Kind = TPaletteFileKind::Act;
    r.Recognised = true;
    // A short file leaves the missing entries black.
    const int available = std::min<qsizetype>(bytes.size(), 768) / 3;
    for (int i = 0; i < available; ++i) {
        auto &e = r.Palette.Entries[i];
        e.Red = uint8_t(bytes[3 * i]);
        e.Green = uint8_t(bytes[3 * i + 1]);
        e.Blue = uint8_t(bytes[3 * i + 2]);
    }
    return r;
}

TPaletteReadResult ParseGifColourTable(const QByteArray &bytes)
{
    TPaletteReadResult r;
    r.Kind = TPaletteFileKind::Gif;
    if (bytes.size() < 13 || !bytes.startsWith("GIF"))
        return r;
    // Byte 10 is the packed field of the logical screen descriptor; its top bit says a global
    // colour table follows.
    const uint8_t packed = uint8_t(bytes[10]);
    if (!(packed & 0x80))
        return r;
    r.Recognised = true;
    // The low three bits n give 2^(n+1) entries: 0 gives 2 and 7 gives 256, so the buffer is never
    // overrun. A table cut short by the file's end stops early and leaves the rest black.
    const int entries = 1 << ((packed & 7) + 1);
    for (int i = 0; i < entries; ++i) {
        const int at = 13 + 3 * i;
        if (at + 3 > bytes.size())
            break;
        auto &e = r.Palette.Entries[i];
        e.Red = uint8_t(bytes[at]);
        e.Green = uint8_t(bytes[at + 1]);
        e.Blue = uint8_t(bytes[at + 2]);
    }
    return r;
}

TPaletteReadResult ReadPaletteFile(const QString &fileName)
{
    // The extension decides the format, not the content. Other extensions return a default result,
    // Unknown and not recognised, without opening the file.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext != QLatin1String("pal") && ext != QLatin1String("act") && ext != QLatin1String("gif"))
        return {};

    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EPaletteFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()).toStdString());

    if (ext == QLatin1String("act"))
        return ParseActBytes(f.read(768));
    if (ext == QLatin1String("gif"))
        return ParseGifColourTable(f.read(13 + 3 * 256));
    return ParsePalText(f.readAll());
}

QByteArray RiffPaletteBytes(const TPaletteBuffer &palette)
{
    const int count = std::clamp(palette.Count, 0, 256);
    QByteArray b;
    b.append("RIFF");
    // The RIFF size counts everything after the first 8 bytes: "PAL " (4), the data chunk header
    // (8), version and count (4), 4 per entry and 4 closing zero bytes. Two entries give 4+8+4+8+4
    // = 28.
    putLe32(b, quint32(4 + 8 + 4 + 4 * count + 4));
    b.append("PAL ");
    b.append("data");
    putLe32(b, quint32(4 + 4 * count + 4));
    // Version, then the count at byte 22, where parseRiff reads it.
    putLe16(b, 0x0300);
    putLe16(b, quint16(count));
    for (int i = 0; i < count; ++i) {
        const auto &e = palette.Entries[i];
        b.append(char(e.Red));
        b.append(char(e.Green));
        b.append(char(e.Blue));
        // The fourth byte of each entry is written as 0, not from Flags.
        b.append(char(0));
    }
    putLe32(b, 0);
    return b;
}

QByteArray JascPaletteText(const TPaletteBuffer &palette)
{
    const int count = std::clamp(palette.Count, 0, 256);
    // Signature, version and count lines, then one "R G B" line per entry, all ending in CRLF, as
    // ParsePalText reads them back.
    QByteArray b = "JASC-PAL\r\n0100\r\n" + QByteArray::number(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
        const auto &e = palette.Entries[i];
        b += QByteArray::number(e.Red) + ' ' + QByteArray::number(e.Green) + ' ' + QByteArray::number(e.Blue) + "\r\n";
    }
    return b;
}

QByteArray ActPaletteBytes(const TPaletteBuffer &palette)
{
    QByteArray b;
    b.reserve(768);
    // ACT always holds all 256 entries, 768 bytes, whatever Count says.
    for (const auto &e : palette.Entries) {
        b.append(char(e.Red));
        b.append(char(e.Green));
        b.append(char(e.Blue));
    }
    return b;
}

bool WritePaletteFile(const QString &fileName, const TPaletteBuffer &palette)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    // ".pal" is always written as RIFF. Any extension other than ".act" and ".pal" writes nothing
    // and returns false.
    if (ext == QLatin1String("act"))
        return saveBytes(fileName, ActPaletteBytes(palette));
    if (ext == QLatin1String("pal"))
        return saveBytes(fileName, RiffPaletteBytes(palette));
    return false;
}

TPaletteBuffer WebSafePaletteResource()
{
    static constexpr uint8_t levels[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    TPaletteBuffer p;
    int i = 0;
    // Six levels per channel give 216 colours; entries 216 to 255 stay zero, which is black.
    for (uint8_t r : levels)
        for (uint8_t g : levels)
            for (uint8_t b : levels)
                p.Entries[i++] = {r, g, b, 0};
    p.Count = 256;
    return p;
}

QString EnsureWebSafePaletteFile(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("websafe.pal"));
    // An existing file is kept as it is; the path is returned whether or not the save succeeded.
    if (!QFileInfo::exists(path))
        saveBytes(path, RiffPaletteBytes(WebSafePaletteResource()));
    return path;
}

int LightnessKey(const TPaletteEntry &e)
{
    const int mx = std::max({e.Red, e.Green, e.Blue});
    const int mn = std::min({e.Red, e.Green, e.Blue});
    // nearbyint uses the current rounding mode, by default halves to even. Maximum 1 and minimum 0
    // give 0.5, rounded to 0; maximum 3 and minimum 0 give 1.5, rounded to 2.
    return int(std::nearbyint((mx + mn) / 2.0));
}

namespace {

// Hoare-style partition around the middle key. Keys and entries are swapped together so each entry
// keeps its key. Equal keys can be swapped, so entries of equal lightness may change order.
void quickSort(std::array<TPaletteEntry, 256> &entries, std::array<int, 256> &keys, int lo, int hi)
{
    int i = lo;
    int j = hi;
    const int pivot = keys[(lo + hi) / 2];
    do {
        while (keys[i] < pivot)
            ++i;
        while (keys[j] > pivot)
            --j;
        if (i <= j) {
            std::swap(keys[i], keys[j]);
            std::swap(entries[i], entries[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        quickSort(entries, keys, lo, j);
    if (i < hi)
        quickSort(entries, keys, i, hi);
}

} // namespace

void SortByLuminance(TPaletteBuffer &palette)
{
    // A Count outside 0..256 is clamped, and fewer than two entries need no sorting. Entries past
    // Count stay where they are.
    const int count = std::clamp(palette.Count, 0, 256);
    if (count < 2)
        return;
    std::array<int, 256> keys{};
    for (int i = 0; i < count; ++i)
        keys[i] = LightnessKey(palette.Entries[i]);
    quickSort(palette.Entries, keys, 0, count - 1);
}

std::array<int, 14> BuildFadeSteps(int oldValue, int newValue)
{
    std::array<int, 14> frames{};
    for (int f = 0; f < 14; ++f)
        frames[f] = oldValue - (oldValue - newValue) * f / 15;
    return frames;
}
