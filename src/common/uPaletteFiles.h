#pragma once
// Palette files: JASC text and RIFF ".pal", Photoshop ".act" and the global
// colour table of a GIF. One reader serves the colour picker and the image lab.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <stdexcept>

struct TPaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Flags = 0;

    friend bool operator==(const TPaletteEntry &, const TPaletteEntry &) = default;
};

// A 256-entry palette buffer; Count is how many entries the file defines.
struct TPaletteBuffer {
    std::array<TPaletteEntry, 256> Entries{};
    int Count = 256;
};

enum class TPaletteFileKind { Unknown, JascText, Riff, Act, Gif };

struct TPaletteReadResult {
    TPaletteBuffer Palette;
    TPaletteFileKind Kind = TPaletteFileKind::Unknown;
    // A ".pal" that is neither JASC text nor RIFF, or a GIF without a global
    // colour table: the buffer stays black.
    bool Recognised = false;
    // RIFF entries that could not be read (the file ended early).
    QStringList EntryErrors;
};

// Raised when a file cannot be opened or a JASC text has fewer entry lines
// (or fewer fields in a line) than it declares.
class EPaletteFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a palette file, choosing the format by extension (compared in lower
// case). Never reads or writes outside the 256-entry buffer.
TPaletteReadResult ReadPaletteFile(const QString &fileName);

// Parses the bytes of each format (also used by the file reader).
TPaletteReadResult ParsePalText(const QByteArray &bytes);
TPaletteReadResult ParseActBytes(const QByteArray &bytes);
TPaletteReadResult ParseGifColourTable(const QByteArray &bytes);

// The colour picker's message for a GIF without a global colour table.
extern const char *const GifPaletteErrorText;

// Writers for our own palettes; each writes atomically and returns false on failure.
QByteArray RiffPaletteBytes(const TPaletteBuffer &palette);
QByteArray JascPaletteText(const TPaletteBuffer &palette);
QByteArray ActPaletteBytes(const TPaletteBuffer &palette);
bool WritePaletteFile(const QString &fileName, const TPaletteBuffer &palette);

// The built-in web-safe palette as a 256-entry RIFF palette: 216 colours with
// the values FF, CC, 99, 66, 33, 00 (blue changing fastest), then 40 black.
TPaletteBuffer WebSafePaletteResource();
// Writes "websafe.pal" into Folder when it is missing; returns its path.
QString EnsureWebSafePaletteFile(const QString &folder);

// (max + min) / 2 rounded to the nearest integer, halves to even.
int LightnessKey(const TPaletteEntry &entry);
// Sorts entries 0 .. Count-1 by lightness, dark first.
void SortByLuminance(TPaletteBuffer &palette);

// The 14 fade frames (f = 0 .. 13) of one channel from Old to New.
std::array<int, 14> BuildFadeSteps(int oldValue, int newValue);
