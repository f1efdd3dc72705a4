/*
 * Tests TURLHistory, a combo box whose addresses are kept under one registry key. The first test
 * fills the key with mixed values, then loads, adds to and reloads the box. It shows which values
 * become items, how added addresses are completed and deduplicated, and how the key is rewritten.
 * The second test types into the box and checks inline completion and selection against its items.
 */
#include "uURLHistory.h"

#include "uRegistry.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("\\Software\\Pelidor\\Vantor6\\Config\\URLs");

QStringList storedNames()
{
    TRegistry reg;
    // The key is opened without being created, so a missing key gives an empty list.
    return reg.OpenKey(kKey, false) ? reg.GetValueNames() : QStringList();
}
}

TEST(URLHistory, AddURLStoresTheGivenAddressOnePerValue)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteString(QStringLiteral("Stray"), QStringLiteral("http://old"));
        reg.WriteInteger(QStringLiteral("Number"), 3);
        reg.WriteString(QStringLiteral("Empty"), QString());
    }
    TURLHistory box;
    box.RegistryKey = kKey;
    // RegistryKey must be set before Loaded reads it. Only the non-empty string value becomes an
    // item, so the integer and the empty string are skipped.
    box.Loaded();
    ASSERT_EQ(box.count(), 1);
    // The box shows a full address; the added one has no protocol and gets one.
    box.setEditText(QStringLiteral("ftp://shown.example"));
    box.AddURL(QStringLiteral("www.example.com"));
    box.AddURL(QStringLiteral("mailto:me@example.com"));
    // Repeating an address in another case adds no item, and the stored spelling stays.
    box.AddURL(QStringLiteral("HTTP://OLD"));
    EXPECT_EQ(box.itemText(0), QStringLiteral("http://old"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("mailto:me@example.com"));
    EXPECT_EQ(box.itemText(2), QStringLiteral("http://www.example.com"));
    EXPECT_EQ(box.currentText(), QStringLiteral("ftp://shown.example"));
    // The key is rewritten with one value per item, named from URL0 upward, so Stray, Number and
    // Empty are gone.
    EXPECT_EQ(storedNames(), (QStringList{QStringLiteral("URL0"), QStringLiteral("URL1"), QStringLiteral("URL2")}));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("URL2")), QStringLiteral("http://www.example.com"));

    TURLHistory again;
    again.RegistryKey = kKey;
    again.Loaded();
    EXPECT_EQ(again.count(), 3);
    EXPECT_EQ(again.itemText(1), QStringLiteral("mailto:me@example.com"));
}

TEST(URLHistory, TypingCompletesAndSelectsTheRest)
{
    TURLHistory box;
    // Typed text completes against an item with its protocol dropped, or against the whole item
    // when the protocol is typed too. The part that was added is left selected.
    box.addItems({QStringLiteral("http://abc.htm/x"), QStringLiteral("ftp://abd")});
    const struct
    {
        const char *typed;
        const char *text;
        const char *selected;
    } cases[] = {
        {"ab", "abc.htm/x", "c.htm/x"},
        {"ftp://ab", "ftp://abd", "d"},
        {"zz", "zz", ""},
    };
    for (const auto &c : cases) {
        box.setEditText(QString());
        QTest::keyClicks(&box, QLatin1String(c.typed));
        EXPECT_EQ(box.currentText(), QLatin1String(c.text)) << c.typed;
        EXPECT_EQ(box.lineEdit()->selectedText(), QLatin1String(c.selected)) << c.typed;
    }
    // Typing on replaces the completed part.
    box.setEditText(QString());
    QTest::keyClicks(&box, QStringLiteral("abq"));
    EXPECT_EQ(box.currentText(), QStringLiteral("abq"));
}
