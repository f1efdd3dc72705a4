/*
 * Exercises TEditComboBox, a combo box that can lay a text box over itself and, when enabled, a
 * unit combo beside it. Every test starts from the same four entries on a parent page, and the
 * last entry is the trigger that opens the box. SetComboValue either selects a matching entry or
 * splits the value into box text and unit, and GetComboValue joins the two back. User choices are
 * simulated by setting the index and then emitting activated by hand, because setCurrentIndex
 * alone does not emit it.
 */
#include "EditComboBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class EditComboBoxTest : public ::testing::Test
{
protected:
    EditComboBoxTest()
        : m_combo(new TEditComboBox(&m_page))
    {
        m_combo->addItems({"Not Specified", "_auto", "thin", "Enter Length..."});
        m_combo->setPbTriggerText("Enter Length...");
        m_combo->setPbAllowTextBox(true);
        m_combo->setGeometry(10, 10, 120, 24);
    }

    void withUnits()
    {
        m_combo->setPbCreateUnitCombo(true);
        m_combo->setPbzAbsUnits(true);
        m_combo->setPbzPCUnits(true);
    }

    bool boxShown() const { return !m_combo->OverlayEdit->isHidden(); }

    void chooseTrigger()
    {
        m_combo->setCurrentIndex(m_combo->count() - 1);
        emit m_combo->activated(m_combo->count() - 1);
    }

    QWidget m_page;
    TEditComboBox *m_combo;
};

TEST_F(EditComboBoxTest, ValuesSplitIntoNumberAndUnit)
{
    withUnits();
    // A value splits only when its suffix is an offered unit, matched without regard to case.
    // "2.5MM" gives 2.5 and mm and reads back as 2.5mm, while "3em" stays whole because withUnits
    // offers no relative units.
    const struct
    {
        const char *value, *box, *unit, *readBack;
    } cases[] = {{"12pt", "12", "pt", "12pt"},
                 {"50%", "50", "%", "50%"},
                 {"1.5", "1.5", "", "1.5"},
                 {"2.5MM", "2.5", "mm", "2.5mm"},
                 {"3em", "3em", "", "3em"}};
    for (const auto &c : cases) {
        m_combo->SetComboValue(c.value);
        EXPECT_TRUE(boxShown()) << c.value;
        EXPECT_EQ(m_combo->OverlayEdit->text().toStdString(), c.box) << c.value;
        EXPECT_EQ(m_combo->UnitCombo->currentText().toStdString(), c.unit) << c.value;
        EXPECT_TRUE(m_combo->UnitCombo->isEnabled()) << c.value;
        EXPECT_EQ(m_combo->GetComboValue().toStdString(), c.readBack) << c.value;
    }
}

TEST_F(EditComboBoxTest, EntriesAndResetsHideTheBox)
{
    withUnits();
    m_combo->SetComboValue("12pt");
    // "AUTO" selects "_auto" ignoring case and the underscore. Choosing an entry hides the box and
    // disables the unit combo, leaving no unit selected, and the value reads back without the
    // underscore.
    m_combo->SetComboValue("AUTO");
    EXPECT_EQ(m_combo->currentIndex(), 1);
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(m_combo->UnitCombo->isEnabled());
    EXPECT_EQ(m_combo->UnitCombo->currentIndex(), -1);
    EXPECT_EQ(m_combo->GetComboValue(), "auto");

    // Both resets return to entry 0 with an empty box, and the value reads back as that entry's
    // text, case unchanged.
    for (const char *reset : {"", "*reset*"}) {
        m_combo->SetComboValue("12pt");
        m_combo->SetComboValue(reset);
        EXPECT_EQ(m_combo->currentIndex(), 0) << reset;
        EXPECT_FALSE(boxShown()) << reset;
        EXPECT_TRUE(m_combo->OverlayEdit->text().isEmpty()) << reset;
        EXPECT_EQ(m_combo->GetComboValue(), "Not Specified") << reset;
    }
}

TEST_F(EditComboBoxTest, FreeTextWithoutUnitList)
{
    m_combo->SetComboValue("Comic Sans MS");
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(m_combo->GetComboValue(), "comic sans ms");

    m_combo->setPbAllowTextBox(false);
    m_combo->OverlayEdit->hide();
    // Index 2 is set first so that the fall back to entry 0 is visible. Without the text box, an
    // unmatched value does not open it.
    m_combo->setCurrentIndex(2);
    m_combo->SetComboValue("12pt");
    EXPECT_EQ(m_combo->currentIndex(), 0);
    EXPECT_FALSE(boxShown());
}

TEST_F(EditComboBoxTest, TriggerEntryOpensTheBox)
{
    withUnits();
    QSignalSpy changes(m_combo, &TEditComboBox::OnChange);
    chooseTrigger();
    EXPECT_TRUE(boxShown());
    EXPECT_TRUE(m_combo->UnitCombo->isEnabled());
    EXPECT_EQ(m_combo->GetComboValue(), "pt");
    // Opening the box fires OnChange once, and an empty box reads back as just the first unit.
    EXPECT_EQ(changes.count(), 1);

    QTest::keyClicks(m_combo->OverlayEdit, "12");
    EXPECT_EQ(m_combo->GetComboValue(), "12pt");
    // Each typed character fires a change, so two keystrokes take the count from 1 to 3.
    EXPECT_EQ(changes.count(), 3);

    m_combo->UnitCombo->setCurrentIndex(m_combo->UnitCombo->findText("%"));
    emit m_combo->UnitCombo->activated(m_combo->UnitCombo->currentIndex());
    EXPECT_EQ(m_combo->GetComboValue(), "12%");
    EXPECT_EQ(changes.count(), 4);

    // Choosing an ordinary entry hides the box again.
    m_combo->setCurrentIndex(2);
    emit m_combo->activated(2);
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(m_combo->UnitCombo->isEnabled());
    EXPECT_EQ(m_combo->GetComboValue(), "thin");
    EXPECT_EQ(changes.count(), 5);
}

TEST_F(EditComboBoxTest, TypingIsLimitedToTheAllowedCharacters)
{
    m_combo->setPbLimitChar(true);
    m_combo->setPbAllowedChar("1234567890-+.");
    chooseTrigger();
    // Only 1, 2, . and 5 are accepted, which gives "12.5" before the backspace.
    QTest::keyClicks(m_combo->OverlayEdit, "1a2.5x");
    QTest::keyClick(m_combo->OverlayEdit, Qt::Key_Backspace);
    EXPECT_EQ(m_combo->OverlayEdit->text(), "12.");
}

TEST_F(EditComboBoxTest, UnitListLayout)
{
    m_combo->setPbCreateUnitCombo(true);
    m_combo->setPbzRelUnits(true);
    m_combo->setPbzAbsUnits(true);
    m_combo->setPbzPCUnits(true);
    QStringList units;
    for (int i = 0; i < m_combo->UnitCombo->count(); ++i)
        units << m_combo->UnitCombo->itemText(i);
    EXPECT_EQ(units, QStringList({"pt", "mm", "cm", "in", "pc", "em", "ex", "px", "%"}));
    EXPECT_EQ(m_combo->UnitCombo->parentWidget(), &m_page);
    EXPECT_FALSE(m_combo->UnitCombo->isEnabled());

    m_combo->setPbComboUnitsWidth(30);
    // Widths below 40 are raised to 40.
    EXPECT_EQ(m_combo->pbComboUnitsWidth(), 40);
    m_combo->setPbComboUnitsWidth(60);
    // Its left edge is 3 pixels past the combo's right edge (10 + 120 + 3 = 133), and it takes the
    // combo's y and height.
    EXPECT_EQ(m_combo->UnitCombo->geometry(), QRect(133, 10, 60, 24));
    // Moves of a hidden combo are delivered when it is shown.
    m_combo->move(20, 30);
    m_page.show();
    EXPECT_TRUE(m_combo->UnitCombo->isVisible());
    // The move to x=20 reaches the unit combo once the page is shown: 20 + 120 + 3 = 143.
    EXPECT_EQ(m_combo->UnitCombo->geometry().topLeft(), QPoint(143, 30));

    m_combo->setPbCreateUnitCombo(false);
    EXPECT_TRUE(m_combo->UnitCombo.isNull());
}

TEST_F(EditComboBoxTest, IndexOfItemAndPictures)
{
    EXPECT_EQ(IndexOfItem(m_combo, "AUTO"), 1);
    EXPECT_EQ(IndexOfItem(m_combo, "_auto"), 1);
    EXPECT_EQ(IndexOfItem(m_combo, "Thin"), 2);
    EXPECT_EQ(IndexOfItem(m_combo, "thick"), -1);

    EXPECT_TRUE(m_combo->itemPicture(1).isNull());
    const TImageList pictures = DefaultValuePictures();
    ASSERT_EQ(pictures.size(), 3);
    // Pictures are stored on entry 0 only, yet they are looked up for other entries too. Entry 0
    // gets picture 2, the trigger entry gets picture 1, and an ordinary entry gets picture 0,
    // which the last entry also gets once it stops being the trigger.
    m_combo->setItemData(0, QVariant::fromValue(pictures), TEditComboBox::ObjectRole);
    EXPECT_EQ(m_combo->itemPicture(0).toImage(), pictures.at(2).toImage());
    EXPECT_EQ(m_combo->itemPicture(1).toImage(), pictures.at(0).toImage());
    EXPECT_EQ(m_combo->itemPicture(3).toImage(), pictures.at(1).toImage());
    m_combo->setPbTriggerText(QString());
    EXPECT_EQ(m_combo->itemPicture(3).toImage(), pictures.at(0).toImage());
}

} // namespace
