/*
 * Speeds up nearest-colour searches by grouping palette entries into a 4x4x4 grid of clusters.
 * Build assigns each entry to the cluster whose centre is nearest and drops clusters that stay
 * empty. FindNearest then finds the nearest cluster centre and searches only that cluster's
 * entries, so the answer can differ from an exact search near cluster borders. Build must run
 * before FindNearest, and it discards any previous index.
 */
#include "ucluster.h"

void TPaletteCluster::Build(const PaletteTable &table)
{
    m_clusters.clear();
    for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 4; ++g)
            for (int b = 0; b < 4; ++b)
                m_clusters.push_back(std::make_unique<TCluster>(64 * r + 32, 64 * g + 32, 64 * b + 32));

    for (int i = 0; i < table.Count; ++i) {
        const auto &e = table.Entries[size_t(i)];
        int best = 2147483647;
        TCluster *chosen = nullptr;
        // The largest possible distance (10*255^2 + 3*255^2 + 255^2) is below INT_MAX, so a
        // cluster is always chosen. On a tie the earlier cluster wins.
        for (const auto &c : m_clusters) {
            const int d = ColourDistance(c->CentreRed, c->CentreGreen, c->CentreBlue, e.Red, e.Green, e.Blue, best);
            if (d < best) {
                best = d;
                chosen = c.get();
            }
        }
        chosen->Entries.push_back({e.Blue, e.Green, e.Red, i});
    }
    // Removal runs from the back, so erasing does not shift the clusters still to be checked.
    for (int i = int(m_clusters.size()) - 1; i >= 0; --i) {
        if (m_clusters[size_t(i)]->Entries.empty())
            m_clusters.erase(m_clusters.begin() + i);
    }
}

int TPaletteCluster::FindNearest(int r, int g, int b) const
{
    int best = 2147483647;
    const TCluster *chosen = nullptr;
    // The clusters are scanned in reverse with a strict comparison, so on a tie the later cluster
    // is chosen.
    for (auto it = m_clusters.rbegin(); it != m_clusters.rend(); ++it) {
        const TCluster &c = **it;
        const int d = ColourDistance(c.CentreRed, c.CentreGreen, c.CentreBlue, r, g, b, best);
        if (d < best) {
            best = d;
            chosen = &c;
        }
    }
    if (!chosen)
        return 0;
    best = 2147483647;
    int result = 0;
    for (auto it = chosen->Entries.rbegin(); it != chosen->Entries.rend(); ++it) {
        const int d = ColourDistance(it->Red, it->Green, it->Blue, r, g, b, best);
        if (d < best) {
            best = d;
            result = it->Index;
            // An exact match cannot be beaten, so the search stops there.
            if (d == 0)
                break;
        }
    }
    return result;
}
