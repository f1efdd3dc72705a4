/*
 * Joining a list and splitting it again must return the same items. Join quotes only items that
 * hold a space, a comma or a quote, and doubles any inner quotes. Split must read malformed text
 * without failing.
 */
#include "uCommaText.h"

#include <gtest/gtest.h>

TEST(CommaText, ItemsSurviveAJoinAndASplit)
{
    const QStringList cases[] = {
        {QStringLiteral("Arial")},
        {QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d,e"), QStringLiteral("f\"g")},
        {QStringLiteral("\""), QStringLiteral(" lead"), QStringLiteral("trail ")},
        {QStringLiteral("a"), QString(), QStringLiteral("b")},
        {QStringLiteral("x"), QString()},
    };
    for (const QStringList &items : cases)
        EXPECT_EQ(CommaTextSplit(CommaTextJoin(items)), items) << CommaTextJoin(items).toStdString();
}

TEST(CommaText, QuotesOnlyWhereNeeded)
{
    EXPECT_EQ(CommaTextJoin({QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("q\"r")}),
              QStringLiteral("a,\"b c\",\"q\"\"r\""));
}

TEST(CommaText, GarbledTextStillReads)
{
    const struct
    {
        const char *text;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b", {QStringLiteral("a"), QStringLiteral("b")}},
        {"\"unclosed, text", {QStringLiteral("unclosed, text")}},
        {",", {QString(), QString()}},
        {"\"ab\"cd,e", {QStringLiteral("abcd"), QStringLiteral("e")}},
        {" a , b ", {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommaTextSplit(QString::fromUtf8(c.text)), c.items) << c.text;
}
