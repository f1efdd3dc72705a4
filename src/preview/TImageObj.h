#pragma once
// Inline images: the object an IMG tag becomes, the cache of decoded
// pictures kept from one document to the next, transparency, and
// client-side image maps.
#include "uhtmlsubs.h"

#include <QImage>
#include <QRegion>
#include <map>

// One decoded picture in the cache.
class TBitmapItem
{
public:
    QImage Picture;
    QImage Mask;       // monochrome: transparent pixels set
    QImage Drawable;   // the picture with its masked pixels see-through
    int AccessCount = 0;
    int Transp = 0;    // 0 none, 1 mask from TRANSP, 2 transparent GIF

    void SetMask(const QImage &mask);
};

// The picture cache: sorted by expanded name, aged once per document load.
class TStringBitmapList
{
public:
    int MaxAge = 4;

    TBitmapItem *Find(const QString &name);
    TBitmapItem *Add(const QString &name, std::unique_ptr<TBitmapItem> item);
    void Age();
    void SetMaxAge(int n);
    void Use(TBitmapItem *item) { item->AccessCount = 0; }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    std::map<QString, std::unique_ptr<TBitmapItem>> m_items;
};

class TImageObj
{
public:
    enum Align { ATop = 0, AMiddle = 1, ABottom = 2, ALeft = 3, ARight = 4 };

    TImageObj(int pos, const TAttributeList &attrs);

    int Pos;
    QString Source;
    QString Alt;
    Align ImageAlign = ABottom;
    bool NoBorder = false;
    int SpecWidth = 0;
    int SpecHeight = 0;
    bool Transparent = false;
    bool IsMap = false;
    bool UseMap = false;
    QString MapName;
    int HSpace = 5;

    // After sizing.
    const TBitmapItem *Item = nullptr;
    bool Sized = false;
    bool RealPicture = false;  // a decoded picture is shown (not placeholder or error)
    bool ErrorPicture = false;
    int PicWidth = 0;
    int PicHeight = 0;
    int ImageWidth = 0;   // the box
    int ImageHeight = 0;
    bool HasBorder = false;
    int Indent = 0;       // float X

    // After drawing.
    int DrawX = 0;
    int DrawYY = 0;       // document Y of the picture

    bool Floating() const { return ImageAlign == ALeft || ImageAlign == ARight; }

    void SetSize(TSectionList &list, RenderCanvas &canvas, const TFontObj *run);
    void Draw(TSectionList &list, RenderCanvas &canvas, int x, const TFontObj *run, int baseline, int topY);
};

class TImageList
{
public:
    TFreeList<TImageObj> Items;

    TImageObj *FindImage(int pos) const;
    int GetImageHeight(int pos, TImageObj::Align &align) const;
    int GetWidthAt(int pos, TImageObj::Align &align) const;
    int PtInImage(int x, int docY, int &ix, int &iy, TImageObj **image) const;
    int FindImageDistance(int pos) const; // characters to the next image, 9999 when none
};

// A client-side image map.
class TMapItem
{
public:
    struct Area
    {
        QString Href;
        QString Target;
        QRegion Region;
    };
    QString MapName;
    std::vector<Area> Areas;

    void AddArea(const TAttributeList &attrs);
    bool GetURL(int x, int y, TUrlTarget &result) const;
};

// The placeholder shown with images off, and the picture of a failed load.
const QImage &PlaceholderPicture();
const QImage &FailedPicture();

// Looks a picture up in the cache or loads it (and caches it).
// Transp: in 1 asks for a mask from the bottom-left pixel; out 2 for a
// transparent GIF.
const TBitmapItem *GetTheBitmap(TSectionList &list, const QString &source, int &transp);

// Decodes a picture file; the reader is chosen by the extension.
QImage LoadImageFromFile(const QString &fileName);
// The transparent colour of a GIF whose colour table is followed at once
// by a graphic control extension; false when there is none.
bool GifTransparentColor(const QString &fileName, TColor &color);
// The mask of a picture: pixels of the colour set.
QImage MakeMask(const QImage &picture, TColor color);
