/*
 * Exercises TPeldCombo, a combo box that keeps a history list and can save it to and reload it
 * from a registry value chosen with SetRegPath and SetRegValue. The store and stored helpers reach
 * the same registry key directly, so a test can seed a value before Loaded() or inspect what
 * WriteToRegistry wrote. leave() sends a focus-out event to trigger the box's on-exit handling,
 * and the Options flags decide whether exiting or pressing Enter adds and writes the text.
 */
#include "uPeldCombo.h"

#include "UiServicesStandIn.h"
#include "uRegistry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// configure passes this same path without its leading backslash; SetRegPath is relied on to
// prepend one, so both name one key.
const QString kKey = QStringLiteral("\\Software\\Pelidor\\Vantor6\\Config\\Recent");

void store(const QString &name, const QString &value)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString(name, value);
}

// A missing key or value returns an empty string, so it cannot be told apart from a stored empty
// value.
QString stored(const QString &name)
{
    TRegistry reg;
    return reg.OpenKey(kKey, false) && reg.ValueExists(name) ? reg.ReadString(name) : QString();
}

QStringList itemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// The event goes straight to the widget, so no window needs real focus.
void leave(QWidget &w)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&w, &out);
}

void configure(TPeldCombo &box, const QString &value)
{
    box.RegStore = true;
    box.SetRegPath(QStringLiteral("Software\\Pelidor\\Vantor6\\Config\\Recent"));
    box.SetRegValue(value);
}
} // namespace

TEST(PeldCombo, PropertySetters)
{
    TPeldCombo box;
    // A negative item limit is kept as its absolute value, an empty registry path becomes a single
    // backslash, and the version setter leaves the fixed version unchanged.
    box.SetMaxItems(-7);
    EXPECT_EQ(box.MaxItems(), 7);
    box.SetRegPath(QString());
    EXPECT_EQ(box.RegPath(), QStringLiteral("\\"));
    box.SetRegPath(QStringLiteral("\\A"));
    EXPECT_EQ(box.RegPath(), QStringLiteral("\\A"));
    box.SetVersion(QStringLiteral("9"));
    EXPECT_EQ(box.Version(), QStringLiteral("1.05"));
}

// Blanks, commas and quotes in items must survive a write and reload cycle. The inner scope
// destroys the first box before the second box reads the value.
TEST(PeldCombo, HistoryWithBlanksCommasAndQuotesGoesThroughTheStore)
{
    const QStringList items = {QStringLiteral("Times New Roman"), QStringLiteral("a,b"), QStringLiteral("say \"hi\""),
                               QStringLiteral("plain")};
    {
        TPeldCombo box;
        configure(box, QStringLiteral("Quoted"));
        for (const QString &item : items)
            box.AddHistoryItem(item);
        box.WriteToRegistry();
    }
    TPeldCombo again;
    configure(again, QStringLiteral("Quoted"));
    again.Loaded();
    EXPECT_EQ(itemsOf(again), items);
    EXPECT_EQ(again.currentIndex(), 0);
}

// Twelve stored items load as the first ten. Adding on exit does not trim, so an eleventh item is
// written, but the next load trims again and drops it.
TEST(PeldCombo, MaxItemsTrimsOnLoadNotOnExit)
{
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("item%1").arg(i);
    store(QStringLiteral("Twelve"), twelve.join(u','));
    TPeldCombo box;
    configure(box, QStringLiteral("Twelve"));
    box.SetMaxItems(10);
    box.Options = scAddOnExit;
    box.Loaded();
    EXPECT_EQ(itemsOf(box), twelve.mid(0, 10));
    box.setEditText(QStringLiteral("eleventh"));
    leave(box);
    EXPECT_EQ(box.count(), 11);
    box.WriteToRegistry();
    EXPECT_TRUE(stored(QStringLiteral("Twelve")).endsWith(QStringLiteral(",eleventh")));
    TPeldCombo reloaded;
    configure(reloaded, QStringLiteral("Twelve"));
    reloaded.SetMaxItems(10);
    reloaded.Loaded();
    EXPECT_EQ(itemsOf(reloaded), twelve.mid(0, 10));
}

// Duplicates are compared without regard to case and an empty text is refused. With
// MoveSelectedToTop on, new items go to the top, and activating index 2 moves "arial" to index 0
// and selects it.
TEST(PeldCombo, DuplicatesAndMoveToTop)
{
    TPeldCombo box;
    box.PreventDuplicates = true;
    box.AddHistoryItem(QStringLiteral("arial"));
    box.AddHistoryItem(QStringLiteral("Arial"));
    box.AddHistoryItem(QString());
    EXPECT_EQ(itemsOf(box), QStringList{QStringLiteral("arial")});
    box.MoveSelectedToTop = true;
    box.AddHistoryItem(QStringLiteral("verdana"));
    box.AddHistoryItem(QStringLiteral("tahoma"));
    EXPECT_EQ(itemsOf(box), (QStringList{QStringLiteral("tahoma"), QStringLiteral("verdana"), QStringLiteral("arial")}));
    emit box.activated(2);
    EXPECT_EQ(itemsOf(box), (QStringList{QStringLiteral("arial"), QStringLiteral("tahoma"), QStringLiteral("verdana")}));
    EXPECT_EQ(box.currentIndex(), 0);
}

// "aBcd.x" becomes "aB.": 'B' matches the allowed 'b' regardless of case, 'c' is refused by
// BlockChars even though it is allowed, 'd' and 'x' are not allowed, and '.' still gets through.
// Return then adds the item and writes it because of the CR flags.
TEST(PeldCombo, TypedKeysAndEnter)
{
    TPeldCombo box;
    box.AllowChars = QStringLiteral("abc");
    box.BlockChars = QStringLiteral("c");
    box.Options = scAddOnCR | scWriteOnCR;
    configure(box, QStringLiteral("Typed"));
    box.setEditText(QString());
    QTest::keyClicks(&box, QStringLiteral("aBcd.x"));
    EXPECT_EQ(box.currentText(), QStringLiteral("aB."));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(itemsOf(box), QStringList{QStringLiteral("aB.")});
    EXPECT_EQ(stored(QStringLiteral("Typed")), QStringLiteral("aB."));
}

// An integer stored where a string list is expected makes Loaded() empty the box and load nothing.
// A box with no registry path reports one internal error through the ui object.
TEST(PeldCombo, WrongTypeAndBlankSettings)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteInteger(QStringLiteral("Number"), 5);
    }
    TPeldCombo box;
    configure(box, QStringLiteral("Number"));
    box.addItem(QStringLiteral("kept?"));
    box.Loaded();
    EXPECT_EQ(box.count(), 0);

    TUiServicesStandIn ui;
    TPeldCombo blank;
    blank.WriteToRegistry();
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_TRUE(ui.errors.first().startsWith(QStringLiteral("Internal PeldCombo Error")));
}
