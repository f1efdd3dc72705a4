/*
 * Holds stateless helpers behind the custom controls: key filters for combo and edit boxes, URL
 * history and completion, ruler ticks, a 64-step colour ramp, splitter sizing, thumbnail fitting
 * and keeping a rectangle on screen. Each works only from its arguments. The one exception is
 * PeldEditKeyAllowed, which may edit the state it is given.
 */
#include "uControlRules.h"

#include <algorithm>
#include <cmath>

bool PeldComboKeyAllowed(QChar Key, const QString &AllowChars, const QString &BlockChars)
{
    // A dot and backspace always pass the allow list. The block list still applies to every key,
    // and both lists compare case-insensitively.
    if (Key != u'.' && Key != QChar(KeyBackspace) && !AllowChars.isEmpty()
        && !AllowChars.contains(Key, Qt::CaseInsensitive))
        return false;
    return !BlockChars.contains(Key, Qt::CaseInsensitive);
}

bool PeldEditKeyAllowed(const TPeldEditKeyRules &Rules, TPeldEditKeyState &State, QChar Key)
{
    const bool backspace = Key == QChar(KeyBackspace);
    if (Rules.NumericOnly) {
        const bool passes = Key.isDigit() || backspace
            || (Key == u'.' && Rules.AllowDecimal && !State.Text.contains(u'.'));
        if (!passes)
            return false;
        if (!backspace) {
            const qsizetype dot = State.Text.indexOf(u'.');
            // Once the text holds DecimalPlaces digits after its dot, only backspace passes,
            // wherever the caret is. For example, with 2 places, "3.14" refuses "5".
            if (dot >= 0 && State.Text.size() - dot - 1 >= Rules.DecimalPlaces)
                return false;
        }
        if (Rules.Max > 0) {
            // A digit typed over a selection replaces it, so the selected characters are removed
            // from the caller's State.Text before the value is checked.
            if (State.SelLength > 0 && Key.isDigit()) {
                State.Text.remove(State.SelStart, State.SelLength);
                State.SelLength = 0;
            }
            bool ok = false;
            // The key is appended at the end, whatever the caret position. For example, with Max
            // 255, the text "25" refuses "6" because 256 exceeds it. Text that does not parse as
            // an int is not held to Max.
            const int value = (State.Text + Key).toInt(&ok);
            if (ok && value > Rules.Max)
                return false;
        }
    }
    if (backspace)
        return true;
    if (Rules.BlockChars.contains(Key))
        return false;
    // An empty allow list lets every unblocked key through. These checks are case-sensitive,
    // unlike the combo filter.
    return Rules.AllowChars.isEmpty() || Rules.AllowChars.contains(Key);
}

TURLParts SplitURLProtocol(const QString &URL)
{
    const qsizetype scheme = URL.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        return {URL.left(scheme + 3), URL.mid(scheme + 3)};
    const QString mailto = QStringLiteral("mailto:");
    const qsizetype mail = URL.indexOf(mailto);
    if (mail >= 0)
        return {URL.left(mail + mailto.size()), URL.mid(mail + mailto.size())};
    return {QString(), URL};
}

namespace {
TURLParts completionParts(const QString &URL)
{
    TURLParts parts = SplitURLProtocol(URL);
    if (parts.Protocol.isEmpty())
        parts.Protocol = QStringLiteral("http://");
    return parts;
}
}

QString FindURLCompletion(const QStringList &Items, const QString &Typed)
{
    const TURLParts typed = completionParts(Typed);
    if (typed.Rest.isEmpty())
        return QString();
    for (const QString &item : Items) {
        const TURLParts parts = completionParts(item);
        // The first item in list order whose rest starts with the typed rest wins. Only that rest
        // is returned, without its protocol.
        if (parts.Protocol == typed.Protocol && parts.Rest.startsWith(typed.Rest))
            return parts.Rest;
    }
    return QString();
}

QString HistoryURL(const QString &URL)
{
    if (URL.contains(QStringLiteral("://")) || URL.contains(QStringLiteral("mailto:")))
        return URL;
    return QStringLiteral("http://") + URL;
}

void AddURLToList(QStringList &Items, const QString &URL)
{
    const QString url = HistoryURL(URL);
    for (qsizetype i = 0; i < Items.size(); ++i) {
        // A case-insensitive duplicate is moved to the top as it was stored rather than added
        // again. A new URL goes first.
        if (Items.at(i).compare(url, Qt::CaseInsensitive) == 0) {
            Items.move(i, 0);
            return;
        }
    }
    Items.insert(0, url);
}

QVector<TRulerTick> RulerTicks(int Length, int Offset)
{
    QVector<TRulerTick> ticks;
    for (int i = 0;; ++i) {
        // Places a tick every 5 pixels from Offset. Every fourth tick is long, and every eighth
        // after the first is labelled with its distance; for example, i = 8 at Offset + 40 shows
        // "40".
        const int pos = Offset + 5 * i;
        if (pos >= Length)
            break;
        TRulerTick tick;
        tick.Pos = pos;
        tick.Long = i % 4 == 0;
        if (i > 0 && i % 8 == 0)
            tick.Label = QString::number(5 * i);
        ticks << tick;
    }
    return ticks;
}

std::array<std::uint32_t, 64> BuildRamp(std::uint32_t Shadow, std::uint32_t Highlight, bool Reversed)
{
    // Reversed swaps the ends: entry 63 takes colour a and entry 0 takes colour b.
    const std::uint32_t a = Reversed ? Shadow : Highlight;
    const std::uint32_t b = Reversed ? Highlight : Shadow;
    std::array<std::uint32_t, 64> ramp{};
    for (int i = 0; i < 64; ++i) {
        std::uint32_t colour = 0;
        for (int shift : {16, 8, 0}) {
            const double ca = (a >> shift) & 0xFF;
            const double cb = (b >> shift) & 0xFF;
            // nearbyint rounds halves to the even neighbour.
            const auto channel = static_cast<std::uint32_t>(std::nearbyint(i * ca / 63 + (63 - i) * cb / 63));
            colour |= (channel & 0xFF) << shift;
        }
        ramp[static_cast<std::size_t>(i)] = colour;
    }
    return ramp;
}

int NewTargetSize(TSplitSide Side, int TargetSize, int Offset, const TSplitLimits &Limits,
                  int ParentExtent, bool &Limited)
{
    Limited = false;
    // For Left and Top, a positive offset grows the target; for other sides it shrinks it.
    const bool grows = Side == TSplitSide::Left || Side == TSplitSide::Top;
    int size = grows ? TargetSize + Offset : TargetSize - Offset;
    if (size < 0)
        size = 0;
    // MinTargetSize is applied first, and a MaxTargetSize of 0 means no upper bound. The parent
    // check comes last and returns ParentExtent - 20 without setting Limited.
    if (size < static_cast<int>(Limits.MinTargetSize)) {
        Limited = true;
        return static_cast<int>(Limits.MinTargetSize);
    }
    if (Limits.MaxTargetSize != 0 && size > static_cast<int>(Limits.MaxTargetSize)) {
        Limited = true;
        return static_cast<int>(Limits.MaxTargetSize);
    }
    if (Limits.ParentSize && size > ParentExtent)
        return ParentExtent - 20;
    return size;
}

QRect ThumbnailRect(int Width, int Height)
{
    constexpr int side = 65;
    // A zero or negative size fills the whole square.
    if (Width <= 0 || Height <= 0)
        return QRect(0, 0, side, side);
    // An image larger than the square on either side is shrunk to fit its longer side and centred
    // on the other. For example, 130 x 65 gives sx = 0.5 and sy = 1, so top = round(16.25) = 16
    // and the image covers rows 16 to 48.
    if (Width > side || Height > side) {
        const double sx = double(side) / Width;
        const double sy = double(side) / Height;
        if (sx > sy) {
            const int left = static_cast<int>(std::lround((side - sy * Width) / 2));
            return QRect(QPoint(left, 0), QPoint(side - left - 1, side - 1));
        }
        const int top = static_cast<int>(std::lround((side - sx * Height) / 2));
        return QRect(QPoint(0, top), QPoint(side - 1, side - top - 1));
    }
    // A smaller image is drawn at its own size, centred on pixel 32; for example, 10 x 20 is
    // placed at (27, 22).
    return QRect(32 - Width / 2, 32 - Height / 2, Width, Height);
}

QPoint PlaceInside(QPoint At, QSize Size, const QRect &Screen)
{
    int x = At.x();
    int y = At.y();
    if (x + Size.width() > Screen.x() + Screen.width())
        x = Screen.x() + Screen.width() - Size.width();
    if (y + Size.height() > Screen.y() + Screen.height())
        y = Screen.y() + Screen.height() - Size.height();
    // Overflow on the right and bottom is pulled back first, then left and top are clamped. A
    // rectangle larger than the screen therefore sits at the screen's top-left corner.
    return QPoint(std::max(x, Screen.x()), std::max(y, Screen.y()));
}
