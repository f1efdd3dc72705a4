/*
 * Holds the layout, drawing and lookup code behind the renderer's document model.
 * TSectionList::DoLogic sizes the form controls, then TCell::DoLogic lays each section out in
 * order at a running y. That pass also advances a shared character cursor that gives every section
 * its StartCurs. Draw, GetURL, FindCursor and CopyText walk the sections in the same order and use
 * the heights and positions set by layout, so layout must run first. Selected text reaches the
 * caller through a TTextSink that the list swaps in around CopyText. TFontStack keeps the
 * builder's nested fonts, with the base font at the bottom.
 */
#include "uhtmlsubs.h"

#include "ThtmlForm.h"
#include "TImageObj.h"

// Indexed by a font size from 1 to 7; slot 0 is never chosen, because FontStep clamps to 1..7 and
// BigSmallStep searches from 1.
const int NormalPointSizes[8] = {0, 8, 10, 12, 14, 18, 24, 36};
const int FixedPointSizes[8] = {0, 7, 8, 10, 12, 15, 20, 30};
const int HeadingPointSizes[7] = {12, 24, 18, 15, 12, 10, 8};

void TMyFont::ApplyDefaults(const TSectionList &list, TColor color)
{
    Name = Fixed ? list.PreFontName : list.FontName;
    // Rescales the kept nominal size to the list's base size; for example, nominal 14 at BaseSize
    // 18 gives Size MulDiv(14,18,12) = 21.
    SetNominalSize(NominalSize, list.BaseSize);
    Color = color;
}

void TFontObj::Measure(RenderCanvas &canvas)
{
    canvas.SetFont(TheFont);
    const TTextMetric tm = canvas.Metrics();
    tmHeight = tm.Height;
    // FontHeight adds the external leading, which tmHeight leaves out.
    FontHeight = tm.Height + tm.ExternalLeading;
    Descent = tm.Descent;
    Overhang = tm.Overhang;
}

TFontObj *TFontList::GetFontAt(int pos, int len, int *count) const
{
    if (Items.empty())
        return nullptr;
    // Runs are in position order; find the last one starting at or before pos.
    size_t lo = 0;
    size_t hi = Items.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (Items[mid]->Pos <= pos)
            lo = mid;
        else
            hi = mid;
    }
    if (count) {
        // After the last run, the count runs to len.
        const int next = lo + 1 < Items.size() ? Items[lo + 1]->Pos : len;
        *count = next - pos;
    }
    return Items[lo].get();
}

static inline bool isPlaceholder(QChar c)
{
    // Both sinks skip code units 4 and 2, so these neither count toward the selection length nor
    // appear in copied text.
    return c.unicode() == 4 || c.unicode() == 2;
}

void SelTextCount::AddText(QStringView text)
{
    for (QChar c : text)
        if (!isPlaceholder(c))
            ++Count;
}

void SelTextCount::AddLine(QStringView text)
{
    AddText(text);
    // Counts 2 for the "\r\n" that SelTextCollect::AddLine appends, so GetSelLength matches the
    // length of GetSelText.
    Count += 2;
}

void SelTextCollect::AddText(QStringView text)
{
    for (QChar c : text)
        if (!isPlaceholder(c))
            Text += c.unicode() == 160 ? QLatin1Char(' ') : c;
}

void SelTextCollect::AddLine(QStringView text)
{
    AddText(text);
    Text += QStringLiteral("\r\n");
}

// ---- IndentManager --------------------------------------------------------

void IndentManager::Reset(int lf, int rt)
{
    LfEdge = lf;
    RtEdge = rt;
    Width = rt - lf;
    CurrentLevel = 0;
    L.clear();
    R.clear();
}

void IndentManager::Clear()
{
    L.clear();
    R.clear();
    CurrentLevel = 0;
}

int IndentManager::LeftIndent(int y) const
{
    // L holds positive offsets from LfEdge. The widest record whose inclusive [YT, YB] band
    // contains y wins, and 0 means no indent.
    int x = 0;
    for (const IndentRec &r : L)
        if (y >= r.YT && y <= r.YB && r.X > x)
            x = r.X;
    return LfEdge + x;
}

int IndentManager::RightIndent(int y) const
{
    // R holds negative offsets from RtEdge; the most negative covering record wins.
    int x = 0;
    for (const IndentRec &r : R)
        if (y >= r.YT && y <= r.YB && r.X < x)
            x = r.X;
    return RtEdge + x;
}

void IndentManager::AddFloat(int y, TImageObj &image)
{
    if (image.ImageAlign == TImageObj::ALeft) {
        // Left float: the image sits at the current left offset. Its record pushes later text past
        // its width plus HSpace, from y to y + ImageHeight. For example, width 100 and HSpace 5 at
        // y 20 with no records gives X 105 for y 20 to 70. Other alignments add no record.
        image.Indent = LeftIndent(y) - LfEdge;
        L.push_back({image.Indent + image.ImageWidth + image.HSpace, y, y + image.ImageHeight, 0});
    } else if (image.ImageAlign == TImageObj::ARight) {
        // Right float: ri is an absolute edge. During layout TCell resets LfEdge to 0, so Indent
        // is then measured from the cell's left.
        const int ri = RightIndent(y);
        R.push_back({ri - RtEdge - image.ImageWidth - image.HSpace, y, y + image.ImageHeight, 0});
        image.Indent = ri - image.ImageWidth;
    }
}

void IndentManager::SetLevel(int y, int level)
{
    while (CurrentLevel < level) {
        ++CurrentLevel;
        // Each level opened adds a record 35 past the current left indent, open-ended downward and
        // tagged with its level. Going from 0 to 2 with no floats gives X 35 and X 70.
        L.push_back({LeftIndent(y) - LfEdge + 35, y, 9999999, CurrentLevel});
    }
    if (level < CurrentLevel) {
        for (IndentRec &r : L) {
            // Deeper levels are closed just above y and retagged 0. FloatBottom and ClearY then
            // count them alongside floats.
            if (r.ID > level) {
                r.ID = 0;
                r.YB = y - 1;
            }
        }
        CurrentLevel = level;
    }
}

int IndentManager::FloatBottom() const
{
    // Lowest bottom of any ID 0 record, or 0 when there are none.
    int b = 0;
    for (const IndentRec &r : L)
        if (r.ID == 0 && r.YB > b)
            b = r.YB;
    for (const IndentRec &r : R)
        if (r.ID == 0 && r.YB > b)
            b = r.YB;
    return b;
}

void IndentManager::ClearY(int &cl, int &cr) const
{
    // The first y below all left records and, separately, all right records with ID 0; 0 when
    // there are none.
    cl = 0;
    cr = 0;
    for (const IndentRec &r : L)
        if (r.ID == 0 && r.YB + 1 > cl)
            cl = r.YB + 1;
    for (const IndentRec &r : R)
        if (r.ID == 0 && r.YB + 1 > cr)
            cr = r.YB + 1;
}

int IndentManager::LevelBottom() const
{
    // Offset of the current level's record, or 0 at level 0.
    int levelX = 0;
    for (const IndentRec &r : L)
        if (r.ID == CurrentLevel && CurrentLevel > 0)
            levelX = r.X;
    int b = 0;
    // The first y below every bounded record that reaches past that offset. Open list levels are
    // skipped by the 9999999 test.
    for (const IndentRec &r : L)
        if (r.X > levelX && r.YB + 1 > b && r.YB < 9999999)
            b = r.YB + 1;
    return b;
}

// ---- TSectionBase ---------------------------------------------------------

int TSectionBase::DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im)
{
    Q_UNUSED(canvas);
    // Default layout: a fixed block of SectionHeight that takes Len cursor positions and reports
    // the full cell width.
    YValue = y;
    StartCurs = curs;
    curs += Len;
    DrawHeight = SectionHeight;
    maxWidth = im.Width;
    return SectionHeight;
}

int TSectionBase::Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im)
{
    Q_UNUSED(canvas); Q_UNUSED(clip); Q_UNUSED(x); Q_UNUSED(im);
    YValue = y;
    return y + SectionHeight;
}

bool TSectionBase::GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result)
{
    Q_UNUSED(canvas); Q_UNUSED(x); Q_UNUSED(y); Q_UNUSED(result);
    // The defaults mean "not here" (false or -1), so TCell's loops move on to the next section.
    return false;
}

int TSectionBase::FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX)
{
    Q_UNUSED(canvas); Q_UNUSED(x); Q_UNUSED(y); Q_UNUSED(lineHeight); Q_UNUSED(lineTop); Q_UNUSED(caretX);
    return -1;
}

int TSectionBase::FindString(int from, const QString &text, bool matchCase)
{
    Q_UNUSED(from); Q_UNUSED(text); Q_UNUSED(matchCase);
    return -1;
}

bool TSectionBase::CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y)
{
    Q_UNUSED(canvas); Q_UNUSED(pos); Q_UNUSED(x); Q_UNUSED(y);
    return false;
}

void TSectionBase::MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW)
{
    Q_UNUSED(canvas);
    minW = 0;
    maxW = 0;
}

// ---- TCell ----------------------------------------------------------------

TCell::TCell(TSectionList *master) : MasterList(master) {}

TCell::~TCell() = default;

void TCell::Add(std::unique_ptr<TSectionBase> section)
{
    // A null section is ignored. Otherwise the section is tied to the master list rather than the
    // cell, and its size is known before it is stored.
    if (!section)
        return;
    section->ParentSectionList = MasterList;
    section->AddedToCell();
    section->UpdateSize();
    Sections.push_back(std::move(section));
}

int TCell::DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, int width)
{
    // The left edge is 0, so layout positions are relative to the cell.
    IMgr.Reset(0, width);
    LaidOutY = y;
    LaidOutWidth = width;
    const int startCurs = curs;
    int h = 0;
    maxWidth = 0;
    for (size_t i = 0; i < Sections.size();) {
        int mw = 0;
        try {
            h += Sections[i]->DoLogic(canvas, y + h, curs, mw, IMgr);
        } catch (const EProcessError &e) {
            MasterList->Host().ReportError(e.Message());
            // The dropped section is reported while it still exists. The index is then not
            // advanced, because erase slides the next section into slot i.
            if (MasterList->SectionDropped)
                MasterList->SectionDropped(*Sections[i]);
            Sections.erase(Sections.begin() + qsizetype(i));
            continue;
        }
        maxWidth = std::max(maxWidth, mw);
        ++i;
    }
    CharCount = curs - startCurs;
    // A float hanging below the last section lengthens the cell. For example, sections summing 80
    // at y 100 with a float ending at 230 return 130.
    return std::max(h, IMgr.FloatBottom() - y);
}

void TCell::MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW)
{
    minW = 0;
    maxW = 0;
    // The widest section sets each bound rather than a sum, because sections stack vertically.
    for (auto &s : Sections) {
        int mn = 0;
        int mx = 0;
        s->MinMaxWidth(canvas, mn, mx);
        minW = std::max(minW, mn);
        maxW = std::max(maxW, mx);
    }
}

int TCell::Draw(RenderCanvas &canvas, const QRect &clip, int y, int x)
{
    // Drawing uses absolute x, so the indents are rebuilt from the draw position.
    IMgr.Reset(x, x + LaidOutWidth);
    for (auto &s : Sections)
        y = s->Draw(canvas, clip, y, x, IMgr);
    return y;
}

bool TCell::GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result)
{
    int top = 0;
    for (auto &s : Sections) {
        // y is relative to the cell. Content drawn past its section (DrawHeight larger) is still
        // hit, and an earlier section wins where ranges overlap.
        if (y >= top && y < top + std::max(s->DrawHeight, s->SectionHeight)) {
            if (s->GetURL(canvas, x, y - top, result))
                return true;
        }
        top += s->SectionHeight;
    }
    return false;
}

int TCell::FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX)
{
    int top = 0;
    for (auto &s : Sections) {
        // A zero-height section still gets a one-pixel band at its top, tried before the next
        // section.
        if (y >= top && y < top + std::max(s->SectionHeight, 1)) {
            const int r = s->FindCursor(canvas, x, y - top, lineHeight, lineTop, caretX);
            if (r >= 0)
                return r;
        }
        top += s->SectionHeight;
    }
    return -1;
}

int TCell::FindString(int from, const QString &text, bool matchCase)
{
    for (auto &s : Sections) {
        // from is passed unchanged to each section; the first match found wins.
        const int r = s->FindString(from, text, matchCase);
        if (r >= 0)
            return r;
    }
    return -1;
}

bool TCell::CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y)
{
    for (auto &s : Sections)
        if (s->CursorToXY(canvas, pos, x, y))
            return true;
    return false;
}

void TCell::CopyText()
{
    for (auto &s : Sections) {
        // Sections are in StartCurs order. The walk stops after SelE and skips sections ending
        // before SelB; both tests are inclusive.
        if (s->StartCurs > MasterList->SelE)
            break;
        if (s->StartCurs + s->Len >= MasterList->SelB)
            s->CopyText();
    }
}

void TCell::UpdateFonts()
{
    for (auto &s : Sections)
        s->UpdateFonts();
}

// ---- sections without text ------------------------------------------------

void TParagraphSpace::UpdateSize()
{
    // Scales 14 by the base size and rounds; BaseSize 16 gives MulDiv(14,16,12) = 19.
    SectionHeight = MulDiv(14, ParentSectionList->BaseSize, 12);
}

void TParagraphSpace::CopyText()
{
    // Adds an empty line only when the section starts inside [SelB, SelE).
    if (ParentSectionList->TextSink && StartCurs >= ParentSectionList->SelB && StartCurs < ParentSectionList->SelE)
        ParentSectionList->TextSink->AddLine(QStringView());
}

void THeadingSpace::UpdateSize()
{
    // Level 4 and any level outside 1..6 take 8.
    int h = 8;
    switch (Level) {
    case 1: h = 16; break;
    case 2: h = 12; break;
    case 3: h = 10; break;
    case 5: h = 6; break;
    case 6: h = 4; break;
    default: break;
    }
    SectionHeight = MulDiv(h, ParentSectionList->BaseSize, 12);
}

void THeadingSpace::CopyText()
{
    if (ParentSectionList->TextSink && StartCurs >= ParentSectionList->SelB && StartCurs < ParentSectionList->SelE)
        ParentSectionList->TextSink->AddLine(QStringView());
}

THorzLine::THorzLine(TSectionList *list, const TAttributeList &attrs) : TSectionBase(list)
{
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        // A size outside 1..20 is ignored, so the thickness stays 2. A percent width over 100 sets
        // Percent but leaves HrWidth 0, so DoLogic uses the full-width default.
        if (a.AttrCode == SizeSy && a.NumValue >= 1 && a.NumValue <= 20) {
            Thickness = a.NumValue;
        } else if (a.AttrCode == WidthSy && a.NumValue > 0) {
            if (a.StrValue.contains(QLatin1Char('%'))) {
                Percent = true;
                if (a.NumValue <= 100)
                    HrWidth = a.NumValue;
            } else {
                HrWidth = a.NumValue;
            }
        }
    }
}

void THorzLine::UpdateSize()
{
    // At BaseSize 12, thickness 2 gives 20 and thickness 6 gives 24.
    SectionHeight = MulDiv(20, ParentSectionList->BaseSize, 12) + Thickness - 2;
}

int THorzLine::DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im)
{
    const int h = TSectionBase::DoLogic(canvas, y, curs, maxWidth, im);
    // For available width 600, 50% gives 300 and LeftX gets the left indent plus (600 - 300) / 2 =
    // 150. With no width set, the line is 580 wide, centred 10 in. max(0, ...) keeps a fixed line
    // wider than the space at the left indent.
    const int avail = im.RightIndent(y) - im.LeftIndent(y);
    if (HrWidth > 0)
        LineWidth = Percent ? MulDiv(avail, HrWidth, 100) : HrWidth;
    else
        LineWidth = avail - 20;
    LeftX = im.LeftIndent(y) - im.LfEdge + std::max(0, (avail - LineWidth) / 2);
    // A fixed pixel width larger than the cell widens the reported width. Percent widths never do.
    maxWidth = std::max(maxWidth, HrWidth > 0 && !Percent ? HrWidth : 0);
    return h;
}

int THorzLine::Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im)
{
    Q_UNUSED(im);
    YValue = y;
    TSectionList &l = *ParentSectionList;
    const int top = y - l.YOff;
    // top is in view coordinates after scrolling. QRect::bottom is one less than top plus height,
    // hence the + 1.
    if (top < clip.bottom() + 1 && top + SectionHeight >= clip.top()) {
        const int w = std::max(0, LineWidth);
        const int left = x + LeftX;
        const int yt = top + (SectionHeight - Thickness) / 2;
        // A sunken bevel: shade on the top and left, light on the bottom and right. On a plain
        // white page, silver replaces the highlight so the edge stays visible.
        const bool white = l.Background == clWhite && l.BackgroundBitmap.isNull();
        const TColor lit = white ? clSilver : l.SysColors.BtnHighlight;
        const TColor shade = l.SysColors.BtnShadow;
        const int right = left + w - 1;
        const int bottom = yt + Thickness - 1;
        canvas.Line(left, yt, right, yt, shade);
        canvas.Line(left, yt, left, bottom, shade);
        canvas.Line(left, bottom, right, bottom, lit);
        canvas.Line(right, yt, right, bottom, lit);
    }
    return y + SectionHeight;
}

void THorzLine::CopyText()
{
    if (ParentSectionList->TextSink && StartCurs >= ParentSectionList->SelB && StartCurs < ParentSectionList->SelE)
        ParentSectionList->TextSink->AddLine(QStringView());
}

// ---- TSectionList ---------------------------------------------------------

TSectionList::TSectionList(TRenderHost *h, RenderLoader *loader)
    : TCell(this), BitmapList(std::make_unique<TStringBitmapList>()), m_host(h), m_loader(loader)
{
}

TSectionList::~TSectionList()
{
    // Sections hold form controls that belong to the forms; drop them first.
    Sections.clear();
    htmlFormList.clear();
}

void TSectionList::Clear()
{
    BitmapName.clear();
    BackgroundBitmap = QImage();
    BitmapLoaded = false;
    Sections.clear();
    htmlFormList.clear();
    SelB = 0;
    SelE = 0;
    MapList.clear();
    StyleBold = StyleItalic = StyleUnderline = false;
    SubSupState = sbNone;
}

void TSectionList::SetBackground(TColor color)
{
    Background = color;
    if (BackgroundChange)
        BackgroundChange(color);
}

void TSectionList::SetDefaults(const QString &name, const QString &preName, TColor background, TColor hotSpot,
                               TColor text, int baseSize)
{
    // Names are cut to 32 characters. UpdateFonts rescales every section to the new BaseSize.
    FontName = name.left(32);
    PreFontName = preName.left(32);
    HotSpotColor = hotSpot;
    FontColor = text;
    BaseSize = baseSize;
    SetBackground(background);
    UpdateFonts();
}

void TSectionList::SetYOffset(int y)
{
    // An unchanged offset returns early. Otherwise every control is marked unplaced, and any still
    // unplaced after the next Draw is hidden.
    if (y == YOff)
        return;
    YOff = y;
    YOffChange = true;
    for (auto &form : htmlFormList)
        for (auto &c : form->ControlList)
            c->Placed = false;
}

int TSectionList::GetSelLength()
{
    // An empty or reversed selection is 0.
    if (SelE <= SelB)
        return 0;
    SelTextCount count;
    // The previous sink is put back afterwards, so a caller's sink survives the count.
    TTextSink *old = TextSink;
    TextSink = &count;
    CopyText();
    TextSink = old;
    return count.Count;
}

QString TSectionList::GetSelText()
{
    if (SelE <= SelB)
        return QString();
    SelTextCollect collect;
    TTextSink *old = TextSink;
    TextSink = &collect;
    CopyText();
    TextSink = old;
    return collect.Text;
}

void TSectionList::GetBackgroundBitmap()
{
    // Runs at most once per name. BitmapLoaded is set even when no picture is found, so a failed
    // lookup is not retried.
    if (!ShowImages || BitmapName.isEmpty() || BitmapLoaded)
        return;
    int transp = 0;
    const TBitmapItem *item = GetTheBitmap(*this, BitmapName, transp);
    if (item)
        BackgroundBitmap = item->Picture;
    BitmapLoaded = true;
    BitmapName.clear();
}

int TSectionList::SectionTop(int n) const
{
    int y = 0;
    // An n past the end just sums all heights.
    for (int i = 0; i < n && i < int(Sections.size()); ++i)
        y += Sections[size_t(i)]->SectionHeight;
    return y;
}

int TSectionList::DoLogic(RenderCanvas &canvas, int width, int &maxWidth)
{
    maxWidth = 0;
    try {
        // Controls are sized first so that sections laying them out see their sizes.
        for (auto &form : htmlFormList)
            for (auto &c : form->ControlList)
                c->SetHeightWidth(canvas);
        int curs = 0;
        // Section errors are handled inside TCell. Anything else escaping gives a height of 0.
        return TCell::DoLogic(canvas, 0, curs, maxWidth, width);
    } catch (...) {
        return 0;
    }
}

void TSectionList::Draw(RenderCanvas &canvas, const QRect &clip, int x, int y)
{
    // The list takes (x, y), but TCell::Draw takes (y, x).
    TCell::Draw(canvas, clip, y, x);
    if (YOffChange) {
        for (auto &form : htmlFormList)
            for (auto &c : form->ControlList)
                if (!c->Placed)
                    c->HideWindow();
        YOffChange = false;
    }
}

TMapItem *TSectionList::FindMap(const QString &name) const
{
    // Exact, case-sensitive match; the first map with the name wins, and null means none.
    for (auto &m : MapList)
        if (m->MapName == name)
            return m.get();
    return nullptr;
}

// ---- TFontStack -----------------------------------------------------------

TFontStack::TFontStack(const TMyFont &base)
{
    m_fonts.reserve(MaxFonts);
    m_fonts.push_back(base);
}

bool TFontStack::Push()
{
    if (Count() >= MaxFonts)
        return false;
    // Push copies the top, so a new level starts as the current font. It fails at 25 fonts.
    TMyFont copy = m_fonts.back();
    m_fonts.push_back(copy);
    return true;
}

void TFontStack::Pop()
{
    // The base font is never popped.
    if (Count() > 1)
        m_fonts.pop_back();
}

bool TFontStack::FontStep(const TAttributeList &attrs, bool isBaseFont, bool inPre, int viewBaseSize)
{
    bool haveSize = false;
    bool haveColor = false;
    bool haveFace = false;
    int sizeIndex = 0;
    TColor color = 0;
    QString face;
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        if (a.AttrCode == SizeSy) {
            int v = a.NumValue;
            // A signed value of two or more characters, such as "+2", is relative to BaseFontSize.
            // With base 3, "+2" gives 5 and "-5" clamps to 1.
            if (a.StrValue.size() >= 2 && (a.StrValue.startsWith(QLatin1Char('+')) || a.StrValue.startsWith(QLatin1Char('-'))))
                v += BaseFontSize;
            sizeIndex = std::clamp(v, 1, 7);
            haveSize = true;
            if (isBaseFont)
                BaseFontSize = sizeIndex;
        } else if (!isBaseFont && a.AttrCode == ColorSy) {
            // A colour that fails to parse clears haveColor, even if an earlier colour parsed.
            haveColor = ColorFromString(a.StrValue, color);
        } else if (!isBaseFont && a.AttrCode == FaceSy && !a.StrValue.isEmpty()) {
            face = a.StrValue.left(50);
            haveFace = true;
        }
    }
    if (!Push())
        return false;
    if (!haveSize && !haveColor && !haveFace)
        return false;
    TMyFont &f = Top();
    if (haveColor)
        f.Color = color;
    if (haveSize)
        f.SetNominalSize(inPre ? FixedPointSizes[sizeIndex] : NormalPointSizes[sizeIndex], viewBaseSize);
    if (haveFace)
        f.Name = face;
    return true;
}

bool TFontStack::BigSmallStep(bool big, int viewBaseSize)
{
    int index = 0;
    // The step is found by matching the top's nominal size in the normal table. A size not in that
    // table, such as one from the fixed table, makes no change.
    for (int i = 1; i <= 7; ++i)
        if (NormalPointSizes[i] == Top().NominalSize)
            index = i;
    if (index == 0)
        return false;
    // Size 7 cannot grow and size 1 cannot shrink. These cases, like an unmatched size, return
    // false without pushing. For example, nominal 14 (index 4) becomes 18 on BIG.
    if (big ? index >= 7 : index <= 1)
        return false;
    if (!Push())
        return false;
    Top().SetNominalSize(NormalPointSizes[big ? index + 1 : index - 1], viewBaseSize);
    return true;
}
