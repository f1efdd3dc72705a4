#pragma once
// The image lab's crop rectangle: eight grab handles, the inverted frame drawn
// into the source image, hit testing, dragging and copying the cropped area.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>

// Left, top, right, bottom in image pixels; right and bottom are exclusive.
struct TCropRect {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;

    bool IsSet() const { return Left != -1 || Top != -1 || Right != -1 || Bottom != -1; }
    friend bool operator==(const TCropRect &, const TCropRect &) = default;
};

// Swaps left/right and top/bottom when reversed.
TCropRect NormaliseRect(const TCropRect &r);

// The eight 6 x 6 handles, types 1 to 8 at indexes 0 to 7.
std::array<TCropRect, 8> CropHandles(const TCropRect &r);

enum class TCropCursor { Default, SizeNWSE, SizeNS, SizeNESW, SizeWE, Hand };

// The cursor of a hit type (0 outside, 1 to 8 a handle, 9 inside).
TCropCursor CropCursorFor(int hitType);

// What the crop tool needs of the lab's source pane.
class ICropView {
public:
    virtual ~ICropView() = default;
    virtual void SetCropLabels(const QString &area, const QString &width, const QString &height) = 0;
    virtual void SetCropCursor(TCropCursor cursor) = 0;
    virtual QPoint ScrollPosition() const = 0;
    virtual void SetScrollPosition(const QPoint &position) = 0;
    virtual QSize BoxSize() const = 0;
    virtual void SetCropLabelsEnabled(bool enabled) = 0;
    virtual void ResetAutoSaveTimer() = 0;
    virtual bool AutomaticallyPreview() const = 0;
    virtual void ImageChanged() = 0;
};

class TCropTool {
public:
    TCropTool(QImage &image, ICropView &view) : m_image(image), m_view(view) {}

    TCropRect CropRect;
    TCropRect DragRect;
    int CropHitType = 0;
    QPoint GrabPoint;
    bool Cropping = false;

    // Clamps R in place to the image (right and bottom may reach the width
    // and height, so the last column and row can be cropped), normalises it,
    // writes the labels and inverts the frame and handles. Drawing the same
    // rectangle twice restores the image.
    void DrawCrop(TCropRect &r);
    void HitTestCrop(const QPoint &p);
    QImage CropTo();
    void ScrollIntoView(const QPoint &p);

    // "&Crop" turned on or off.
    void SetCropping(bool on);
    // Another image was opened: the drag is forgotten, the crop kept.
    void ImageReplaced();

    void MouseDown(const QPoint &p);
    void MouseMove(const QPoint &p, bool leftButtonDown);
    void MouseUp(const QPoint &p);

private:
    void invertFrame(const TCropRect &r);
    void invertPixel(int x, int y);

    QImage &m_image;
    ICropView &m_view;
    QPoint m_pressPoint;
    bool m_pressed = false;
    bool m_moved = false;
};
