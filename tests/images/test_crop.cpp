/*
 * Tests the interactive crop tool: TCropTool edits an image in place and reports to an ICropView,
 * here FakeView, which records every label, cursor, scroll and timer call so the tests can check
 * them. SetCropping(true) draws a default frame into the image; HitTestCrop sets CropHitType and
 * the cursor; MouseDown, MouseMove and MouseUp drag the chosen handle or the whole rectangle;
 * CropTo copies the covered pixels. Rectangles run (left, top, right, bottom) with right and
 * bottom excluded, and drawing a frame a second time erases it, which the tests use to compare the
 * image with a fresh pattern.
 */
#include "ucrop.h"

#include <gtest/gtest.h>

namespace {

// Stores whatever the tool sets and returns fixed answers: scroll (0,0) and a 100 by 100 box
// unless a test changes them.
class FakeView : public ICropView {
public:
    QString area, width, height;
    TCropCursor cursor = TCropCursor::Default;
    QPoint scroll;
    QSize box{100, 100};
    bool labelsEnabled = false;
    // Counts calls to ResetAutoSaveTimer.
    int autoSaveResets = 0;
    bool autoPreview = false;

    void SetCropLabels(const QString &a, const QString &w, const QString &h) override
    {
        area = a;
        width = w;
        height = h;
    }
    void SetCropCursor(TCropCursor c) override { cursor = c; }
    QPoint ScrollPosition() const override { return scroll; }
    void SetScrollPosition(const QPoint &p) override { scroll = p; }
    QSize BoxSize() const override { return box; }
    void SetCropLabelsEnabled(bool e) override { labelsEnabled = e; }
    void ResetAutoSaveTimer() override { ++autoSaveResets; }
    bool AutomaticallyPreview() const override { return autoPreview; }
    void ImageChanged() override {}
};

// The colour of each pixel depends on x and y, so a stray frame pixel or a copy taken from the
// wrong offset breaks equality with a fresh pattern.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return img;
}

// The tool writes into the fixture's image, so each test starts from a new 200 by 100 pattern and
// a new view.
class Crop : public ::testing::Test {
protected:
    void SetUp() override { image = pattern(200, 100); }
    QImage image;
    FakeView view;
};

} // namespace

// Handles are 6 by 6 squares: 0 is the top-left corner, 1 the top middle around x = (10 + 110) / 2
// = 60, 4 the bottom-right corner and 7 the left middle around y = 45. Hit types run one above the
// handle index, 9 means inside and 0 means nothing was hit.
TEST(CropHandles, Geometry)
{
    const auto h = CropHandles({10, 20, 110, 70});
    EXPECT_EQ(h[0], (TCropRect{10, 20, 16, 26}));
    EXPECT_EQ(h[1], (TCropRect{57, 20, 63, 26}));
    EXPECT_EQ(h[4], (TCropRect{104, 64, 110, 70}));
    EXPECT_EQ(h[7], (TCropRect{10, 42, 16, 48}));
    EXPECT_EQ(CropCursorFor(1), TCropCursor::SizeNWSE);
    EXPECT_EQ(CropCursorFor(6), TCropCursor::SizeNS);
    EXPECT_EQ(CropCursorFor(7), TCropCursor::SizeNESW);
    EXPECT_EQ(CropCursorFor(8), TCropCursor::SizeWE);
    EXPECT_EQ(CropCursorFor(9), TCropCursor::Hand);
    EXPECT_EQ(CropCursorFor(0), TCropCursor::Default);
}

// At scroll (0,0) with a 100 by 100 box, the default rectangle is (5,5) to (50,50).
TEST_F(Crop, TurningOnGivesTheDefaultRectangle)
{
    TCropTool tool(image, view);
    tool.SetCropping(true);
    EXPECT_EQ(tool.CropRect, (TCropRect{5, 5, 50, 50}));
    EXPECT_EQ(view.area, QStringLiteral("Area : 5,5 to 50,50"));
    EXPECT_EQ(view.width, QStringLiteral("Width : 45"));
    EXPECT_EQ(view.height, QStringLiteral("Height : 45"));
    EXPECT_TRUE(view.labelsEnabled);
    // The frame is drawn into the image itself, so the image differs until cropping is turned off.
    EXPECT_NE(image, pattern(200, 100));
    // Turning it off erases the frame: the image is whole again.
    tool.SetCropping(false);
    EXPECT_EQ(image, pattern(200, 100));
}

TEST_F(Crop, DefaultRectangleFollowsScrollAndIsClamped)
{
    QImage small = pattern(30, 30);
    view.scroll = {0, 0};
    TCropTool tool(small, view);
    tool.SetCropping(true);
    // The right and bottom edges may reach the size, so the last column and
    // row can be cropped.
    EXPECT_EQ(tool.CropRect, (TCropRect{5, 5, 30, 30}));

    QImage big = pattern(200, 100);
    view.scroll = {20, 10};
    TCropTool scrolled(big, view);
    scrolled.SetCropping(true);
    // The default rectangle is offset by the scroll (20,10): (5+20, 5+10) to (50+20, 50+10).
    EXPECT_EQ(scrolled.CropRect, (TCropRect{25, 15, 70, 60}));
}

// (110,40) gives 0 although 110 is the right edge, so handle squares exclude their own right and
// bottom; (109,69) is still inside the bottom-right handle. The cursor must follow each hit type.
TEST_F(Crop, HitTestPicksHandlesInsideAndOutside)
{
    TCropTool tool(image, view);
    tool.CropRect = {10, 20, 110, 70};
    struct Case {
        QPoint p;
        int type;
    } cases[] = {{{11, 21}, 1}, {{60, 22}, 2}, {{108, 21}, 3}, {{108, 45}, 4}, {{109, 69}, 5},
                 {{60, 68}, 6},  {{11, 68}, 7}, {{12, 44}, 8},  {{50, 40}, 9},  {{110, 40}, 0}, {{5, 5}, 0}};
    for (const Case &c : cases) {
        tool.HitTestCrop(c.p);
        EXPECT_EQ(tool.CropHitType, c.type) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(view.cursor, CropCursorFor(c.type));
    }
}

TEST_F(Crop, DraggingTopLeftPastBottomRightFlips)
{
    TCropTool tool(image, view);
    tool.SetCropping(true); // (5,5)-(50,50)
    tool.HitTestCrop({6, 6});
    ASSERT_EQ(tool.CropHitType, 1);
    tool.MouseDown({6, 6});
    tool.MouseMove({80, 90}, true);
    tool.MouseUp({80, 90});
    // Dragging the top-left corner past (50,50) normalises the rectangle: the old bottom-right
    // becomes the new top-left.
    EXPECT_EQ(tool.CropRect, (TCropRect{50, 50, 80, 90}));
    // Only the crop frame remains: erasing it restores the picture.
    tool.DrawCrop(tool.CropRect);
    EXPECT_EQ(image, pattern(200, 100));
}

TEST_F(Crop, MovingAgainstTheEdgeShrinks)
{
    TCropTool tool(image, view);
    tool.SetCropping(true);
    tool.HitTestCrop({25, 25});
    ASSERT_EQ(tool.CropHitType, 9);
    tool.MouseDown({25, 25});
    tool.MouseMove({190, 25}, true);
    tool.MouseUp({190, 25});
    // A move of +165 takes left from 5 to 170, but right stops at the image width of 200 instead
    // of 215, so the width falls from 45 to 30 rather than the rectangle being pushed back.
    EXPECT_EQ(tool.CropRect, (TCropRect{170, 5, 200, 50}));
}

// Pressing and releasing at the same point must leave the rectangle unchanged and the image
// restorable.
TEST_F(Crop, ClickWithoutMovingKeepsTheRectangle)
{
    TCropTool tool(image, view);
    tool.SetCropping(true);
    tool.HitTestCrop({25, 25});
    tool.MouseDown({25, 25});
    tool.MouseUp({25, 25});
    EXPECT_EQ(tool.CropRect, (TCropRect{5, 5, 50, 50}));
    tool.SetCropping(false);
    EXPECT_EQ(image, pattern(200, 100));
}

TEST_F(Crop, CopyExcludesRightAndBottomAndCanReachTheEdge)
{
    TCropTool tool(image, view);
    tool.SetCropping(true);
    tool.DrawCrop(tool.CropRect); // erase the default frame
    tool.CropRect = {10, 20, 110, 70};
    tool.DrawCrop(tool.CropRect);
    const QImage part = tool.CropTo();
    // Right and bottom are excluded, so (10,20) to (110,70) gives 100 by 50.
    EXPECT_EQ(part.size(), QSize(100, 50));
    EXPECT_EQ(part, pattern(200, 100).copy(10, 20, 100, 50));

    tool.DrawCrop(tool.CropRect);
    // A rectangle reaching (200,100) copies the last column and row: 50 by 40. CropTo returns
    // clean pixels even while the frame is drawn.
    tool.CropRect = {150, 60, 200, 100};
    tool.DrawCrop(tool.CropRect);
    const QImage corner = tool.CropTo();
    EXPECT_EQ(corner, pattern(200, 100).copy(150, 60, 50, 40));
}

TEST_F(Crop, DragScrollsThePointerIntoView)
{
    view.box = {50, 50};
    TCropTool tool(image, view);
    tool.SetCropping(true);
    tool.HitTestCrop({120, 80});
    tool.MouseDown({120, 80});
    tool.MouseMove({150, 90}, true);
    // With a 50 by 50 box, dragging to (150,90) scrolls the view to that point.
    EXPECT_EQ(view.scroll, QPoint(150, 90));
}
