/*
 * ThumbnailRect fits a picture into a 65-pixel square, keeping its proportions and centring it.
 * PlaceInside moves a box of a given size back inside a screen rectangle. ShowImageTip loads a
 * file into the tip, places the tip and shows the preview. When the file cannot be read,
 * ShowImageTip keeps the previous picture and position.
 */
#include "fTooltip.h"

#include "uControlRules.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ImageTip, ThumbnailPlacement)
{
    // For example, 130x65 is halved to 65x33, and the 65.0 by 32.5 result rounds up to 33. It is
    // then offset by (65-33)/2 = 16. A 10x10 picture is not enlarged and sits at (65-10)/2 = 27.
    const struct
    {
        int w, h;
        QRect rect;
    } cases[] = {
        {130, 65, QRect(0, 16, 65, 33)},
        {65, 130, QRect(16, 0, 33, 65)},
        {10, 10, QRect(27, 27, 10, 10)},
        {65, 65, QRect(0, 0, 65, 65)},
        {200, 200, QRect(0, 0, 65, 65)},
        {1, 1000, QRect(32, 0, 1, 65)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ThumbnailRect(c.w, c.h), c.rect) << c.w << "x" << c.h;
}

TEST(ImageTip, PlacementStaysOnTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    const struct
    {
        QPoint at;
        QPoint placed;
    } cases[] = {
        {{100, 100}, {100, 100}},
        {{790, 590}, {733, 533}},
        {{-10, -10}, {0, 0}},
        {{790, 10}, {733, 10}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaceInside(c.at, QSize(67, 67), screen), c.placed) << c.at.x() << "," << c.at.y();
    // A tip larger than the whole screen ends up at its top-left corner.
    EXPECT_EQ(PlaceInside({10, 10}, QSize(900, 700), screen), QPoint(0, 0));
}

TEST(ImageTip, ShowsAPictureAndKeepsItOnBadFiles)
{
    QTemporaryDir dir;
    QImage wide(130, 65, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(file));
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    TfrmTooltip tip;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ShowImageTip(&tip, file, screen.bottomRight());
    EXPECT_TRUE(tip.pmimgPreview->isVisibleTo(&tip));
    EXPECT_TRUE(screen.contains(tip.geometry()));
    const QImage shown = tip.pmimgPreview->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(65, 65));
    // The 130x65 picture fills only the middle band of the 65-pixel square. So (32,32) is red,
    // while (32,5), which lies above the 16-pixel offset, is not.
    EXPECT_EQ(shown.pixelColor(32, 32), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(32, 5), QColor(Qt::red));
    const QPoint before = tip.pos();
    ShowImageTip(&tip, bad, QPoint(0, 0));
    ShowImageTip(&tip, dir.filePath(QStringLiteral("missing.png")), QPoint(0, 0));
    EXPECT_EQ(tip.pos(), before);
    EXPECT_EQ(tip.pmimgPreview->pixmap().toImage().pixelColor(32, 32), QColor(Qt::red));
}
