/*
 * Checks that font sets stored as string values under the product's Config\Fonts key are listed in
 * write order (replacing the given list, and including a non-string value), read back by name
 * without regard to case, and matched by font list with the later set winning.
 */
#include "uFontSets.h"

#include "uRegistry.h"
#include "uVantorReg.h"

#include <gtest/gtest.h>

TEST(FontSets, StoreListAndFind)
{
    WriteFontSet(QStringLiteral("Sans"), QStringLiteral("arial, helvetica"));
    WriteFontSet(QStringLiteral("Serif"), QStringLiteral("Times New Roman, serif"));
    WriteFontSet(QStringLiteral("Sans again"), QStringLiteral("Arial, Helvetica"));
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductKey(&reg, QStringLiteral("Config\\Fonts"), true));
        reg.WriteInteger(QStringLiteral("Number"), 7);
    }
    QStringList names = {QStringLiteral("stale")};
    GetFontSetNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Sans"), QStringLiteral("Serif"), QStringLiteral("Sans again"),
                                  QStringLiteral("Number")}));
    EXPECT_EQ(ReadFontSet(QStringLiteral("serif")), QStringLiteral("Times New Roman, serif"));
    EXPECT_EQ(ReadFontSet(QStringLiteral("Number")), QString());
    EXPECT_EQ(ReadFontSet(QStringLiteral("Absent")), QString());

    // Two sets hold the same fonts in different case. With the full name list the match is index
    // 2, with only the first two names it is 0. A leading underscore and case are ignored, but
    // spacing after the comma counts.
    const struct
    {
        const char *list;
        int index;
    } cases[] = {
        {"_Arial, Helvetica", 2},
        {"ARIAL, HELVETICA", 2},
        {"times new roman, SERIF", 1},
        {"Arial,Helvetica", -1},
        {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindFontSet(names, QLatin1String(c.list)), c.index) << c.list;
    EXPECT_EQ(FindFontSet(names.mid(0, 2), QStringLiteral("_Arial, Helvetica")), 0);
}
