/*
 * Checks LoadMacroMenu, which fills a menu from a flat list of entries, each a caption and a group
 * flag. A group entry opens a submenu that takes the entries after it, and triggering an item
 * calls the given callback with its caption. An empty list disables the menu's own action, and
 * each load replaces the items from the last.
 */
#include "uMacroMenu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

TEST(MacroMenu, GroupsOpenSubmenusAndItemsRunByCaption)
{
    QStringList ran;
    QMenu menu;
    LoadMacroMenu(&menu, {}, [&ran](const QString &caption) { ran << caption; });
    EXPECT_FALSE(menu.menuAction()->isEnabled());
    EXPECT_TRUE(menu.actions().isEmpty());

    const QList<TMacroMenuEntry> entries = {
        {QStringLiteral("Bold"), false},
        {QStringLiteral("Formatting"), true},
        {QStringLiteral("Block"), false},
        {QStringLiteral("Span"), false},
    };
    LoadMacroMenu(&menu, entries, [&ran](const QString &caption) { ran << caption; });
    EXPECT_TRUE(menu.menuAction()->isEnabled());
    const QList<QAction *> top = menu.actions();
    // Bold stays at the top level; Formatting's flag makes it a submenu holding Block and Span, so
    // only two top-level actions remain.
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QStringLiteral("Bold"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("Formatting"));
    ASSERT_TRUE(top[1]->menu());
    const QList<QAction *> group = top[1]->menu()->actions();
    ASSERT_EQ(group.size(), 2);
    EXPECT_EQ(group[1]->text(), QStringLiteral("Span"));

    group[0]->trigger();
    top[0]->trigger();
    // The captions are recorded in trigger order, not menu order.
    EXPECT_EQ(ran, QStringList({QStringLiteral("Block"), QStringLiteral("Bold")}));

    // Reloading replaces the items instead of adding to them.
    LoadMacroMenu(&menu, entries.mid(0, 1), [&ran](const QString &caption) { ran << caption; });
    EXPECT_EQ(menu.actions().size(), 1);
}

} // namespace
