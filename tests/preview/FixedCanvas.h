/*
 * A RenderCanvas that measures text by fixed arithmetic and records each drawing call as an Op
 * instead of painting, so layout tests can assert exact sizes and positions. SetFont stores the
 * font, Metrics and TextWidth derive from its point size, and each draw call appends an Op.
 * TestDoc parses HTML into a section list, lays it out on this canvas and keeps only the Ops of
 * its drawing pass.
 */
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

    // Converts points to pixels at 96 per inch, rounded to nearest by adding half of 72. 12 pt
    // gives 16, and 10 pt gives (960 + 36) / 72 = 13.
    static int PixelSize(int points) { return (points * 96 + 36) / 72; }

    void SetFont(const TFontSpec &font) override { m_font = font; }
    // For 12 pt this gives ascent 16, descent 4 and height 20.
    TTextMetric Metrics() override
    {
        const int px = PixelSize(m_font.Size);
        TTextMetric tm;
        tm.Ascent = px;
        tm.Descent = px / 4;
        tm.Height = tm.Ascent + tm.Descent;
        return tm;
    }
    // Each UTF-16 unit is half the pixel size, halved before multiplying. 12 pt gives 8 per unit,
    // so five units measure 40; 13 px halves down to 6.
    int TextWidth(QStringView text) override { return int(text.size()) * (PixelSize(m_font.Size) / 2); }
    void TextOut(int x, int baseline, QStringView text, const TColor *background, const QRect *) override
    {
        // The kind is seltext when a background is passed. The rect starts at the baseline with
        // zero height and the measured width, and the clip rectangle is ignored.
        Ops.push_back({background ? QStringLiteral("seltext") : QStringLiteral("text"),
                       QRect(x, baseline, TextWidth(text), 0), text.toString(), m_font.Color});
    }
    void Ellipse(const QRect &r, TColor pen, const TColor *brush) override
    {
        Ops.push_back({brush ? QStringLiteral("disc") : QStringLiteral("circle"), r, {}, pen});
    }
    void FillRegion(const QRegion &region, TColor c) override
    {
        // Only the bounding rectangle of the region is kept.
        Ops.push_back({QStringLiteral("region"), region.boundingRect(), {}, c});
    }
    void FillRect(const QRect &r, TColor c) override { Ops.push_back({QStringLiteral("fill"), r, {}, c}); }
    void DrawImage(const QRect &r, const QImage &) override { Ops.push_back({QStringLiteral("image"), r, {}, 0}); }

private:
    TFontSpec m_font;
};

#include "TSection.h"
#include "ThtmlTable.h"

// A page built from HTML and laid out with the fixed fonts.
struct TestDoc
{
    TSectionList list;
    TNameList names;
    FixedCanvas canvas;
    TParseResult parsed;
    int height = 0;
    int maxWidth = 0;

    explicit TestDoc(const QString &html, int width = 400, TRenderHost *host = nullptr) : list(host)
    {
        const QByteArray b = html.toUtf8();
        parsed = BuildFromBuffer(list, names, b.constData(), b.size());
        Layout(width);
    }
    void Layout(int width)
    {
        // DoLogic returns the page height and fills maxWidth. The Ops are cleared after it, so
        // only the drawing pass below remains, and that pass covers an area large enough for the
        // whole page.
        height = list.DoLogic(canvas, width, maxWidth);
        canvas.Ops.clear();
        list.Draw(canvas, QRect(0, 0, 4000, 100000), 0, 0);
    }
    // The text sections that hold characters, in order.
    std::vector<TSection *> Texts(TCell *cell = nullptr)
    {
        std::vector<TSection *> out;
        // Without a cell, the top-level sections are searched. Sections whose Buff is only
        // whitespace are left out.
        for (auto &s : (cell ? cell : &list)->Sections)
            if (auto *t = dynamic_cast<TSection *>(s.get()))
                if (!t->Buff.trimmed().isEmpty())
                    out.push_back(t);
        return out;
    }
    template <class T>
    std::vector<T *> All(TCell *cell = nullptr)
    {
        std::vector<T *> out;
        for (auto &s : (cell ? cell : &list)->Sections)
            if (auto *t = dynamic_cast<T *>(s.get()))
                out.push_back(t);
        return out;
    }
    // at throws std::out_of_range when there are fewer than i + 1 tables.
    ThtmlTable *Table(int i = 0) { return All<ThtmlTable>().at(size_t(i)); }
};

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
