#pragma once
// Text sections: one paragraph, heading, list item or preformatted line
// with its characters, font runs, inline images and form controls; how it
// is broken into lines around floating images, painted and hit-tested.
#include "TImageObj.h"
#include "ThtmlForm.h"
#include "uhtmlsubs.h"

// Placeholder characters of an inline picture and a visible form control.
constexpr ushort ImageChar = 4;
constexpr ushort FormChar = 2;

struct LineRec
{
    int Start = 0;
    int Ln = 0;
    int LineHt = 0;
    int Descent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int DrawHeight = 0;
    int LineIndent = 0;  // X of the first character, from the cell's left edge
    int Top = 0;         // from the section's top
    int DrawX = 0;
    int DrawY = 0;
};

class TFormControlList
{
public:
    std::vector<TFormControlObj *> Items;
    TFormControlObj *FindControl(int pos) const;
    int FindControlDistance(int pos) const;
};

class TSection : public TSectionBase
{
public:
    TSection(TSectionList *list, int level, int justify, const TUrlTarget *url, const TMyFont &font);
    ~TSection() override;

    QString Buff;
    TFontList Fonts;
    TImageList Images;
    TFormControlList FormControls;
    int Level = 0;
    int Indent = 0;
    int Justify = 1;
    int ClearAttr = 0;
    int ListType = 0;   // 0 none, 1 number, 2 bullet, 3 definition item
    int ListNumber = 0;
    bool Plain = false;
    TMyFont MarkerFont;
    int StartIndent = 0;
    std::vector<LineRec> Lines;

    virtual void AddText(const QString &text);
    void ChangeFont(const TMyFont &font);
    void SetLink(bool start, const TMyFont &font, const TUrlTarget *url);
    void AddImage(const TAttributeList &attrs);
    // Form is the current form; an implicit one is made when there is none.
    TFormControlObj *AddFormControl(TokenKind kind, ThtmlForm *&form, const TAttributeList &attrs);
    void SetClear(const TAttributeList &attrs);
    int ForceContent();

    void CopyText() override;
    int DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im) override;
    int Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im) override;
    bool GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result) override;
    int FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX) override;
    int FindString(int from, const QString &text, bool matchCase) override;
    bool CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y) override;
    void UpdateFonts() override;
    void MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW) override;

protected:
    virtual bool IsPre() const { return false; }
    // Width of the characters from..to (exclusive) as the line shows them.
    int RangeWidth(RenderCanvas &canvas, int from, int to);
    int FitChars(RenderCanvas &canvas, int start, int width, int y, IndentManager &im,
                 std::vector<TImageObj *> &heldBack, int &floatHt);
    int ClearSpace(const IndentManager &im, int y) const;
    // Characters of the line from start that fit into width.
    int CharsInWidth(RenderCanvas &canvas, int start, int end, int width, bool half);
    bool OnlyFloatPlaceholders() const;
};

class TPreFormated : public TSection
{
public:
    using TSection::TSection;
    void AddText(const QString &text) override;
    void AddedToCell() override;
    void MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW) override;

protected:
    bool IsPre() const override { return true; }
};

class TUListItem : public TSection
{
public:
    TUListItem(TSectionList *list, int level, int justify, const TUrlTarget *url, const TMyFont &font)
        : TSection(list, level, justify, url, font)
    {
        ListType = 2;
    }
};

class TOListItem : public TUListItem
{
public:
    TOListItem(TSectionList *list, int level, int justify, const TUrlTarget *url, const TMyFont &font, int number)
        : TUListItem(list, level, justify, url, font)
    {
        ListType = 1;
        ListNumber = number;
    }
};

class TDListItem : public TUListItem
{
public:
    TDListItem(TSectionList *list, int level, int justify, const TUrlTarget *url, const TMyFont &font)
        : TUListItem(list, level, justify, url, font)
    {
        ListType = 3;
    }
};
