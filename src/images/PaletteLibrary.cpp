/*
 * Builds a palette of up to 256 colours from an image's own colours. OptimisedPalette runs an
 * octree quantizer with leaves at depth 6: each pixel is added along a path chosen by one bit of
 * each channel per level. Whenever the leaf count passes the wanted number, the deepest reducible
 * node is merged into a single leaf. The averaged colour of each leaf then fills the palette table
 * in tree order.
 */
#include "PaletteLibrary.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// Octree colour quantizer: colours are added down to the leaf level; while
// there are more leaves than wanted, the deepest reducible node is folded
// into a leaf holding the sum of its children.
class OctreeQuantizer {
public:
    // leafLevel is the depth at which a new node becomes a leaf; m_reducible has nine slots, so it
    // must stay below 9.
    OctreeQuantizer(int maxColours, int leafLevel) : m_maxColours(maxColours), m_leafLevel(leafLevel) {}

    // The leaf count is brought back under the maximum after every single pixel, so the tree never
    // holds more than maxColours + 7 leaves at once.
    void addImage(const QImage &image)
    {
        const QImage src = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < src.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            for (int x = 0; x < src.width(); ++x) {
                addColour(line[x]);
                while (m_leafCount > m_maxColours)
                    reduce();
            }
        }
    }

    std::vector<QRgb> colourTable() const
    {
        std::vector<QRgb> colours;
        collect(m_root.get(), colours);
        return colours;
    }

private:
    // A leaf keeps channel sums and a pixel count, so its colour is the average. An inner node is
    // on the reducible list of its level through nextReducible.
    struct Node {
        bool leaf = false;
        quint64 count = 0;
        quint64 red = 0, green = 0, blue = 0;
        std::array<std::unique_ptr<Node>, 8> children;
        Node *nextReducible = nullptr;
    };

    // Inner nodes are pushed onto the front of their level's list, so the newest node at a level
    // is the first one reduced.
    Node *newNode(int level)
    {
        auto *node = new Node;
        if (level == m_leafLevel) {
            node->leaf = true;
            ++m_leafCount;
        } else {
            node->nextReducible = m_reducible[size_t(level)];
            m_reducible[size_t(level)] = node;
        }
        return node;
    }

    void addColour(QRgb colour)
    {
        if (!m_root)
            m_root.reset(newNode(0));
        Node *node = m_root.get();
        // The loop always ends: the path reaches m_leafLevel, or an earlier node that reduction
        // has turned into a leaf.
        for (int level = 0;; ++level) {
            if (node->leaf) {
                ++node->count;
                node->red += quint64(qRed(colour));
                node->green += quint64(qGreen(colour));
                node->blue += quint64(qBlue(colour));
                return;
            }
            // Level 0 reads bit 7 of each channel. For example, (200, 100, 50) has bits 1, 0, 0
            // there, giving child index 4 (red counts 4, green 2, blue 1).
            const int shift = 7 - level;
            const int index = (((qRed(colour) >> shift) & 1) << 2) | (((qGreen(colour) >> shift) & 1) << 1)
                | ((qBlue(colour) >> shift) & 1);
            auto &child = node->children[size_t(index)];
            if (!child)
                child.reset(newNode(level + 1));
            node = child.get();
        }
    }

    void reduce()
    {
        // The search starts one level above the leaves and goes upwards, so the deepest inner
        // nodes are merged first. It stops at level 0 even when that list is empty, and then there
        // is nothing left to reduce.
        int level = m_leafLevel - 1;
        while (level > 0 && !m_reducible[size_t(level)])
            --level;
        Node *node = m_reducible[size_t(level)];
        if (!node)
            return;
        m_reducible[size_t(level)] = node->nextReducible;
        int removed = 0;
        // Children are always leaves here, because every deeper inner node has already been
        // reduced. Their sums move up and they are freed.
        for (auto &child : node->children) {
            if (!child)
                continue;
            node->red += child->red;
            node->green += child->green;
            node->blue += child->blue;
            node->count += child->count;
            child.reset();
            ++removed;
        }
        node->leaf = true;
        // Merging k children removes k leaves and adds one. For example, 3 children lower the
        // count by 2.
        m_leafCount -= removed - 1;
    }

    static void collect(const Node *node, std::vector<QRgb> &colours)
    {
        if (!node)
            return;
        if (node->leaf) {
            // A leaf that has no pixels is skipped, so the table can be shorter than the number of
            // leaves.
            if (node->count > 0)
                colours.push_back(qRgb(int(node->red / node->count), int(node->green / node->count),
                                       int(node->blue / node->count)));
            return;
        }
        for (const auto &child : node->children)
            collect(child.get(), colours);
    }

    int m_maxColours;
    int m_leafLevel;
    int m_leafCount = 0;
    std::unique_ptr<Node> m_root;
    std::array<Node *, 9> m_reducible{};
};

} // namespace

TPaletteHandle OptimisedPalette(const QImage &bitmap, int maxColours)
{
    PaletteTable table;
    // Count is set to the clamped maximum even when the quantizer finds fewer colours. The
    // unfilled entries keep their zero initial value.
    const int count = std::clamp(maxColours, 0, 256);
    table.Count = quint16(count);
    if (count > 0) {
        OctreeQuantizer quantizer(count, 6);
        quantizer.addImage(bitmap);
        const std::vector<QRgb> colours = quantizer.colourTable();
        // The table is filled in depth-first child order. Both limits guard against writing past
        // Count.
        for (size_t i = 0; i < colours.size() && i < size_t(count); ++i)
            table.Entries[i] = {uint8_t(qRed(colours[i])), uint8_t(qGreen(colours[i])), uint8_t(qBlue(colours[i])), 0};
    }
    return CreatePalette(table);
}
