#pragma once
// Two-pass (horizontal, then vertical) bitmap resampling with a choice of
// reconstruction filters.
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <stdexcept>

using ResampleFilterFunc = float (*)(float);

struct ResampleFilterRow {
    const char *Name;
    ResampleFilterFunc Filter;
    float Radius;
};

// "Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell".
extern const std::array<ResampleFilterRow, 7> ResampleFilterTable;
constexpr int DefaultResampleFilter = 5;

// Text (empty keeps the caption), Position, Max (-1 keeps the maximum).
using ResampleProgressEvent = std::function<void(const QString &text, int position, int max)>;

class EResampleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One entry of a column's or row's weight list.
struct TContributor {
    int Pixel;
    float Weight;
};
using WeightList = std::vector<TContributor>;

// Builds the weight lists of one pass: one list per target position.
std::vector<WeightList> BuildWeightLists(int sourceSize, int targetSize, ResampleFilterFunc filter, float radius);

// Scales Source to the size Target already has; Target receives 32-bit RGB.
// Raises "Source bitmap too small" when the source is empty.
void ResampleBitmap(const QImage &source, QImage &target, ResampleFilterFunc filter, float radius,
                    const ResampleProgressEvent &progress = {});
