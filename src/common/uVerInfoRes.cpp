/*
 * Finds the version resource of a Windows program file by parsing its headers directly.
 * ReadVersionBlock checks the MZ and PE signatures, maps the resource directory through the
 * section table, walks the type, name and language levels and copies out the version block.
 * TVerInfoRes keeps that block and reads its translation, fixed block and flags when constructed;
 * GetVersionString later walks the same block by a path of keys. Every read goes through TBytes,
 * whose accessors return nothing instead of reading out of range. A file that simply lacks a
 * resource yields an empty block, while damaged structures inside a claimed one throw
 * EVerInfoError.
 */
#include "uVerInfoRes.h"

#include <QFile>
#include <QVector>
#include <cstring>
#include <optional>

namespace {

// Little-endian reads that fail instead of reading past the end.
class TBytes
{
public:
    // Holds a reference, not a copy, so the array must outlive the reader.
    explicit TBytes(const QByteArray &data) : m_data(data) {}
    bool has(qint64 offset, qint64 size) const
    {
        // True when size bytes from offset lie wholly inside the data; comparing size with the
        // remaining length avoids overflow in offset + size. For 10 bytes, has(8, 2) holds and
        // has(9, 2) fails.
        return offset >= 0 && size >= 0 && offset <= m_data.size() && size <= m_data.size() - offset;
    }
    std::optional<quint16> u16(qint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + offset);
        return static_cast<quint16>(p[0] | (p[1] << 8));
    }
    std::optional<quint32> u32(qint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + offset);
        return static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8)
            | (static_cast<quint32>(p[2]) << 16) | (static_cast<quint32>(p[3]) << 24);
    }
    const QByteArray &data() const { return m_data; }

private:
    const QByteArray &m_data;
};

struct TSection
{
    quint32 VirtualAddress = 0;
    quint32 VirtualSize = 0;
    quint32 RawSize = 0;
    quint32 RawOffset = 0;
};

const QString kCannotObtain = QStringLiteral("Cannot obtain version info.");

constexpr quint32 RT_VERSION = 16;
// In a name field this bit marks a named entry, and in a target field a subdirectory; the low 31
// bits are then an offset from the resource root.
constexpr quint32 SubdirectoryFlag = 0x80000000u;

// The file offset of an address inside the image; -1 when no section holds it.
qint64 fileOffset(const QVector<TSection> &sections, quint32 rva)
{
    for (const TSection &s : sections) {
        // A section covers the larger of its memory and file sizes. For a section at address
        // 0x1000 stored at file offset 0x400, address 0x1234 maps to 0x634.
        const quint32 extent = std::max(s.VirtualSize, s.RawSize);
        if (rva >= s.VirtualAddress && rva - s.VirtualAddress < extent)
            return static_cast<qint64>(s.RawOffset) + (rva - s.VirtualAddress);
    }
    return -1;
}

// The first entry of a resource directory whose id matches (or any entry
// when wanted is empty); returns its offset field, nothing when absent.
std::optional<quint32> directoryEntry(const TBytes &b, qint64 dir, std::optional<quint32> wanted)
{
    // A directory table is 16 bytes, with the named-entry count at 12 and the id-entry count at
    // 14; its 8-byte entries follow.
    const auto named = b.u16(dir + 12);
    const auto ids = b.u16(dir + 14);
    if (!named || !ids)
        throw EVerInfoError(kCannotObtain);
    const int count = *named + *ids;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = dir + 16 + 8 * static_cast<qint64>(i);
        const auto name = b.u32(entry);
        const auto target = b.u32(entry + 4);
        if (!name || !target)
            throw EVerInfoError(kCannotObtain);
        // Named entries never match an id; with no id wanted, the very first entry, named or not,
        // is taken.
        if (!wanted || ((*name & SubdirectoryFlag) == 0 && *name == *wanted))
            return target;
    }
    return std::nullopt;
}

// One node of the version block: key, value and children, by offsets.
struct TVerNode
{
    QString Key;
    qint64 ValueOffset = 0;
    qint64 ValueSize = 0;
    bool Text = false;
    qint64 ChildrenBegin = 0;
    qint64 End = 0;
};

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
qint64 align4(qint64 v) { return (v + 3) & ~qint64(3); }

// A node is a 6-byte header (total length, value length, type), a NUL-terminated UTF-16 key,
// padding to four bytes, the value, then children aligned to four; it must end by limit.
TVerNode readNode(const TBytes &b, qint64 at, qint64 limit)
{
    const auto length = b.u16(at);
    const auto valueLength = b.u16(at + 2);
    const auto type = b.u16(at + 4);
    if (!length || !valueLength || !type || *length < 6 || at + *length > limit)
        throw EVerInfoError(kCannotObtain);
    TVerNode node;
    node.End = at + *length;
    qint64 p = at + 6;
    while (true) {
        const auto c = b.u16(p);
        // A key without its terminator inside the node throws rather than running on into the next
        // node.
        if (!c || p + 2 > node.End)
            throw EVerInfoError(kCannotObtain);
        p += 2;
        if (*c == 0)
            break;
        node.Key += QChar(*c);
    }
    p = align4(p);
    // Type 1 marks a text value whose length counts 16-bit units, so a value length of 5 covers 10
    // bytes.
    node.Text = *type == 1;
    node.ValueOffset = p;
    node.ValueSize = node.Text ? 2 * qint64(*valueLength) : *valueLength;
    if (node.ValueOffset + node.ValueSize > node.End)
        throw EVerInfoError(kCannotObtain);
    node.ChildrenBegin = align4(node.ValueOffset + node.ValueSize);
    return node;
}

QVector<TVerNode> children(const TBytes &b, const TVerNode &parent)
{
    QVector<TVerNode> list;
    qint64 p = parent.ChildrenBegin;
    // A tail shorter than a header is padding and ends the list.
    while (p + 6 <= parent.End) {
        const TVerNode child = readNode(b, p, parent.End);
        list << child;
        p = align4(child.End);
    }
    return list;
}

// The node at a path of keys below the root (keys compared ignoring case).
std::optional<TVerNode> findNode(const TBytes &b, const QStringList &path)
{
    TVerNode node = readNode(b, 0, b.data().size());
    for (const QString &key : path) {
        bool found = false;
        // The first child with a matching key is taken; later duplicates are never reached.
        for (const TVerNode &child : children(b, node)) {
            if (child.Key.compare(key, Qt::CaseInsensitive) == 0) {
                node = child;
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return node;
}

// The fixed block at the root of a version block; false when it is missing
// or shorter than its 52 bytes.
bool fixedFromBlock(const QByteArray &block, TVSFixedFileInfo &info)
{
    const TBytes b(block);
    const TVerNode root = readNode(b, 0, block.size());
    if (root.ValueSize < 52)
        return false;
    // The 13 fields are read little-endian and copied in struct order, so dwSignature comes from
    // the value's first four bytes.
    std::uint32_t fields[13];
    for (int i = 0; i < 13; ++i)
        fields[i] = *b.u32(root.ValueOffset + 4 * i);
    static_assert(sizeof(TVSFixedFileInfo) == sizeof(fields));
    std::memcpy(&info, fields, sizeof(fields));
    return true;
}

} // namespace

QString VersionStringName(int Index)
{
    static const char *const names[VersionStringCount] = {
        "CompanyName",      "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
        "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};
    if (Index < 0 || Index >= VersionStringCount)
        return QString();
    return QLatin1String(names[Index]);
}

QByteArray ReadVersionBlock(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray data = file.readAll();
    const TBytes b(data);
    // A file without the MZ signature, empty or unreadable ones included, yields an empty block,
    // not an error.
    if (!data.startsWith("MZ"))
        return QByteArray();
    const auto peOffset = b.u32(0x3C);
    // The value at 0x3C locates the PE signature; 24 bytes cover it and the 20-byte file header
    // after it.
    if (!peOffset || !b.has(*peOffset, 24) || data.mid(*peOffset, 4) != QByteArray("PE\0\0", 4))
        return QByteArray();
    const qint64 coff = *peOffset + 4;
    const quint16 sectionCount = b.u16(coff + 2).value_or(0);
    const quint16 optionalSize = b.u16(coff + 16).value_or(0);
    const qint64 optional = coff + 20;
    const auto magic = b.u16(optional);
    if (!magic)
        return QByteArray();
    // The magic value chooses where the data-directory count lies, 108 or 92 bytes into the
    // optional header; the 8-byte entries follow it.
    const qint64 dirCountAt = optional + (*magic == 0x20B ? 108 : 92);
    const quint32 dirCount = b.u32(dirCountAt).value_or(0);
    // The resource directory is the third entry, so three must exist and fit within the declared
    // optional-header size.
    if (dirCount < 3 || dirCountAt + 4 + 3 * 8 > optional + optionalSize)
        return QByteArray();
    const quint32 resourceRva = b.u32(dirCountAt + 4 + 2 * 8).value_or(0);
    if (resourceRva == 0)
        return QByteArray();

    QVector<TSection> sections;
    const qint64 table = optional + optionalSize;
    // The section table follows the optional header, at 40 bytes a section; a damaged table now
    // throws instead of returning empty.
    for (int i = 0; i < sectionCount; ++i) {
        const qint64 s = table + 40 * static_cast<qint64>(i);
        if (!b.has(s, 40))
            throw EVerInfoError(kCannotObtain);
        sections << TSection{*b.u32(s + 12), *b.u32(s + 8), *b.u32(s + 16), *b.u32(s + 20)};
    }
    const qint64 root = fileOffset(sections, resourceRva);
    if (root < 0)
        throw EVerInfoError(kCannotObtain);

    // Type RT_VERSION, then the first name, then the first language.
    const auto typeEntry = directoryEntry(b, root, RT_VERSION);
    if (!typeEntry)
        return QByteArray();
    if ((*typeEntry & SubdirectoryFlag) == 0)
        throw EVerInfoError(kCannotObtain);
    const auto nameEntry = directoryEntry(b, root + (*typeEntry & ~SubdirectoryFlag), std::nullopt);
    if (!nameEntry)
        return QByteArray();
    // A name entry without the subdirectory bit points straight at the data entry; otherwise the
    // first language below it must be a data entry.
    qint64 leaf = root + (*nameEntry & ~SubdirectoryFlag);
    if (*nameEntry & SubdirectoryFlag) {
        const auto langEntry = directoryEntry(b, leaf, std::nullopt);
        if (!langEntry)
            return QByteArray();
        if (*langEntry & SubdirectoryFlag)
            throw EVerInfoError(kCannotObtain);
        leaf = root + *langEntry;
    }
    // A data entry holds the data's address in the image, mapped back to a file offset below, and
    // its size.
    const auto dataRva = b.u32(leaf);
    const auto dataSize = b.u32(leaf + 4);
    if (!dataRva || !dataSize)
        throw EVerInfoError(kCannotObtain);
    const qint64 at = fileOffset(sections, *dataRva);
    if (at < 0 || !b.has(at, *dataSize) || *dataSize == 0)
        throw EVerInfoError(kCannotObtain);
    return data.mid(at, *dataSize);
}

TVerInfoRes::TVerInfoRes(const QString &FileName) : m_fileName(FileName)
{
    m_block = ReadVersionBlock(FileName);
    if (m_block.isEmpty())
        throw ENoVerInfoError(QStringLiteral("No Version Info Available."));
    const TBytes b(m_block);

    // Only the first pair of the translation value is used: the language, then the code page.
    const auto translation = findNode(b, {QStringLiteral("VarFileInfo"), QStringLiteral("Translation")});
    if (!translation || translation->ValueSize < 4)
        throw EVerInfoError(QStringLiteral("No language info."));
    m_language = *b.u16(translation->ValueOffset);
    m_codePage = *b.u16(translation->ValueOffset + 2);

    if (!fixedFromBlock(m_block, m_fixed))
        throw eNoFixeVerInfo(QStringLiteral("No fixed file info"));

    // A flag counts only when it is set and also valid in the mask; names follow the table's
    // order, so bits 1 and 2 give Pre-release, then Debug.
    const std::uint32_t set = m_fixed.dwFileFlags & m_fixed.dwFileFlagsMask;
    const struct
    {
        std::uint32_t Flag;
        const char *Name;
    } flagNames[] = {{2, "Pre-release"}, {8, "Private build"}, {0x20, "Special build"}, {1, "Debug"}};
    for (const auto &f : flagNames)
        if (set & f.Flag)
            m_flags << QLatin1String(f.Name);
}

QString TVerInfoRes::GetVersionString(int Index) const
{
    const QString name = VersionStringName(Index);
    if (name.isEmpty())
        return QString();
    // The string table's key is language and code page as eight upper-case hex digits: language
    // 0x0409 with code page 1252 gives 040904E4.
    const QString table = QStringLiteral("%1%2")
                              .arg(m_language, 4, 16, QLatin1Char('0'))
                              .arg(m_codePage, 4, 16, QLatin1Char('0'))
                              .toUpper();
    const TBytes b(m_block);
    try {
        const auto node = findNode(b, {QStringLiteral("StringFileInfo"), table, name});
        if (!node)
            return QString();
        QString text;
        // The value is read as UTF-16 up to its first NUL or its end, whichever comes first.
        for (qint64 p = node->ValueOffset; p + 2 <= node->ValueOffset + node->ValueSize; p += 2) {
            const quint16 c = *b.u16(p);
            if (c == 0)
                break;
            text += QChar(c);
        }
        return text;
    } catch (const EVerInfoError &) {
        // A string table cut short reads as no string, as the system's query does.
        return QString();
    }
}

void GetFixedFileInfo(const QString &FileName, TVSFixedFileInfo &Info)
{
    Info = TVSFixedFileInfo();
    try {
        const QByteArray block = ReadVersionBlock(FileName);
        if (!block.isEmpty() && !fixedFromBlock(block, Info))
            Info = TVSFixedFileInfo();
    } catch (const EVerInfoError &) {
        // A file without readable version information leaves Info zeroed.
        Info = TVSFixedFileInfo();
    }
}

QString GetFileVersionText(const QString &FileName)
{
    TVSFixedFileInfo info;
    GetFixedFileInfo(FileName, info);
    // The high and low 16 bits of each half give the four parts: MS 0x00010002 with LS 0x00030004
    // gives 1.2.3.4.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info.dwFileVersionMS >> 16)
        .arg(info.dwFileVersionMS & 0xFFFF)
        .arg(info.dwFileVersionLS >> 16)
        .arg(info.dwFileVersionLS & 0xFFFF);
}
