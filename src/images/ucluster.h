#pragma once
// A 4x4x4 grid of colour clusters that speeds up nearest-entry searches.
#include "uColour.h"

#include <memory>
#include <vector>

class TCluster {
public:
    struct Entry {
        uint8_t Blue, Green, Red;
        int Index;
    };

    TCluster(int red, int green, int blue) : CentreRed(red), CentreGreen(green), CentreBlue(blue) {}

    int CentreRed;
    int CentreGreen;
    int CentreBlue;
    std::vector<Entry> Entries;
};

class TPaletteCluster {
public:
    void Build(const PaletteTable &table);
    // Approximate nearest entry: only the cluster nearest to the colour is
    // searched. An index built from an empty palette gives 0.
    int FindNearest(int r, int g, int b) const;
    int ClusterCount() const { return int(m_clusters.size()); }

private:
    std::vector<std::unique_ptr<TCluster>> m_clusters;
};
