/*
 * Implements the renderer's canvas over Qt. SetFont picks a cached Entry per distinct font: the
 * QFont, integer and float metrics, the text metric and advance tables. TextWidth adds up cached
 * advances, and the drawing calls go to the QPainter when there is one and return at once without
 * it, so the same canvas also measures. Entries are held by shared_ptr, so m_current stays valid
 * when the hash grows.
 */
#include "QtRenderCanvas.h"

#include <QPainter>

QtRenderCanvas::QtRenderCanvas(QPainter *painter) : m_painter(painter)
{
    // Sets a font at once, so m_current is never null when Metrics and TextWidth use it.
    SetFont(TFontSpec{QStringLiteral("Times New Roman")});
}

QtRenderCanvas::~QtRenderCanvas() = default;

QString QtRenderCanvas::ResolveFamily(const QString &name)
{
    static const struct { const char *asked; const char *installed; } table[] = {
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    // Matching ignores case and outer spaces: " Arial " gives "Liberation Sans"; an unknown name
    // is returned as given.
    const QString key = name.trimmed().toLower();
    for (const auto &row : table)
        if (key == QLatin1String(row.asked))
            return QLatin1String(row.installed);
    return name;
}

QFont QtRenderCanvas::MakeFont(const TFontSpec &fontSpec)
{
    // A FACE list names alternatives; the first one stands for the font.
    QString face = fontSpec.Name.section(QLatin1Char(','), 0, 0).trimmed();
    QFont f(ResolveFamily(face));
    // Points to pixels at 96 per inch, rounded to nearest: 11 points gives (1056 + 36) / 72 = 15
    // pixels; 0 still gives 1.
    f.setPixelSize(std::max(1, (fontSpec.Size * 96 + 36) / 72));
    f.setBold(fontSpec.Bold);
    f.setItalic(fontSpec.Italic);
    f.setUnderline(fontSpec.Underline);
    // Kerning and hinting are off, so the advances of single characters add up to the width of a
    // run.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString QtRenderCanvas::KeyOf(const TFontSpec &fontSpec)
{
    // Colour is not in the key, so a font in different colours shares one entry: "Arial|12b--".
    return fontSpec.Name + QLatin1Char('|') + QString::number(fontSpec.Size) + QLatin1Char(fontSpec.Bold ? 'b' : '-')
        + QLatin1Char(fontSpec.Italic ? 'i' : '-') + QLatin1Char(fontSpec.Underline ? 'u' : '-');
}

QtRenderCanvas::Entry &QtRenderCanvas::EntryFor(const TFontSpec &fontSpec)
{
    const QString key = KeyOf(fontSpec);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        QFont f = MakeFont(fontSpec);
        // The Latin table starts at -1 for each of its 0x250 slots, meaning not yet measured.
        auto e = std::make_shared<Entry>(Entry{f, QFontMetrics(f), QFontMetricsF(f), {}, std::vector<qreal>(0x250, -1), {}});
        e->tm.Ascent = e->metrics.ascent();
        e->tm.Descent = e->metrics.descent();
        e->tm.Height = e->tm.Ascent + e->tm.Descent;
        // Height is ascent plus descent; a negative leading counts as zero.
        e->tm.ExternalLeading = std::max(0, e->metrics.leading());
        e->tm.Overhang = 0;
        it = m_cache.insert(key, e);
    }
    return *it.value();
}

void QtRenderCanvas::SetFont(const TFontSpec &font)
{
    // The same font in another colour only updates the colour, without a cache lookup.
    if (m_current && font.Size == m_spec.Size && font.Bold == m_spec.Bold && font.Italic == m_spec.Italic
        && font.Underline == m_spec.Underline && font.Name == m_spec.Name) {
        m_spec.Color = font.Color;
        return;
    }
    m_spec = font;
    m_current = &EntryFor(font);
}

TTextMetric QtRenderCanvas::Metrics()
{
    return m_current->tm;
}

int QtRenderCanvas::TextWidth(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Without kerning and hinting the advances of simple text add up, so a
    // run is measured from cached advances of its characters; text that
    // needs shaping is measured whole.
    Entry &e = *m_current;
    qreal sum = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Characters below U+0250 use the table slot and are measured once.
        if (u < 0x250) {
            qreal &a = e.latin[u];
            if (a < 0)
                a = e.metricsF.horizontalAdvance(c);
            sum += a;
            continue;
        }
        // A combining mark, surrogate half, U+200B to U+200F, anything from U+0590 to U+1DFF or
        // from U+FB00 up sends the whole run to integer metrics.
        if ((u >= 0x0300 && u < 0x0370) || (u >= 0x0590 && u < 0x1E00) || (u >= 0xD800 && u < 0xE000)
            || (u >= 0x200B && u <= 0x200F) || u >= 0xFB00)
            return e.metrics.horizontalAdvance(QString::fromRawData(text.data(), text.size()));
        auto it = e.others.find(u);
        if (it == e.others.end())
            it = e.others.insert(u, e.metricsF.horizontalAdvance(c));
        sum += it.value();
    }
    // The float advances are rounded once at the end: 6.4 three times gives 19.
    return qRound(sum);
}

void QtRenderCanvas::TextOut(int x, int baseline, QStringView text, const TColor *background, const QRect *clip)
{
    if (!m_painter || text.isEmpty())
        return;
    const QString s = text.toString();
    // save and restore keep the clip, font and pen from reaching later calls.
    m_painter->save();
    if (clip)
        m_painter->setClipRect(*clip, Qt::IntersectClip);
    m_painter->setFont(m_current->font);
    if (background)
        m_painter->fillRect(QRect(x, baseline - m_current->tm.Ascent, m_current->metrics.horizontalAdvance(s),
                                  m_current->tm.Height),
                            QColor::fromRgb(*background));
    m_painter->setPen(QColor::fromRgb(m_spec.Color));
    m_painter->drawText(QPoint(x, baseline), s);
    m_painter->restore();
}

void QtRenderCanvas::FillRect(const QRect &r, TColor c)
{
    if (m_painter)
        m_painter->fillRect(r, QColor::fromRgb(c));
}

void QtRenderCanvas::FrameRect(const QRect &r, TColor c)
{
    if (!m_painter || r.width() <= 0 || r.height() <= 0)
        return;
    const QColor col = QColor::fromRgb(c);
    // Four one-pixel fills; QRect's bottom and right are the last pixel rows inside r, so the
    // frame stays within r.
    m_painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), col);
    m_painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), col);
    m_painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), col);
    m_painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), col);
}

void QtRenderCanvas::Line(int x1, int y1, int x2, int y2, TColor c)
{
    if (!m_painter)
        return;
    m_painter->save();
    m_painter->setPen(QPen(QColor::fromRgb(c), 1));
    m_painter->drawLine(x1, y1, x2, y2);
    m_painter->restore();
}

void QtRenderCanvas::Ellipse(const QRect &r, TColor pen, const TColor *brush)
{
    if (!m_painter)
        return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setPen(QPen(QColor::fromRgb(pen), 1));
    if (brush)
        m_painter->setBrush(QColor::fromRgb(*brush));
    else
        m_painter->setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the antialiased one-pixel pen inside r.
    m_painter->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    m_painter->restore();
}

void QtRenderCanvas::DrawImage(const QRect &target, const QImage &image)
{
    if (m_painter && !image.isNull())
        m_painter->drawImage(target, image);
}

void QtRenderCanvas::FillRegion(const QRegion &region, TColor c)
{
    if (!m_painter)
        return;
    const QColor col = QColor::fromRgb(c);
    // Fills each rectangle of the region in turn with the same colour.
    for (const QRect &r : region)
        m_painter->fillRect(r, col);
}
