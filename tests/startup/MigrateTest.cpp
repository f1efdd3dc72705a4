/*
 * Tests MigrateOldSettings and AddDefaultToolbars on a temporary registry database. Helpers seed
 * an older version's tree under Vantor5 or the unnumbered Vantor key and then read back the
 * product tree. The tree holds toolbars stored as Toolbar<n>\Button<m> keys, each with counts. The
 * tests check which old tree wins and that the copied toolbars are upgraded. They check that
 * default toolbars are appended after the old ones, and that existing settings or an empty
 * registry decide FirstRun.
 */
#include "uMigrate.h"
#include "uDefinitions.h"
#include "uVantorReg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString product = QStringLiteral("\\Software\\Pelidor\\Vantor6");
const QString vantor5 = QStringLiteral("\\Software\\Pelidor\\Vantor5");
const QString vantor = QStringLiteral("\\Software\\Pelidor\\Vantor");

class MigrateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
    }
    void TearDown() override
    {
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }

    // One shared TRegistry is reused, and each call closes the key the last call opened. A
    // returned reference is only good until the next key() call, including the calls inside
    // seedToolbar.
    static TRegistry &key(const QString &path)
    {
        static TRegistry reg;
        reg.CloseKey();
        EXPECT_TRUE(reg.OpenKey(path, true)) << path.toStdString();
        return reg;
    }
    // A fresh TRegistry leaves the key held by key() untouched.
    static bool exists(const QString &path) { return TRegistry().KeyExists(path); }

    // An older version's settings with two toolbars.
    static void seedOldTree(const QString &root, int undoLevel)
    {
        key(root + QStringLiteral("\\SyntaxFiles")).WriteString(QStringLiteral("syntax.bin"), QString());
        key(root + QStringLiteral("\\Options\\General")).WriteInteger(QStringLiteral("UndoLevel"), undoLevel);
        // The toolbar key must be written before seedToolbar runs, because seedToolbar reopens the
        // shared registry on other keys.
        TRegistry &toolbars = key(root + QStringLiteral("\\Config\\Toolbars"));
        toolbars.WriteInteger(QStringLiteral("TotalToolbars"), 2);
        toolbars.WriteInteger(QStringLiteral("TabToolbarCount"), 2);
        seedToolbar(root, 1,
                    {"New", "Open", "Save", "SaveAs", "Table", "SEP", "Form", "Thes", "CloseWebsite", "Print"});
        seedToolbar(root, 2, {"Frame", "Bold"});
    }
    static void seedToolbar(const QString &root, int n, std::initializer_list<const char *> buttons)
    {
        const QString path = root + QStringLiteral("\\Config\\Toolbars\\Toolbar%1").arg(n);
        key(path).WriteString(QStringLiteral("Caption"), QStringLiteral("Old %1").arg(n));
        key(path).WriteInteger(QStringLiteral("TotalButtons"), int(buttons.size()));
        int m = 0;
        for (const char *b : buttons) {
            TRegistry &button = key(path + QStringLiteral("\\Button%1").arg(m++));
            // A separator button gets only a Type value and no Caption.
            if (QLatin1String(b) == QLatin1String("SEP")) {
                button.WriteString(QStringLiteral("Type"), QStringLiteral("SEP"));
            } else {
                button.WriteString(QStringLiteral("Caption"), QString::fromLatin1(b));
                button.WriteString(QStringLiteral("Type"), QStringLiteral("Defined"));
            }
        }
    }
    // The toolbar's buttons as listed: the caption, or "SEP" for a separator.
    static QStringList buttons(int n)
    {
        const QString path = product + QStringLiteral("\\Config\\Toolbars\\Toolbar%1").arg(n);
        TRegistry reg;
        EXPECT_TRUE(reg.OpenKey(path, false));
        const int total = reg.ReadInteger(QStringLiteral("TotalButtons"));
        QStringList list;
        for (int m = 0; m < total; ++m) {
            EXPECT_TRUE(reg.OpenKey(path + QStringLiteral("\\Button%1").arg(m), false));
            list.append(reg.ReadString(QStringLiteral("Type")) == QLatin1String("SEP")
                            ? QStringLiteral("SEP")
                            : reg.ReadString(QStringLiteral("Caption")));
        }
        // No button key may exist past TotalButtons, so a toolbar that shrank must not keep its
        // old trailing buttons.
        EXPECT_FALSE(reg.KeyExists(path + QStringLiteral("\\Button%1").arg(total)));
        return list;
    }
    static int toolbarInteger(const QString &name)
    {
        return key(product + QStringLiteral("\\Config\\Toolbars")).ReadInteger(name);
    }

    QTemporaryDir m_dir;
};

TEST_F(MigrateTest, PreviousVersionIsCopiedAndItsToolbarsUpgraded)
{
    seedOldTree(vantor5, 25);
    // The value is seeded under a sub key named after the old version, and it is expected back
    // under the new version's name.
    key(vantor5 + QStringLiteral("\\Extra\\Vantor5")).WriteString(QStringLiteral("v"), QStringLiteral("twice"));
    FirstRun = false;
    MigrateOldSettings();
    EXPECT_FALSE(FirstRun);

    EXPECT_EQ(key(product + QStringLiteral("\\Options\\General")).ReadInteger(QStringLiteral("UndoLevel")), 25);
    EXPECT_TRUE(exists(product + QStringLiteral("\\SyntaxFiles")));
    EXPECT_EQ(key(product + QStringLiteral("\\Extra\\Vantor6")).ReadString(QStringLiteral("v")), QStringLiteral("twice"));
    // The old tree is kept.
    EXPECT_TRUE(exists(vantor5 + QStringLiteral("\\Config\\Toolbars\\Toolbar1\\Button9")));

    // The ten old buttons become seventeen. Table, the separator after it and Form are dropped.
    // NewDown, SaveAll, ImportText, Accessibility, CloseAll, Close and four separators are
    // inserted. In toolbar 2 Frame is dropped, leaving Bold.
    EXPECT_EQ(buttons(1), (QStringList{"New", "NewDown", "Open", "SEP", "ImportText", "SEP", "Save", "SaveAs",
                                       "SaveAll", "Thes", "SEP", "Accessibility", "CloseWebsite", "SEP",
                                       "CloseAll", "Close", "Print"}));
    EXPECT_EQ(buttons(2), QStringList{"Bold"});
    // A button added by the upgrade is stored as a Defined button.
    EXPECT_EQ(key(product + QStringLiteral("\\Config\\Toolbars\\Toolbar1\\Button1")).ReadString(QStringLiteral("Type")),
              QStringLiteral("Defined"));

    // The two old toolbars plus the four defaults give 6, so the defaults land at Toolbar3 to
    // Toolbar6.
    EXPECT_EQ(toolbarInteger(QStringLiteral("TotalToolbars")), 6);
    EXPECT_EQ(buttons(3), (QStringList{"Table", "QTable", "TableTag", "TableRow", "TableDataCell"}));
    EXPECT_EQ(buttons(4), (QStringList{"Frame", "FrameSetTag", "FrameTag", "NoFrames"}));
    EXPECT_EQ(buttons(5).size(), 11);
    EXPECT_EQ(buttons(6), (QStringList{"Resources", "RPanelsDown", "Pavix", "PavixRuler"}));
    TRegistry &view = key(product + QStringLiteral("\\Config\\Toolbars\\Toolbar6"));
    EXPECT_EQ(view.ReadString(QStringLiteral("Caption")), QStringLiteral("View"));
    EXPECT_EQ(view.ReadString(QStringLiteral("DockedTo")), QStringLiteral("d97Top"));
    EXPECT_EQ(view.ReadString(QStringLiteral("FloatRight")), QStringLiteral("500"));
    EXPECT_EQ(toolbarInteger(QStringLiteral("TabToolbarCount")), 5);
    EXPECT_EQ(toolbarInteger(QStringLiteral("TabToolbarPosition")), 388);

    // Settings now exist: a second start changes nothing.
    MigrateOldSettings();
    // Had the migration run again, the defaults would have been appended a second time, making 10.
    EXPECT_EQ(toolbarInteger(QStringLiteral("TotalToolbars")), 6);
}

TEST_F(MigrateTest, OnlyThePreviousVersionIsCopiedWhenBothExist)
{
    seedOldTree(vantor, 99);
    key(vantor + QStringLiteral("\\OnlyInOldest")).WriteInteger(QStringLiteral("x"), 1);
    seedOldTree(vantor5, 25);
    MigrateOldSettings();
    EXPECT_EQ(key(product + QStringLiteral("\\Options\\General")).ReadInteger(QStringLiteral("UndoLevel")), 25);
    // Nothing from the oldest tree is merged in once Vantor5 has been chosen.
    EXPECT_FALSE(exists(product + QStringLiteral("\\OnlyInOldest")));
}

TEST_F(MigrateTest, TheUnnumberedVersionIsCopiedWhenAlone)
{
    seedOldTree(vantor, 99);
    MigrateOldSettings();
    EXPECT_EQ(key(product + QStringLiteral("\\Options\\General")).ReadInteger(QStringLiteral("UndoLevel")), 99);
    EXPECT_EQ(buttons(2), QStringList{"Bold"});
    EXPECT_EQ(toolbarInteger(QStringLiteral("TotalToolbars")), 6);
}

TEST_F(MigrateTest, CurrentSettingsStopTheMigration)
{
    // Opening with create makes the product's SyntaxFiles key exist, which counts as current
    // settings.
    key(product + QStringLiteral("\\SyntaxFiles"));
    seedOldTree(vantor5, 25);
    FirstRun = true;
    MigrateOldSettings();
    // FirstRun is cleared even though it was true and no copy took place.
    EXPECT_FALSE(FirstRun);
    EXPECT_FALSE(exists(product + QStringLiteral("\\Options")));
    EXPECT_FALSE(exists(product + QStringLiteral("\\Config")));
}

TEST_F(MigrateTest, FirstRunWithoutAnySettings)
{
    FirstRun = false;
    MigrateOldSettings();
    EXPECT_TRUE(FirstRun);
    TRegistry &root = key(product);
    // With no old tree, only the empty syntax.bin entry is written, and no toolbars are created.
    EXPECT_EQ(root.GetKeyNames(), QStringList{"SyntaxFiles"});
    EXPECT_TRUE(root.GetValueNames().isEmpty());
    TRegistry &syntax = key(product + QStringLiteral("\\SyntaxFiles"));
    EXPECT_EQ(syntax.GetValueNames(), QStringList{"syntax.bin"});
    EXPECT_EQ(syntax.ReadString(QStringLiteral("syntax.bin")), QString());
}

TEST_F(MigrateTest, DefaultToolbarsWithoutAStoredCountStartAtOne)
{
    AddDefaultToolbars();
    // With no TotalToolbars stored, numbering starts at 1 rather than 0.
    EXPECT_FALSE(exists(product + QStringLiteral("\\Config\\Toolbars\\Toolbar0")));
    EXPECT_EQ(toolbarInteger(QStringLiteral("TotalToolbars")), 4);
    EXPECT_EQ(key(product + QStringLiteral("\\Config\\Toolbars\\Toolbar1")).ReadString(QStringLiteral("Caption")),
              QStringLiteral("Table Toolbar"));
    EXPECT_EQ(buttons(4).size(), 4);
    // Only TabToolbarPosition is written here; TabToolbarCount stays absent.
    EXPECT_FALSE(key(product + QStringLiteral("\\Config\\Toolbars")).ValueExists(QStringLiteral("TabToolbarCount")));
    EXPECT_EQ(toolbarInteger(QStringLiteral("TabToolbarPosition")), 388);
}

} // namespace
