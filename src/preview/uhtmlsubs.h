#pragma once
// The renderer's document model: the section list a view owns, the cells
// that hold sections, the sections without text (spaces, rules, page
// marks), the fonts every text run is drawn with, and link targets.
#include "RenderCanvas.h"
#include "RenderLoader.h"
#include "ureadHTML.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TSectionList;
class ThtmlForm;
class TMapItem;
class TStringBitmapList;
class TFormControlObj;

// A layout error (a table with too many columns).
class EProcessError : public std::runtime_error
{
public:
    explicit EProcessError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// Integer multiply-divide rounded to nearest, as layout sizes are scaled.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = (long long)a * b;
    const long long half = (c > 0 ? c : -c) / 2;
    return int((p >= 0 ? p + half : p - half) / c);
}

template <class T>
using TFreeList = std::vector<std::unique_ptr<T>>;

// Colours of the desktop scheme that the renderer paints with.
struct TSysColors
{
    TColor BtnFace = 0xFFC0C0C0;
    TColor BtnText = 0xFF000000;
    TColor BtnShadow = 0xFF808080;
    TColor BtnHighlight = 0xFFFFFFFF;
};

constexpr TColor clWhite = 0xFFFFFFFF;
constexpr TColor clSilver = 0xFFC0C0C0;
constexpr TColor clNavy = 0xFF000080;
constexpr TColor clMaroon = 0xFF800000;
constexpr TColor clRed = 0xFFFF0000;
constexpr TColor clBlack = 0xFF000000;
constexpr TColor clBlue = 0xFF0000FF;

struct TUrlTarget
{
    QString URL;
    QString Target;

    void Assign(const QString &url, const QString &target)
    {
        if (!url.isEmpty())
            URL = url;
        if (!target.isEmpty())
            Target = target;
    }
    void Clear()
    {
        URL.clear();
        Target.clear();
    }
};

enum TSubSup { sbNone, sbSub, sbSup };

// A font with its nominal size (before scaling by the view's base size)
// and whether it is the fixed-pitch font.
class TMyFont : public TFontSpec
{
public:
    int NominalSize = 12;
    bool Fixed = false;

    void SetNominalSize(int size, int baseSize)
    {
        NominalSize = size;
        Size = MulDiv(size, baseSize, 12);
    }
    // Takes the list's default names and colour again and rescales.
    void ApplyDefaults(const TSectionList &list, TColor color);
};

// One font run of a text section.
class TFontObj
{
public:
    TFontObj(int pos, const TMyFont &font) : Pos(pos), TheFont(font) {}

    int Pos = 0;
    TMyFont TheFont;
    int FontHeight = 0;   // text height + external leading
    int tmHeight = 0;
    int Descent = 0;
    int Overhang = 0;
    TSubSup SubSup = sbNone;
    TUrlTarget UrlTarget;

    void Measure(RenderCanvas &canvas);
};

class TFontList
{
public:
    TFreeList<TFontObj> Items;

    // The last run starting at or before Pos; Count receives the number of
    // characters from Pos to the next run (or to Len).
    TFontObj *GetFontAt(int pos, int len, int *count = nullptr) const;
};

// Receives the selected text as it is walked.
class TTextSink
{
public:
    virtual ~TTextSink() = default;
    virtual void AddText(QStringView text) = 0;
    virtual void AddLine(QStringView text) = 0;
};

class SelTextCount : public TTextSink
{
public:
    int Count = 0;
    void AddText(QStringView text) override;
    void AddLine(QStringView text) override;
};

class SelTextCollect : public TTextSink
{
public:
    QString Text;
    void AddText(QStringView text) override;
    void AddLine(QStringView text) override;
};

struct IndentRec
{
    int X = 0;
    int YT = 0;
    int YB = 0;
    int ID = 0; // 0 for a float, else the list level
};

class TImageObj;

// Left and right margins of a cell while images float and lists indent.
class IndentManager
{
public:
    int LfEdge = 0;
    int RtEdge = 0;
    int Width = 0;
    int CurrentLevel = 0;
    std::vector<IndentRec> L;
    std::vector<IndentRec> R;

    void Reset(int lf, int rt);
    void Clear();
    int LeftIndent(int y) const;
    int RightIndent(int y) const;
    void AddFloat(int y, TImageObj &image);
    void SetLevel(int y, int level);
    int FloatBottom() const;
    void ClearY(int &cl, int &cr) const;
    int LevelBottom() const;
};

class TSectionBase
{
public:
    explicit TSectionBase(TSectionList *list) : ParentSectionList(list) {}
    virtual ~TSectionBase() = default;

    TSectionList *ParentSectionList;
    int SectionHeight = 0;
    int DrawHeight = 0;
    int YValue = 0;
    int StartCurs = 0;
    int Len = 0;

    virtual void CopyText() {}
    virtual int DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im);
    virtual int Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im);
    virtual bool GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result);
    virtual int FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX);
    virtual int FindString(int from, const QString &text, bool matchCase);
    virtual bool CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y);
    virtual void UpdateFonts() { UpdateSize(); }
    virtual void UpdateSize() {}
    virtual void MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW);
    // Called when the section joins a cell.
    virtual void AddedToCell() {}
    // This section and every section it holds.
    virtual void CollectSections(std::vector<const TSectionBase *> &out) const { out.push_back(this); }
};

class TCell
{
public:
    explicit TCell(TSectionList *master);
    virtual ~TCell();

    TSectionList *MasterList;
    TFreeList<TSectionBase> Sections;
    IndentManager IMgr;
    int LaidOutY = 0;
    int CharCount = 0;
    int LaidOutWidth = 0;

    void Add(std::unique_ptr<TSectionBase> section);
    int Count() const { return int(Sections.size()); }
    int DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, int width);
    void MinMaxWidth(RenderCanvas &canvas, int &minW, int &maxW);
    int Draw(RenderCanvas &canvas, const QRect &clip, int y, int x);
    bool GetURL(RenderCanvas &canvas, int x, int y, TUrlTarget &result);
    int FindCursor(RenderCanvas &canvas, int x, int y, int &lineHeight, int &lineTop, int &caretX);
    int FindString(int from, const QString &text, bool matchCase);
    bool CursorToXY(RenderCanvas &canvas, int pos, int &x, int &y);
    void CopyText();
    void UpdateFonts();
};

class TParagraphSpace : public TSectionBase
{
public:
    using TSectionBase::TSectionBase;
    void UpdateSize() override;
    void CopyText() override;
};

class THeadingSpace : public TSectionBase
{
public:
    THeadingSpace(TSectionList *list, int level) : TSectionBase(list), Level(level) {}
    int Level;
    void UpdateSize() override;
    void CopyText() override;
};

class THorzLine : public TSectionBase
{
public:
    THorzLine(TSectionList *list, const TAttributeList &attrs);
    int Thickness = 2;
    int HrWidth = 0;      // pixels or percent, 0 when unset
    bool Percent = false;
    int LineWidth = 0;    // after layout
    int LeftX = 0;        // from the cell's left edge, after layout
    void UpdateSize() override;
    int DoLogic(RenderCanvas &canvas, int y, int &curs, int &maxWidth, IndentManager &im) override;
    int Draw(RenderCanvas &canvas, const QRect &clip, int y, int x, IndentManager &im) override;
    void CopyText() override;
};

class TPage : public TSectionBase
{
public:
    using TSectionBase::TSectionBase;
};

// The window control that shows a form control, made by the view.
class TFormWindowControl
{
public:
    virtual ~TFormWindowControl() = default;
    virtual void SetBounds(int x, int y, int width, int height) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShowing() const = 0;
    // The control object's value changed (a reset): show it.
    virtual void StateChanged() = 0;
};

// What the view that owns a section list does for it on screen (what it
// loads goes through RenderLoader).
class TRenderHost
{
public:
    virtual ~TRenderHost() = default;
    // Repaints the paint panel's invalid parts at once.
    virtual void UpdatePanel() {}
    // Reports a layout error (an error box in the view).
    virtual void ReportError(const QString &message) { Q_UNUSED(message); }
    // A scrolling key pressed in a form control.
    virtual void PostScrollKey(int key) { Q_UNUSED(key); }
    // The window control of a form control; none without a paint panel.
    virtual std::unique_ptr<TFormWindowControl> CreateFormWindow(TFormControlObj &control)
    {
        Q_UNUSED(control);
        return nullptr;
    }
};

using TFormSubmitEvent = std::function<void(const QString &action, const QString &method, const QStringList &results)>;

class TSectionList : public TCell
{
public:
    // Neither host nor loader is owned; without them the list shows no
    // form controls or error boxes and loads local pictures only.
    explicit TSectionList(TRenderHost *host = nullptr, RenderLoader *loader = nullptr);
    ~TSectionList() override;

    TRenderHost &Host() { return m_host ? *m_host : m_defaultHost; }
    RenderLoader &Loader() { return m_loader ? *m_loader : m_defaultLoader; }
    void SetLoader(RenderLoader *loader) { m_loader = loader; }

    int BaseSize = 12;
    QString FontName = QStringLiteral("Times New Roman");
    QString PreFontName = QStringLiteral("Courier New");
    TColor FontColor = clBlack;
    TColor HotSpotColor = clBlue;
    TColor Background = 0xFFC0C0C0;
    TSysColors SysColors;
    bool ShowImages = false;
    int YOff = 0;
    bool YOffChange = false;
    int SelB = -1;
    int SelE = -1;
    std::unique_ptr<TStringBitmapList> BitmapList;
    QString BitmapName;
    QImage BackgroundBitmap;
    bool BitmapLoaded = false;
    TFreeList<ThtmlForm> htmlFormList;
    TFreeList<TMapItem> MapList;
    TFormSubmitEvent SubmitForm;
    std::function<void(TColor)> BackgroundChange;
    // Told before a section that failed its layout is dropped.
    std::function<void(const TSectionBase &)> SectionDropped;
    TTextSink *TextSink = nullptr;

    // Builder state that every font change applies.
    bool StyleBold = false;
    bool StyleItalic = false;
    bool StyleUnderline = false;
    TSubSup SubSupState = sbNone;

    void Clear();
    void SetDefaults(const QString &name, const QString &preName, TColor background, TColor hotSpot, TColor text,
                     int baseSize);
    void SetBackground(TColor color);
    void SetYOffset(int y);
    int GetSelLength();
    QString GetSelText();
    void GetBackgroundBitmap();
    int SectionTop(int n) const;
    // Lays the document out at the width; returns the height.
    int DoLogic(RenderCanvas &canvas, int width, int &maxWidth);
    void Draw(RenderCanvas &canvas, const QRect &clip, int x, int y);
    TMapItem *FindMap(const QString &name) const;

private:
    TRenderHost *m_host;
    TRenderHost m_defaultHost;
    RenderLoader *m_loader;
    RenderLoader m_defaultLoader;
};

// Fonts of the builder: up to 25, the first the base font (never popped).
class TFontStack
{
public:
    static constexpr int MaxFonts = 25;
    explicit TFontStack(const TMyFont &base);

    int Count() const { return int(m_fonts.size()); }
    TMyFont &Top() { return m_fonts.back(); }
    const TMyFont &Top() const { return m_fonts.back(); }
    bool Push();
    void Pop();

    int BaseFontSize = 3;

    // FONT or BASEFONT; true when the font changed.
    bool FontStep(const TAttributeList &attrs, bool isBaseFont, bool inPre, int viewBaseSize);
    // BIG or SMALL; true when the font changed.
    bool BigSmallStep(bool big, int viewBaseSize);

private:
    std::vector<TMyFont> m_fonts;
};

extern const int NormalPointSizes[8];
extern const int FixedPointSizes[8];
extern const int HeadingPointSizes[7];
