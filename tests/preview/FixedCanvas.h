#pragma once
// A canvas with fixed, round font metrics for layout tests: every
// character is half the font's pixel size wide.
#include "RenderCanvas.h"

#include <vector>

class FixedCanvas : public RenderCanvas
{
public:
    struct Op
    {
        QString kind;
        QRect rect;
        QString text;
        TColor color = 0;
    };
    std::vector<Op> Ops;

    static int PixelSize(int points) { return (points * 96 + 36) / 72; }

    void SetFont(const TFontSpec &font) override { m_font = font; }
    TTextMetric Metrics() override
    {
        const int px = PixelSize(m_font.Size);
        TTextMetric tm;
        tm.Ascent = px;
        tm.Descent = px / 4;
        tm.Height = tm.Ascent + tm.Descent;
        return tm;
    }
    int TextWidth(QStringView text) override { return int(text.size()) * (PixelSize(m_font.Size) / 2); }
    void TextOut(int x, int baseline, QStringView text, const TColor *, const QRect *) override
    {
        Ops.push_back({QStringLiteral("text"), QRect(x, baseline, TextWidth(text), 0), text.toString(), m_font.Color});
    }
    void FillRect(const QRect &r, TColor c) override { Ops.push_back({QStringLiteral("fill"), r, {}, c}); }
    void DrawImage(const QRect &r, const QImage &) override { Ops.push_back({QStringLiteral("image"), r, {}, 0}); }

private:
    TFontSpec m_font;
};

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
