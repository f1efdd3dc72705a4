/*
 * Resizes an image in two passes, each with a chosen filter kernel. BuildWeightLists turns the
 * kernel, radius and size ratio into a list of source pixels and weights for each target position.
 * ResampleBitmap applies the horizontal lists to each source row, which gives an intermediate
 * image of target width and source height. It then applies the vertical lists to that image's
 * rows. The rounding mode is forced to round-to-nearest for the whole run, because clampToByte
 * rounds with std::nearbyint.
 */
#include "resample.h"

#include <cfenv>
#include <cmath>
#include <numbers>

namespace {

// The interval is open below and closed above, so a sample exactly half-way between two pixels
// goes to only one of them.
float boxFilter(float x)
{
    return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
}

float triangleFilter(float x)
{
    const float t = std::fabs(x);
    return t < 1.0f ? 1.0f - t : 0.0f;
}

float hermiteFilter(float x)
{
    const float t = std::fabs(x);
    return t < 1.0f ? (2.0f * t - 3.0f) * t * t + 1.0f : 0.0f;
}

float bellFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 0.5f)
        return 0.75f - t * t;
    if (t < 1.5f) {
        const float u = t - 1.5f;
        return 0.5f * u * u;
    }
    return 0.0f;
}

float bSplineFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 1.0f)
        return 0.5f * t * t * t - t * t + 2.0f / 3.0f;
    if (t < 2.0f) {
        const float u = 2.0f - t;
        return u * u * u / 6.0f;
    }
    return 0.0f;
}

// sin(pi x)/(pi x), with the limit value 1 at x = 0 so there is no division by zero.
float sinc(float x)
{
    if (x == 0.0f)
        return 1.0f;
    const float px = x * std::numbers::pi_v<float>;
    return std::sin(px) / px;
}

float lanczos3Filter(float x)
{
    // The sinc is windowed by a sinc three times wider, and is zero from |x| = 3 onwards, which
    // matches its table radius of 3.
    return std::fabs(x) < 3.0f ? sinc(x) * sinc(x / 3.0f) : 0.0f;
}

float mitchellFilter(float x)
{
    const float t = std::fabs(x);
    const float tt = t * t;
    if (t < 1.0f)
        return (7.0f * t * tt - 12.0f * tt + 16.0f / 3.0f) / 6.0f;
    if (t < 2.0f)
        return (-7.0f / 3.0f * t * tt + 12.0f * tt - 20.0f * t + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

// The scale of one pass; a size of one on either side scales by the plain ratio
// so that a one-pixel target never divides by zero.
float passScale(int sourceSize, int targetSize)
{
    // Otherwise the first and last pixels of the two sizes line up. For example, 100 to 50 gives
    // 49/99, so target 49 centres on source 99.
    if (sourceSize == 1 || targetSize == 1)
        return float(targetSize) / float(sourceSize);
    return float(targetSize - 1) / float(sourceSize - 1);
}

// Results are clamped to 0..255 first, since negative lobes (Lanczos3, Mitchell) can push a sum
// outside the byte range.
inline int clampToByte(float sum)
{
    if (sum > 255.0f)
        return 255;
    if (sum < 0.0f)
        return 0;
    return int(std::nearbyint(sum)); // halves go to the even neighbour
}

struct Sums {
    float r = 0, g = 0, b = 0;
};

} // namespace

const std::array<ResampleFilterRow, 7> ResampleFilterTable = {{
    {"Box", boxFilter, 0.5f},
    {"Triangle", triangleFilter, 1.0f},
    {"Hermite", hermiteFilter, 1.0f},
    {"Bell", bellFilter, 1.5f},
    {"B-Spline", bSplineFilter, 2.0f},
    {"Lanczos3", lanczos3Filter, 3.0f},
    {"Mitchell", mitchellFilter, 2.0f},
}};

std::vector<WeightList> BuildWeightLists(int sourceSize, int targetSize, ResampleFilterFunc filter, float radius)
{
    const float scale = passScale(sourceSize, targetSize);
    // A negative target size gives an empty vector rather than a bad size.
    std::vector<WeightList> lists(size_t(std::max(targetSize, 0)));
    const bool reducing = scale < 1.0f;
    // When shrinking, the kernel is stretched by 1/scale and its heights are divided by the same
    // factor, so it covers more source pixels at lower weight. For example, a triangle at scale
    // 0.5 reaches 2 pixels each side with a peak of 0.5.
    const float reach = reducing ? radius / scale : radius;
    const float fscale = reducing ? 1.0f / scale : 1.0f;
    for (int i = 0; i < targetSize; ++i) {
        const float centre = float(i) / scale;
        const int left = int(std::floor(centre - reach));
        const int right = int(std::ceil(centre + reach));
        WeightList &list = lists[size_t(i)];
        list.reserve(size_t(2 * reach + 1));
        // Zero weights are dropped, so a list holds only the pixels that contribute.
        for (int j = left; j <= right; ++j) {
            const float weight = reducing ? filter((centre - float(j)) / fscale) / fscale : filter(centre - float(j));
            if (weight == 0.0f)
                continue;
            // Out-of-range indices mirror about the edge pixels. For example, -2 maps to 2, and
            // sourceSize maps to sourceSize - 1.
            int n = j;
            if (j < 0)
                n = -j;
            else if (j >= sourceSize)
                n = sourceSize - j + sourceSize - 1;
            // A source narrower than the filter's reach can mirror outside; keep it in.
            n = std::clamp(n, 0, sourceSize - 1);
            list.push_back({n, weight});
        }
    }
    return lists;
}

void ResampleBitmap(const QImage &source, QImage &target, ResampleFilterFunc filter, float radius,
                    const ResampleProgressEvent &progress)
{
    const int sw = source.width();
    const int sh = source.height();
    if (sw < 1 || sh < 1)
        throw EResampleError("Source bitmap too small");
    const int tw = target.width();
    const int th = target.height();
    if (tw < 1 || th < 1)
        throw EResampleError("Target bitmap too small");

    // Progress reporting is optional. An empty callback makes every report a no-op.
    auto report = [&](const QString &text, int position, int max) {
        if (progress)
            progress(text, position, max);
    };
    // The caller's rounding mode is saved here and put back at the end.
    const int savedRounding = std::fegetround();
    std::fesetround(FE_TONEAREST);

    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage work(tw, sh, QImage::Format_RGB32);

    const float xscale = passScale(sw, tw);
    // Each pass first gives its caption and range, then resets the maximum to 100 while the lists
    // are built. It then gives the resize caption and reports each row, passing -1 to keep the
    // maximum.
    report(xscale < 1.0f ? QStringLiteral("Horizontal sub-sampling") : QStringLiteral("Horizontal super-sampling"), 0,
           tw - 1);
    report(QString(), 0, 100);
    {
        // The horizontal lists live only inside this block, so they are freed before the vertical
        // ones are built.
        const std::vector<WeightList> lists = BuildWeightLists(sw, tw, filter, radius);
        report(QStringLiteral("Horizontal Resize"), 0, sh - 1);
        for (int y = 0; y < sh; ++y) {
            report(QString(), y, -1);
            const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            QRgb *out = reinterpret_cast<QRgb *>(work.scanLine(y));
            for (int i = 0; i < tw; ++i) {
                Sums s;
                for (const TContributor &c : lists[size_t(i)]) {
                    // Pixel is always within 0..sw-1 because BuildWeightLists clamps it, so this
                    // read stays inside the row.
                    const QRgb p = in[c.Pixel];
                    s.r += c.Weight * float(qRed(p));
                    s.g += c.Weight * float(qGreen(p));
                    s.b += c.Weight * float(qBlue(p));
                }
                out[i] = qRgb(clampToByte(s.r), clampToByte(s.g), clampToByte(s.b));
            }
        }
    }

    const float yscale = passScale(sh, th);
    report(yscale < 1.0f ? QStringLiteral("Vertical sub-sampling") : QStringLiteral("Vertical super-sampling"), 0,
           th - 1);
    report(QString(), 0, 100);
    const std::vector<WeightList> lists = BuildWeightLists(sh, th, filter, radius);
    report(QStringLiteral("Vertical Resize"), 0, tw - 1);

    QImage result(tw, th, QImage::Format_RGB32);
    // Row by row over the whole width keeps the reads sequential; the sums are
    // the same as going column by column.
    std::vector<Sums> acc(static_cast<size_t>(tw));
    for (int i = 0; i < th; ++i) {
        // One Sums per target column is zeroed for each output row and filled by adding every
        // contributing work row in turn.
        std::fill(acc.begin(), acc.end(), Sums{});
        for (const TContributor &c : lists[size_t(i)]) {
            const QRgb *in = reinterpret_cast<const QRgb *>(work.constScanLine(c.Pixel));
            for (int x = 0; x < tw; ++x) {
                const QRgb p = in[x];
                acc[size_t(x)].r += c.Weight * float(qRed(p));
                acc[size_t(x)].g += c.Weight * float(qGreen(p));
                acc[size_t(x)].b += c.Weight * float(qBlue(p));
            }
        }
        QRgb *out = reinterpret_cast<QRgb *>(result.scanLine(i));
        for (int x = 0; x < tw; ++x)
            out[x] = qRgb(clampToByte(acc[size_t(x)].r), clampToByte(acc[size_t(x)].g), clampToByte(acc[size_t(x)].b));
    }
    // The result replaces the target as a whole, so the target's old format does not matter and it
    // becomes RGB32.
    target = result;
    std::fesetround(savedRounding);
}
