#pragma once
// Palettes, colour matching, dithering, palette mapping and blur of the image lab.
#include "resample.h"
#include "uPaletteFiles.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// A copy of a palette's entries as the lab inspects them.
struct PaletteTable {
    quint16 Version = 0x300;
    quint16 Count = 0;
    std::array<TPaletteEntry, 256> Entries{};
};

// A palette as the lab passes it around; an empty handle is no palette.
using TPaletteHandle = std::shared_ptr<const PaletteTable>;

TPaletteHandle CreatePalette(const PaletteTable &table);

// Raised by the dither and the mapping when the user presses Escape; the
// caller cleans up silently.
class EAbortOperation : public std::runtime_error {
public:
    EAbortOperation() : std::runtime_error("Operation aborted") {}
};

using EscapeProbe = std::function<bool()>;

// Weighted distance (green 10, red 3, blue 1) with early exits at Limit.
int ColourDistance(int r1, int g1, int b1, int r2, int g2, int b2, int limit);

// The 216-colour web-safe palette: entry 36r + 6g + b is (51r, 51g, 51b).
TPaletteHandle WebSafePalette();
// Reads a palette file (".pal", ".act", ".gif"); other extensions give 256
// black entries. Entry errors of a RIFF palette go to EntryErrors when given.
TPaletteHandle LoadPaletteFile(const QString &fileName, QStringList *entryErrors = nullptr);
void GetPaletteTable(const TPaletteHandle &palette, PaletteTable &table);
// Exact search; ties go to the highest index; an empty table gives 0.
int NearestPaletteIndex(const PaletteTable &table, int r, int g, int b);
// The 8-bit colour table of a palette handle.
QList<QRgb> PaletteColours(const TPaletteHandle &palette);

// True when Escape is down or was pressed since the previous probe.
bool EscapePressed();

// Serpentine Floyd-Steinberg error diffusion into an 8-bit image with Palette.
void DitherToPalette(const QImage &source, const TPaletteHandle &palette, QImage &target,
                     const ResampleProgressEvent &progress = {}, const EscapeProbe &escape = EscapePressed);
// Nearest palette entry of each pixel into an 8-bit image with Palette.
void MapToPalette(const TPaletteHandle &palette, const QImage &source, QImage &target,
                  const ResampleProgressEvent &progress = {}, const EscapeProbe &escape = EscapePressed);
// 3x3 weighted average with the centre weight Centre (0 .. 20).
void BlurBitmap(const QImage &source, QImage &target, int centre, const ResampleProgressEvent &progress = {});
// Round(width * factor) by Round(height * factor) stretched copy.
QImage ZoomBitmap(const QImage &graphic, float factor);
// "640 by 480 pixels".
QString DescribeImageSize(const QImage &graphic);
// Width / height; an image without height gives 0.
float AspectRatio(const QImage &bitmap);
