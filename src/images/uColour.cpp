/*
 * Palette handling for the image lab. It builds palettes, matches colours against them, converts
 * images to 8-bit indexed form by Floyd-Steinberg dithering or plain nearest-colour mapping, and
 * also provides blur and zoom. A palette is an immutable PaletteTable behind a shared pointer. The
 * dither and the mapping copy it into a table, build a TPaletteCluster index from it, and look up
 * each pixel through that index. Both conversions call an escape probe between rows and throw
 * EAbortOperation when it returns true. The default probe pumps the event loop and reads a flag
 * that an application-wide event filter sets when Escape is pressed.
 */
#include "uColour.h"
#include "ucluster.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include <cfenv>
#include <cmath>
#include <vector>

TPaletteHandle CreatePalette(const PaletteTable &table)
{
    return std::make_shared<const PaletteTable>(table);
}

// Green is weighted 10, red 3 and blue 1. Because callers pass their best distance so far as the
// limit, a partial sum that already reaches it is returned early. For example, greens 10 apart
// give 1000, and with a limit of 900 the red and blue terms are never added.
int ColourDistance(int r1, int g1, int b1, int r2, int g2, int b2, int limit)
{
    int d = 10 * (g2 - g1) * (g2 - g1);
    if (d >= limit)
        return d;
    d += 3 * (r2 - r1) * (r2 - r1);
    if (d >= limit)
        return d;
    return d + (b2 - b1) * (b2 - b1);
}

TPaletteHandle WebSafePalette()
{
    // Entries 216 to 255 keep their zero initial value.
    PaletteTable t;
    t.Count = 216;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.Entries[size_t(36 * r + 6 * g + b)] = {uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b), 0};
    return CreatePalette(t);
}

TPaletteHandle LoadPaletteFile(const QString &fileName, QStringList *entryErrors)
{
    const TPaletteReadResult read = ReadPaletteFile(fileName);
    if (entryErrors)
        *entryErrors = read.EntryErrors;
    PaletteTable t;
    // All 256 entries are copied even when fewer are declared. Count alone decides how many of
    // them are used.
    t.Entries = read.Palette.Entries;
    // A JASC or RIFF palette declares its count; the other formats (and
    // unrecognised files) give a 256-entry table.
    const bool declared = read.Recognised
        && (read.Kind == TPaletteFileKind::JascText || read.Kind == TPaletteFileKind::Riff);
    t.Count = quint16(declared ? std::clamp(read.Palette.Count, 0, 256) : 256);
    return CreatePalette(t);
}

void GetPaletteTable(const TPaletteHandle &palette, PaletteTable &table)
{
    // A missing or empty palette leaves the caller's table untouched.
    if (!palette || palette->Count == 0)
        return;
    table = *palette;
    table.Version = 0x300;
}

int NearestPaletteIndex(const PaletteTable &table, int r, int g, int b)
{
    int best = 2147483647;
    int result = 0;
    // The search runs from the top index down, and only a strictly smaller distance replaces the
    // current best.
    for (int i = int(table.Count) - 1; i >= 0; --i) {
        const auto &e = table.Entries[size_t(i)];
        // Passing best as the limit lets ColourDistance stop early on entries that cannot win.
        const int d = ColourDistance(e.Red, e.Green, e.Blue, r, g, b, best);
        if (d < best) {
            result = i;
            best = d;
        }
    }
    return result;
}

QList<QRgb> PaletteColours(const TPaletteHandle &palette)
{
    QList<QRgb> colours;
    if (!palette)
        return colours;
    // A null handle gives an empty list, and otherwise there is exactly one colour per counted
    // entry.
    colours.reserve(palette->Count);
    for (int i = 0; i < palette->Count; ++i) {
        const auto &e = palette->Entries[size_t(i)];
        colours.append(qRgb(e.Red, e.Green, e.Blue));
    }
    return colours;
}

namespace {

// Watches the application's key presses for Escape between probes.
class EscapeWatcher : public QObject {
public:
    bool pressed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            pressed = true;
        // The event is passed on rather than consumed, so Escape still reaches the widgets.
        return QObject::eventFilter(watched, event);
    }
};

// The watcher is created once, on the first call made while an application exists. It is a child
// of the application, so the application deletes it. With no application this returns null.
EscapeWatcher *escapeWatcher()
{
    static EscapeWatcher *watcher = nullptr;
    if (!watcher && QCoreApplication::instance()) {
        watcher = new EscapeWatcher;
        watcher->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
    return watcher;
}

PaletteTable tableOf(const TPaletteHandle &palette)
{
    // For a null or empty palette the table stays default, with a Count of 0. A cluster index
    // built from it is empty and maps every colour to 0.
    PaletteTable table;
    GetPaletteTable(palette, table);
    return table;
}

QImage indexedTarget(const QImage &source, const TPaletteHandle &palette)
{
    // The target has the source's size, 8-bit indices, and the palette's colours as its colour
    // table.
    QImage target(source.size(), QImage::Format_Indexed8);
    target.setColorTable(PaletteColours(palette));
    return target;
}

// Restores the caller's rounding mode on every way out.
// Remembers the nearest palette entries of recent colours: neighbouring
// pixels of a photo repeat colours, and the cluster search costs far more
// than a look-up. Direct-mapped on the colour, so it answers exactly as
// the search does.
class NearestCache {
public:
    // Every key starts as ~0u, which no 24-bit colour key can equal, so the first look-up in each
    // slot always searches.
    explicit NearestCache(const TPaletteCluster &cluster) : m_cluster(cluster), m_keys(Size, ~0u), m_index(Size) {}
    int Find(int r, int g, int b)
    {
        // The key packs the colour into 24 bits. For example, (1, 2, 3) gives 0x010203.
        const quint32 key = quint32(r) << 16 | quint32(g) << 8 | quint32(b);
        // Fibonacci hashing: the top 16 bits of the 32-bit product choose one of 65536 slots. A
        // colour that collides simply replaces the slot's previous colour.
        const size_t slot = (key * 2654435761u) >> (32 - Bits);
        if (m_keys[slot] != key) {
            m_keys[slot] = key;
            m_index[slot] = m_cluster.FindNearest(r, g, b);
        }
        return m_index[slot];
    }

private:
    static constexpr int Bits = 16;
    static constexpr size_t Size = size_t(1) << Bits;
    const TPaletteCluster &m_cluster;
    std::vector<quint32> m_keys;
    std::vector<int> m_index;
};

// The caller's rounding mode is restored on every way out, including when EAbortOperation is
// thrown.
struct NearestRounding {
    int saved = std::fegetround();
    NearestRounding() { std::fesetround(FE_TONEAREST); }
    ~NearestRounding() { std::fesetround(saved); }
};

} // namespace

bool EscapePressed()
{
    EscapeWatcher *watcher = escapeWatcher();
    if (!watcher)
        return false;
    // Pending key events are processed first, so a press still in the queue sets the flag before
    // it is read.
    QCoreApplication::processEvents();
    const bool result = watcher->pressed;
    // The flag is cleared, so each press is reported to one probe only.
    watcher->pressed = false;
    return result;
}

void DitherToPalette(const QImage &source, const TPaletteHandle &palette, QImage &target,
                     const ResampleProgressEvent &progress, const EscapeProbe &escape)
{
    const NearestRounding rounding;
    const QImage src = source.convertToFormat(QImage::Format_RGB888);
    const int w = src.width();
    const int h = src.height();
    target = indexedTarget(src, palette);
    TPaletteCluster cluster;
    cluster.Build(tableOf(palette));
    NearestCache nearest(cluster);

    // Cell x + 1 belongs to column x; cells 0 and w + 1 catch the spill.
    std::vector<int> current[3], next[3];
    for (int c = 0; c < 3; ++c) {
        current[c].assign(size_t(w + 2), 0);
        next[c].assign(size_t(w + 2), 0);
    }
    auto report = [&](int position, int max) {
        if (progress)
            progress(QString(), position, max);
    };
    // One probe before the first row discards any Escape pressed earlier, which the default probe
    // clears when it reads it.
    if (escape)
        escape();
    report(0, h);

    bool leftToRight = true;
    for (int y = 0; y < h; ++y) {
        if (escape && escape())
            throw EAbortOperation();
        // Progress is reported every fifth row against the maximum h set above.
        if (y % 5 == 0)
            report(y, -1);
        // The next row's error buffer is cleared before it collects this row's spill.
        for (int c = 0; c < 3; ++c)
            std::fill(next[c].begin(), next[c].end(), 0);
        const uchar *in = src.constScanLine(y);
        uchar *out = target.scanLine(y);
        for (int step = 0; step < w; ++step) {
            // Serpentine scan: even rows run left to right and odd rows right to left.
            const int x = leftToRight ? step : w - 1 - step;
            int value[3];
            for (int c = 0; c < 3; ++c)
                value[c] = std::clamp(int(in[3 * x + c]) + current[c][size_t(x + 1)] / 1024, 0, 255);
            out[x] = uchar(nearest.Find(value[0], value[1], value[2]));
            for (int c = 0; c < 3; ++c) {
                // value / 51 rounded: no value from 0 to 255 lies half-way.
                const int level = (value[c] + 25) / 51;
                const int error = (value[c] - 51 * level) * 1024;
                const size_t xi = size_t(x);
                // Going left to right, xi + 2 is the column to the right and xi is the column to
                // the left. Going right to left these swap, so the 7/16 share always goes to the
                // next pixel in the scan.
                if (leftToRight) {
                    current[c][xi + 2] += error * 7 / 16;
                    next[c][xi] += error * 3 / 16;
                    next[c][xi + 1] += error * 5 / 16;
                    next[c][xi + 2] += error * 1 / 16;
                } else {
                    current[c][xi] += error * 7 / 16;
                    next[c][xi + 2] += error * 3 / 16;
                    next[c][xi + 1] += error * 5 / 16;
                    next[c][xi] += error * 1 / 16;
                }
            }
        }
        // The buffers are swapped, so the row just filled becomes the current row and the old one
        // is reused.
        for (int c = 0; c < 3; ++c)
            std::swap(current[c], next[c]);
        leftToRight = !leftToRight;
    }
}

void MapToPalette(const TPaletteHandle &palette, const QImage &source, QImage &target,
                  const ResampleProgressEvent &progress, const EscapeProbe &escape)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB888);
    const int w = src.width();
    const int h = src.height();
    target = indexedTarget(src, palette);
    TPaletteCluster cluster;
    cluster.Build(tableOf(palette));
    if (progress)
        progress(QString(), 0, h - 1);
    // As in DitherToPalette, an early probe clears any pending Escape.
    if (escape)
        escape();
    for (int y = 0; y < h; ++y) {
        if (escape && escape())
            throw EAbortOperation();
        if (y % 5 == 0 && progress)
            progress(QString(), y, -1);
        const uchar *in = src.constScanLine(y);
        uchar *out = target.scanLine(y);
        // Each pixel is mapped on its own with no error spread, so the column order does not
        // change the result.
        for (int x = w - 1; x >= 0; --x)
            out[x] = uchar(cluster.FindNearest(in[3 * x], in[3 * x + 1], in[3 * x + 2]));
    }
}

void BlurBitmap(const QImage &source, QImage &target, int centre, const ResampleProgressEvent &progress)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB888);
    const int w = src.width();
    const int h = src.height();
    QImage out(w, h, QImage::Format_RGB888);
    // The eight neighbour weights (1, 2, 1, 2, 2, 1, 2, 1) add up to 12. For example, a centre of
    // 4 gives a divisor of 16 and a normalised average.
    const int divisor = centre + 12;
    if (progress)
        progress(QString(), 0, h - 1);
    for (int y = h - 1; y >= 0; --y) {
        // Rows run from the bottom up, so h - y counts up from 1 to h.
        if (progress)
            progress(QString(), h - y, -1);
        // Edge rows take the opposite edge row and themselves as neighbours.
        int above, below;
        if (y == h - 1) {
            above = 0;
            below = h - 1;
        } else if (y == 0) {
            above = h - 1;
            below = 0;
        } else {
            above = y - 1;
            below = y + 1;
        }
        const uchar *a = src.constScanLine(above);
        const uchar *s = src.constScanLine(y);
        const uchar *b = src.constScanLine(below);
        uchar *t = out.scanLine(y);
        for (int x = w - 1; x >= 0; --x) {
            // At the left and right edges the missing neighbour is replaced by the edge pixel
            // itself.
            const int xl = std::max(x - 1, 0);
            const int xr = std::min(x + 1, w - 1);
            for (int c = 0; c < 3; ++c) {
                const int sum = a[3 * xl + c] + 2 * a[3 * x + c] + a[3 * xr + c] + 2 * s[3 * xl + c]
                    + centre * s[3 * x + c] + 2 * s[3 * xr + c] + b[3 * xl + c] + 2 * b[3 * x + c] + b[3 * xr + c];
                // The integer division truncates, and since the weights sum to the divisor the
                // result stays within 0..255.
                t[3 * x + c] = uchar(sum / divisor);
            }
        }
    }
    // The result goes back to the source's own format, or to RGB888 when the source is invalid.
    target = out.convertToFormat(source.format() == QImage::Format_Invalid ? QImage::Format_RGB888 : source.format());
}

QImage ZoomBitmap(const QImage &graphic, float factor)
{
    const NearestRounding rounding;
    // Round-to-nearest is in force here, so halves go to the even neighbour. For example, width 3
    // at 0.5 gives 1.5, which rounds to 2.
    const int w = int(std::nearbyint(graphic.width() * factor));
    const int h = int(std::nearbyint(graphic.height() * factor));
    // A zero or negative size, or a null image, gives a blank RGB32 image instead of a scaled one.
    if (w <= 0 || h <= 0 || graphic.isNull())
        return QImage(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    return graphic.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QString DescribeImageSize(const QImage &graphic)
{
    return QStringLiteral("%1 by %2 pixels").arg(graphic.width()).arg(graphic.height());
}

float AspectRatio(const QImage &bitmap)
{
    if (bitmap.height() <= 0)
        return 0.0f;
    return float(bitmap.width()) / float(bitmap.height());
}
