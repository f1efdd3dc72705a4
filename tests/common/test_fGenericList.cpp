/*
 * The pop-up list is driven through four behaviours. SetItems fills it and selects the first line,
 * and SetSelectedIndex ignores an index out of range. ShowAt opens the list at a point, kept on
 * the screen. A click on a line calls the close handler with that line selected and calls the
 * deactivate handler; closing without a click calls only the deactivate handler.
 */
#include "fGenericList.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

TEST(frmGenericList, ItemsAndSelection)
{
    TfrmGenericList list;
    // With no items the index is -1, and GetSelectedText leaves its argument as it was.
    list.SetItems({});
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    QString text = QStringLiteral("kept");
    list.GetSelectedText(text);
    EXPECT_EQ(text, QStringLiteral("kept"));
    list.SetItems({QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("Untitled")});
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    for (const auto &[index, selected] : {std::pair{2, 2}, {3, 2}, {-1, 2}, {1, 1}}) {
        list.SetSelectedIndex(index);
        EXPECT_EQ(list.GetSelectedIndex(), selected) << index;
    }
    list.GetSelectedText(text);
    EXPECT_EQ(text, QStringLiteral("b.htm"));
}

TEST(frmGenericList, AClickChoosesAndClosing)
{
    int chosen = -2;
    int deactivations = 0;
    QPointer<TfrmGenericList> list = new TfrmGenericList;
    list->SetItems({QStringLiteral("a.htm"), QStringLiteral("b.htm")});
    list->SetCloseHandler([&](TfrmGenericList &l) { chosen = l.GetSelectedIndex(); });
    list->SetDeactivateHandler([&] { ++deactivations; });
    list->ShowAt(QPoint(10, 10));
    QListWidget *lines = list->lstItems;
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(1)).center());
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(deactivations, 1);
    // The list removes itself with a deferred delete. The posted DeferredDelete events must run
    // before the QPointer turns null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
}

TEST(frmGenericList, ClosingWithoutAClickReadsNoChoice)
{
    int handled = 0;
    int deactivations = 0;
    QPointer<TfrmGenericList> list = new TfrmGenericList;
    list->SetItems({QStringLiteral("a.htm")});
    list->SetCloseHandler([&](TfrmGenericList &) { ++handled; });
    list->SetDeactivateHandler([&] { ++deactivations; });
    list->ShowAt(QPoint(10, 10));
    list->close();
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(deactivations, 1);
}

TEST(frmGenericList, StaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto *list = new TfrmGenericList;
    // Opening at the bottom-right corner would put the 266 by 166 list off the screen, so ShowAt
    // has to move it back inside.
    list->ShowAt(screen.bottomRight());
    EXPECT_TRUE(screen.contains(list->frameGeometry())) << list->x() << "," << list->y();
    EXPECT_EQ(list->size(), QSize(266, 166));
    list->close();
}
