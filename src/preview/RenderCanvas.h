#pragma once
// The renderer's only window onto painting and fonts. Layout measures text
// through it and painting draws through it, so the document model can be
// laid out with fixed test fonts and no window at all.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QString>
#include <QStringView>

using TColor = QRgb;

// A font as the renderer asks for it: face name, size in points, style and
// colour.
struct TFontSpec
{
    QString Name;
    int Size = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = 0xFF000000;

    bool operator==(const TFontSpec &o) const
    {
        return Size == o.Size && Bold == o.Bold && Italic == o.Italic && Underline == o.Underline
            && Color == o.Color && Name == o.Name;
    }
};

struct TTextMetric
{
    int Height = 0;          // ascent + descent
    int Ascent = 0;
    int Descent = 0;
    int ExternalLeading = 0;
    int Overhang = 0;
};

class RenderCanvas
{
public:
    virtual ~RenderCanvas() = default;

    virtual void SetFont(const TFontSpec &font) = 0;
    virtual TTextMetric Metrics() = 0;
    virtual int TextWidth(QStringView text) = 0;

    // Painting. A canvas used only to measure leaves these empty.
    // Text is placed by its baseline; with a background it is drawn opaque.
    virtual void TextOut(int x, int baseline, QStringView text, const TColor *background = nullptr,
                         const QRect *clip = nullptr)
    {
        Q_UNUSED(x); Q_UNUSED(baseline); Q_UNUSED(text); Q_UNUSED(background); Q_UNUSED(clip);
    }
    virtual void FillRect(const QRect &r, TColor c) { Q_UNUSED(r); Q_UNUSED(c); }
    virtual void FrameRect(const QRect &r, TColor c) { Q_UNUSED(r); Q_UNUSED(c); }
    virtual void Line(int x1, int y1, int x2, int y2, TColor c)
    {
        Q_UNUSED(x1); Q_UNUSED(y1); Q_UNUSED(x2); Q_UNUSED(y2); Q_UNUSED(c);
    }
    virtual void Ellipse(const QRect &r, TColor pen, const TColor *brush)
    {
        Q_UNUSED(r); Q_UNUSED(pen); Q_UNUSED(brush);
    }
    virtual void DrawImage(const QRect &target, const QImage &image) { Q_UNUSED(target); Q_UNUSED(image); }
    virtual void FillRegion(const QRegion &region, TColor c) { Q_UNUSED(region); Q_UNUSED(c); }
};
