/*
 * Checks ThtmlTable layout: border, padding and spacing, column and row spans with filler cells,
 * fixed-width and proportional column modes with percentages, the column limit, captions and
 * header cells, border colour painting, and hit testing inside cells. Each test builds a TestDoc
 * and reads the table's Widths, Heights, Percents, Rows and section positions. ErrorHost records
 * the messages the renderer reports.
 */
#include "ThtmlTable.h"

#include "FixedCanvas.h"

#include <gtest/gtest.h>

// Fixed fonts: 12 points are 16 pixels, each character 8 wide, lines 20 high.
namespace {

class ErrorHost : public TRenderHost
{
public:
    QStringList errors;
    void ReportError(const QString &message) override { errors << message; }
};

// Copies only the first NumCols entries of Widths for comparison.
std::vector<int> widths(ThtmlTable *t)
{
    return std::vector<int>(t->Widths.begin(), t->Widths.begin() + t->NumCols);
}

TEST(Tables, BorderPaddingAndSpacing)
{
    TestDoc bordered("<table border><tr><td>a<td>b</table>");
    ThtmlTable *t = bordered.Table();
    // BORDER with no other attributes gives a padding of 2 and a spacing of 3.
    EXPECT_TRUE(t->Border);
    EXPECT_EQ(t->CellPadding, 2);
    EXPECT_EQ(t->CellSpacing, 3);
    // Each cell: "a" (8) + 2 x padding + spacing - 1.
    EXPECT_EQ(widths(t), (std::vector<int>{14, 14}));
    // Each column is 8 + 2 * 2 + 3 - 1 = 14, and the table width is 3 + 14 + 14 = 31. The expected
    // height is 20 + 6 + 3 = 29.
    EXPECT_EQ(t->TableWidth, 3 + 28);
    EXPECT_EQ(t->SectionHeight, 20 + 6 + 3);

    TestDoc tight("<table cellpadding=0 cellspacing=0><tr><td>a</table>");
    EXPECT_EQ(tight.Table()->CellPadding, 0);
    // CELLSPACING=0 is expected to store 1, as CELLSPACING=5 stores 6 in BorderColourFillsTheGaps.
    EXPECT_EQ(tight.Table()->CellSpacing, 1);
}

TEST(Tables, ColumnAndRowSpans)
{
    TestDoc cols("<table><tr><td colspan=3>a<td>b<tr><td>c<td>d</table>");
    ThtmlTable *t = cols.Table();
    // COLSPAN=3 plus one more cell makes 4 columns. The row holds one entry per column, with
    // filler entries after the spanning cell.
    EXPECT_EQ(t->NumCols, 4);
    EXPECT_EQ(t->Rows[0]->size(), 4u);
    EXPECT_TRUE((*t->Rows[0])[1]->IsFiller());

    TestDoc rows("<table><tr><td rowspan=2>a<td>b<tr><td>c</table>");
    ThtmlTable *r = rows.Table();
    EXPECT_EQ(r->NumCols, 2);
    ASSERT_EQ(r->Rows[1]->size(), 2u);
    // The row-spanning cell leaves a filler at column 0 of the next row, so "c" moves to column 1.
    EXPECT_TRUE((*r->Rows[1])[0]->IsFiller());
    EXPECT_EQ((*r->Rows[1])[1]->Cell->Sections.size(), 1u);
    // The spanning cell is as tall as both rows.
    EXPECT_EQ((*r->Rows[0])[0]->Ht, r->Heights[0] + r->Heights[1]);
}

TEST(Tables, FixedWidthMode)
{
    // Every cell has a pixel width, so the table uses FixedMode and keeps the widths as given.
    TestDoc doc("<table><tr><td width=100>a<td width=50>b</table>", 400);
    ThtmlTable *t = doc.Table();
    EXPECT_TRUE(t->FixedMode);
    EXPECT_EQ(widths(t), (std::vector<int>{100, 50}));

    // Too narrow: the columns share what is left above their minima.
    TestDoc narrow("<table><tr><td width=100>aaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb<td width=50>b</table>", 250);
    ThtmlTable *n = narrow.Table();
    // In 250 pixels less the 3 of spacing, the two columns together fill exactly 247.
    const int W = 250 - 3;
    EXPECT_EQ(n->Widths[0] + n->Widths[1], W);
}

TEST(Tables, ProportionalModeWithPercentages)
{
    // Without any width the columns take their maxima.
    TestDoc plain("<table><tr><td>aaaa<td>bb</table>", 400);
    // With no widths, each column gets its widest content plus 4: "aaaa" is 32 and "bb" is 16.
    EXPECT_EQ(widths(plain.Table()), (std::vector<int>{32 + 4, 16 + 4}));

    // WIDTH=100 next to WIDTH=50% is a percentage too.
    TestDoc mixed("<table width=400><tr><td width=50%>a<td width=100>b</table>", 500);
    ThtmlTable *m = mixed.Table();
    EXPECT_FALSE(m->FixedMode);
    EXPECT_EQ(m->Percents[0], 50);
    EXPECT_EQ(m->Percents[1], 100);

    // An 80% table in a 500-pixel cell targets 400 less the spacing term.
    TestDoc pct("<table width=80%><tr><td width=25%>a<td>b</table>", 500);
    ThtmlTable *p = pct.Table();
    // 80% of 500 is 400; less the spacing of 3 this leaves 397, and the 25% column gets 397 / 4 =
    // 99 by integer division.
    EXPECT_EQ(p->TableWidth - p->CellSpacing, 400 - 3);
    EXPECT_EQ(p->Widths[0], (400 - 3) / 4);

    // A spanning cell with a percentage shares it among its columns.
    TestDoc span("<table width=400><tr><td colspan=2 width=60%>a<td>b<tr><td>c<td>d<td>e</table>", 400);
    ThtmlTable *s = span.Table();
    // The 60% of a cell spanning two columns is split so the two columns' Percents add up to 60.
    EXPECT_EQ(s->Percents[0] + s->Percents[1], 60);
}

TEST(Tables, TooManyColumnsDropsOnlyTheTable)
{
    QString row;
    for (int i = 0; i < 31; ++i)
        row += "<td>x";
    ErrorHost host;
    // With 31 cells in a row, the table is dropped with one reported error, while the text before
    // and after it stays as two sections.
    TestDoc doc("before<table><tr>" + row + "</table>after", 400, &host);
    EXPECT_EQ(host.errors, QStringList{"Table has too many Columns"});
    EXPECT_TRUE(doc.All<ThtmlTable>().empty());
    QStringList texts;
    for (TSection *s : doc.Texts())
        texts << s->Buff;
    EXPECT_EQ(texts, (QStringList{"before", "after"}));

    // Removing one "<td>x" (5 characters) leaves 30 cells, which is accepted. The same host is
    // reused.
    row.chop(5);
    TestDoc thirty("<table><tr>" + row + "</table>", 400, &host);
    EXPECT_EQ(thirty.Table()->NumCols, 30);
}

TEST(Tables, CaptionsHeadersAndStrayText)
{
    TestDoc doc("<table><caption align=bottom>cap</caption><tr><th>h<td>d<tr>stray<td>x</table>", 400);
    ThtmlTable *t = doc.Table();
    // ALIGN=bottom puts the caption below the body, so TopCaption is false.
    ASSERT_TRUE(t->Caption);
    EXPECT_FALSE(t->TopCaption);
    auto capText = doc.Texts(t->Caption->Cell.get());
    ASSERT_EQ(capText.size(), 1u);
    EXPECT_EQ(capText[0]->Justify, 2);
    TCellObj *th = (*t->Rows[0])[0].get();
    TCellObj *td = (*t->Rows[0])[1].get();
    TSection *hs = doc.Texts(th->Cell.get())[0];
    TSection *ds = doc.Texts(td->Cell.get())[0];
    // The header cell's text is bold with Justify 2, like the caption; the data cell is plain with
    // Justify 1.
    EXPECT_TRUE(hs->Fonts.Items[0]->TheFont.Bold);
    EXPECT_EQ(hs->Justify, 2);
    EXPECT_FALSE(ds->Fonts.Items[0]->TheFont.Bold);
    EXPECT_EQ(ds->Justify, 1);
    // Text between a row end and the next row shows before the table.
    auto outside = doc.Texts();
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0]->Buff.trimmed(), "stray");
    EXPECT_LT(outside[0]->YValue, t->YValue);
    // The caption below the body.
    EXPECT_GT(capText[0]->YValue, (*t->Rows[1])[0]->Cell->Sections[0]->YValue);
}

TEST(Tables, BorderColourFillsTheGaps)
{
    TestDoc doc("<table bordercolor=red cellspacing=5><tr><td>a<td>b</table>", 400);
    bool red = false;
    // Any "region" operation whose colour has low 24 bits equal to 0xFF0000 counts as the border
    // colour being painted.
    for (const auto &op : doc.canvas.Ops)
        if (op.kind == "region" && (op.color & 0xFFFFFF) == 0xFF0000)
            red = true;
    EXPECT_TRUE(red);
    EXPECT_EQ(doc.Table()->CellSpacing, 6);
}

TEST(Tables, LinksAndTextInsideCells)
{
    TestDoc doc("<table><tr><td>a<td><a href=x.htm>link</a></table>", 400);
    ThtmlTable *t = doc.Table();
    TCellObj *cell = (*t->Rows[0])[1].get();
    TSection *s = doc.Texts(cell->Cell.get())[0];
    TUrlTarget u;
    const int x = s->Lines[0].DrawX + 4;
    // This reduces to s->YValue + 5, because the two t->YValue terms cancel; x is 4 pixels into
    // the link line.
    const int y = t->YValue + s->YValue - t->YValue + 5;
    EXPECT_TRUE(doc.list.GetURL(doc.canvas, x, y, u));
    EXPECT_EQ(u.URL, "x.htm");
    // Positions run through the cells, so "link" is found at the start of its cell's section.
    EXPECT_EQ(doc.list.TCell::FindString(0, "link", true), s->StartCurs);
}

} // namespace
