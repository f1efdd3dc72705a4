/*
 * Tests the colour combo helpers against a fresh registry database in a temporary directory, so
 * every test starts from the default stored list. SetUp opens that database before FillColorCombo
 * adds "Not Specified" followed by the stored colours. Each test then checks the stored list to
 * see which operations write to it.
 */
#include "uCssColorCombo.h"
#include "uRegistry.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ColorComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath("registry.db")));
        FillColorCombo(&m_combo);
    }
    // TearDown runs before the members are destroyed, so open is called without a path while the
    // temporary directory still exists.
    void TearDown() override { RegistryDatabase::open(); }

    QTemporaryDir m_dir;
    TCssColorCombo m_combo;
};

TEST_F(ColorComboTest, FilledFromTheStoredList)
{
    ASSERT_EQ(m_combo.count(), 17);
    EXPECT_EQ(m_combo.itemText(0), "Not Specified");
    EXPECT_EQ(m_combo.itemText(16), "_yellow");
}

TEST_F(ColorComboTest, SelectColorItem)
{
    m_combo.addItem("#FF8000");
    // The cases run in order on one combo. A listed value is selected by a case-insensitive match
    // that ignores the leading underscore. An unlisted rgb() or short hex value is converted to
    // upper-case six-digit hex and appended, which raises the count. An unrecognised value such as
    // transparent leaves the selection and the count as they were.
    const struct
    {
        const char *value;
        const char *selected;
        int count;
    } cases[] = {{"yellow", "_yellow", 18},
                 {"#ff8000", "#FF8000", 18},
                 {"", "Not Specified", 18},
                 {"Red", "red", 18},
                 {"rgb(0,128,255)", "#0080FF", 19},
                 {"transparent", "#0080FF", 19},
                 {"#abc", "#AABBCC", 20}};
    for (const auto &c : cases) {
        SelectColorItem(c.value, &m_combo);
        EXPECT_EQ(m_combo.currentText().toStdString(), c.selected) << c.value;
        EXPECT_EQ(m_combo.count(), c.count) << c.value;
    }
    // Appended items are not stored.
    EXPECT_EQ(LoadColorList(), DefaultColorList);
}

TEST_F(ColorComboTest, AddAndDeleteUserColors)
{
    const TCssColor orange = 255 | (128 << 8);
    ASSERT_TRUE(AddUserColor(&m_combo, orange));
    // AddUserColor appends the colour, selects it, and saves it at the end of the stored list.
    EXPECT_EQ(m_combo.currentText(), "#FF8000");
    EXPECT_EQ(LoadColorList(), DefaultColorList + ",#FF8000");
    // The same colour again is refused ("This color already exists").
    EXPECT_FALSE(AddUserColor(&m_combo, orange));
    EXPECT_EQ(m_combo.count(), 18);

    // Only user colours may be deleted.
    for (const char *item : {"red", "_yellow", "Not Specified"}) {
        m_combo.setCurrentIndex(m_combo.findText(item));
        EXPECT_FALSE(DeleteUserColor(&m_combo)) << item;
    }
    EXPECT_EQ(m_combo.count(), 18);
    // Index 17 is the user colour added above. Deleting it selects entry 0 and removes the colour
    // from the stored list.
    m_combo.setCurrentIndex(17);
    ASSERT_TRUE(DeleteUserColor(&m_combo));
    EXPECT_EQ(m_combo.count(), 17);
    EXPECT_EQ(m_combo.currentIndex(), 0);
    EXPECT_EQ(LoadColorList(), DefaultColorList);
}

QImage drawItem(QComboBox &combo, int index, QStyle::State state)
{
    // The gray fill lets each check tell pixels the item painted from pixels it left alone.
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::black);
    DrawColorItem(&combo, &painter, index, QRect(0, 0, 120, 20), state);
    return image;
}

TEST_F(ColorComboTest, DrawColorItemPaintsTheSwatch)
{
    m_combo.addItem("#0080FF");
    m_combo.addItem("_#00FF00");
    // A leading underscore is not part of the colour, so "_#00FF00" still paints green, and "Not
    // Specified" paints a white swatch.
    const struct
    {
        const char *item;
        QRgb swatch;
    } cases[] = {{"red", qRgb(255, 0, 0)},
                 {"_yellow", qRgb(255, 255, 0)},
                 {"#0080FF", qRgb(0, 128, 255)},
                 {"_#00FF00", qRgb(0, 255, 0)},
                 {"Not Specified", qRgb(255, 255, 255)}};
    for (const auto &c : cases) {
        const QImage image = drawItem(m_combo, m_combo.findText(c.item), QStyle::State_None);
        EXPECT_EQ(image.pixel(10, 10), c.swatch) << c.item;
        EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 0)) << c.item;   // frame
        EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255)) << c.item; // background
        EXPECT_EQ(image.pixel(1, 19), qRgb(255, 255, 255)) << c.item; // no group line while closed
    }
}

TEST_F(ColorComboTest, GroupLineOnlyWhileTheListIsOpen)
{
    m_combo.show();
    m_combo.showPopup();
    ASSERT_TRUE(m_combo.view()->isVisible());
    const int yellow = m_combo.findText("_yellow");
    // While the popup is open, the underscore entry gets a black line on its bottom row unless it
    // is selected, and an ordinary entry gets no line.
    EXPECT_EQ(drawItem(m_combo, yellow, QStyle::State_None).pixel(60, 19), qRgb(0, 0, 0));
    EXPECT_EQ(drawItem(m_combo, yellow, QStyle::State_Selected).pixel(60, 19), qRgb(255, 255, 255));
    EXPECT_EQ(drawItem(m_combo, m_combo.findText("red"), QStyle::State_None).pixel(60, 19),
              qRgb(255, 255, 255));
    m_combo.hidePopup();
}

} // namespace
