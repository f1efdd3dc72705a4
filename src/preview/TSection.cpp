/*
 * Builds, lays out, paints and hit-tests one section of text held as a single string, Buff, in
 * which each inline picture and form control is one placeholder character whose index is its Pos.
 * The parser appends through AddText, ChangeFont, SetLink, AddImage and AddFormControl; these keep
 * Len equal to Buff's size and start a new font run where the font changes. DoLogic must run
 * before Draw: it measures runs, sizes pictures, fills Lines with each line's start, length,
 * heights and indent, and sets StartCurs, the document position of Buff's first character. Draw
 * paints from Lines and records where each line and picture landed, and GetURL, FindCursor and
 * CursorToXY then read those places.
 */
#include "TSection.h"

namespace {

inline bool isPlaceholder(QChar c)
{
    return c.unicode() == ImageChar || c.unicode() == FormChar;
}

} // namespace

// ---- TFormControlList -----------------------------------------------------

TFormControlObj *TFormControlList::FindControl(int pos) const
{
    // This is a linear search by placeholder index, giving null when no control matches.
    for (TFormControlObj *c : Items)
        if (c->Pos == pos)
            return c;
    return nullptr;
}

int TFormControlList::FindControlDistance(int pos) const
{
    // Only controls at or after pos count, and 9999 means none.
    int best = 9999;
    for (TFormControlObj *c : Items)
        if (c->Pos >= pos && c->Pos - pos < best)
            best = c->Pos - pos;
    return best;
}

// ---- building -------------------------------------------------------------

TSection::TSection(TSectionList *list, int level, int justify, const TUrlTarget *url, const TMyFont &font)
    : TSectionBase(list), Level(level), Indent(level * 35), Justify(justify), MarkerFont(font)
{
    // A new section resets the sub/superscript state, so each section starts with none.
    list->SubSupState = sbNone;
    // The first run starts at 0 and adds the list's bold, italic and underline flags to the given
    // font. A URL carries an open link into the section.
    auto run = std::make_unique<TFontObj>(0, font);
    run->TheFont.Bold = run->TheFont.Bold || list->StyleBold;
    run->TheFont.Italic = run->TheFont.Italic || list->StyleItalic;
    run->TheFont.Underline = run->TheFont.Underline || list->StyleUnderline;
    if (url)
        run->UrlTarget = *url;
    Fonts.Items.push_back(std::move(run));
}

TSection::~TSection() = default;

bool TSection::OnlyFloatPlaceholders() const
{
    // An empty buffer also gives true. Floating pictures sit outside the line, so a buffer holding
    // only them still counts as having no text before the new text.
    for (int i = 0; i < Buff.size(); ++i) {
        if (Buff.at(i).unicode() != ImageChar)
            return false;
        const TImageObj *img = Images.FindImage(i);
        if (!img || !img->Floating())
            return false;
    }
    return true;
}

void TSection::AddText(const QString &text)
{
    // Text arriving once the buffer passes 20000 characters is dropped. The check comes before
    // appending, so a buffer can overshoot by one piece.
    if (text.isEmpty() || Buff.size() > 20000)
        return;
    QStringView t(text);
    // One leading blank is dropped at the start of the section, after a blank, or after floats
    // alone, which collapses whitespace across pieces: "a " followed by " b" gives "a b".
    if (t.front() == QLatin1Char(' ')
        && (Buff.isEmpty() || Buff.back() == QLatin1Char(' ') || OnlyFloatPlaceholders()))
        t = t.mid(1);
    Buff += t;
    Len = int(Buff.size());
}

void TPreFormated::AddText(const QString &text)
{
    // Preformatted text keeps every blank.
    if (text.isEmpty() || Buff.size() > 20000)
        return;
    Buff += text;
    Len = int(Buff.size());
}

void TPreFormated::AddedToCell()
{
    // An empty preformatted block placed in a table cell gets one blank, so it still lays out a
    // line.
    if (Buff.isEmpty()) {
        Buff = QStringLiteral(" ");
        Len = 1;
    }
}

void TSection::ChangeFont(const TMyFont &font)
{
    TSectionList &l = *ParentSectionList;
    TFontObj *run = Fonts.Items.back().get();
    // A run with no text yet, because it starts at the buffer's end, is reused rather than leaving
    // an empty run behind. A new run carries the previous run's link on.
    if (run->Pos != Buff.size()) {
        auto next = std::make_unique<TFontObj>(int(Buff.size()), font);
        next->UrlTarget = run->UrlTarget;
        Fonts.Items.push_back(std::move(next));
        run = Fonts.Items.back().get();
    } else {
        run->TheFont = font;
    }
    // The list's style flags are added after the font is set, so they survive a font change.
    run->TheFont.Bold = run->TheFont.Bold || l.StyleBold;
    run->TheFont.Italic = run->TheFont.Italic || l.StyleItalic;
    run->TheFont.Underline = run->TheFont.Underline || l.StyleUnderline;
    run->SubSup = l.SubSupState;
    // Sub- and superscripts shrink to three quarters of the nominal size, so 12 points become 9.
    if (l.SubSupState != sbNone)
        run->TheFont.SetNominalSize(MulDiv(font.NominalSize, 3, 4), l.BaseSize);
}

void TSection::SetLink(bool start, const TMyFont &font, const TUrlTarget *url)
{
    // ChangeFont copies the previous link, so the link is cleared first and set again only when a
    // link starts.
    ChangeFont(font);
    TFontObj *run = Fonts.Items.back().get();
    run->UrlTarget.Clear();
    if (start && url)
        run->UrlTarget = *url;
}

void TSection::AddImage(const TAttributeList &attrs)
{
    // The image's Pos is the index its placeholder takes, which is how FindImage pairs the two.
    Images.Items.push_back(std::make_unique<TImageObj>(int(Buff.size()), attrs));
    Buff += QChar(ImageChar);
    Len = int(Buff.size());
}

TFormControlObj *TSection::AddFormControl(TokenKind kind, ThtmlForm *&form, const TAttributeList &attrs)
{
    TSectionList *l = ParentSectionList;
    // With no open form, a new one is made, kept by the list, and handed back through form so that
    // the following controls join it.
    if (!form) {
        l->htmlFormList.push_back(std::make_unique<ThtmlForm>(l, nullptr));
        form = l->htmlFormList.back().get();
    }
    TFormControlObj *c = AddFormControlTo(form, kind, l, int(Buff.size()), attrs);
    // Hidden controls join the form but get no placeholder, so they take no room. A null control
    // adds nothing.
    if (c && !c->IsHidden()) {
        FormControls.Items.push_back(c);
        Buff += QChar(FormChar);
        Len = int(Buff.size());
    }
    return c;
}

void TSection::SetClear(const TAttributeList &attrs)
{
    const TAttribute *a = attrs.FindAttribute(ClearSy);
    if (!a)
        return;
    const QString v = a->StrValue.toLower();
    // Any value other than left or right, such as "all", means both sides. With no CLEAR
    // attribute, ClearAttr keeps its value.
    ClearAttr = v == QLatin1String("left") ? 1 : v == QLatin1String("right") ? 2 : 3;
}

int TSection::ForceContent()
{
    // An empty section gets one blank so that it still takes a line.
    if (Buff.isEmpty()) {
        Buff = QStringLiteral(" ");
        Len = 1;
    }
    return Justify;
}

// ---- measuring ------------------------------------------------------------

int TSection::RangeWidth(RenderCanvas &canvas, int from, int to)
{
    // Floating pictures add nothing because they sit beside the text. Inline pictures add their
    // box width and controls add their FWidth.
    int w = 0;
    int i = from;
    while (i < to) {
        const QChar c = Buff.at(i);
        if (c.unicode() == ImageChar) {
            if (TImageObj *img = Images.FindImage(i))
                if (!img->Floating())
                    w += img->ImageWidth;
            ++i;
            continue;
        }
        if (c.unicode() == FormChar) {
            if (TFormControlObj *ctl = FormControls.FindControl(i))
                w += ctl->FWidth;
            ++i;
            continue;
        }
        int count = 0;
        // A text piece ends at the run's end, at to, or before the next placeholder. The max with
        // 1 keeps the loop moving, and each piece subtracts its own run's overhang.
        TFontObj *run = Fonts.GetFontAt(i, Len, &count);
        int end = std::min(to, i + std::max(count, 1));
        for (int k = i; k < end; ++k)
            if (isPlaceholder(Buff.at(k))) {
                end = k;
                break;
            }
        canvas.SetFont(run->TheFont);
        w += canvas.TextWidth(QStringView(Buff).mid(i, end - i)) - run->Overhang;
        i = end;
    }
    return w;
}

int TSection::ClearSpace(const IndentManager &im, int y) const
{
    // Returns the distance from y down to the left or right value ClearY gives, minus one; with
    // the left value at 150, y at 100 and CLEAR=left, this gives 49. Without CLEAR the result is
    // 0.
    if (ClearAttr == 0)
        return 0;
    int cl = 0;
    int cr = 0;
    im.ClearY(cl, cr);
    const int dl = std::max(0, cl - y);
    const int dr = std::max(0, cr - y);
    switch (ClearAttr) {
    case 1: return dl - 1;
    case 2: return dr - 1;
    default: return std::max(dl, dr) - 1;
    }
}

// Counts the characters from start that fit in width at y, placing floats as it meets them. At
// least 1 is returned so every line moves on, even when the first character is too wide.
int TSection::FitChars(RenderCanvas &canvas, int start, int width, int y, IndentManager &im,
                       std::vector<TImageObj *> &heldBack, int &floatHt)
{
    int sum = 0;
    int i = start;
    bool content = false;
    while (i < Len) {
        const QChar c = Buff.at(i);
        if (c.unicode() == ImageChar) {
            TImageObj *img = Images.FindImage(i);
            if (img && img->Floating()) {
                // A float met before any inline content is placed at y right away, and its width
                // plus HSpace comes off the room. Its height is kept so the line is drawn tall
                // enough. A later float goes to heldBack and takes no width.
                if (!content) {
                    im.AddFloat(y, *img);
                    sum += img->ImageWidth + img->HSpace;
                    floatHt = std::max(floatHt, img->ImageHeight);
                } else {
                    heldBack.push_back(img);
                }
                ++i;
                continue;
            }
            // An inline picture or control that does not fit ends the line before it.
            sum += img ? img->ImageWidth : 0;
            if (sum > width)
                break;
            content = true;
            ++i;
            continue;
        }
        if (c.unicode() == FormChar) {
            TFormControlObj *ctl = FormControls.FindControl(i);
            sum += ctl ? ctl->FWidth : 0;
            if (sum > width)
                break;
            content = true;
            ++i;
            continue;
        }
        int count = 0;
        TFontObj *run = Fonts.GetFontAt(i, Len, &count);
        int end = std::min(Len, i + std::max(count, 1));
        for (int k = i; k < end; ++k)
            if (isPlaceholder(Buff.at(k))) {
                end = k;
                break;
            }
        canvas.SetFont(run->TheFont);
        const int room = width - sum;
        // Grow the probe geometrically, then search within the last step, so
        // a long piece costs about as much as one line of it.
        int lo = 0;
        int hi = end - i;
        int probe = 32;
        bool whole = false;
        // For example, with a 100-character piece of which 70 fit, probes of 32 and 64 fit and the
        // whole 100 does not, so the search then narrows between 64 and 100.
        for (;;) {
            const int k = std::min(probe, end - i);
            const int w = canvas.TextWidth(QStringView(Buff).mid(i, k)) - run->Overhang;
            if (w > room) {
                hi = k;
                break;
            }
            lo = k;
            if (k == end - i) {
                whole = true;
                sum += w;
                break;
            }
            probe *= 2;
        }
        // A piece that fits whole moves on to the next piece, while a partial fit ends the line.
        if (whole) {
            content = true;
            i = end;
            continue;
        }
        // lo fits, hi does not.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (canvas.TextWidth(QStringView(Buff).mid(i, mid)) - run->Overhang <= room)
                lo = mid;
            else
                hi = mid;
        }
        // lo may be 0 when not even one character fits; the max(1, ...) below still takes one.
        i += lo;
        break;
    }
    return std::max(1, i - start);
}

// ---- layout ---------------------------------------------------------------

// Breaks the section into lines at y and records each line's start, length,
// height and indent.
//
// A section is one string in which each inline picture and form control is
// a single placeholder character, so text, pictures and controls break
// together with one rule. Each line is cut as follows. The margins come
// from the indent manager at the line's y, because floating pictures and
// list levels narrow them for a while and then give the width back. FitChars
// counts how many characters fit, measuring each font run with a growing
// probe and a binary search instead of character by character. A floating
// picture met before any content on the line is placed at once, so this
// very line flows beside it; one met later is held back and placed under
// the line, as the line already has its width. The cut then moves back to
// the last blank or placeholder so words stay whole; a word longer than
// the line is kept whole too and overflows, as HTML text never breaks
// inside a word. Blanks after the
// cut stay on the line they end, so no line starts with a blank, and they
// are left out when the line is centred or right-aligned.
//
// A line is as high as its tallest run of text; inline pictures and
// controls add room above or below it according to their alignment, so
// the baseline stays where the text needs it. Preformatted sections never
// wrap; CLEAR pushes the first line below the floats it names.
int TSection::DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im)
{
    TSectionList &l = *ParentSectionList;
    YValue = y;
    StartCurs = curs;
    Lines.clear();
    // The indent manager learns the list level at this y before any indent is read.
    im.SetLevel(y, Level);
    // An empty section consists only of its CLEAR space and has no lines.
    if (Len == 0) {
        SectionHeight = ClearSpace(im, y);
        DrawHeight = SectionHeight;
        maxWidth = 0;
        return SectionHeight;
    }
    // StartIndent is relative to the left edge, and Draw places list markers from it.
    StartIndent = im.LeftIndent(y) - im.LfEdge;
    maxWidth = im.Width;
    // Runs are measured and pictures sized before breaking, because FitChars and the height pass
    // read their sizes. maxWidth grows to fit the widest picture or control.
    for (auto &run : Fonts.Items)
        run->Measure(canvas);
    for (auto &img : Images.Items) {
        img->SetSize(l, canvas, Fonts.GetFontAt(img->Pos, Len));
        maxWidth = std::max(maxWidth, img->ImageWidth + Indent);
    }
    for (TFormControlObj *c : FormControls.Items)
        maxWidth = std::max(maxWidth, c->FWidth + Indent);

    SectionHeight = 0;
    int drawBottom = y;
    int pos = 0;
    const int top = y;
    while (pos < Len) {
        LineRec lr;
        lr.Start = pos;
        lr.Top = y - top;
        // Only the first line is pushed down by CLEAR, and its text is fitted at yText, below the
        // added space.
        const int clear = pos == 0 ? ClearSpace(im, y) : 0;
        const int yText = y + clear;
        std::vector<TImageObj *> heldBack;
        int floatHt = 0;
        const int lf = im.LeftIndent(yText);
        // Preformatted lines are given 32000 pixels of room.
        const int width = IsPre() ? 32000 : im.RightIndent(yText) - lf;
        int n = FitChars(canvas, pos, width, yText, im, heldBack, floatHt);
        n = std::min(n, Len - pos);
        // The cut is adjusted only when text remains after it.
        if (pos + n < Len) {
            const QChar last = Buff.at(pos + n - 1);
            const QChar next = Buff.at(pos + n);
            // A line that ends at a space keeps the spaces after it; a
            // word that fits is never moved because its trailing space
            // does not.
            if (last == QLatin1Char(' ') || next == QLatin1Char(' ')) {
                while (pos + n < Len && Buff.at(pos + n) == QLatin1Char(' '))
                    ++n;
            } else if (!isPlaceholder(next)) {
                // The cut moves back to the last blank or placeholder, which stays on this line:
                // if 8 characters of "hello world" fit, the line ends after "hello ".
                int cut = -1;
                for (int k = pos + n - 1; k >= pos; --k) {
                    const QChar c = Buff.at(k);
                    if (c == QLatin1Char(' ') || isPlaceholder(c)) {
                        cut = k;
                        break;
                    }
                }
                if (cut >= 0) {
                    n = cut - pos + 1;
                } else {
                    // With no break point, the line runs to the end of the word and takes the
                    // blanks after it.
                    int k = pos + n;
                    while (k < Len && Buff.at(k) != QLatin1Char(' ') && !isPlaceholder(Buff.at(k)))
                        ++k;
                    while (k < Len && Buff.at(k) == QLatin1Char(' '))
                        ++k;
                    n = k - pos;
                }
            }
        }
        lr.Ln = n;
        const int end = pos + n;

        // Line height and descent from the tallest run with text in the line.
        int lineHt = 0;
        int desc = 0;
        for (size_t r = 0; r < Fonts.Items.size(); ++r) {
            TFontObj *run = Fonts.Items[r].get();
            const int rs = std::max(run->Pos, pos);
            // Each run's span is clipped to the line, and the last run extends to Len.
            const int re = std::min(r + 1 < Fonts.Items.size() ? Fonts.Items[r + 1]->Pos : Len, end);
            bool hasText = false;
            for (int k = rs; k < re && !hasText; ++k)
                hasText = !isPlaceholder(Buff.at(k));
            if (hasText && run->FontHeight > lineHt) {
                lineHt = run->FontHeight;
                desc = run->Descent;
            }
        }
        int above = 0;
        int below = 0;
        for (int k = pos; k < end; ++k) {
            const QChar c = Buff.at(k);
            if (c.unicode() == ImageChar) {
                TImageObj *img = Images.FindImage(k);
                if (!img || img->Floating())
                    continue;
                const int h = img->ImageHeight;
                // A top-aligned picture hangs down from the text's top. A middle one puts half the
                // excess below and the rest above, so an excess of 7 gives 3 below and 4 above. A
                // bottom one stands on the baseline, where the text has lineHt - desc above it: a
                // picture 30 high on a 16-high line with descent 4 adds 18 above. Negative values
                // are ignored through the max with 0.
                if (img->ImageAlign == TImageObj::ATop) {
                    below = std::max(below, h - lineHt);
                } else if (img->ImageAlign == TImageObj::AMiddle) {
                    const int d = h - lineHt;
                    below = std::max(below, d / 2);
                    above = std::max(above, d - d / 2);
                } else {
                    above = std::max(above, h + desc - lineHt);
                }
            } else if (c.unicode() == FormChar) {
                if (TFormControlObj *ctl = FormControls.FindControl(k))
                    above = std::max(above, ctl->BaseLine ? ctl->FHeight + desc - lineHt : ctl->FHeight - lineHt);
            }
        }
        lr.LineHt = lineHt;
        lr.Descent = desc;
        lr.SpaceBefore = clear + above;
        lr.SpaceAfter = below;

        // Trailing blanks are left out of the width, so alignment ignores them.
        int trail = end;
        while (trail > pos && Buff.at(trail - 1) == QLatin1Char(' '))
            --trail;
        const int lineWidth = RangeWidth(canvas, pos, trail);
        const int li = im.LeftIndent(yText);
        const int ri = im.RightIndent(yText);
        int indent = li;
        if (Justify == 2)
            indent = std::max(li, (li + ri - lineWidth) / 2);
        else if (Justify == 3)
            indent = ri - lineWidth;
        lr.LineIndent = indent - im.LfEdge;
        maxWidth = std::max(maxWidth, lr.LineIndent + lineWidth);

        // y moves by the line's own height, while DrawHeight also covers the floats hanging from
        // this line.
        const int h = lineHt + lr.SpaceBefore + lr.SpaceAfter;
        SectionHeight += h;
        y += h;
        lr.DrawHeight = std::max(h, floatHt);
        for (TImageObj *img : heldBack) {
            // FitChars may have looked past the point where the cut finally fell. Floats beyond
            // this line are skipped here and met again when the next line is fitted.
            if (img->Pos >= end)
                continue;
            // Held-back floats are placed at the new y, just under the line.
            im.AddFloat(y, *img);
            lr.DrawHeight = std::max(lr.DrawHeight, h + img->ImageHeight);
        }
        drawBottom = std::max(drawBottom, lr.Top + top + lr.DrawHeight);
        Lines.push_back(lr);
        pos = end;
    }
    // Positions continue from section to section, so curs ends at the next section's StartCurs.
    curs += Len;
    if (Level > 0)
        SectionHeight = std::max(SectionHeight, im.LevelBottom() - top);
    // Drawing may reach below the section's height where floats hang past it.
    DrawHeight = std::max({SectionHeight, im.FloatBottom() - top, drawBottom - top});
    if (IsPre())
        maxWidth = RangeWidth(canvas, 0, Len) + Indent;
    return SectionHeight;
}

void TSection::MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW)
{
    TSectionList &l = *ParentSectionList;
    for (auto &run : Fonts.Items)
        run->Measure(canvas);
    // Floats are counted side by side in both widths; inline pictures and controls count only in
    // the minimum.
    int floatSum = 0;
    int minImage = 0;
    for (auto &img : Images.Items) {
        img->SetSize(l, canvas, Fonts.GetFontAt(img->Pos, Len));
        if (img->Floating())
            floatSum += img->ImageWidth + img->HSpace;
        else
            minImage = std::max(minImage, img->ImageWidth);
    }
    // The maximum is the whole section on one line.
    maxW = floatSum + RangeWidth(canvas, 0, Len) + Indent;
    int widest = 0;
    int i = 0;
    while (i < Len) {
        // Words are split at blanks and placeholders, and the minimum is the widest word, inline
        // picture or control.
        while (i < Len && (Buff.at(i) == QLatin1Char(' ') || isPlaceholder(Buff.at(i))))
            ++i;
        int j = i;
        while (j < Len && Buff.at(j) != QLatin1Char(' ') && !isPlaceholder(Buff.at(j)))
            ++j;
        if (j > i)
            widest = std::max(widest, RangeWidth(canvas, i, j));
        i = j;
    }
    for (TFormControlObj *c : FormControls.Items)
        minImage = std::max(minImage, c->FWidth);
    minW = std::max(widest, minImage) + floatSum + Indent;
}

void TPreFormated::MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW)
{
    for (auto &run : Fonts.Items)
        run->Measure(canvas);
    maxW = RangeWidth(canvas, 0, Len) + Indent;
    // The minimum is capped at 500 pixels.
    minW = std::min(maxW, 500);
}

// ---- painting -------------------------------------------------------------

int TSection::Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im)
{
    Q_UNUSED(im);
    TSectionList &l = *ParentSectionList;
    const int screenTop = y - l.YOff;
    // A section lying wholly outside the clip, in screen coordinates (y - YOff), is skipped, but
    // the returned y still advances by SectionHeight.
    if (screenTop > clip.bottom() || screenTop + std::max(DrawHeight, SectionHeight) < clip.top())
        return y + SectionHeight;

    // On these plain backgrounds bullets are filled in a colour chosen by level; on any other
    // background they are hollow and drawn in the font colour.
    const bool plainBack = l.Background == l.SysColors.BtnFace || l.Background == clWhite || l.Background == clSilver;
    int lineY = y;
    for (size_t li = 0; li < Lines.size(); ++li) {
        LineRec &lr = Lines[li];
        const int lineStartY = lineY;
        // lineY follows DoLogic's heights: SpaceBefore and the text height lead down to the text's
        // bottom, and SpaceAfter follows.
        lineY += lr.LineHt + lr.SpaceBefore;
        const int bottom = lineY - l.YOff;       // screen Y of the text's bottom
        const int baseline = bottom - lr.Descent;
        const int lineTop = bottom - lr.LineHt;
        // Only the first line gets a list marker. Types 0 and 3 and Plain sections get none, type
        // 1 gets a number, and the other types get a bullet.
        if (li == 0 && ListType != 0 && ListType != 3 && !Plain) {
            const int x0 = x + StartIndent;
            if (ListType == 1) {
                canvas.SetFont(MarkerFont);
                const QString num = QString::number(ListNumber) + QLatin1Char('.');
                // The number is right-aligned 5 pixels left of StartIndent, so item 3 draws "3.".
                canvas.TextOut(x0 - 5 - canvas.TextWidth(num), baseline, num);
            } else {
                const int cy = lineTop + lr.LineHt / 2;
                // The 5x5 bullet starts 10 pixels left of StartIndent and is centred on the line's
                // height.
                const QRect r(x0 - 8 - 2, cy - 2, 5, 5);
                if (!plainBack) {
                    canvas.Ellipse(r, l.FontColor, nullptr);
                } else {
                    const int lv = Level % 3;
                    // Level 1 is navy, level 2 maroon, and levels with remainder 0, such as 3,
                    // red.
                    const TColor c = lv == 1 ? clNavy : lv == 2 ? clMaroon : clRed;
                    canvas.Ellipse(r, c, &c);
                }
            }
        }
        int cx = x + lr.LineIndent;
        // DrawX and DrawY, the latter in document Y, are kept for the hit-testing methods.
        lr.DrawX = cx;
        lr.DrawY = lineTop + l.YOff;
        const int end = lr.Start + lr.Ln;
        int i = lr.Start;
        while (i < end) {
            const QChar c = Buff.at(i);
            if (c.unicode() == ImageChar) {
                TImageObj *img = Images.FindImage(i);
                TFontObj *run = Fonts.GetFontAt(i, Len);
                if (img && img->Floating()) {
                    // A float that opened the line hangs from its top; one
                    // met later was placed below the line.
                    bool atStart = true;
                    // This matches FitChars, which placed a float at the line's top only when
                    // nothing but floats preceded it. A later float was placed under the line at
                    // bottom + SpaceAfter. Floats are drawn at their own Indent and do not move
                    // cx.
                    for (int k = lr.Start; k < i && atStart; ++k) {
                        TImageObj *pi = Images.FindImage(k);
                        atStart = Buff.at(k).unicode() == ImageChar && pi && pi->Floating();
                    }
                    img->Draw(l, canvas, x + img->Indent, run, baseline,
                              atStart ? lineStartY - l.YOff : bottom + lr.SpaceAfter);
                } else if (img) {
                    // An inline picture moves cx on by its box width.
                    img->Draw(l, canvas, cx, run, baseline, lineTop);
                    cx += img->ImageWidth;
                }
                ++i;
                continue;
            }
            if (c.unicode() == FormChar) {
                if (TFormControlObj *ctl = FormControls.FindControl(i)) {
                    // Controls are positioned here, not painted. Baseline controls sit on the
                    // baseline and others on the text's bottom, as DoLogic assumed.
                    ctl->PlaceAt(cx, (ctl->BaseLine ? baseline : bottom) - ctl->FHeight);
                    cx += ctl->FWidth;
                }
                ++i;
                continue;
            }
            int count = 0;
            TFontObj *run = Fonts.GetFontAt(i, Len, &count);
            int pieceEnd = std::min(end, i + std::max(count, 1));
            for (int k = i; k < pieceEnd; ++k)
                if (isPlaceholder(Buff.at(k))) {
                    pieceEnd = k;
                    break;
                }
            // A piece also ends at the selection's ends.
            const int docI = StartCurs + i;
            const bool selected = l.SelE > l.SelB && docI >= l.SelB && docI < l.SelE;
            // Pieces are cut at SelB and SelE so each is wholly selected or not. With StartCurs
            // 100, a piece spanning 0..10 and SelB at 105, characters 0..5 are drawn plain and
            // 5..10 selected on the next pass.
            if (l.SelE > l.SelB) {
                if (!selected && docI < l.SelB && StartCurs + pieceEnd > l.SelB)
                    pieceEnd = l.SelB - StartCurs;
                else if (selected && StartCurs + pieceEnd > l.SelE)
                    pieceEnd = l.SelE - StartCurs;
            }
            canvas.SetFont(run->TheFont);
            const QStringView text = QStringView(Buff).mid(i, pieceEnd - i);
            const int w = canvas.TextWidth(text) - run->Overhang;
            int by = baseline;
            // Superscript rises by a third of the run's height; subscript drops by half its
            // descent plus one.
            if (run->SubSup == sbSup)
                by -= run->FontHeight / 3;
            else if (run->SubSup == sbSub)
                by += run->Descent / 2 + 1;
            QRect preClip;
            if (IsPre())
                preClip = QRect(x, clip.top(), std::max(0, im.RtEdge - x), clip.height());
            if (selected) {
                // Selected text is drawn reversed, in the background colour on an opaque box of
                // the text colour.
                TFontSpec inv = run->TheFont;
                const TColor back = inv.Color;
                inv.Color = l.Background;
                canvas.SetFont(inv);
                canvas.TextOut(cx - run->Overhang / 2, by, text, &back, IsPre() ? &preClip : nullptr);
            } else {
                canvas.TextOut(cx - run->Overhang / 2, by, text, nullptr, IsPre() ? &preClip : nullptr);
            }
            // Text is drawn shifted left by half its overhang, and cx advances by its width less
            // the overhang, matching RangeWidth.
            cx += w;
            i = pieceEnd;
        }
        lineY += lr.SpaceAfter;
    }
    return y + SectionHeight;
}

// ---- hit-testing ----------------------------------------------------------

int TSection::CharsInWidth(RenderCanvas &canvas, int start, int end, int width, bool half)
{
    // Widths of whole prefixes, as the line is painted piece by piece.
    int lo = 0;
    int hi = end - start;
    // Prefix widths grow with length, so a binary search finds the longest prefix within width; a
    // range that fits whole returns its full length.
    if (RangeWidth(canvas, start, end) <= width)
        return hi;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (RangeWidth(canvas, start, start + mid) <= width)
            lo = mid;
        else
            hi = mid;
    }
    // half rounds to the nearest boundary: with prefixes of 40 and 50 pixels and a width of 46,
    // one more character is taken, since 6 > 5.
    if (half) {
        const int a = RangeWidth(canvas, start, start + lo);
        const int b = RangeWidth(canvas, start, start + lo + 1);
        if (width - a > (b - a) / 2)
            ++lo;
    }
    return lo;
}

bool TSection::GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result)
{
    TSectionList &l = *ParentSectionList;
    // y is relative to the section's top, while pictures are tested in document Y against the
    // places where Draw put them.
    const int docY = YValue + y;
    int ix = 0;
    int iy = 0;
    TImageObj *img = nullptr;
    if (Images.PtInImage(x, docY, ix, iy, &img) >= 0 && img) {
        // A named map that exists decides alone, even when it finds no link; an unknown map falls
        // back to the picture's own link.
        if (img->UseMap) {
            if (TMapItem *map = l.FindMap(img->MapName))
                return map->GetURL(ix, iy, result);
        }
        TFontObj *run = Fonts.GetFontAt(img->Pos, Len);
        if (run && !run->UrlTarget.URL.isEmpty()) {
            result = run->UrlTarget;
            // ISMAP sends the click's offset within the picture, for example "?12,30".
            if (img->IsMap)
                result.URL += QLatin1Char('?') + QString::number(ix) + QLatin1Char(',') + QString::number(iy);
            return true;
        }
        return false;
    }
    for (const LineRec &lr : Lines) {
        const int h = lr.LineHt + lr.SpaceBefore + lr.SpaceAfter;
        if (y < lr.Top || y >= lr.Top + h)
            continue;
        // A point left of the line, past its last character, or on a placeholder gives no link.
        if (x < lr.DrawX)
            return false;
        const int n = CharsInWidth(canvas, lr.Start, lr.Start + lr.Ln, x - lr.DrawX, false);
        if (n >= lr.Ln)
            return false;
        const int pos = lr.Start + n;
        if (isPlaceholder(Buff.at(pos)))
            return false;
        TFontObj *run = Fonts.GetFontAt(pos, Len);
        if (run && !run->UrlTarget.URL.isEmpty()) {
            result = run->UrlTarget;
            return true;
        }
        return false;
    }
    return false;
}

int TSection::FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX)
{
    for (const LineRec &lr : Lines) {
        const int h = lr.LineHt + lr.SpaceBefore + lr.SpaceAfter;
        // The first line whose bottom lies below y is taken, so a y above the section lands on its
        // first line. The result is -1 when y is below every line.
        if (y >= lr.Top + h)
            continue;
        lineHeight = h;
        lineTop = YValue + lr.Top;
        // A point left of the line puts the caret at its start.
        if (x < lr.DrawX) {
            caretX = lr.DrawX;
            return StartCurs + lr.Start;
        }
        // The position is rounded to the nearer character boundary.
        const int n = CharsInWidth(canvas, lr.Start, lr.Start + lr.Ln, x - lr.DrawX, true);
        caretX = lr.DrawX + RangeWidth(canvas, lr.Start, lr.Start + n);
        return StartCurs + lr.Start + n;
    }
    return -1;
}

bool TSection::CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y)
{
    if (pos < StartCurs || pos >= StartCurs + Len)
        return false;
    const int p = pos - StartCurs;
    for (const LineRec &lr : Lines) {
        if (p >= lr.Start && p < lr.Start + lr.Ln) {
            y = YValue + lr.Top;
            // x is measured from the left edge through LineIndent, not from the DrawX that Draw
            // recorded.
            x = lr.LineIndent + RangeWidth(canvas, lr.Start, p);
            return true;
        }
    }
    return false;
}

int TSection::FindString(int from, const QString &text, bool matchCase)
{
    // from and the result are document positions; a search from before the section starts at its
    // first character.
    if (text.isEmpty() || StartCurs + Len <= from)
        return -1;
    const int start = std::max(0, from - StartCurs);
    const int at = Buff.indexOf(text, start, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return at < 0 ? -1 : StartCurs + at;
}

void TSection::CopyText()
{
    TSectionList &l = *ParentSectionList;
    if (!l.TextSink)
        return;
    for (const LineRec &lr : Lines) {
        const int ls = StartCurs + lr.Start;
        const int le = ls + lr.Ln;
        // Only lines overlapping the selection are copied.
        if (le <= l.SelB || ls >= l.SelE)
            continue;
        QString out;
        // A line copied from its start gets 3 spaces per 35 pixels of indent, so an indent of 70
        // gives 6.
        if (l.SelB <= ls)
            out += QString(3 * (lr.LineIndent / 35), QLatin1Char(' '));
        const int from = std::max(ls, l.SelB) - StartCurs;
        const int to = std::min(le, l.SelE) - StartCurs;
        out += QStringView(Buff).mid(from, to - from);
        // A line whose end lies inside the selection is closed with AddLine, while the selection's
        // partial last line goes out with AddText.
        if (l.SelE >= le)
            l.TextSink->AddLine(out);
        else
            l.TextSink->AddText(out);
    }
}

void TSection::UpdateFonts()
{
    TSectionList &l = *ParentSectionList;
    for (auto &run : Fonts.Items)
        run->TheFont.ApplyDefaults(l, run->UrlTarget.URL.isEmpty() ? l.FontColor : l.HotSpotColor);
    MarkerFont.ApplyDefaults(l, l.FontColor);
    UpdateSize();
}
