#pragma once
// The renderer's canvas over Qt: fonts and metrics from QFont, painting
// through a QPainter when one is given (measuring only otherwise).
#include "RenderCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <memory>
#include <vector>

class QPainter;

class QtRenderCanvas : public RenderCanvas
{
public:
    explicit QtRenderCanvas(QPainter *painter = nullptr);
    ~QtRenderCanvas() override;

    void SetFont(const TFontSpec &font) override;
    TTextMetric Metrics() override;
    int TextWidth(QStringView text) override;

    void TextOut(int x, int baseline, QStringView text, const TColor *background, const QRect *clip) override;
    void FillRect(const QRect &r, TColor c) override;
    void FrameRect(const QRect &r, TColor c) override;
    void Line(int x1, int y1, int x2, int y2, TColor c) override;
    void Ellipse(const QRect &r, TColor pen, const TColor *brush) override;
    void DrawImage(const QRect &target, const QImage &image) override;
    void FillRegion(const QRegion &region, TColor c) override;

    // The installed family that stands for a face name a page asks for.
    static QString ResolveFamily(const QString &name);
    static QFont MakeFont(const TFontSpec &fontSpec);

private:
    struct Entry
    {
        QFont font;
        QFontMetrics metrics;
        QFontMetricsF metricsF;
        TTextMetric tm;
        std::vector<qreal> latin;          // advances of U+0000..U+024F, -1 until measured
        QHash<char16_t, qreal> others;     // advances of other simple characters
    };
    static QString KeyOf(const TFontSpec &fontSpec);
    Entry &EntryFor(const TFontSpec &fontSpec);

    QPainter *m_painter;
    TFontSpec m_spec;
    Entry *m_current = nullptr;
    QHash<QString, std::shared_ptr<Entry>> m_cache;
};
