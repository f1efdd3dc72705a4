/*
 * Turns a FRAMESET's ROWS or COLS value into item sizes, and reads a frame-set document into a
 * tree of TFrameSetReader objects. ParseRowsCols and ParseValue store one code per item in Dims.
 * InitializeDimensions turns those codes into Sizes for a given length, and CalcSizes scales Sizes
 * to the real pixel length and fills Borders. MoveBorder turns dragged Borders back into Sizes in
 * the same units, so it needs an earlier CalcSizes. The reading side walks the document head for
 * TITLE and BASE, then hands the one FRAMESET it finds to readFrameSet, which recurses for nested
 * sets.
 */
#include "uFrameSizes.h"

#include "uhtmlun2.h"

#include <algorithm>
#include <limits>

// Computes a * b / c in 64 bits, rounds half away from zero and clamps the result to int. Example:
// MulDiv(7, 1, 2) adds half = 1 to 7 and gives 4; MulDiv(-7, 1, 2) gives -4.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const qint64 p = qint64(a) * b;
    const qint64 half = std::abs(qint64(c)) / 2;
    // When exactly one of p and c is negative, the quotient is negative, so half is moved against
    // the sign of p before the division truncates toward zero; either way the magnitude grows by
    // half. Example: p = 7, c = -2 gives (7 + 1) / -2 = -4.
    const qint64 q = ((p < 0) != (c < 0)) ? (p - (p < 0 ? half : -half)) / c : (p + (p < 0 ? -half : half)) / c;
    return int(std::clamp<qint64>(q, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rows is only ever set to true elsewhere, so Clear is what returns it to false before a COLS-only
// value is parsed.
void TFrameDims::Clear()
{
    N = 0;
    Rows = false;
    Dims.fill(0);
    Sizes.fill(0);
    Borders.fill(0);
    Total = 0;
}

// ROWS takes precedence. When neither attribute is present, no item is added and Rows keeps its
// earlier value.
void TFrameDims::ParseRowsCols(const TAttributeList &attributes)
{
    if (const TAttribute *rows = attributes.FindAttribute(RowsSy)) {
        Rows = true;
        ParseValue(rows->StrValue);
    } else if (const TAttribute *cols = attributes.FindAttribute(ColsSy)) {
        ParseValue(cols->StrValue);
    }
}

// Items are appended after the N already present, and reading stops at MaxItems. Each
// comma-separated item is scanned for its first digit, star or comma, and a number takes its kind
// from the first %, * or comma after it. Example: "100,25%,2*,*" adds 100, -125, -2 and -1.
void TFrameDims::ParseValue(const QString &value)
{
    qsizetype i = 0;
    const auto atEnd = [&] { return i >= value.size(); };
    const auto ch = [&] { return value.at(i); };
    const auto isStop = [&](QStringView stops) { return atEnd() || stops.contains(ch()); };
    // The slot is taken before the text is checked, so an empty value or a trailing comma still
    // yields one -1 item.
    while (N < MaxItems) {
        const int item = N++;
        while (!atEnd() && !ch().isDigit() && ch() != QLatin1Char('*') && ch() != QLatin1Char(','))
            ++i;
        if (!atEnd() && ch().isDigit()) {
            qint64 n = 0;
            // At most 20 digits are read and the value is capped at 1000000000, so n cannot
            // overflow; any further digits are skipped by the scan for a stop character.
            for (int digits = 0; !atEnd() && ch().isDigit() && digits < 20; ++digits, ++i)
                n = std::min<qint64>(n * 10 + ch().digitValue(), 1000000000);
            // A zero is read as 1, so "0" is one pixel and "0*" is one share.
            n = std::max<qint64>(1, n);
            // Characters between the number and the next %, * or comma are skipped, so "2.5*"
            // becomes -2.
            while (!isStop(u"%*,"))
                ++i;
            // Weights are held at 99 and percentages at 900 (stored as -1000), so the two negative
            // ranges never overlap; pixel counts are held at 5000.
            if (!atEnd() && ch() == QLatin1Char('*'))
                Dims[size_t(item)] = -int(std::min<qint64>(99, n));
            else if (!atEnd() && ch() == QLatin1Char('%'))
                Dims[size_t(item)] = -int(std::min<qint64>(1000, n + 100));
            else
                Dims[size_t(item)] = int(std::min<qint64>(n, 5000));
        } else {
            // A star without a number, or an empty item, is one share.
            Dims[size_t(item)] = -1;
        }
        while (!atEnd() && ch() != QLatin1Char(','))
            ++i;
        // At the end of the text the loop stops; otherwise the comma is skipped and the next item
        // begins.
        if (atEnd())
            break;
        ++i;
    }
}

void TFrameDims::AddShare()
{
    if (N < MaxItems)
        Dims[size_t(N++)] = -1;
}

// Fixed pixel items are served first, then percentages of d, and the rest is split among relative
// items in whole pixels per weight unit, so Total can fall short of d by the division remainder.
// Example: d = 500 with 100, 50%, 2* and 1*: pctPixels = 250, unit = (400 - 250) / 3 = 50, Sizes =
// 100, 250, 100, 50.
void TFrameDims::InitializeDimensions(int d)
{
    int fixed = 0;
    int pct = 0;
    int star = 0;
    for (int i = 0; i < N; ++i) {
        const int v = Dims[size_t(i)];
        if (v > 0)
            fixed += v;
        else if (v <= -101)
            pct += -v - 100;
        else if (v < 0)
            star += -v;
    }
    Total = 0;
    if (d - fixed > 0) {
        // Percentages never take more than the room left after the fixed items; they then share
        // pctPixels in proportion to their own values.
        const int pctPixels = pct > 0 ? std::min(MulDiv(d, pct, 100), d - fixed) : 0;
        const int unit = star > 0 ? (d - fixed - pctPixels) / star : 0;
        for (int i = 0; i < N; ++i) {
            const int v = Dims[size_t(i)];
            int &s = Sizes[size_t(i)];
            if (v > 0)
                s = v;
            else if (v <= -101)
                s = MulDiv(-v - 100, pctPixels, pct);
            else
                s = unit * -v;
            Total += s;
        }
    } else {
        // When fixed items alone need d or more, they are scaled down to share d and every other
        // item gets 0. Example: d = 300 with 200 and 400 gives 100 and 200.
        for (int i = 0; i < N; ++i) {
            const int v = Dims[size_t(i)];
            Sizes[size_t(i)] = v > 0 ? MulDiv(v, d, fixed) : 0;
            Total += Sizes[size_t(i)];
        }
    }
}

// Scales each size by d / Total and lays the results end to end. Each length is rounded on its
// own, so Borders[N] can differ from d by a few pixels; with Total 0 every length is 0.
std::array<int, TFrameDims::MaxItems> TFrameDims::CalcSizes(int d)
{
    std::array<int, MaxItems> lengths{};
    int at = 0;
    Borders[0] = 0;
    for (int i = 0; i < N; ++i) {
        lengths[size_t(i)] = MulDiv(Sizes[size_t(i)], d, Total);
        at += lengths[size_t(i)];
        Borders[size_t(i) + 1] = at;
    }
    return lengths;
}

// Only the inner borders 1 to N - 1 move. Each size becomes its border gap, scaled from the pixel
// length Borders[N] back into Total's units, so Borders must come from an earlier CalcSizes.
void TFrameDims::MoveBorder(int b, int pos)
{
    if (b < 1 || b >= N)
        return;
    Borders[size_t(b)] = pos;
    for (int i = 0; i < N; ++i)
        Sizes[size_t(i)] = MulDiv(Borders[size_t(i) + 1] - Borders[size_t(i)], Total, Borders[size_t(N)]);
}

// ---- reading frame-set documents -------------------------------------------

namespace {

// Tokens showing that the document has body content; the search for a frame set stops at the first
// of them.
bool isBodyContent(TokenKind t)
{
    switch (t) {
    case BODYSy: case PSy: case HSy: case HRSy: case OLSy: case ULSy: case DIRSy: case MENUSy: case DLSy:
    case ADDRESSSy: case BLOCKQUOTESy: case PRESy: case IMGSy: case TABLESy: case FORMSy:
        return true;
    default:
        return false;
    }
}

// Leaves the reader on the NOFRAMES end tag, or at the end of input; the caller's NextToken steps
// past it.
void skipNoFrames(THtmlReader &r)
{
    while (r.Token != NOFRAMESEndSy && r.Token != EndOfInput)
        r.NextToken();
}

// At a FRAMESET start tag; returns after its end tag.
void readFrameSet(THtmlReader &r, TFrameSetReader &set, const QString &basePath, TParseResult &parsed)
{
    // ROWS or COLS come from the FRAMESET start tag, so this must run before the first NextToken.
    set.ParseRowsCols(r.Attributes);
    try {
        r.NextToken();
        while (r.Token != FRAMESETEndSy && r.Token != EndOfInput) {
            if (r.Token == FRAMESETSy) {
                // The nested call has already stepped past its own end tag, so the loop continues
                // without NextToken.
                readFrameSet(r, set.AddChildSet(), basePath, parsed);
                continue;
            }
            if (r.Token == FRAMESy)
                set.AddFrame(r.Attributes, basePath, parsed);
            else if (r.Token == NOFRAMESSy)
                skipNoFrames(r);
            r.NextToken();
        }
    } catch (const EParseError &) {
        // Each set gets its CheckFrameCount even when a parse error ends reading inside it;
        // enclosing sets get theirs as the error passes through their own handlers.
        set.CheckFrameCount(parsed);
        throw;
    }
    set.CheckFrameCount(parsed);
    if (r.Token == FRAMESETEndSy)
        r.NextToken();
}

bool readFrames(THtmlReader &r, TFrameSetReader &set, const QString &basePath, TParseResult &parsed)
{
    // Clears the title and base left from any earlier document.
    parsed = {};
    bool found = false;
    try {
        r.Start();
        r.NextToken();
        // Only the head is walked: TITLE, BASE and NOFRAMES are handled until a FRAMESET, body
        // content or the end of input.
        while (r.Token != EndOfInput && !isBodyContent(r.Token)) {
            switch (r.Token) {
            case TITLESy:
                r.NextToken();
                // Consecutive text tokens form the title. The loop already stands on the next
                // token, hence continue instead of the NextToken below.
                while (r.Token == TextSy) {
                    parsed.Title += r.TokenText;
                    r.NextToken();
                }
                continue;
            case BASESy:
                if (const TAttribute *a = r.Attributes.FindAttribute(HrefSy))
                    parsed.Base = a->StrValue;
                if (const TAttribute *a = r.Attributes.FindAttribute(TargetSy))
                    parsed.BaseTarget = a->StrValue;
                break;
            case FRAMESETSy:
                // One frame set per document; what follows is not read.
                found = true;
                // found is set first, so a parse error inside the set still reports a frame set.
                readFrameSet(r, set, basePath, parsed);
                return true;
            case NOFRAMESSy:
                skipNoFrames(r);
                break;
            default:
                break;
            }
            r.NextToken();
        }
    } catch (const EParseError &) {
        // A document cut off inside a comment: the sets read so far stay.
        return found;
    }
    return found;
}

} // namespace

// The file name serves as basePath for the frames.
bool BuildFramesFromFile(TFrameSetReader &set, const QString &fileName, TParseResult &parsed)
{
    THtmlReader r;
    r.SetSourceFile(fileName);
    return readFrames(r, set, fileName, parsed);
}

bool BuildFramesFromBuffer(TFrameSetReader &set, const char *buffer, qsizetype length, const QString &basePath,
                           TParseResult &parsed)
{
    THtmlReader r;
    r.SetSourceBuffer(buffer, length);
    return readFrames(r, set, basePath, parsed);
}

bool BuildFramesFromText(TFrameSetReader &set, const QString &text, const QString &basePath, TParseResult &parsed)
{
    THtmlReader r;
    r.SetSourceText(text);
    return readFrames(r, set, basePath, parsed);
}

bool IsFrameText(const QString &text)
{
    // The text is encoded as UTF-8 and judged by IsFrameBuffer.
    const QByteArray bytes = text.toUtf8();
    return IsFrameBuffer(bytes.constData(), bytes.size());
}
