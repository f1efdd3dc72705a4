/*
 * A crop tool that draws its frame on the image by XOR-inverting pixels, so that drawing the same
 * rectangle twice erases it. Mouse hover hit-tests the crop rectangle to choose a cursor: 0 is
 * outside, 1 to 8 are the handles clockwise from the top-left, and 9 is the body. A drag then
 * resizes or moves the rectangle into DragRect, erasing the previous drag frame before each new
 * one is drawn. On release, DragRect becomes CropRect. CropTo copies the image inside CropRect
 * with the frame removed. Every DrawCrop call toggles the frame, so the calls must stay paired.
 */
#include "ucrop.h"

#include <set>

TCropRect NormaliseRect(const TCropRect &r)
{
    TCropRect n = r;
    if (n.Left > n.Right)
        std::swap(n.Left, n.Right);
    if (n.Top > n.Bottom)
        std::swap(n.Top, n.Bottom);
    return n;
}

std::array<TCropRect, 8> CropHandles(const TCropRect &r)
{
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    const int mx = L + (R - L) / 2;
    const int my = T + (B - T) / 2;
    // Eight 6x6 squares, clockwise from the top-left corner. Their order gives hit types 1 to 8.
    // For example, (0, 0, 100, 40) puts handle 2 at (47, 0, 53, 6).
    return {{
        {L, T, L + 6, T + 6},
        {mx - 3, T, mx + 3, T + 6},
        {R - 6, T, R, T + 6},
        {R - 6, my - 3, R, my + 3},
        {R - 6, B - 6, R, B},
        {mx - 3, B - 6, mx + 3, B},
        {L, B - 6, L + 6, B},
        {L, my - 3, L + 6, my + 3},
    }};
}

TCropCursor CropCursorFor(int hitType)
{
    switch (hitType) {
    case 1:
    case 5:
        return TCropCursor::SizeNWSE;
    case 2:
    case 6:
        return TCropCursor::SizeNS;
    case 3:
    case 7:
        return TCropCursor::SizeNESW;
    case 4:
    case 8:
        return TCropCursor::SizeWE;
    case 9:
        return TCropCursor::Hand;
    default:
        return TCropCursor::Default;
    }
}

void TCropTool::invertPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    // Only the low 24 bits are flipped, so alpha is kept and a second flip restores the pixel.
    m_image.setPixel(x, y, m_image.pixel(x, y) ^ 0x00FFFFFFu);
}

void TCropTool::invertFrame(const TCropRect &r)
{
    if (m_image.format() != QImage::Format_RGB32 && m_image.format() != QImage::Format_ARGB32)
        m_image = m_image.convertToFormat(QImage::Format_RGB32);
    // Every pixel of the frame and the handles is inverted exactly once, so a
    // second drawing of the same rectangle restores the image.
    std::set<std::pair<int, int>> pixels;
    for (int x = r.Left; x < r.Right; ++x) {
        pixels.insert({x, r.Top});
        // Right and Bottom are exclusive, so the frame's last column and row are Right - 1 and
        // Bottom - 1.
        pixels.insert({x, r.Bottom - 1});
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
        pixels.insert({r.Left, y});
        pixels.insert({r.Right - 1, y});
    }
    for (const TCropRect &h : CropHandles(r))
        for (int y = h.Top; y < h.Bottom; ++y)
            for (int x = h.Left; x < h.Right; ++x)
                pixels.insert({x, y});
    for (const auto &[x, y] : pixels)
        invertPixel(x, y);
    m_view.ImageChanged();
}

// r is clamped to the image and normalised in place, so the caller's rectangle is changed too.
void TCropTool::DrawCrop(TCropRect &r)
{
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, m_image.width());
    r.Bottom = std::min(r.Bottom, m_image.height());
    r = NormaliseRect(r);
    m_view.SetCropLabels(QStringLiteral("Area : %1,%2 to %3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom),
                         QStringLiteral("Width : %1").arg(r.Right - r.Left),
                         QStringLiteral("Height : %1").arg(r.Bottom - r.Top));
    invertFrame(r);
}

void TCropTool::HitTestCrop(const QPoint &p)
{
    CropHitType = 0;
    const TCropRect &r = CropRect;
    // Handles lie inside the rectangle, so they are tested only once the point is known to be in
    // the body. The first matching handle replaces type 9.
    if (p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom) {
        CropHitType = 9;
        const auto handles = CropHandles(r);
        for (int i = 0; i < 8; ++i) {
            const TCropRect &h = handles[size_t(i)];
            if (p.x() >= h.Left && p.x() < h.Right && p.y() >= h.Top && p.y() < h.Bottom) {
                CropHitType = i + 1;
                break;
            }
        }
    }
    m_view.SetCropCursor(CropCursorFor(CropHitType));
}

QImage TCropTool::CropTo()
{
    CropRect = NormaliseRect(CropRect);
    TCropRect r = CropRect;
    // The frame is on the image at this point, so the first call erases it, the copy is taken
    // without it, and the second call draws it back.
    DrawCrop(r);
    const QImage part = m_image.copy(CropRect.Left, CropRect.Top, CropRect.Right - CropRect.Left,
                                     CropRect.Bottom - CropRect.Top);
    DrawCrop(r);
    return part;
}

void TCropTool::ScrollIntoView(const QPoint &p)
{
    QPoint scroll = m_view.ScrollPosition();
    const QSize box = m_view.BoxSize();
    // When the point is past the right edge of the visible box or left of the scroll position, the
    // view scrolls so that the point is at its left edge. The vertical test works the same way.
    if (p.x() - scroll.x() > box.width() || scroll.x() > p.x())
        scroll.setX(p.x());
    if (p.y() - scroll.y() > box.height() || scroll.y() > p.y())
        scroll.setY(p.y());
    if (scroll != m_view.ScrollPosition())
        m_view.SetScrollPosition(scroll);
}

void TCropTool::SetCropping(bool on)
{
    Cropping = on;
    if (!CropRect.IsSet()) {
        const QPoint scroll = m_view.ScrollPosition();
        // A crop with no rectangle yet starts as a 45x45 box, inset 5 pixels from the visible
        // top-left.
        CropRect = {scroll.x() + 5, scroll.y() + 5, scroll.x() + 50, scroll.y() + 50};
    }
    // This call toggles the frame: it draws the frame when cropping is turned on and erases it
    // when cropping is turned off.
    DrawCrop(CropRect);
    m_view.ResetAutoSaveTimer();
    m_view.SetCropLabelsEnabled(on);
}

void TCropTool::ImageReplaced()
{
    // DragRect is reset without erasing anything, because its frame belonged to the old image.
    DragRect = {};
}

void TCropTool::MouseDown(const QPoint &p)
{
    if (!Cropping)
        return;
    m_pressed = true;
    m_moved = false;
    // The crop frame is erased during the drag. MouseUp redraws it if the drag comes to nothing.
    if (CropRect.IsSet())
        DrawCrop(CropRect);
    // CropHitType comes from the last hover test. Outside the rectangle a new one starts at the
    // press point, and on the body the grab point is recorded for a move.
    if (CropHitType == 0)
        m_pressPoint = p;
    else if (CropHitType == 9)
        GrabPoint = p;
}

void TCropTool::MouseMove(const QPoint &p, bool leftButtonDown)
{
    if (!Cropping)
        return;
    if (!leftButtonDown || !m_pressed) {
        if (CropRect.IsSet())
            HitTestCrop(p);
        return;
    }
    m_moved = true;
    // The pointer may reach the width and height so the last column and row
    // can be taken in.
    const int x = std::clamp(p.x(), 0, m_image.width());
    const int y = std::clamp(p.y(), 0, m_image.height());
    // Right >= 0 is used to mean that a drag frame is on screen and must be erased before the new
    // one is drawn.
    if (DragRect.Right >= 0)
        DrawCrop(DragRect);
    const int L = CropRect.Left, T = CropRect.Top, R = CropRect.Right, B = CropRect.Bottom;
    TCropRect n;
    switch (CropHitType) {
    // Each handle moves only its own edges, using the fixed CropRect, so the result depends on the
    // pointer alone and not on earlier moves.
    case 1: n = {x, y, R, B}; break;
    case 2: n = {L, y, R, B}; break;
    case 3: n = {L, y, x, B}; break;
    case 4: n = {L, T, x, B}; break;
    case 5: n = {L, T, x, y}; break;
    case 6: n = {L, T, R, y}; break;
    case 7: n = {x, T, R, y}; break;
    case 8: n = {x, T, R, B}; break;
    case 9: {
        // The offset is taken from the grab point, not from the last move. For example, a grab at
        // (10, 10) and the pointer at (15, 12) shift CropRect by (5, 2).
        const int dx = x - GrabPoint.x();
        const int dy = y - GrabPoint.y();
        n = {L + dx, T + dy, R + dx, B + dy};
        break;
    }
    default: n = {m_pressPoint.x(), m_pressPoint.y(), x, y}; break;
    }
    DrawCrop(n);
    // DrawCrop has clamped and normalised n, so DragRect holds the rectangle exactly as drawn and
    // the next erase matches it.
    DragRect = n;
    ScrollIntoView({x, y});
}

void TCropTool::MouseUp(const QPoint &)
{
    if (!Cropping || !m_pressed)
        return;
    m_pressed = false;
    const bool singlePoint = DragRect.Left == DragRect.Right && DragRect.Top == DragRect.Bottom;
    // A click, a drag that was never drawn, or a zero-size drag erases any drag frame and redraws
    // the crop frame that MouseDown removed.
    if (!m_moved || !DragRect.IsSet() || singlePoint) {
        if (DragRect.IsSet() && DragRect.Right >= 0)
            DrawCrop(DragRect);
        DragRect = {};
        DrawCrop(CropRect);
        return;
    }
    // The drag's frame stays on the image and becomes the crop's frame.
    CropRect = NormaliseRect(DragRect);
    DragRect = {};
    if (m_view.AutomaticallyPreview())
        m_view.ResetAutoSaveTimer();
}
