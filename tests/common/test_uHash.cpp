/*
 * Checks THash, a table mapping string keys to void pointers with chains per bucket. Bucket counts
 * come from a sorted prime table, and the table grows once its load passes a limit. Add keeps
 * duplicate keys, while SetValue replaces. Iteration fills a THashItem through First and advances
 * it with Next until its Value is null. A replaceable HashFunction lets tests force keys into
 * chosen buckets.
 */
#include "uHash.h"

#include <QSet>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Values are the addresses of distinct ints.
struct Values {
    // Each index gives a distinct non-null pointer, so values can be compared by identity. The
    // vector must not be resized once pointers have been taken.
    explicit Values(int n) : items(n) {}
    void *at(int i) { return &items[i]; }
    std::vector<int> items;
};

TEST(THash, SizesFollowThePrimeTable)
{
    EXPECT_EQ(THash::Primes[0], 17);
    EXPECT_EQ(THash::Primes[THash::PrimeCount - 1], 51503);
    for (int i = 1; i < THash::PrimeCount; ++i)
        ASSERT_LT(THash::Primes[i - 1], THash::Primes[i]);

    THash hash;
    EXPECT_EQ(hash.Size(), 17);
    // Requests round up to the next prime in the table: 18 gives 31. A request past the last
    // prime, 51503, is taken as given (60000). Zero and a very large request are ignored and leave
    // 60000.
    hash.SetSize(18);
    EXPECT_EQ(hash.Size(), 31);
    hash.SetSize(60000);
    EXPECT_EQ(hash.Size(), 60000);
    hash.SetSize(0);
    hash.SetSize(0x8000000);
    EXPECT_EQ(hash.Size(), 60000);
}

TEST(THash, BuiltInHash)
{
    THash hash;
    // The built-in hash puts "abc" in bucket 9 of 17. A custom result may be negative: -3 maps to
    // 3, and even INT_MIN yields an index inside the table.
    EXPECT_EQ(hash.HashOf("abc"), 9);
    hash.HashFunction = [](const THash &, const QString &key) { return -int(key.size()); };
    EXPECT_EQ(hash.HashOf("abc"), 3);
    hash.HashFunction = [](const THash &, const QString &) { return std::numeric_limits<int>::min(); };
    const int index = hash.HashOf("x");
    EXPECT_GE(index, 0);
    EXPECT_LT(index, hash.Size());
}

TEST(THash, GrowsPastItsLoadAndFindsEveryItem)
{
    THash hash;
    Values values(300);
    // 34 items fill 17 buckets at two per bucket and cause no growth. The 35th passes that load,
    // and the table jumps to 127 rather than to the next prime, 31.
    for (int i = 0; i < 34; ++i)
        ASSERT_TRUE(hash.Add(QString("key%1").arg(i), values.at(i)));
    EXPECT_EQ(hash.Size(), 17);
    ASSERT_TRUE(hash.Add("key34", values.at(34)));
    EXPECT_EQ(hash.Size(), 127);
    for (int i = 35; i < 300; ++i)
        ASSERT_TRUE(hash.Add(QString("key%1").arg(i), values.at(i)));
    EXPECT_GT(hash.Size(), 127);
    EXPECT_EQ(hash.ItemCount(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(hash.Find(QString("key%1").arg(i)), values.at(i)) << i;
    EXPECT_EQ(hash.Find("absent"), nullptr);
}

TEST(THash, LastBucketItemsAreFound)
{
    THash hash;
    Values values(3);
    // Every key in the last bucket: a chain there must be found and iterated.
    hash.HashFunction = [](const THash &table, const QString &) { return table.Size() - 1; };
    hash.Add("a", values.at(0));
    hash.Add("b", values.at(1));
    hash.Add("c", values.at(2));
    // All three items share one chain in one bucket. Find walks that chain, and iteration must
    // reach the last bucket to count all three.
    EXPECT_EQ(hash.ChainCount(), 1);
    EXPECT_EQ(hash.UsedBuckets(), 1);
    EXPECT_EQ(hash.Find("c"), values.at(2));
    THashItem item;
    int count = 0;
    for (hash.First(item); item.Value; hash.Next(item))
        ++count;
    EXPECT_EQ(count, 3);
}

TEST(THash, AddRejectsEmptyKeyOrValue)
{
    THash hash;
    Values values(1);
    // An empty key and a null value are both refused; a null Value is what ends iteration.
    EXPECT_FALSE(hash.Add("", values.at(0)));
    EXPECT_FALSE(hash.Add("k", nullptr));
    EXPECT_EQ(hash.ItemCount(), 0);
    EXPECT_EQ(hash.UsedBuckets(), 0);
}

TEST(THash, DuplicatesRemoveAndSetValue)
{
    THash hash;
    Values values(3);
    hash.Add("k", values.at(0));
    // Add does not replace: the same key twice gives two items in one chain. Remove takes out one
    // at a time, and after the last one the bucket counts as unused.
    hash.Add("k", values.at(1));
    EXPECT_EQ(hash.ItemCount(), 2);
    EXPECT_EQ(hash.ChainCount(), 1);
    EXPECT_TRUE(hash.Remove("k"));
    EXPECT_EQ(hash.ItemCount(), 1);
    EXPECT_NE(hash.Find("k"), nullptr);
    EXPECT_TRUE(hash.Remove("k"));
    EXPECT_FALSE(hash.Remove("k"));
    EXPECT_EQ(hash.UsedBuckets(), 0);
    EXPECT_EQ(hash.ChainCount(), 0);

    // SetValue replaces an existing item instead of adding one, and a null value removes it.
    hash.SetValue("s", values.at(0));
    hash.SetValue("s", values.at(2));
    EXPECT_EQ(hash.ItemCount(), 1);
    EXPECT_EQ(hash.Find("s"), values.at(2));
    hash.SetValue("s", nullptr);
    EXPECT_EQ(hash.Find("s"), nullptr);
    EXPECT_EQ(hash.ItemCount(), 0);
}

TEST(THash, IterationReturnsEveryPairOnce)
{
    // Sizes run from empty to large enough to force growth, and every key must appear exactly
    // once.
    for (int n : {0, 1, 5, 40, 300}) {
        THash hash;
        Values values(n);
        for (int i = 0; i < n; ++i)
            hash.Add(QString("item %1").arg(i), values.at(i));
        QSet<QString> seen;
        THashItem item;
        int count = 0;
        for (hash.First(item); item.Value; hash.Next(item)) {
            seen.insert(item.Key);
            ++count;
        }
        EXPECT_EQ(count, n);
        EXPECT_EQ(seen.size(), n);
    }
}

TEST(THash, ClearLeavesAWorkingTable)
{
    THash hash;
    Values values(50);
    for (int i = 0; i < 50; ++i)
        hash.Add(QString::number(i), values.at(i));
    const int size = hash.Size();
    // Clear keeps the bucket count and leaves the table usable; First afterwards finds only the
    // new item.
    hash.Clear();
    EXPECT_EQ(hash.ItemCount(), 0);
    EXPECT_EQ(hash.UsedBuckets(), 0);
    EXPECT_EQ(hash.Size(), size);
    EXPECT_EQ(hash.Find("1"), nullptr);
    EXPECT_TRUE(hash.Add("again", values.at(0)));
    EXPECT_EQ(hash.Find("again"), values.at(0));
    THashItem item;
    hash.First(item);
    EXPECT_EQ(item.Key, "again");
}

} // namespace
