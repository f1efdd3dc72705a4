/*
 * THash maps non-empty QString keys to non-null void pointers. Its bucket array is sized from the
 * prime table. Each bucket holds one pair inline or, after a collision, a vector chain. Add always
 * stores a new pair and SetValue overwrites a match. First and Next walk the pairs with a cursor
 * kept in m_iterBucket and m_iterChain. Rehash reuses that walk, so resizing resets the cursor.
 * Null values are reserved: Find returns null for "absent" and the walk ends at a null value.
 */
#include "uHash.h"

#include <cstdint>

// SetSize rounds a requested count up to the first prime here that is at least as large, so
// SetSize(100) gives 127. Counts above the last entry are used as given.
const int THash::Primes[THash::PrimeCount] = {
    17, 31, 127, 233, 353, 467, 607, 739, 877, 1019,
    1153, 1297, 1481, 1663, 1847, 2027, 2203, 2383, 2579, 2749,
    2927, 3109, 3299, 3491, 3659, 3833, 4013, 4201, 4391, 4561,
    4751, 4919, 5101, 5281, 5471, 5647, 5827, 6007, 6197, 6373,
    6551, 6733, 6917, 7103, 7283, 7457, 7639, 7817, 8009, 8179,
    8363, 8543, 8731, 8923, 9091, 9277, 9461, 9629, 9811, 10007,
    10177, 10357, 10559, 10723, 10903, 11083, 11261, 11443, 11621, 11807,
    11987, 12197, 12347, 12527, 12713, 12889, 13093, 13259, 13441, 13613,
    13799, 13997, 14159, 14341, 14519, 14713, 14887, 15073, 15259, 15427,
    15607, 15787, 15971, 16183, 16333, 16519, 16693, 16879, 17077, 17239,
    17417, 17599, 17783, 17971, 18143, 18329, 18517, 18691, 18869, 19051,
    19231, 19417, 19597, 19777, 19961, 20143, 20323, 20507, 20681, 20873,
    21059, 21221, 21407, 21587, 21767, 21961, 22129, 22307, 22501, 22679,
    22853, 23039, 23227, 23399, 23581, 23761, 23957, 24121, 24317, 24481,
    24671, 24847, 25031, 25219, 25391, 25577, 25759, 25931, 26111, 26293,
    26479, 26669, 26839, 27017, 27211, 27397, 27581, 27743, 27941, 28109,
    28289, 28477, 28649, 28837, 29009, 29191, 29383, 29567, 29741, 29917,
    30097, 30293, 30467, 30643, 30829, 31013, 31183, 31379, 31547, 31727,
    31907, 32089, 32297, 32467, 32633, 32831, 32999, 33179, 33359, 33547,
    33721, 33911, 34123, 34267, 34457, 34631, 34807, 35023, 35171, 35353,
    35531, 35729, 35897, 36073, 36263, 36451, 36629, 36809, 36979, 37171,
    37357, 37529, 37717, 37889, 38069, 38261, 38431, 38609, 38791, 38971,
    39157, 39341, 39521, 39703, 39877, 40063, 40241, 40423, 40609, 40787,
    40973, 41149, 41333, 41507, 41719, 41879, 42061, 42239, 42433, 42611,
    42787, 42961, 43151, 43319, 43517, 43691, 43867, 44053, 44249, 44417,
    44587, 44771, 44953, 45131, 45317, 45497, 45673, 45863, 46049, 46219,
    46399, 46589, 46769, 46957, 47123, 47303, 47491, 47681, 47857, 48029,
    48221, 48397, 48571, 48757, 48947, 49117, 49297, 49477, 49663, 49843,
    50021, 50207, 50383, 50599, 50873, 51131, 51341, 51503,};

THash::THash()
{
    // 17 is the first prime, so a new table starts with 17 empty buckets.
    SetSize(17);
}

THash::~THash() = default;

void THash::Clear()
{
    resetBuckets(m_size);
}

// Drops every pair and resets the counters and the iteration cursor.
void THash::resetBuckets(int count)
{
    m_buckets.clear();
    m_buckets.resize(count);
    m_size = count;
    m_usedBuckets = 0;
    m_chainCount = 0;
    m_itemCount = 0;
    m_iterBucket = -1;
    m_iterChain = -1;
}

void THash::SetSize(int Count)
{
    // The check against m_size comes before rounding. So SetSize(20) on a 31-bucket table still
    // rounds to 31 and rebuilds it.
    if (Count <= 0 || Count > 0x7FFFFFF || Count == m_size)
        return;
    for (int prime : Primes) {
        if (prime >= Count) {
            Count = prime;
            break;
        }
    }
    // With items present, Rehash moves every pair into the new buckets; an empty table is only
    // resized.
    if (m_itemCount > 0)
        Rehash(Count);
    else
        resetBuckets(Count);
}

void THash::Rehash(int NewSize)
{
    std::vector<Pair> pairs;
    pairs.reserve(m_itemCount);
    THashItem item;
    // The walk stops at the first null value. Add never stores one, so only the end can give it.
    for (First(item); item.Value; Next(item))
        pairs.emplace_back(item.Key, item.Value);
    resetBuckets(NewSize);
    for (const Pair &pair : pairs)
        Add(pair.first, pair.second);
}

void THash::CheckGrow()
{
    // Growth starts above two items per bucket. With 17 buckets, the 35th item asks for 34, which
    // rounds up to 127.
    if (AutoGrow && m_itemCount > 2 * m_size)
        SetSize(2 * m_size);
}

int THash::HashOf(const QString &Key) const
{
    std::int64_t h = 0;
    if (HashFunction) {
        h = HashFunction(*this, Key);
    } else {
        // By default the key length seeds the hash, and each character code is xored into the
        // value rotated left by 5 bits. HashFunction, when set, replaces this and receives the
        // table.
        std::uint32_t u = static_cast<std::uint32_t>(Key.size());
        for (QChar c : Key)
            u = (u << 5) ^ (u >> 27) ^ c.unicode();
        h = static_cast<std::int32_t>(u);
    }
    // Widened before negating, so that the smallest value cannot stay negative.
    if (h < 0)
        h = -h;
    // The remainder lies in 0..m_size-1.
    return static_cast<int>(h % m_size);
}

int THash::chainIndex(const Chain &chain, const QString &key)
{
    for (int i = 0; i < int(chain.size()); ++i) {
        // Chain keys are compared case-insensitively.
        if (chain[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void *THash::Find(const QString &Key) const
{
    if (m_size == 0)
        return nullptr;
    const Bucket &bucket = m_buckets[HashOf(Key)];
    // An inline pair is compared with ==.
    if (bucket.single)
        return bucket.key == Key ? bucket.value : nullptr;
    if (bucket.chain) {
        const int i = chainIndex(*bucket.chain, Key);
        return i < 0 ? nullptr : (*bucket.chain)[i].second;
    }
    return nullptr;
}

void THash::storeNew(Bucket &bucket, const QString &key, void *value)
{
    // An empty bucket takes the pair inline. A second pair moves both into a new chain, the old
    // pair first. Later pairs are appended. m_usedBuckets counts non-empty buckets and
    // m_chainCount counts buckets holding a chain.
    if (bucket.empty()) {
        bucket.single = true;
        bucket.key = key;
        bucket.value = value;
        ++m_usedBuckets;
    } else if (bucket.single) {
        bucket.chain = std::make_unique<Chain>();
        bucket.chain->emplace_back(bucket.key, bucket.value);
        bucket.chain->emplace_back(key, value);
        bucket.single = false;
        bucket.key.clear();
        bucket.value = nullptr;
        ++m_chainCount;
    } else {
        bucket.chain->emplace_back(key, value);
    }
    ++m_itemCount;
}

bool THash::Add(const QString &Key, void *Value)
{
    // No lookup is done, so adding an existing key stores a second pair. A null value is refused
    // because null marks "absent".
    if (Key.isEmpty() || !Value || m_size == 0)
        return false;
    storeNew(m_buckets[HashOf(Key)], Key, Value);
    CheckGrow();
    return true;
}

void THash::SetValue(const QString &Key, void *Value)
{
    if (Key.isEmpty() || m_size == 0)
        return;
    // A null value removes the key instead of storing null.
    if (!Value) {
        Remove(Key);
        return;
    }
    Bucket &bucket = m_buckets[HashOf(Key)];
    if (bucket.single && bucket.key == Key) {
        bucket.value = Value;
        return;
    }
    if (bucket.chain) {
        const int i = chainIndex(*bucket.chain, Key);
        if (i >= 0) {
            (*bucket.chain)[i].second = Value;
            return;
        }
    }
    // Only a key not found in its bucket adds a new pair.
    storeNew(bucket, Key, Value);
    CheckGrow();
}

bool THash::Remove(const QString &Key)
{
    if (m_size == 0)
        return false;
    Bucket &bucket = m_buckets[HashOf(Key)];
    if (bucket.single) {
        if (bucket.key != Key)
            return false;
        bucket.single = false;
        bucket.key.clear();
        bucket.value = nullptr;
        --m_itemCount;
        --m_usedBuckets;
        return true;
    }
    if (!bucket.chain)
        return false;
    const int i = chainIndex(*bucket.chain, Key);
    if (i < 0)
        return false;
    bucket.chain->erase(bucket.chain->begin() + i);
    --m_itemCount;
    // A chain is freed once empty. A chain left with one pair stays a chain.
    if (bucket.chain->empty()) {
        bucket.chain.reset();
        --m_usedBuckets;
        --m_chainCount;
    }
    return true;
}

void THash::searchFrom(int start, THashItem &item)
{
    for (int b = start; b < m_size; ++b) {
        const Bucket &bucket = m_buckets[b];
        // After an inline pair, the cursor moves to the next bucket. After a chain's first pair,
        // it stays on the bucket with chain index 1.
        if (bucket.single) {
            item.Key = bucket.key;
            item.Value = bucket.value;
            m_iterBucket = b + 1;
            m_iterChain = -1;
            return;
        }
        if (bucket.chain && !bucket.chain->empty()) {
            item.Key = bucket.chain->front().first;
            item.Value = bucket.chain->front().second;
            m_iterBucket = b;
            m_iterChain = 1;
            return;
        }
    }
    // At the end, the item is cleared and the cursor reset, so a further Next starts over at
    // First.
    item.Key.clear();
    item.Value = nullptr;
    m_iterBucket = -1;
    m_iterChain = -1;
}

void THash::First(THashItem &Item)
{
    searchFrom(0, Item);
}

void THash::Next(THashItem &Item)
{
    if (m_iterBucket < 0) {
        First(Item);
        return;
    }
    if (m_iterBucket < m_size) {
        const Bucket &bucket = m_buckets[m_iterBucket];
        if (bucket.single) {
            Item.Key = bucket.key;
            Item.Value = bucket.value;
            ++m_iterBucket;
            m_iterChain = -1;
            return;
        }
        if (bucket.chain) {
            // A cursor that arrived from an inline pair has chain index -1, so the chain is read
            // from its start.
            const int i = std::max(m_iterChain, 0);
            if (i < int(bucket.chain->size())) {
                Item.Key = (*bucket.chain)[i].first;
                Item.Value = (*bucket.chain)[i].second;
                m_iterChain = i + 1;
                return;
            }
        }
    }
    // Once the cursor bucket is used up or holds nothing, the search goes on at the following
    // bucket.
    searchFrom(m_iterBucket + 1, Item);
}
