// Palette files: the same bytes as each format, from memory and from a file
// of each extension. No reader may claim more than 256 entries.
#include "FuzzTargets.h"

#include "uPaletteFiles.h"

namespace vantorfuzz {

namespace {

void check(const TPaletteReadResult &result, const char *format)
{
    if (result.Palette.Count < 0 || result.Palette.Count > 256)
        Fail("palette", QStringLiteral("%1 read %2 entries").arg(QLatin1String(format)).arg(result.Palette.Count));
}

} // namespace

void FuzzPalette(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        check(ParsePalText(bytes), "pal");
    } catch (const EPaletteFileError &) {
        // A JASC text with fewer entries than it declares is refused so.
    }
    check(ParseActBytes(bytes), "act");
    check(ParseGifColourTable(bytes), "gif");
    for (const char *name : {"f.pal", "f.act", "f.gif"}) {
        try {
            TPaletteBuffer palette = ReadPaletteFile(ScratchFile(QLatin1String(name), data, size)).Palette;
            SortByLuminance(palette);
        } catch (const EPaletteFileError &) {
            // As above.
        }
    }
}

} // namespace vantorfuzz
