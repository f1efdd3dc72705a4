/*
 * ThtmlTable is a TSectionBase whose overrides measure, lay out, paint, hit-test, search and copy
 * a table. It owns its rows as lists of TCellObj, and each TCellObj owns the TCell that holds that
 * cell's sections. The constructors receive the attribute list and the table or row alignment. The
 * fields after each "After layout." marker hold measured sizes and offsets. Column sizing works
 * through four per-column arrays of equal length.
 */
#pragma once
// HTML tables: rows of cells, each cell laid out like a small document,
// with spans, borders, colours, a caption and the column widths.
#include "uhtmlsubs.h"

class TCellObj
{
public:
    TCellObj(TSectionList *list, const TAttributeList *attrs, int rowVAlign);

    int ColSpan = 1;
    int RowSpan = 1;
    int VAlign = 1;          // 0 top, 1 middle, 2 bottom
    int WidthAttr = 0;
    bool AsPercent = false;
    TColor BgColor = 0;
    bool HasBg = false;
    std::unique_ptr<TCell> Cell;
    // After layout.
    int Wd = 0;
    int Ht = 0;
    int VSize = 0;
    int YIndent = 0;
    int XOff = 0;            // from the body's left edge

    // A filler is marked only by a ColSpan of zero, not by a separate flag. Filler builds one with
    // the given row span.
    bool IsFiller() const { return ColSpan == 0; }
    // Cell is dereferenced without a check, so this needs a cell object to be set.
    bool IsEmpty() const { return Cell->Sections.empty(); }
    static std::unique_ptr<TCellObj> Filler(TSectionList *list, int rowSpan);
};

using TCellList = TFreeList<TCellObj>;

class ThtmlTable : public TSectionBase
{
public:
    static constexpr int MaxCols = 30;

    ThtmlTable(TSectionList *list, const TAttributeList &attrs, int justify);

    std::vector<std::unique_ptr<TCellList>> Rows;
    std::vector<int> Heights;
    std::unique_ptr<TCellObj> Caption;
    bool TopCaption = true;
    bool Border = false;
    int Justify = 1;
    int WidthAttr = 0;
    bool AsPercent = false;
    int CellPadding = 2;
    int CellSpacing = 3;
    TColor BgColor = 0;
    bool HasBg = false;
    TColor BdrColor = 0;
    bool HasBdr = false;
    int NumCols = 0;
    // Each of the four per-column arrays has MaxCols + 1 slots, which is 31 here.
    std::vector<int> Widths = std::vector<int>(MaxCols + 1, 0);
    std::vector<int> Percents = std::vector<int>(MaxCols + 1, 0);
    std::vector<int> MinWidths = std::vector<int>(MaxCols + 1, 0);
    std::vector<int> MaxWidths = std::vector<int>(MaxCols + 1, 0);
    bool FixedMode = false;
    bool Initialized = false;
    // After layout.
    int TableWidth = 0;
    int OuterWidth = 0;
    int CaptionHeight = 0;
    int TableHeight = 0;
    int CaptionMinWidth = 0;
    int LeftX = 0;           // body's left from the cell's left edge
    int CaptionX = 0;
    int DrawX = 0;
    int DrawY = 0;

    void Initialize();
    void MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW) override;
    int DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im) override;
    int Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im) override;
    bool GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result) override;
    int FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX) override;
    int FindString(int from, const QString &text, bool matchCase) override;
    bool CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y) override;
    void CopyText() override;
    void UpdateFonts() override;
    void CollectSections(std::vector<const TSectionBase *> &out) const override;

private:
    // With the default padding 2 and spacing 3, this gives 2*2+3-1 = 6. In FixedMode it gives 7.
    int CellTerm() const { return 2 * CellPadding + CellSpacing - (FixedMode ? 0 : 1); }
    void ColumnMinMax(RenderCanvas &canvas);
    void Frame3D(RenderCanvas &canvas, const QRect &r, bool raised) const;
    TCellObj *CellAt(int x, int y, int &cellTop);
};
