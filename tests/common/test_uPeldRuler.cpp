/*
 * Renders a TPeldRuler and a TGradPanel off screen with grab() and checks single pixels: long
 * ruler ticks reach higher than short ones over the fill colour, and the vertical orientation
 * swaps the sizes so the 20-pixel thickness becomes the width. The panel's left edge shows
 * Ramp()[0], which is the palette's Light colour, and its right edge shows Ramp()[63].
 */
#include "uPeldRuler.h"

#include "uGradPanel.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(PeldRuler, DrawsTicksOverItsColour)
{
    TPeldRuler ruler;
    ruler.resize(200, 20);
    ruler.SetColor(Qt::white);
    ruler.SetOffset(0);
    const QImage image = ruler.grab().toImage();
    // A long tick at 20 reaches up to y 10, a short one at 25 only to 15.
    EXPECT_NE(image.pixelColor(20, 12), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 12), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(25, 17), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(22, 17), QColor(Qt::white));
    ruler.SetOrientation(roVertical);
    EXPECT_EQ(ruler.width(), 20);
}

TEST(GradPanel, StretchesTheRampHighlightToShadow)
{
    TGradPanel panel;
    panel.resize(128, 10);
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixel(0, 5) & 0xFFFFFF, panel.Ramp()[0]);
    EXPECT_EQ(image.pixel(127, 5) & 0xFFFFFF, panel.Ramp()[63]);
    EXPECT_EQ(panel.Ramp()[0], panel.palette().color(QPalette::Light).rgb() & 0xFFFFFFu);
}
