/*
 * Lays out, paints and hit-tests an HTML table as one section of a section list. Initialize first
 * makes the parsed rows of TCellObj rectangular by inserting filler cells for column and row
 * spans. ColumnMinMax then finds each column's minimum and maximum width. DoLogic turns these into
 * column widths, row heights and cell offsets, and lays each cell's TCell out at its place. Draw,
 * CellAt, GetURL and FindCursor reuse the offsets and heights from DoLogic and the DrawX stored by
 * Draw, so hit-testing is right only after both a layout and a paint. Search, copying, font
 * updates and section collection walk the caption and the cells in row order.
 */
#include "ThtmlTable.h"

namespace {

// Maps a VALIGN value, in any letter case, to 0 (top), 1 (middle) or 2 (bottom). Any other text
// keeps the fallback, so a cell with an unknown VALIGN keeps its row's alignment.
int verticalAlign(const QString &v, int fallback)
{
    const QString s = v.toLower();
    if (s == QLatin1String("top"))
        return 0;
    if (s == QLatin1String("middle"))
        return 1;
    if (s == QLatin1String("bottom"))
        return 2;
    return fallback;
}

} // namespace

// A cell starts with its row's vertical alignment, and only its own valid VALIGN overrides it. A
// null attribute list, as Filler passes, leaves every default in place.
TCellObj::TCellObj(TSectionList *list, const TAttributeList *attrs, int rowVAlign)
    : VAlign(rowVAlign), Cell(std::make_unique<TCell>(list))
{
    if (!attrs)
        return;
    for (int i = 0; i < attrs->Count(); ++i) {
        const TAttribute &a = (*attrs)[i];
        switch (a.AttrCode) {
        // Spans of 1, 0 or below are ignored, so only a real span changes the defaults.
        case ColSpanSy: if (a.NumValue > 1) ColSpan = a.NumValue; break;
        case RowSpanSy: if (a.NumValue > 1) RowSpan = a.NumValue; break;
        case VAlignSy: VAlign = verticalAlign(a.StrValue, VAlign); break;
        case WidthSy:
            // A percent sign marks the width as a percentage even when the number lies outside 1
            // to 100. In that case WidthAttr stays unset, and Initialize does not count the cell
            // as having a percentage.
            if (a.StrValue.contains(QLatin1Char('%'))) {
                AsPercent = true;
                if (a.NumValue >= 1 && a.NumValue <= 100)
                    WidthAttr = a.NumValue;
            } else if (a.NumValue > 0) {
                WidthAttr = a.NumValue;
            }
            break;
        // HasBg takes the result of ColorFromString, so a BGCOLOR that does not parse leaves the
        // cell without a background of its own, and Initialize can then give it the table's.
        case BGColorSy: HasBg = ColorFromString(a.StrValue, BgColor); break;
        default: break;
        }
    }
}

// A filler holds a grid position taken by a spanning cell. Its ColSpan of 0 keeps it out of every
// span pass in ColumnMinMax, which start at 1. DoLogic still gives it one column's width, so x
// offsets advance once per column.
std::unique_ptr<TCellObj> TCellObj::Filler(TSectionList *list, int rowSpan)
{
    auto f = std::make_unique<TCellObj>(list, nullptr, 1);
    f->ColSpan = 0;
    f->RowSpan = rowSpan;
    return f;
}

ThtmlTable::ThtmlTable(TSectionList *list, const TAttributeList &attrs, int justify)
    : TSectionBase(list), Justify(justify)
{
    int padding = -1;
    int spacing = -1;
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        switch (a.AttrCode) {
        // Any positive BORDER gives the same single 3D frame; the number is not used as a
        // thickness.
        case BorderSy: Border = a.NumValue > 0; break;
        case AlignSy: {
            const QString s = a.StrValue.toUpper();
            if (s == QLatin1String("CENTER"))
                Justify = 2;
            else if (s == QLatin1String("RIGHT"))
                Justify = 3;
            break;
        }
        case WidthSy:
            if (a.StrValue.contains(QLatin1Char('%'))) {
                AsPercent = true;
                if (a.NumValue >= 1 && a.NumValue <= 100)
                    WidthAttr = a.NumValue;
            } else if (a.NumValue > 0) {
                WidthAttr = a.NumValue;
            }
            break;
        // Values are stored one higher than given and then capped: CELLPADDING=4 gives 5,
        // CELLPADDING=100 gives 50, and CELLSPACING=0 gives 1.
        case CellPaddingSy: padding = std::min(std::max(a.NumValue, 0) + 1, 50); break;
        case CellSpacingSy: spacing = std::min(std::max(a.NumValue, 0) + 1, 40); break;
        case BGColorSy: HasBg = ColorFromString(a.StrValue, BgColor); break;
        case BorderColorSy: HasBdr = ColorFromString(a.StrValue, BdrColor); break;
        default: break;
        }
    }
    // Without a border one pixel of padding is taken back. The default padding is therefore 2 with
    // a border and 1 without, and CELLPADDING=0 ends at 0 without a border.
    CellPadding = padding < 0 ? 2 : padding;
    if (!Border)
        CellPadding -= 1;
    CellPadding = std::max(CellPadding, 0);
    CellSpacing = spacing < 0 ? 3 : spacing;
}

// Spans are made explicit once, before anything is measured: a cell that
// spans n columns is followed by n - 1 filler cells, and a cell that spans
// n rows puts a filler at its column into each of the next n - 1 rows. After
// that every row is a plain list in column order, so the width and height
// passes below index columns directly and never have to look back at
// earlier rows to learn where a cell really starts.
void ThtmlTable::Initialize()
{
    // The rows are rewritten in place. A second run would add column fillers again, because the
    // original cells keep their ColSpan.
    if (Initialized)
        return;
    Initialized = true;
    bool anyPercent = false;
    bool anyWidth = false;
    for (auto &row : Rows) {
        TCellList expanded;
        for (auto &cell : *row) {
            // A cell with no background of its own takes the table's BGCOLOR here, so Draw only
            // has to look at the cell. Only parsed cells get it; the fillers made below do not.
            if (!cell->HasBg && HasBg) {
                cell->HasBg = true;
                cell->BgColor = BgColor;
            }
            // Fixed mode needs at least one cell width and no percentage. Cells with WIDTH=100 and
            // WIDTH=200 give fixed mode, but one WIDTH=10% anywhere makes the whole table
            // proportional.
            anyPercent = anyPercent || (cell->AsPercent && cell->WidthAttr > 0);
            anyWidth = anyWidth || cell->WidthAttr > 0;
            const int span = cell->ColSpan;
            const int rowSpan = cell->RowSpan;
            expanded.push_back(std::move(cell));
            // Column fillers copy the cell's row span, so the row pass below also carries the
            // spanned columns down into later rows. A 2×2 cell at column 1 leaves fillers at
            // columns 1 and 2 of the next row.
            for (int k = 1; k < span; ++k)
                expanded.push_back(TCellObj::Filler(ParentSectionList, rowSpan));
        }
        *row = std::move(expanded);
    }
    FixedMode = !anyPercent && anyWidth;

    const int nRows = int(Rows.size());
    // Each pass handles one column across all rows. The longest row is measured again on every
    // pass because inserted fillers lengthen later rows. The MaxCols + 1 bound stops runaway input
    // early, and the check at the end then rejects it.
    for (int c = 0;; ++c) {
        int longest = 0;
        for (auto &row : Rows)
            longest = std::max(longest, int(row->size()));
        if (c >= longest || c > MaxCols + 1)
            break;
        for (int r = 0; r < nRows; ++r) {
            TCellList &row = *Rows[size_t(r)];
            if (c >= int(row.size()))
                continue;
            TCellObj *cell = row[size_t(c)].get();
            // Spans past the last row are clipped: at row 2 of 3 rows, a ROWSPAN of 5 becomes 1.
            cell->RowSpan = std::min(cell->RowSpan, nRows - r);
            for (int k = 1; k < cell->RowSpan; ++k) {
                TCellList &next = *Rows[size_t(r + k)];
                // A later row shorter than column c is padded with fillers, so the insert below
                // lands exactly at column c.
                while (int(next.size()) < c)
                    next.push_back(TCellObj::Filler(ParentSectionList, 1));
                next.insert(next.begin() + c, TCellObj::Filler(ParentSectionList, 1));
            }
        }
    }
    NumCols = 0;
    for (auto &row : Rows)
        NumCols = std::max(NumCols, int(row->size()));
    // More columns than MaxCols stops processing of the table with EProcessError.
    if (NumCols > MaxCols)
        throw EProcessError(QStringLiteral("Table has too many Columns"));
}

// Column widths are found in two steps: first each column's minimum (the
// widest word or picture in it that cannot be broken) and maximum (its
// widest unbroken line) here, then, in DoLogic, a width for each column
// between the two that fills the space the table is given.
//
// Cells are taken by span, single-column cells first, so that a cell
// spanning several columns only adds what the columns it spans do not
// already provide, spread over them in proportion to what they have.
//
// The table works in one of two modes. With pixel widths on cells and no
// percentage anywhere it is "fixed": a cell's WIDTH simply raises its
// column's minimum and maximum. Otherwise it is "proportional": every WIDTH
// counts as a percentage of the table (a bare 100 beside a 50% is read as
// 100%), columns remember their percentage, and a spanning cell with a
// percentage shares it out among the spanned columns that have none.
void ThtmlTable::ColumnMinMax(RenderCanvas &canvas)
{
    // All three arrays are cleared on each call. Earlier layouts therefore never carry over,
    // including DoLogic's in-place edits of MinWidths, MaxWidths and Percents.
    std::fill(MinWidths.begin(), MinWidths.end(), 0);
    std::fill(MaxWidths.begin(), MaxWidths.end(), 0);
    std::fill(Percents.begin(), Percents.end(), 0);
    int maxSpan = 1;
    for (auto &row : Rows)
        for (auto &cell : *row)
            maxSpan = std::max(maxSpan, cell->ColSpan);
    // CellTerm adds each cell's non-content overhead to its minimum and maximum, so the column
    // figures are full column widths.
    const int term = CellTerm();
    for (int span = 1; span <= maxSpan; ++span) {
        for (auto &row : Rows) {
            for (int c = 0; c < int(row->size()); ++c) {
                TCellObj *cell = (*row)[size_t(c)].get();
                if (cell->ColSpan != span)
                    continue;
                // A span running past the last column is cut to the columns that exist.
                const int n = std::min(span, NumCols - c);
                int cmin = 0;
                int cmax = 0;
                cell->Cell->MinMaxWidth(canvas, cmin, cmax);
                cmin += term;
                cmax += term;
                if (FixedMode) {
                    cmin = std::max(cmin, cell->WidthAttr);
                    cmax = std::max(cmax, cell->WidthAttr);
                    if (n == 1) {
                        MinWidths[size_t(c)] = std::max(MinWidths[size_t(c)], cmin);
                        MaxWidths[size_t(c)] = std::max(MaxWidths[size_t(c)], cmax);
                        continue;
                    }
                    int smin = 0;
                    int smax = 0;
                    for (int k = c; k < c + n; ++k) {
                        smin += MinWidths[size_t(k)];
                        smax += MaxWidths[size_t(k)];
                    }
                    // Only a shortfall is added, and each spanned column takes a part in
                    // proportion to its own minimum. Columns of 40 and 60 under a cell needing 150
                    // grow by 20 and 30, to 60 and 90. Columns still at 0 split the cell's need
                    // evenly.
                    if (cmin > smin) {
                        for (int k = c; k < c + n; ++k)
                            MinWidths[size_t(k)] = smin > 0 ? MinWidths[size_t(k)] + MulDiv(MinWidths[size_t(k)], cmin - smin, smin)
                                                            : cmin / n;
                    }
                    if (cmax > smax) {
                        for (int k = c; k < c + n; ++k)
                            MaxWidths[size_t(k)] = smax > 0 ? MaxWidths[size_t(k)] + MulDiv(MaxWidths[size_t(k)], cmax - smax, smax)
                                                            : cmax / n;
                    }
                    continue;
                }
                // Proportional mode: every width value is a percentage.
                if (n == 1) {
                    MinWidths[size_t(c)] = std::max(MinWidths[size_t(c)], cmin);
                    MaxWidths[size_t(c)] = std::max(MaxWidths[size_t(c)], cmax);
                    // In this mode WidthAttr is used as a percentage whether or not the cell wrote
                    // a percent sign, and the largest value in a column wins.
                    Percents[size_t(c)] = std::max(Percents[size_t(c)], cell->WidthAttr);
                    continue;
                }
                int smin = 0;
                int smax = 0;
                int spct = 0;
                int without = 0;
                for (int k = c; k < c + n; ++k) {
                    smin += MinWidths[size_t(k)];
                    smax += MaxWidths[size_t(k)];
                    spct += Percents[size_t(k)];
                    if (Percents[size_t(k)] == 0)
                        ++without;
                }
                const int value = cell->WidthAttr;
                // Spanned columns without a percentage share what the cell's percentage leaves
                // over. Each column then gets the part of the cell's minimum and maximum that
                // matches its percentage. For a 60% cell over columns of 20%, none and none: share
                // is 20, total is 60, all three become 20%, and a cell minimum of 300 gives each
                // column at least 100.
                if (value > 0 || spct > 0) {
                    const int share = without > 0 ? std::max(0, (value - spct) / without) : 0;
                    const int total = std::max(value, spct);
                    // When every spanned column has a percentage but together they ask less than
                    // the cell, they are scaled up to it: 20% and 30% under a 100% cell become 40%
                    // and 60%.
                    if (without == 0 && spct < value && spct > 0)
                        for (int k = c; k < c + n; ++k)
                            Percents[size_t(k)] = MulDiv(Percents[size_t(k)], value, spct);
                    for (int k = c; k < c + n; ++k) {
                        if (Percents[size_t(k)] == 0)
                            Percents[size_t(k)] = share;
                        if (total > 0) {
                            MinWidths[size_t(k)] = std::max(MinWidths[size_t(k)], MulDiv(cmin, Percents[size_t(k)], total));
                            MaxWidths[size_t(k)] = std::max(MaxWidths[size_t(k)], MulDiv(cmax, Percents[size_t(k)], total));
                        }
                    }
                } else if (smin == 0 || smax == 0) {
                    // With no percentages involved and a spanned column still at zero, the cell is
                    // split evenly.
                    for (int k = c; k < c + n; ++k) {
                        MinWidths[size_t(k)] = std::max(MinWidths[size_t(k)], cmin / n);
                        MaxWidths[size_t(k)] = std::max(MaxWidths[size_t(k)], cmax / n);
                    }
                } else {
                    // Otherwise the cell is split in proportion to the columns' current widths: a
                    // cell minimum of 90 over minima of 10 and 20 raises them to 30 and 60.
                    for (int k = c; k < c + n; ++k) {
                        MinWidths[size_t(k)] = std::max(MinWidths[size_t(k)], MulDiv(cmin, MinWidths[size_t(k)], smin));
                        MaxWidths[size_t(k)] = std::max(MaxWidths[size_t(k)], MulDiv(cmax, MaxWidths[size_t(k)], smax));
                    }
                }
            }
        }
    }
}

// The result starts at CellSpacing for the spacing right of the last column and then adds every
// column. A pixel WIDTH on the table raises both bounds. A percentage WIDTH depends on the space
// at y, so it is left to DoLogic.
void ThtmlTable::MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW)
{
    Initialize();
    ColumnMinMax(canvas);
    minW = CellSpacing;
    maxW = CellSpacing;
    for (int c = 0; c < NumCols; ++c) {
        minW += MinWidths[size_t(c)];
        maxW += MaxWidths[size_t(c)];
    }
    if (!AsPercent && WidthAttr > 0) {
        minW = std::max(minW, WidthAttr);
        maxW = std::max(maxW, WidthAttr);
    }
    // The caption's minimum raises both bounds, but its maximum is ignored, so a long caption
    // wraps instead of widening the table. CaptionMinWidth is kept for DoLogic's OuterWidth.
    if (Caption) {
        int cmin = 0;
        int cmax = 0;
        Caption->Cell->MinMaxWidth(canvas, cmin, cmax);
        CaptionMinWidth = cmin;
        minW = std::max(minW, cmin);
        maxW = std::max(maxW, cmin);
    }
}

// Lays the table out at y: column widths, then row heights, then every
// cell's content at its final place.
//
// The target width W is the table's WIDTH (pixels or a share of the space
// between the margins at y), else all of that space. Columns never go below
// their minima, so a table too wide for W overflows rather than breaking
// words. In fixed mode the space above the minima is shared in proportion
// to how much more each column would like (maximum - minimum). In
// proportional mode percentage columns get their share of W first; if the
// other columns then would not fit, the percentages are scaled down, and a
// column whose share falls below its minimum drops its percentage and is
// treated like the others, until the shares fit. A table without WIDTH is
// no wider than its content needs (the ideal width), so short tables stay
// short.
//
// Row heights need the final column widths: each cell is laid out once at
// its width to learn its height, rows take the tallest single-row cell, and
// cells spanning k rows then stretch their rows evenly when they are
// taller. A second layout puts each cell's content at its real y with its
// vertical alignment, so that floats and hit-testing see true coordinates.
int ThtmlTable::DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im)
{
    YValue = y;
    StartCurs = curs;
    const int leftIndent = im.LeftIndent(y);
    const int avail = im.RightIndent(y) - leftIndent;
    int specifiedWidth = avail;
    if (WidthAttr > 0)
        specifiedWidth = AsPercent ? MulDiv(avail, WidthAttr, 100) : WidthAttr;
    // W leaves out the closing spacing that TableWidth adds back, and never drops below 20. With
    // 600 pixels free, WIDTH=50% and the default spacing, W is 300 - 3 = 297.
    const int W = std::max(specifiedWidth - CellSpacing, 20);
    const bool hasSpec = WidthAttr > 0;
    int dummyMin = 0;
    int dummyMax = 0;
    // Measuring again on every layout also restores the percentages and column minima that the
    // shrinking loop below overwrites.
    MinMaxWidth(canvas, dummyMin, dummyMax);

    int sumMin = 0;
    int sumMax = 0;
    for (int c = 0; c < NumCols; ++c) {
        sumMin += MinWidths[size_t(c)];
        sumMax += MaxWidths[size_t(c)];
    }
    // Shares the room above the minima in proportion to each column's range. Minima of 50 and 100,
    // maxima of 150 and 300, and W of 300 give widths of 100 and 200. Each caller first makes sure
    // sumMax differs from sumMin.
    auto spread = [&] {
        for (int c = 0; c < NumCols; ++c)
            Widths[size_t(c)] = MinWidths[size_t(c)]
                + MulDiv(MaxWidths[size_t(c)] - MinWidths[size_t(c)], W - sumMin, sumMax - sumMin);
    };
    // Fixed mode takes the minima when they already fill W and the maxima when those fit, so
    // spread only runs when sumMin < W < sumMax.
    if (FixedMode) {
        if (sumMin >= W)
            for (int c = 0; c < NumCols; ++c)
                Widths[size_t(c)] = MinWidths[size_t(c)];
        else if (sumMax <= W)
            for (int c = 0; c < NumCols; ++c)
                Widths[size_t(c)] = MaxWidths[size_t(c)];
        else
            spread();
    } else if (sumMin >= W) {
        // Even in proportional mode no column goes below its minimum; the table is then wider than
        // W.
        for (int c = 0; c < NumCols; ++c)
            Widths[size_t(c)] = MinWidths[size_t(c)];
    } else {
        bool done = false;
        int P = 0;
        for (int c = 0; c < NumCols; ++c)
            P += Percents[size_t(c)];
        // Percentages are honoured when they add up to at most 100, or whenever the table has its
        // own WIDTH. Otherwise the columns fall through to the plain spread or the maxima below.
        if ((P > 0 && P <= 100) || hasSpec) {
            int ideal = 0;
            int otherMax = 0;
            bool otherAny = false;
            for (int c = 0; c < NumCols; ++c) {
                if (Percents[size_t(c)] > 0) {
                    // ideal is the narrowest table at which every column reaches its maximum. A
                    // percentage column with maximum 120 at 40% needs 300. Other columns with
                    // maxima totalling 140, beside 30% of percentages, need 200.
                    ideal = std::max(ideal, MulDiv(MaxWidths[size_t(c)], 100, Percents[size_t(c)]));
                } else {
                    otherMax += MaxWidths[size_t(c)];
                    otherAny = otherAny || MaxWidths[size_t(c)] > 0;
                }
            }
            // When percentages take 100% or more, any other column with content leaves no room.
            // Then need is 30000, the test below fails for every W under that, and the shrinking
            // loop runs.
            const int need = P > 99 ? (otherAny ? 30000 : 0) : MulDiv(otherMax, 100, 100 - P);
            ideal = std::max(ideal, need);
            if (W >= ideal) {
                // A table without WIDTH is laid out at its ideal width, and one with WIDTH fills
                // W. Columns without a percentage share the rest by their maxima. So with P of 0
                // and a WIDTH, all of W is spread over the columns in proportion to their maxima.
                const int tw = hasSpec ? W : ideal;
                const int rest = MulDiv(tw, 100 - std::min(P, 100), 100);
                for (int c = 0; c < NumCols; ++c) {
                    if (Percents[size_t(c)] > 0)
                        Widths[size_t(c)] = MulDiv(tw, Percents[size_t(c)], 100);
                    else
                        Widths[size_t(c)] = otherMax > 0 ? MulDiv(rest, MaxWidths[size_t(c)], otherMax) : 0;
                }
                done = true;
            } else {
                // A percentage column narrower than its minimum gives up its percentage. If the
                // rest still overflows W, the percentages are scaled down by the room left over
                // what they ask, and the round repeats, at most 50 times. Once they fit, each is
                // frozen with minimum and maximum equal to its share, so the spread below only
                // widens the other columns.
                for (int guard = 0; guard < 50; ++guard) {
                    int pctWidths = 0;
                    int otherMins = 0;
                    bool anyPct = false;
                    for (int c = 0; c < NumCols; ++c) {
                        if (Percents[size_t(c)] > 0) {
                            const int w = MulDiv(W, Percents[size_t(c)], 100) - 1;
                            if (w < MinWidths[size_t(c)]) {
                                Percents[size_t(c)] = 0;
                                otherMins += MinWidths[size_t(c)];
                            } else {
                                pctWidths += w;
                                anyPct = true;
                            }
                        } else {
                            otherMins += MinWidths[size_t(c)];
                        }
                    }
                    // With no percentage columns left, the plain handling below sizes every
                    // column.
                    if (!anyPct)
                        break;
                    if (pctWidths + otherMins > W) {
                        for (int c = 0; c < NumCols; ++c)
                            if (Percents[size_t(c)] > 0)
                                Percents[size_t(c)] = MulDiv(Percents[size_t(c)], W - otherMins, pctWidths);
                        continue;
                    }
                    for (int c = 0; c < NumCols; ++c)
                        if (Percents[size_t(c)] > 0)
                            MinWidths[size_t(c)] = MaxWidths[size_t(c)] = MulDiv(W, Percents[size_t(c)], 100);
                    sumMin = 0;
                    sumMax = 0;
                    for (int c = 0; c < NumCols; ++c) {
                        sumMin += MinWidths[size_t(c)];
                        sumMax += MaxWidths[size_t(c)];
                    }
                    break;
                }
            }
        }
        // Reached when percentages were unused, frozen by the loop, or the loop ran out of rounds.
        // Columns get their maxima when W can hold them, leaving the table narrower than W;
        // otherwise they are spread.
        if (!done) {
            if (W < sumMax && sumMax != sumMin)
                spread();
            else
                for (int c = 0; c < NumCols; ++c)
                    Widths[size_t(c)] = MaxWidths[size_t(c)];
        }
    }

    TableWidth = CellSpacing;
    for (int c = 0; c < NumCols; ++c)
        TableWidth += Widths[size_t(c)];
    // OuterWidth is the wider of the body and the caption's minimum. The caption is laid out in
    // it, and justification places it.
    OuterWidth = std::max(TableWidth, CaptionMinWidth);

    // Cell widths and positions.
    for (auto &row : Rows) {
        // Because fillers hold their grid positions, XOff is simply the sum of the earlier
        // columns' widths. Wd covers every column the cell spans, cut at NumCols; fillers count
        // one column.
        int xo = 0;
        for (int c = 0; c < int(row->size()); ++c) {
            TCellObj *cell = (*row)[size_t(c)].get();
            cell->XOff = xo;
            cell->Wd = 0;
            for (int k = c; k < c + std::max(cell->ColSpan, 1) && k < NumCols; ++k)
                cell->Wd += Widths[size_t(k)];
            xo += Widths[size_t(c)];
        }
    }

    // term is the space around a cell's content: padding on both sides plus the spacing, less one
    // pixel. With padding 2 and spacing 3 it is 6, so a cell 106 wide lays its content out in 100.
    const int term = 2 * CellPadding + CellSpacing - 1;
    const int nRows = int(Rows.size());
    Heights.assign(size_t(nRows), 0);
    int maxRowSpan = 1;
    for (auto &row : Rows)
        for (auto &cell : *row)
            if (!cell->IsFiller())
                maxRowSpan = std::max(maxRowSpan, cell->RowSpan);
    // Heights are settled by row span: single-row cells first, then each longer span adds only
    // what its rows lack. These measuring layouts use y 0 and a local cursor, so curs does not
    // advance until the final layout.
    for (int k = 1; k <= maxRowSpan; ++k) {
        for (int r = 0; r + k <= nRows; ++r) {
            int need = 0;
            for (auto &cell : *Rows[size_t(r)]) {
                if (cell->IsFiller() || cell->RowSpan != k)
                    continue;
                int c2 = 0;
                int mw = 0;
                const int h = cell->Cell->DoLogic(canvas, 0, c2, mw, cell->Wd - term);
                need = std::max(need, h + term);
            }
            if (k == 1) {
                Heights[size_t(r)] = need;
            } else {
                int have = 0;
                for (int q = r; q < r + k; ++q)
                    have += Heights[size_t(q)];
                // A shortfall is spread evenly, with one extra pixel per row so rounding never
                // leaves it short. Needing 100 over two rows of 35 adds 16 to each, giving 51 and
                // 51.
                if (have < need)
                    for (int q = r; q < r + k; ++q)
                        Heights[size_t(q)] += (need - have) / k + 1;
            }
        }
    }

    int h = 0;
    CaptionHeight = 0;
    int mw = 0;
    // A top caption is laid out first with the real cursor, so its text comes before the cells in
    // cursor order.
    if (Caption && TopCaption) {
        CaptionHeight = Caption->Cell->DoLogic(canvas, y, curs, mw, OuterWidth);
        h += CaptionHeight;
    }
    int ry = y + h;
    for (int r = 0; r < nRows; ++r) {
        for (auto &cell : *Rows[size_t(r)]) {
            if (cell->IsFiller())
                continue;
            cell->Ht = 0;
            // Ht is the total height of the rows the cell spans, clipped at the last row.
            for (int q = r; q < r + cell->RowSpan && q < nRows; ++q)
                cell->Ht += Heights[size_t(q)];
            if (cell->IsEmpty())
                continue;
            int c2 = 0;
            int w2 = 0;
            // Measuring at the final width gives the room left for vertical alignment. With Ht 60,
            // content 20 and term 6, diff is 34, so middle alignment indents by 17 and bottom by
            // 34. Content taller than its rows gives a negative diff, which is clamped to 0.
            cell->VSize = cell->Cell->DoLogic(canvas, 0, c2, w2, cell->Wd - term);
            const int diff = cell->Ht - cell->VSize - term;
            cell->YIndent = cell->VAlign == 0 ? 0 : cell->VAlign == 1 ? diff / 2 : diff;
            cell->YIndent = std::max(cell->YIndent, 0);
            // The last layout uses the real document y and the real cursor, so the content's
            // coordinates match where Draw paints it.
            cell->Cell->DoLogic(canvas, ry + CellPadding + CellSpacing + cell->YIndent, curs, w2, cell->Wd - term);
        }
        h += Heights[size_t(r)];
        ry += Heights[size_t(r)];
    }
    // This spacing closes the bottom edge, as TableWidth's closes the right. TableHeight is the
    // body alone, without any caption.
    h += CellSpacing;
    TableHeight = h - CaptionHeight;
    if (Caption && !TopCaption) {
        const int ch = Caption->Cell->DoLogic(canvas, y + h, curs, mw, OuterWidth);
        CaptionHeight = ch;
        h += ch;
    }

    // Justification applies only when the table fits: Justify 2 centres and 3 right-aligns, so 600
    // free and an OuterWidth of 300 give an indent of 150. CaptionX is measured from the indent
    // manager's left edge. The body is centred under a wider caption, so a 340 caption over a 300
    // body puts LeftX 20 further right.
    int indent = 0;
    if (OuterWidth < avail)
        indent = Justify == 2 ? (avail - OuterWidth) / 2 : Justify == 3 ? avail - OuterWidth : 0;
    CaptionX = leftIndent - im.LfEdge + indent;
    LeftX = CaptionX + (OuterWidth - TableWidth) / 2;
    SectionHeight = h;
    DrawHeight = h;
    // Len counts the cursor positions that the caption and cells used, and CursorToXY checks
    // positions against this range.
    Len = curs - StartCurs;
    maxWidth = OuterWidth;
    return h;
}

void ThtmlTable::Frame3D(RenderCanvas &canvas, const QRect &r, bool raised) const
{
    const TSectionList &l = *ParentSectionList;
    // Raised frames are lit top-left and shaded bottom-right; sunken frames are the other way
    // round. On a plain white page without a background image, silver replaces the system
    // highlight for the lit edges.
    const bool white = l.Background == clWhite && l.BackgroundBitmap.isNull();
    const TColor lit = white ? clSilver : l.SysColors.BtnHighlight;
    const TColor shade = l.SysColors.BtnShadow;
    const TColor tl = raised ? lit : shade;
    const TColor br = raised ? shade : lit;
    canvas.Line(r.left(), r.top(), r.right(), r.top(), tl);
    canvas.Line(r.left(), r.top(), r.left(), r.bottom(), tl);
    canvas.Line(r.left(), r.bottom(), r.right(), r.bottom(), br);
    canvas.Line(r.right(), r.top(), r.right(), r.bottom(), br);
}

int ThtmlTable::Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im)
{
    Q_UNUSED(im);
    TSectionList &l = *ParentSectionList;
    // y is in document coordinates, and YOff is subtracted for the screen checks. A table wholly
    // outside the clip paints nothing but still reports its bottom, so the next section follows
    // it.
    const int top = y - l.YOff;
    if (top > clip.bottom() || top + SectionHeight < clip.top())
        return y + SectionHeight;
    // DrawX is kept for CellAt and the hit tests, so these need a paint after each layout.
    DrawX = x + LeftX;
    DrawY = y;
    int bodyY = y;
    if (Caption && TopCaption) {
        Caption->Cell->Draw(canvas, clip, y, x + CaptionX);
        bodyY += CaptionHeight;
    }
    const int bodyTop = bodyY - l.YOff;
    const QRect body(DrawX, bodyTop, TableWidth, TableHeight);
    // With a border colour, the body inside the clip is filled with it everywhere except the
    // painted cells and their sunken frames. Only the spacing between cells takes the colour.
    QRegion gaps;
    if (HasBdr)
        gaps = QRegion(body.intersected(clip));
    const int pad = CellPadding;
    const int sp = CellSpacing;
    int ry = bodyTop;
    for (size_t r = 0; r < Rows.size(); ++r) {
        const int rowH = Heights[r];
        for (auto &cell : *Rows[r]) {
            if (cell->IsFiller() || cell->IsEmpty())
                continue;
            if (ry > clip.bottom() || ry + cell->Ht < clip.top())
                continue;
            // Each painted cell leaves its spacing free on the left and top. Its content sits
            // padding further in, at the document y used by the final layout.
            const QRect rect(DrawX + cell->XOff + sp, ry + sp, cell->Wd - sp, cell->Ht - sp);
            if (cell->HasBg)
                canvas.FillRect(rect, cell->BgColor);
            cell->Cell->Draw(canvas, clip, ry + l.YOff + pad + sp + cell->YIndent, DrawX + cell->XOff + pad + sp);
            // The sunken frame sits one pixel outside the cell's area. The raised outer frame is
            // drawn after the gap fill, so the fill does not cover it.
            if (Border)
                Frame3D(canvas, rect.adjusted(-1, -1, 0, 0), false);
            if (HasBdr)
                gaps -= QRegion(Border ? rect.adjusted(-1, -1, 0, 0) : rect);
        }
        ry += rowH;
    }
    if (HasBdr)
        canvas.FillRegion(gaps, BdrColor);
    if (Border)
        Frame3D(canvas, body, true);
    if (Caption && !TopCaption)
        Caption->Cell->Draw(canvas, clip, bodyY + TableHeight, x + CaptionX);
    return y + SectionHeight;
}

// Hit areas include the spacing, unlike the painted rectangles, so a point between cells belongs
// to the cell to its right or below. Fillers are skipped because the spanning cell's Wd and Ht
// already cover them. cellTop is the content offset DoLogic used, so callers can make y relative
// to the content.
TCellObj *ThtmlTable::CellAt(int x, int y, int &cellTop)
{
    // y is relative to the body's top.
    int ry = 0;
    for (size_t r = 0; r < Rows.size(); ++r) {
        for (auto &cell : *Rows[r]) {
            if (cell->IsFiller())
                continue;
            const int cx = DrawX + cell->XOff;
            if (x >= cx && x < cx + cell->Wd && y >= ry && y < ry + cell->Ht) {
                cellTop = ry + CellPadding + CellSpacing + cell->YIndent;
                return cell.get();
            }
        }
        ry += Heights[r];
    }
    return nullptr;
}

// x is in painted coordinates and y is relative to the section's top. DrawX minus LeftX is the x
// that Draw was given, so capX is where the caption starts. With a bottom caption the body starts
// at 0 and the caption at TableHeight.
bool ThtmlTable::GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result)
{
    if (y < 0 || y >= SectionHeight)
        return false;
    const int capX = DrawX - LeftX + CaptionX;
    if (Caption && TopCaption && y < CaptionHeight)
        return x >= capX && x < capX + OuterWidth && Caption->Cell->GetURL(canvas, x, y, result);
    const int bodyStart = TopCaption ? CaptionHeight : 0;
    if (Caption && !TopCaption && y >= TableHeight)
        return x >= capX && x < capX + OuterWidth && Caption->Cell->GetURL(canvas, x, y - TableHeight, result);
    int cellTop = 0;
    TCellObj *cell = CellAt(x, y - bodyStart, cellTop);
    return cell && cell->Cell->GetURL(canvas, x, y - bodyStart - cellTop, result);
}

int ThtmlTable::FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX)
{
    if (y < 0 || y >= SectionHeight)
        return -1;
    const int capX = DrawX - LeftX + CaptionX;
    if (Caption && TopCaption && y < CaptionHeight)
        return x >= capX && x < capX + OuterWidth ? Caption->Cell->FindCursor(canvas, x, y, lineHeight, lineTop, caretX)
                                                  : -1;
    const int bodyStart = TopCaption ? CaptionHeight : 0;
    if (Caption && !TopCaption && y >= TableHeight)
        return Caption->Cell->FindCursor(canvas, x, y - TableHeight, lineHeight, lineTop, caretX);
    // The point is passed on to the cell under it, with y made relative to that cell's content
    // top.
    int cellTop = 0;
    TCellObj *cell = CellAt(x, y - bodyStart, cellTop);
    if (!cell)
        return -1;
    return cell->Cell->FindCursor(canvas, x, y - bodyStart - cellTop, lineHeight, lineTop, caretX);
}

// Searches in cursor order (top caption, cells row by row, bottom caption) and returns the first
// match found.
int ThtmlTable::FindString(int from, const QString &text, bool matchCase)
{
    if (Caption && TopCaption) {
        const int r = Caption->Cell->FindString(from, text, matchCase);
        if (r >= 0)
            return r;
    }
    for (auto &row : Rows)
        for (auto &cell : *row) {
            const int r = cell->Cell->FindString(from, text, matchCase);
            if (r >= 0)
                return r;
        }
    if (Caption && !TopCaption)
        return Caption->Cell->FindString(from, text, matchCase);
    return -1;
}

bool ThtmlTable::CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y)
{
    // Only positions inside the range DoLogic recorded are tried. The caption is asked first,
    // whether it sits above or below.
    if (pos < StartCurs || pos >= StartCurs + Len)
        return false;
    if (Caption && Caption->Cell->CursorToXY(canvas, pos, x, y))
        return true;
    for (auto &row : Rows)
        for (auto &cell : *row)
            if (cell->Cell->CursorToXY(canvas, pos, x, y))
                return true;
    return false;
}

void ThtmlTable::CopyText()
{
    // Copies in the order the text was laid out, so a bottom caption comes after the cells.
    if (Caption && TopCaption)
        Caption->Cell->CopyText();
    for (auto &row : Rows)
        for (auto &cell : *row)
            cell->Cell->CopyText();
    if (Caption && !TopCaption)
        Caption->Cell->CopyText();
}

void ThtmlTable::UpdateFonts()
{
    if (Caption)
        Caption->Cell->UpdateFonts();
    for (auto &row : Rows)
        for (auto &cell : *row)
            cell->Cell->UpdateFonts();
}

void ThtmlTable::CollectSections(std::vector<const TSectionBase *> &out) const
{
    // Lists the table itself, then every section of the caption and of each cell, recursing
    // through nested sections.
    out.push_back(this);
    auto cell = [&out](const TCell &c) {
        for (auto &s : c.Sections)
            s->CollectSections(out);
    };
    if (Caption)
        cell(*Caption->Cell);
    for (auto &row : Rows)
        for (auto &c : *row)
            cell(*c->Cell);
}
