/*
 * Checks the form helpers: saving and restoring a widget's position and window state under "Form
 * Positions\<name>" in a TRegIniFile, enabling child controls, and centring a widget in its
 * parent. It also checks enabling a toolbar button through the global ButtonDetails table.
 */
#include "uFormHelpers.h"

#include "uDefinitions.h"
#include "uGeneralHelpers.h"
#include "uRegIniFile.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FormPositions, SavedAndLoaded)
{
    TRegIniFile regIni("Software\\Pelidor\\FormTest");
    QWidget form;
    form.setGeometry(100, 100, 300, 200);
    const QRect before = form.geometry();
    // Loading a form that was never saved returns false and leaves the geometry unchanged.
    EXPECT_FALSE(LoadFormPosition(&regIni, &form, "frmNone"));
    EXPECT_EQ(form.geometry(), before);

    form.move(40, 50);
    form.resize(320, 240);
    EXPECT_TRUE(SaveFormPosition(&regIni, &form, "frmTest"));
    EXPECT_EQ(regIni.ReadString("Form Positions\\frmTest", "Window State", ""), "Normal");
    QWidget other;
    EXPECT_TRUE(LoadFormPosition(&regIni, &other, "frmTest"));
    EXPECT_EQ(other.pos(), QPoint(40, 50));
    EXPECT_EQ(other.size(), QSize(320, 240));

    // A hand-written state text of "MAX" loads as maximised.
    regIni.WriteString("Form Positions\\frmMax", "Window State", "MAX");
    QWidget maximised;
    EXPECT_TRUE(LoadFormPosition(&regIni, &maximised, "frmMax"));
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);

    regIni.WriteString("Form Positions\\frmBad", "Top", "abc");
    // A non-numeric coordinate is not replaced by a default; the conversion error reaches the
    // caller.
    EXPECT_THROW(LoadFormPosition(&regIni, &other, "frmBad"), EConvertError);
}

TEST(UserInterface, EnablesDirectChildrenAndCentres)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *child = new QWidget(&parent);
    auto *grandChild = new QWidget(child);
    grandChild->setEnabled(false);
    child->resize(50, 40);
    SetControlsEnabled(&parent, true);
    EXPECT_TRUE(child->isEnabled());
    // Only direct children are changed, so the disabled grandchild stays disabled. Disabling also
    // disables the parent itself.
    EXPECT_FALSE(grandChild->isEnabled());
    SetControlsEnabled(&parent, false);
    EXPECT_FALSE(parent.isEnabled());
    EXPECT_FALSE(child->isEnabled());

    CenterImageInParent(child);
    // A 50x40 child in a 200x100 parent goes to ((200-50)/2, (100-40)/2) = (75, 30). A child
    // larger than its parent is placed at (0, 0) rather than at a negative offset, and a widget
    // without a parent is not moved.
    EXPECT_EQ(child->pos(), QPoint(75, 30));
    child->resize(400, 300);
    CenterImageInParent(child);
    EXPECT_EQ(child->pos(), QPoint(0, 0));
    QWidget orphan;
    orphan.move(5, 5);
    CenterImageInParent(&orphan);
    EXPECT_EQ(orphan.pos(), QPoint(5, 5));
}

TEST(Toolbar, EnablesTheButtonOfARecord)
{
    QPushButton button;
    ButtonDetails[btnidSave] = std::make_unique<TButtonDetails>();
    // While the record has no button, the call must do nothing. Identifiers with no record (66) or
    // past the table (500) are ignored as well.
    SetToolbarButtonEnabled(btnidSave, false);
    ButtonDetails[btnidSave]->Button = &button;
    SetToolbarButtonEnabled(btnidSave, false);
    EXPECT_FALSE(button.isEnabled());
    SetToolbarButtonEnabled(btnidSave, true);
    EXPECT_TRUE(button.isEnabled());
    SetToolbarButtonEnabled(66, true);
    SetToolbarButtonEnabled(500, true);
    // Resetting the record leaves the global table as other tests expect it.
    ButtonDetails[btnidSave].reset();
}

} // namespace
