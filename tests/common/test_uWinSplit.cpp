/*
 * Tests TWinSplit, a splitter bar that resizes a target widget docked beside it. Mouse events are
 * built by hand and sent straight to the bar, so each drag (press, optional move, release) runs
 * synchronously. A table of drags checks the resize and the minimum size. Further tests check the
 * cursor for each alignment, the refusal of a client-aligned target, how the minimum and maximum
 * setters limit each other, and fitting an oversized target into its parent.
 */
#include "uWinSplit.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {
void mouse(QWidget &w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Both the local position and its global mapping go into the event, and sendEvent delivers it
    // at once, without the event loop.
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, buttons, mods);
    QApplication::sendEvent(&w, &e);
}

// A form with a left dock area 100 wide and its 7-pixel bar beside it.
struct Form
{
    // Builds a 400x300 form with a 100-wide left target, the 7-pixel bar at x=100 and a 50-pixel
    // minimum. Showing the form makes the geometry and mapToGlobal real.
    Form()
    {
        form.resize(400, 300);
        target.setGeometry(0, 0, 100, 300);
        bar.setGeometry(100, 0, 7, 300);
        bar.SetMinTargetSize(50);
        bar.SetTargetControl(&target, alLeft);
        form.show();
    }
    void drag(int dx, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Press and release positions are in bar coordinates. The move is skipped for dx 0, so
        // that case is a plain click.
        mouse(bar, QEvent::MouseButtonPress, {0, 10}, Qt::LeftButton, Qt::LeftButton, mods);
        if (dx != 0)
            mouse(bar, QEvent::MouseMove, {dx, 10}, Qt::NoButton, Qt::LeftButton, mods);
        mouse(bar, QEvent::MouseButtonRelease, {dx, 10}, Qt::LeftButton, Qt::NoButton, mods);
    }
    QWidget form;
    QWidget target{&form};
    TWinSplit bar{&form};
};
}

TEST(WinSplit, DragsResizeWithinLimits)
{
    const struct
    {
        int dx;
        Qt::KeyboardModifiers mods;
        // Expected target width after the drag.
        int width;
    } cases[] = {
        {0, Qt::NoModifier, 100},
        {40, Qt::NoModifier, 140},
        {-30, Qt::NoModifier, 70},
        {-200, Qt::NoModifier, 50},
        {40, Qt::ShiftModifier, 100},
    };
    // Each case gets a fresh form, so it starts from width 100. Case -200 would give 100 - 200 =
    // -100 but stops at the minimum of 50. A shift-drag of 40 leaves the width at 100. Every drag
    // ends with the bar no longer splitting.
    for (const auto &c : cases) {
        Form f;
        f.drag(c.dx, c.mods);
        EXPECT_EQ(f.target.width(), c.width) << c.dx;
        EXPECT_FALSE(f.bar.Splitting());
    }
}

TEST(WinSplit, TargetsAndLimitSetters)
{
    Form f;
    // A left-aligned target gives a horizontal split cursor.
    EXPECT_EQ(f.bar.cursor().shape(), Qt::SplitHCursor);
    // A client-aligned target is refused: the bar drops its target, its alignment becomes alNone
    // and its cursor becomes the plain arrow.
    f.bar.SetTargetControl(&f.target, alClient);
    EXPECT_EQ(f.bar.TargetControl(), nullptr);
    EXPECT_EQ(f.bar.Align(), alNone);
    EXPECT_EQ(f.bar.cursor().shape(), Qt::ArrowCursor);
    f.bar.SetTargetControl(&f.target, alTop);
    EXPECT_EQ(f.bar.cursor().shape(), Qt::SplitVCursor);

    TWinSplit s;
    // The setters keep minimum at or below maximum. A minimum of 150 above the maximum of 100 is
    // cut to 100, and a maximum of 5 below the minimum of 10 is raised to 10.
    s.SetMaxTargetSize(100);
    s.SetMinTargetSize(150);
    EXPECT_EQ(s.MinTargetSize(), 100u);
    s.SetMinTargetSize(10);
    s.SetMaxTargetSize(5);
    EXPECT_EQ(s.MaxTargetSize(), 10u);
}

TEST(WinSplit, FitTargetToParent)
{
    QWidget form;
    form.resize(300, 200);
    QWidget target(&form);
    target.setGeometry(0, 0, 350, 200);
    TWinSplit bar(&form);
    bar.SetTargetControl(&target, alRight);
    // Without SetParentSize(true), fitting leaves the 350-wide target wider than its 300-wide
    // parent; with it, the width drops to 280.
    bar.FitTargetToParent();
    EXPECT_EQ(target.width(), 350);
    bar.SetParentSize(true);
    bar.FitTargetToParent();
    EXPECT_EQ(target.width(), 280);
}
