/*
 * Loads, caches and draws inline pictures, and resolves clicks on client-side image maps.
 * GetTheBitmap looks a source up by its expanded name in the section list's TStringBitmapList. On
 * a miss it asks the loader's owner first, then fetches a remote file to a temporary file or
 * decodes a local one through LoadImageFromFile, and builds a transparency mask when TRANSP or a
 * transparent GIF asks for one. TImageObj::SetSize must run before Draw: it picks the real,
 * placeholder or failed picture and computes the box. Draw records where the picture landed so
 * that TImageList::PtInImage can hit-test it, and TMapItem turns AREA tags into regions that
 * GetURL searches in order.
 */
#include "TImageObj.h"

#include "uhtmlun2.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>

// ---- cache ----------------------------------------------------------------

void TBitmapItem::SetMask(const QImage &mask)
{
    // The mask is stored even when the picture is null; with no mask or no picture, Drawable is
    // simply the picture.
    Mask = mask;
    if (mask.isNull() || Picture.isNull()) {
        Drawable = Picture;
        return;
    }
    // Masked pixels become 0, which is fully transparent black, so the copy needs an alpha
    // channel.
    Drawable = Picture.convertToFormat(QImage::Format_ARGB32);
    // When the sizes differ, only the overlap of picture and mask is touched.
    for (int y = 0; y < Drawable.height() && y < mask.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(Drawable.scanLine(y));
        for (int x = 0; x < Drawable.width() && x < mask.width(); ++x)
            if (mask.pixelIndex(x, y))
                line[x] = 0;
    }
}

TBitmapItem *TStringBitmapList::Find(const QString &name)
{
    // This is an exact match on the expanded name, giving null when the name is absent.
    const auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : it->second.get();
}

TBitmapItem *TStringBitmapList::Add(const QString &name, std::unique_ptr<TBitmapItem> item)
{
    // The pointer is taken before the move. An entry already under this name is replaced and its
    // item destroyed. The returned pointer stays valid until Age, SetMaxAge or Clear erases the
    // entry.
    TBitmapItem *p = item.get();
    m_items[name] = std::move(item);
    return p;
}

void TStringBitmapList::Age()
{
    for (auto it = m_items.begin(); it != m_items.end();) {
        // Each call adds one to every entry's age and drops those past MaxAge, while Use resets an
        // entry to 0. With MaxAge 4, a picture not used for five successive calls is removed.
        if (++it->second->AccessCount > MaxAge)
            it = m_items.erase(it);
        else
            ++it;
    }
}

void TStringBitmapList::SetMaxAge(int n)
{
    // Entries already older than the new limit are dropped at once; later Age calls then use the
    // new limit.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->second->AccessCount > n)
            it = m_items.erase(it);
        else
            ++it;
    }
    MaxAge = n;
}

// ---- pictures -------------------------------------------------------------

const QImage &PlaceholderPicture()
{
    // The tile is built on the first call and shared by every caller: a grey 32x32 square with a
    // bevelled frame.
    static const QImage image = [] {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(0xFFC0C0C0);
        QPainter p(&img);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, 31, 31);
        p.setPen(Qt::white);
        p.drawLine(1, 1, 30, 1);
        p.drawLine(1, 1, 1, 30);
        // A small landscape: sky, sun and a hill.
        p.fillRect(6, 6, 20, 20, QColor(0x80, 0xC0, 0xFF));
        p.setBrush(QColor(0xFF, 0xD0, 0x00));
        p.setPen(Qt::NoPen);
        p.drawEllipse(9, 9, 6, 6);
        p.setBrush(QColor(0x00, 0x80, 0x00));
        p.drawPolygon(QPolygon({QPoint(6, 26), QPoint(16, 15), QPoint(26, 26)}));
        return img;
    }();
    return image;
}

const QImage &FailedPicture()
{
    // The picture is built on the first call: a white 27x30 box with a grey frame and a red cross.
    static const QImage image = [] {
        QImage img(27, 30, QImage::Format_ARGB32);
        img.fill(0xFFFFFFFF);
        QPainter p(&img);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, 26, 29);
        p.setPen(QPen(QColor(0xFF, 0, 0), 2));
        p.drawLine(7, 9, 19, 21);
        p.drawLine(19, 9, 7, 21);
        return img;
    }();
    return image;
}

namespace {

// Clears the transparency flag of every graphic control extension, so that
// the decoder shows every pixel in its colour; masks are made separately.
QByteArray stripGifTransparency(QByteArray gif)
{
    // Data too short for a header, or not starting with GIF, is returned untouched. The bytes
    // arrive by value, so the caller's array is not altered.
    if (gif.size() < 13 || !gif.startsWith("GIF"))
        return gif;
    // Reads past the end give -1, so every check below fails on truncated data instead of reading
    // beyond it.
    auto byte = [&](qsizetype i) -> int { return i < gif.size() ? uchar(gif[i]) : -1; };
    // Blocks start after the 6-byte header and 7-byte screen descriptor. Bit 0x80 of byte 10
    // announces a global colour table of 3 * 2^(n+1) bytes, where n is its low three bits; for
    // example, 7 gives 768 bytes.
    qsizetype p = 13;
    const int lsd = byte(10);
    if (lsd & 0x80)
        p += 3 * (qsizetype(1) << ((lsd & 7) + 1));
    // Skips a chain of length-prefixed sub-blocks and returns the index after the zero terminator;
    // a missing byte (-1) also ends the chain.
    auto skipSubBlocks = [&](qsizetype q) {
        while (q < gif.size()) {
            const int n = byte(q);
            if (n <= 0)
                return q + 1;
            q += n + 1;
        }
        return q;
    };
    while (p < gif.size()) {
        const int b = byte(p);
        // 0x21 opens an extension. For a graphic control extension with a block size of at least
        // 4, bit 0 of its packed byte at p+3 is the transparency flag, and it is cleared here.
        if (b == 0x21) {
            if (byte(p + 1) == 0xF9 && byte(p + 2) >= 4 && p + 3 < gif.size())
                gif[p + 3] = char(uchar(gif[p + 3]) & ~1);
            p = skipSubBlocks(p + 2);
        } else if (b == 0x2C) {
            const int packed = byte(p + 9);
            if (packed < 0)
                break;
            p += 10;
            if (packed & 0x80)
                p += 3 * (qsizetype(1) << ((packed & 7) + 1));
            p = skipSubBlocks(p + 1);
        } else {
            // Any other byte, such as the trailer, ends the walk.
            break;
        }
    }
    return gif;
}

QImage readAs(const QByteArray &bytes, const char *format)
{
    // GIF data is decoded with its transparency flags cleared, so transparent pixels keep their
    // colour and MakeMask can find them.
    QByteArray data = qstrcmp(format, "gif") == 0 ? stripGifTransparency(bytes) : bytes;
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    // Only the named decoder is tried; a mismatch gives a null image, which leaves the choice of
    // another reader to the caller.
    reader.setAutoDetectImageFormat(false);
    QImage img = reader.read();
    return img;
}

// transp is both input and output: it becomes 2 for a GIF that names a transparent colour. A mask
// is built for 1 from the bottom-left pixel, or for 2 from that colour.
QImage loadLocal(const QString &fileName, const QString &ext, int &transp, QImage &mask)
{
    // A missing file gives a null picture and leaves transp and the mask unchanged.
    if (!QFileInfo::exists(fileName))
        return QImage();
    TColor gifColor = 0;
    if (ext.compare(QLatin1String(".gif"), Qt::CaseInsensitive) == 0 && GifTransparentColor(fileName, gifColor))
        transp = 2;
    QImage pic = LoadImageFromFile(fileName);
    if ((transp == 1 || transp == 2) && !pic.isNull())
        mask = MakeMask(pic, transp == 1 ? pic.pixel(0, pic.height() - 1) : gifColor);
    return pic;
}

} // namespace

QImage LoadImageFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = f.readAll();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The extension is lower-cased and at most five characters long including the dot, so "a.JPEG"
    // gives ".jpeg". A name with no dot gives an empty extension and goes to the GIF reader.
    const QString ext = dot < 0 ? QString() : fileName.mid(dot, 5).toLower();
    QImage img;
    // Each named kind falls back to a second reader, and anything not named below is tried as GIF
    // first.
    if (ext == QLatin1String(".bmp")) {
        img = readAs(bytes, "bmp");
        if (img.isNull())
            img = QImage::fromData(bytes);
    } else if (ext == QLatin1String(".png")) {
        img = readAs(bytes, "png");
        if (img.isNull())
            img = readAs(bytes, "gif");
    } else if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg")) {
        img = readAs(bytes, "jpeg");
        if (img.isNull())
            img = readAs(bytes, "gif");
    } else {
        img = readAs(bytes, "gif");
    }
    // A picture whose name does not tell its kind is recognised by content.
    if (img.isNull())
        img = QImage::fromData(bytes.startsWith("GIF") ? stripGifTransparency(bytes) : bytes);
    // A non-null result is RGB32 or ARGB32, and alpha is kept only when the decoded image had it.
    if (!img.isNull() && img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return img;
}

// Only the start of the file is read. 789 bytes hold the 13-byte header, the largest colour table
// of 256 * 3 bytes, and the first eight bytes of the extension that follows it.
bool GifTransparentColor(const QString &fileName, TColor &color)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(789);
    auto at = [&](int i) -> int { return i < b.size() ? uchar(b[i]) : -1; };
    // Byte 4 is '9' only in a GIF89a header, the version that defines graphic control extensions.
    if (at(4) != '9' || at(10) < 0)
        return false;
    // The table size comes from the low three bits of byte 10. For example, 7 gives 256 entries
    // and puts the extension at 13 + 768 = 781.
    const int entries = 1 << ((at(10) & 7) + 1);
    const int ext = 13 + 3 * entries;
    // Only an extension directly after the table counts; one placed anywhere else gives false.
    if (at(ext) != 0x21 || at(ext + 1) != 0xF9)
        return false;
    // Bit 0 of the packed byte says a transparent index is present; the index follows the two
    // delay bytes.
    const int packed = at(ext + 3);
    const int index = at(ext + 6);
    if (packed < 0 || index < 0 || !(packed & 1))
        return false;
    // The index is looked up in the global table as red, green and blue, and the colour is
    // returned opaque. Index 5, for example, reads bytes 28 to 30.
    const int c = 13 + 3 * index;
    if (at(c + 2) < 0)
        return false;
    color = 0xFF000000u | (TColor(at(c)) << 16) | (TColor(at(c + 1)) << 8) | TColor(at(c + 2));
    return true;
}

QImage MakeMask(const QImage &picture, TColor color)
{
    if (picture.isNull())
        return QImage();
    // White (index 1) marks pixels of the colour. The comparison uses RGB only, so alpha is
    // ignored.
    QImage mask(picture.size(), QImage::Format_Mono);
    mask.setColor(0, 0xFF000000);
    mask.setColor(1, 0xFFFFFFFF);
    mask.fill(0);
    const QRgb want = color & 0xFFFFFF;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == want)
                mask.setPixel(x, y, 1);
    return mask;
}

const TBitmapItem *GetTheBitmap(TSectionList &list, const QString &source, int &transp)
{
    // An empty SRC loads nothing and is not cached.
    if (source.isEmpty())
        return nullptr;
    RenderLoader &loader = list.Loader();
    // The cache key is the expanded name, so one picture used by several pages is decoded once.
    const QString name = loader.ExpandURL(source);
    TStringBitmapList &cache = *list.BitmapList;
    if (TBitmapItem *item = cache.Find(name)) {
        // A hit resets the entry's age and reports a transparent GIF as 2. If TRANSP is asked of a
        // picture cached without a mask, a mask is built from its bottom-left pixel and stored in
        // the shared item.
        cache.Use(item);
        if (item->Transp == 2)
            transp = 2;
        if (transp == 1 && item->Mask.isNull() && !item->Picture.isNull()) {
            item->SetMask(MakeMask(item->Picture, item->Picture.pixel(0, item->Picture.height() - 1)));
            item->Transp = 1;
        }
        return item;
    }
    QImage pic;
    QImage mask;
    int colour = -1;
    // The owner answers first; colour starts at -1, meaning none. A colour the owner names gives a
    // mask and sets transp to 2; otherwise TRANSP masks by the bottom-left pixel.
    if (loader.RequestPicture(source, colour, pic)) {
        if (!pic.isNull()) {
            if (colour >= 0) {
                mask = MakeMask(pic, TColor(colour));
                transp = 2;
            } else if (transp == 1) {
                mask = MakeMask(pic, pic.pixel(0, pic.height() - 1));
            }
        }
    } else {
        // An aborted load returns null without caching anything, so the picture is tried again on
        // a later load.
        if (loader.LoadAborted())
            return nullptr;
        if (IsRemoteName(name)) {
            // A remote picture is fetched to a temporary file named with the link's extension, so
            // that LoadImageFromFile picks the right decoder. The bare temp file is removed first,
            // and the copy is removed after decoding or after a failed fetch.
            QString tmp = RendererTempFile();
            if (tmp.isEmpty())
                return nullptr;
            QFile::remove(tmp);
            const QString ext = LinkExtension(name);
            tmp += ext;
            if (!loader.FetchToFile(name, tmp)) {
                QFile::remove(tmp);
                return nullptr;
            }
            pic = loadLocal(tmp, ext, transp, mask);
            QFile::remove(tmp);
        } else {
            pic = loadLocal(name, LinkExtension(name), transp, mask);
        }
    }
    // Failed loads are not cached and are retried on each request.
    if (pic.isNull())
        return nullptr;
    auto item = std::make_unique<TBitmapItem>();
    item->Picture = pic;
    item->SetMask(mask);
    // Transp is 0 whenever no mask was made, whatever the caller asked for.
    item->Transp = mask.isNull() ? 0 : transp;
    return cache.Add(name, std::move(item));
}

// ---- TImageObj ------------------------------------------------------------

TImageObj::TImageObj(int pos, const TAttributeList &attrs) : Pos(pos)
{
    // Attributes are taken in order, so a repeated one overrides the earlier value.
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        switch (a.AttrCode) {
        case SrcSy: Source = a.StrValue; break;
        case AltSy: Alt = a.StrValue; break;
        case AlignSy: {
            // An unknown alignment value means bottom, which is also the field's default.
            const QString s = a.StrValue.toUpper();
            if (s == QLatin1String("TOP"))
                ImageAlign = ATop;
            else if (s == QLatin1String("MIDDLE"))
                ImageAlign = AMiddle;
            else if (s == QLatin1String("LEFT"))
                ImageAlign = ALeft;
            else if (s == QLatin1String("RIGHT"))
                ImageAlign = ARight;
            else
                ImageAlign = ABottom;
            break;
        }
        // Only BORDER=0 turns the border off; any other number leaves it on.
        case BorderSy: NoBorder = a.NumValue == 0; break;
        case WidthSy: SpecWidth = a.NumValue; break;
        case HeightSy: SpecHeight = a.NumValue; break;
        case TranspSy: Transparent = true; break;
        case IsMapSy: IsMap = true; break;
        case UseMapSy: {
            UseMap = true;
            // Map names are compared trimmed and upper-cased, with one leading '#' removed: "#nav
            // " gives "NAV", while a lone "#" is kept.
            MapName = TrimBlanks(a.StrValue).toUpper();
            if (MapName.size() > 1 && MapName.startsWith(QLatin1Char('#')))
                MapName.remove(0, 1);
            break;
        }
        // HSPACE is taken as its absolute value and capped at 20, so -30 gives 20.
        case HSpaceSy: HSpace = std::min(20, std::abs(a.NumValue)); break;
        default: break;
        }
    }
    // A size is used only when both WIDTH and HEIGHT are positive; otherwise both become 0 and the
    // natural size is used.
    if (SpecWidth <= 0 || SpecHeight <= 0) {
        SpecWidth = 0;
        SpecHeight = 0;
    }
}

void TImageObj::SetSize(TSectionList &list, RenderCanvas &canvas, const TFontObj *run)
{
    // The picture is fetched once per object. A failed fetch leaves Item null, so the fetch is
    // tried again at the next sizing.
    if (list.ShowImages && !Item) {
        int transp = Transparent ? 1 : 0;
        Item = GetTheBitmap(list, Source, transp);
    }
    const QImage *pic;
    if (!list.ShowImages) {
        pic = &PlaceholderPicture();
        RealPicture = false;
        ErrorPicture = false;
    } else if (Item) {
        pic = &Item->Picture;
        RealPicture = true;
        ErrorPicture = false;
    } else {
        pic = &FailedPicture();
        RealPicture = false;
        ErrorPicture = true;
    }
    // The requested size applies only to a real picture, since placeholder and failed pictures
    // keep their own. SpecHeight is positive whenever SpecWidth is, because the constructor zeros
    // them together.
    if (RealPicture && SpecWidth > 0) {
        PicWidth = SpecWidth;
        PicHeight = SpecHeight;
    } else {
        PicWidth = pic->width();
        PicHeight = pic->height();
    }
    const bool inLink = run && !run->UrlTarget.URL.isEmpty();
    // A real picture is framed only inside a link, and not with BORDER=0. A placeholder or failed
    // picture is framed when it has ALT text or a link, whatever BORDER says. The frame is one
    // pixel wide on each side.
    HasBorder = RealPicture ? (inLink && !NoBorder) : (!Alt.isEmpty() || inLink);
    ImageWidth = PicWidth + (HasBorder ? 2 : 0);
    ImageHeight = PicHeight + (HasBorder ? 2 : 0);
    if (!RealPicture && !Alt.isEmpty() && run) {
        canvas.SetFont(run->TheFont);
        ImageWidth += canvas.TextWidth(Alt) + 4;
        ImageHeight = std::max(ImageHeight, canvas.Metrics().Height);
    }
    Sized = true;
}

void TImageObj::Draw(TSectionList &list, RenderCanvas &canvas, int x, const TFontObj *run, int baseline, int topY)
{
    const QImage *img;
    // Drawing uses Drawable, the masked copy, rather than Picture.
    if (!list.ShowImages)
        img = &PlaceholderPicture();
    else if (Item)
        img = &Item->Drawable;
    else
        img = &FailedPicture();
    int y;
    // Middle alignment centres the box on the run's text: baseline 100, descent 4, text height 16
    // and a box 20 high give y = 100 + 4 - 8 - 10 = 86. Bottom alignment stands the box on the
    // baseline, and top or floating pictures use topY.
    if (ImageAlign == AMiddle && run)
        y = baseline + run->Descent - run->tmHeight / 2 - ImageHeight / 2;
    else if (ImageAlign == ABottom || (ImageAlign == AMiddle && !run))
        y = baseline - ImageHeight;
    else
        y = topY;
    const int b = HasBorder ? 1 : 0;
    // DrawX and DrawYY mark the picture inside its frame, in document Y (screen y plus YOff), for
    // PtInImage.
    DrawX = x + b;
    DrawYY = y + b + list.YOff;
    if (!img->isNull())
        canvas.DrawImage(QRect(x + b, y + b, PicWidth, PicHeight), *img);
    // The frame takes the run's font colour, or the list's colour when there is no run.
    const TColor color = run ? run->TheFont.Color : list.FontColor;
    if (HasBorder)
        canvas.FrameRect(QRect(x, y, ImageWidth, ImageHeight), color);
    if (!RealPicture && !Alt.isEmpty() && run) {
        canvas.SetFont(run->TheFont);
        const TTextMetric tm = canvas.Metrics();
        // The ALT text is centred vertically in the box and starts 2 pixels right of the picture.
        const int ty = y + (ImageHeight - tm.Height) / 2 + tm.Ascent;
        canvas.TextOut(x + b + PicWidth + 2, ty, Alt);
    }
}

// ---- TImageList -----------------------------------------------------------

TImageObj *TImageList::FindImage(int pos) const
{
    // This is a linear search; Pos is the index of the image's placeholder in its section.
    for (auto &i : Items)
        if (i->Pos == pos)
            return i.get();
    return nullptr;
}

int TImageList::GetImageHeight(int pos, TImageObj::Align &align) const
{
    // With no image at pos, align is left unchanged and 0 is returned.
    if (TImageObj *i = FindImage(pos)) {
        align = i->ImageAlign;
        return i->ImageHeight;
    }
    return 0;
}

int TImageList::GetWidthAt(int pos, TImageObj::Align &align) const
{
    if (TImageObj *i = FindImage(pos)) {
        align = i->ImageAlign;
        return i->ImageWidth;
    }
    return 0;
}

int TImageList::PtInImage(int x, int docY, int &ix, int &iy, TImageObj **image) const
{
    for (auto &i : Items) {
        // Only the picture is tested, not its frame, at the place Draw last used. The first match
        // wins and gives its Pos and the offset within it; no match gives -1.
        if (x >= i->DrawX && x < i->DrawX + i->PicWidth && docY >= i->DrawYY && docY < i->DrawYY + i->PicHeight) {
            ix = x - i->DrawX;
            iy = docY - i->DrawYY;
            if (image)
                *image = i.get();
            return i->Pos;
        }
    }
    return -1;
}

int TImageList::FindImageDistance(int pos) const
{
    // Only images at or after pos count, so one exactly at pos gives 0, and 9999 means none.
    int best = 9999;
    for (auto &i : Items)
        if (i->Pos >= pos && i->Pos - pos < best)
            best = i->Pos - pos;
    return best;
}

// ---- TMapItem -------------------------------------------------------------

void TMapItem::AddArea(const TAttributeList &attrs)
{
    Area area;
    QString shape;
    QString coords;
    bool noHref = false;
    // Later attributes override earlier ones, and NOHREF clears the link whatever its position
    // among them.
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        switch (a.AttrCode) {
        case HrefSy: area.Href = a.StrValue; break;
        // Only the first four letters are compared, so "circle" and "circ" match alike. Any other
        // shape, or none, is a rectangle.
        case ShapeSy: shape = a.StrValue.left(4).toLower(); break;
        case CoordsSy: coords = a.StrValue; break;
        case NoHrefSy: noHref = true; break;
        case TargetSy: area.Target = a.StrValue; break;
        default: break;
        }
    }
    if (noHref)
        area.Href.clear();
    std::vector<int> n;
    // Each piece is cut to 15 characters and trimmed. An empty piece ends parsing, at most 201
    // numbers are read, and a piece that is not a number counts as 0.
    for (const QString &piece : coords.split(QLatin1Char(','))) {
        const QString p = piece.left(15).trimmed();
        if (p.isEmpty() || n.size() >= 201)
            break;
        bool ok = false;
        const int v = p.toInt(&ok);
        n.push_back(ok ? v : 0);
    }
    // A circle x,y,r becomes the ellipse in its bounding square, so "50,50,10" gives a 21x21
    // square at 40,40.
    if (shape == QLatin1String("circ")) {
        if (n.size() < 3)
            return;
        const int r = n[2];
        area.Region = QRegion(QRect(n[0] - r, n[1] - r, 2 * r + 1, 2 * r + 1), QRegion::Ellipse);
    } else if (shape == QLatin1String("poly")) {
        // A polygon needs at least three points, and an unpaired last number is ignored.
        if (n.size() < 6)
            return;
        QPolygon poly;
        for (size_t i = 0; i + 1 < n.size(); i += 2)
            poly << QPoint(n[i], n[i + 1]);
        area.Region = QRegion(poly, Qt::WindingFill);
    } else {
        // Both corners of a rectangle lie inside it, as QRect(QPoint, QPoint) is inclusive. Too
        // few numbers for any shape drop the area.
        if (n.size() < 4)
            return;
        area.Region = QRegion(QRect(QPoint(n[0], n[1]), QPoint(n[2], n[3])));
    }
    Areas.push_back(std::move(area));
}

bool TMapItem::GetURL(int x, int y, TUrlTarget &result) const
{
    // Areas are searched in the order they were added, and the first one containing the point
    // decides, so a NOHREF area hides any later area beneath it.
    for (const Area &a : Areas) {
        if (a.Region.contains(QPoint(x, y))) {
            if (a.Href.isEmpty())
                return false;
            result.URL = a.Href;
            result.Target = a.Target;
            return true;
        }
    }
    return false;
}
