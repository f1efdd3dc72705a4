// The version reader on small program files written here: a PE32 image with
// one resource section holding (or not) a version resource, built the way a
// resource compiler and linker lay it out.
#include "uVerInfoRes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Both helpers write little-endian into bytes that must already exist; they never grow the array.
void put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
// Pads with zeros to a multiple of 4, counted from the start of b, which is where each node
// begins.
void pad4(QByteArray &b)
{
    while (b.size() % 4)
        b.append('\0');
}
// Writes UTF-16 little-endian, low byte first, followed by a two-byte zero terminator.
QByteArray utf16z(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    out.append(2, '\0');
    return out;
}

// One node of a version block: length, value length, type, key, value, children.
QByteArray node(const QString &key, const QByteArray &value, quint16 valueLength, bool text,
                const QList<QByteArray> &children = {})
{
    // The six header bytes are filled last, so the length at offset 0 covers the key, the padding,
    // the value and the children. No padding follows the last child.
    QByteArray b(6, '\0');
    b += utf16z(key);
    pad4(b);
    b += value;
    for (const QByteArray &child : children) {
        pad4(b);
        b += child;
    }
    put16(b, 0, quint16(b.size()));
    put16(b, 2, valueLength);
    put16(b, 4, text ? 1 : 0);
    return b;
}

QByteArray stringNode(const QString &key, const QString &value)
{
    // A text value's length counts characters including the terminator. A binary value's length
    // counts bytes, such as the 52 and 4 used below.
    return node(key, utf16z(value), quint16(value.size() + 1), true);
}

struct TBlockParts
{
    bool translation = true;
    // A size below 52 leaves the fixed block all zeros, with no signature.
    int fixedSize = 52;
    quint32 fileFlags = 0;
};

QByteArray versionBlock(const TBlockParts &parts)
{
    QByteArray fixed(parts.fixedSize, '\0');
    if (parts.fixedSize >= 52) {
        put32(fixed, 0, 0xFEEF04BD);
        put32(fixed, 4, 0x10000);
        put32(fixed, 8, (6u << 16) | 1u); // 6.1
        put32(fixed, 12, (2u << 16) | 345u); // .2.345
        put32(fixed, 24, 0x3F);
        put32(fixed, 28, parts.fileFlags);
    }
    QList<QByteArray> children;
    // The string table's key combines the language 0409 and the code page 04B0, which the
    // Translation entry below repeats.
    children << node(QStringLiteral("StringFileInfo"), {}, 0, true,
                     {node(QStringLiteral("040904B0"), {}, 0, true,
                           {stringNode(QStringLiteral("CompanyName"), QStringLiteral("Pelidor Test")),
                            stringNode(QStringLiteral("FileVersion"), QStringLiteral("6.1.2.345"))})});
    if (parts.translation) {
        QByteArray lang(4, '\0');
        put16(lang, 0, 0x0409);
        put16(lang, 2, 0x04B0);
        children << node(QStringLiteral("VarFileInfo"), {}, 0, true,
                         {node(QStringLiteral("Translation"), lang, 4, false)});
    }
    return node(QStringLiteral("VS_VERSION_INFO"), fixed, quint16(parts.fixedSize), false, children);
}

// A PE32 image: headers in the first 0x200 bytes, one ".rsrc" section at
// address 0x1000 from file offset 0x200. Without a block the image has no
// resource directory at all.
QByteArray peImage(const QByteArray &block)
{
    QByteArray rsrc;
    if (!block.isEmpty()) {
        // Builds three directory levels of 0x18 bytes each: a 16-byte header with a count of 1 at
        // offset 14, then one 8-byte entry. Targets with the top bit set lead to the next level at
        // 0x18 and then 0x30, and the last target leads to the data entry at 0x48.
        rsrc = QByteArray(0x58, '\0');
        const auto dir = [&](int at, quint32 id, quint32 target) {
            put16(rsrc, at + 14, 1);
            put32(rsrc, at + 16, id);
            put32(rsrc, at + 20, target);
        };
        dir(0x00, 16, 0x80000018);  // type RT_VERSION
        dir(0x18, 1, 0x80000030);   // name 1
        dir(0x30, 0x409, 0x48);     // language, to the data entry
        // The block's address is the section's 0x1000 plus the 0x58-byte table in front of it.
        put32(rsrc, 0x48, 0x1000 + 0x58);
        put32(rsrc, 0x4C, quint32(block.size()));
        rsrc += block;
    }
    QByteArray img(0x200, '\0');
    img[0] = 'M';
    img[1] = 'Z';
    // Offset 0x3C points to the "PE" signature at 0x40. The file header follows at 0x44, and the
    // optional header starts 20 bytes later at 0x58.
    put32(img, 0x3C, 0x40);
    img.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const int coff = 0x44;
    put16(img, coff, 0x14C);
    put16(img, coff + 2, 1);
    put16(img, coff + 16, 224);
    const int opt = coff + 20;
    put16(img, opt, 0x10B);
    put32(img, opt + 92, 16);
    if (!block.isEmpty()) {
        // The address and size of the resource table go in the third 8-byte directory slot.
        put32(img, opt + 96 + 16, 0x1000);
        put32(img, opt + 96 + 20, quint32(rsrc.size()));
    }
    // The section header follows the 224-byte optional header. Its file offset 0x200 is where rsrc
    // begins, because img is exactly 0x200 bytes long.
    const int sec = opt + 224;
    img.replace(sec, 5, QByteArray(".rsrc"));
    put32(img, sec + 8, quint32(rsrc.size()));
    put32(img, sec + 12, 0x1000);
    put32(img, sec + 16, quint32(rsrc.size()));
    put32(img, sec + 20, 0x200);
    return img + rsrc;
}

class VerInfoRes : public ::testing::Test
{
protected:
    // Uses EXPECT instead of ASSERT because googletest's ASSERT macros only work in functions that
    // return void. The file closes when f leaves scope, before the path is used.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(VerInfoRes, ReadsFixedBlockStringsAndFlags)
{
    TBlockParts parts;
    parts.fileFlags = 0x1 | 0x2 | 0x40;
    const QString exe = write(QStringLiteral("app.exe"), peImage(versionBlock(parts)));
    TVerInfoRes info(exe);
    EXPECT_EQ(info.FixedFileInfo().dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.Language(), 0x0409);
    EXPECT_EQ(info.CodePage(), 0x04B0);
    EXPECT_EQ(info.GetVersionString(0), QStringLiteral("Pelidor Test"));
    EXPECT_EQ(info.GetVersionString(2), QStringLiteral("6.1.2.345"));
    // Indexes 7 and 42 give empty strings without raising an error.
    EXPECT_EQ(info.GetVersionString(7), QString());
    EXPECT_EQ(info.GetVersionString(42), QString());
    EXPECT_EQ(info.FileFlags(), (QStringList{QStringLiteral("Pre-release"), QStringLiteral("Debug")}));
    EXPECT_EQ(GetFileVersionText(exe), QStringLiteral("6.1.2.345"));
}

TEST_F(VerInfoRes, FilesWithoutVersionInformation)
{
    const QString noResource = write(QStringLiteral("bare.exe"), peImage({}));
    const QString text = write(QStringLiteral("notes.txt"), "MZ but not a program");
    // A real program in another format, with no PE headers.
    const QString elf = QStringLiteral("/bin/true");
    for (const QString &file : {noResource, text, elf, dir.filePath(QStringLiteral("missing.exe"))}) {
        try {
            TVerInfoRes info(file);
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const ENoVerInfoError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("No Version Info Available."));
        }
        EXPECT_EQ(GetFileVersionText(file), QStringLiteral("0.0.0.0")) << file.toStdString();
        TVSFixedFileInfo fixed;
        // The signature is set to 1 first, so the check shows that GetFixedFileInfo cleared it.
        fixed.dwSignature = 1;
        GetFixedFileInfo(file, fixed);
        EXPECT_EQ(fixed.dwSignature, 0u);
    }
}

TEST_F(VerInfoRes, DamagedResourcesGiveTheirMessages)
{
    TBlockParts noLanguage;
    noLanguage.translation = false;
    TBlockParts shortFixed;
    shortFixed.fixedSize = 20;
    const QByteArray full = peImage(versionBlock({}));
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"cut.exe", full.left(full.size() - 40), "Cannot obtain version info."},
        {"headers.exe", full.left(0x210), "Cannot obtain version info."},
        {"nolang.exe", peImage(versionBlock(noLanguage)), "No language info."},
        {"short.exe", peImage(versionBlock(shortFixed)), "No fixed file info"},
    };
    // Cutting 40 bytes leaves the data entry's size reaching past the end of the file. 0x210 keeps
    // only 16 bytes of the resource table. Both give the general message.
    for (const auto &c : cases) {
        const QString file = write(QLatin1String(c.name), c.bytes);
        try {
            TVerInfoRes info(file);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const EVerInfoError &e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.message)) << c.name;
        }
    }
    // The fixed block alone is enough for the version text.
    EXPECT_EQ(GetFileVersionText(write(QStringLiteral("nolang2.exe"), peImage(versionBlock(noLanguage)))),
              QStringLiteral("6.1.2.345"));
    // When the resource cannot be read, the version text falls back to zeros.
    EXPECT_EQ(GetFileVersionText(write(QStringLiteral("cut2.exe"), full.left(full.size() - 40))),
              QStringLiteral("0.0.0.0"));
}
