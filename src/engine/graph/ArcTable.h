#pragma once

#include "engine/graph/Arc.h"

#include <utility>
#include <vector>

namespace Vornel
{
/** Which nodes feed which: for every node that some connection enters, the sorted set of
    the nodes with at least one connection into it (any port, any type). Built from a
    connection list whenever a processing order is needed.
*/
class ArcTable
{
public:
    ArcTable();

    template <typename ArcType>
    explicit ArcTable (const juce::OwnedArray<ArcType>& arcs)
    {
        std::vector<std::pair<juce::uint32, juce::uint32>> destAndSource;
        destAndSource.reserve ((size_t) arcs.size());

        for (const Arc* arc : arcs)
            destAndSource.emplace_back (arc->destNode, arc->sourceNode);

        build (std::move (destAndSource));
    }

    ~ArcTable();

    /** Number of nodes that have at least one connection into them. */
    int getNumEntries() const noexcept { return (int) entries.size(); }

    /** The destination node of an entry (entries are sorted by it). */
    juce::uint32 getEntryDestination (int index) const noexcept { return entries[(size_t) index].destination; }

    /** The nodes connected into a node, or null when nothing enters it (found by bisection). */
    const juce::SortedSet<juce::uint32>* getSourcesOf (juce::uint32 destination) const noexcept;

    /** True when the source feeds the destination directly or through other nodes, feedback
        loops included (a node on a loop feeds itself).
    */
    bool isAnInputTo (juce::uint32 source, juce::uint32 destination) const;

    /** The processing order of the given nodes (ids must be unique), as indexes into the
        given list: every node in turn goes just before the first already-placed node that
        it feeds, or to the end when it feeds none of them.

        Takes time about (nodes + connections) x nodes / 64 and nodes x nodes / 8 bytes, so a
        dense graph with feedback loops costs no more than a sparse chain.
    */
    juce::Array<int> getProcessingOrder (const juce::Array<juce::uint32>& nodeIds) const;

private:
    struct Entry
    {
        juce::uint32 destination = 0;
        juce::SortedSet<juce::uint32> sources;
    };

    std::vector<Entry> entries;

    void build (std::vector<std::pair<juce::uint32, juce::uint32>> destAndSource);

    JUCE_DECLARE_NON_COPYABLE (ArcTable)
};
} // namespace Vornel
