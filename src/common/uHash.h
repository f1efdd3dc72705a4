#pragma once
// THash: a string-keyed hash table mapping a text key to an object
// reference, with chaining, growth through a table of primes, an
// exchangeable hash function and an iterator. It owns its buckets and
// chains, not the values it maps to.
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct THashItem {
    QString Key;
    void *Value = nullptr; // none: no item
};

class THash
{
public:
    using THashFunction = std::function<int(const THash &, const QString &)>;

    THash();
    ~THash();
    THash(const THash &) = delete;
    THash &operator=(const THash &) = delete;

    // Empties the table; the bucket count stays, so the table goes on working.
    void Clear();
    void SetSize(int Count);
    void Rehash(int NewSize);
    void CheckGrow();
    int HashOf(const QString &Key) const;
    void *Find(const QString &Key) const;
    bool Add(const QString &Key, void *Value);
    void SetValue(const QString &Key, void *Value);
    bool Remove(const QString &Key);
    void First(THashItem &Item);
    void Next(THashItem &Item);

    THashFunction HashFunction;
    bool AutoGrow = true;

    int Size() const { return m_size; }
    int UsedBuckets() const { return m_usedBuckets; }
    int ChainCount() const { return m_chainCount; }
    int ItemCount() const { return m_itemCount; }

    static const int PrimeCount = 288;
    static const int Primes[PrimeCount];

private:
    using Pair = std::pair<QString, void *>;
    using Chain = std::vector<Pair>;
    struct Bucket {
        bool single = false;        // holds one item in key/value
        QString key;
        void *value = nullptr;
        std::unique_ptr<Chain> chain; // set for a chained bucket
        bool empty() const { return !single && !chain; }
    };

    static int chainIndex(const Chain &chain, const QString &key);
    void resetBuckets(int count);
    void searchFrom(int bucket, THashItem &item);
    void storeNew(Bucket &bucket, const QString &key, void *value);

    std::vector<Bucket> m_buckets;
    int m_size = 0;
    int m_usedBuckets = 0;
    int m_chainCount = 0;
    int m_itemCount = 0;
    int m_iterBucket = -1;
    int m_iterChain = -1;
};
