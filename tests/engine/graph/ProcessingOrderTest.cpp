#include "engine/graph/ArcTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using Vornel::Arc;
using Vornel::ArcTable;

namespace
{
// The feeding test exactly as the ordering rule states it: X feeds Y when X is among Y's
// sources, or (depth allowing) X feeds one of Y's sources; the depth limit is the number
// of table entries. Exponential on dense graphs, so only for small ones.
bool feedsByRule (const ArcTable& table, juce::uint32 source, juce::uint32 dest, int depth)
{
    if (const auto* sources = table.getSourcesOf (dest))
    {
        if (sources->contains (source))
            return true;

        if (--depth >= 0)
            for (const auto s : *sources)
                if (feedsByRule (table, source, s, depth))
                    return true;
    }

    return false;
}

bool feedsByRule (const ArcTable& table, juce::uint32 source, juce::uint32 dest)
{
    return feedsByRule (table, source, dest, table.getNumEntries());
}

// Each node in list order goes just before the first placed node it feeds, else last.
juce::Array<int> orderByRule (const ArcTable& table, const juce::Array<juce::uint32>& ids)
{
    juce::Array<int> order;

    for (int i = 0; i < ids.size(); ++i)
    {
        auto position = order.size();

        for (int j = 0; j < order.size(); ++j)
        {
            if (feedsByRule (table, ids[i], ids[order[j]]))
            {
                position = j;
                break;
            }
        }

        order.insert (position, i);
    }

    return order;
}
} // namespace

TEST (ProcessingOrder, MatchesTheRecursiveRuleOnRandomSmallGraphs)
{
    juce::Random random (20240611);

    for (int round = 0; round < 3000; ++round)
    {
        // Up to 7 listed nodes with unique ids from 1 to 12, and up to 10 arcs between any ids
        // from 1 to 14: self-loops, loops, duplicates and nodes missing from the list included.
        juce::Array<juce::uint32> ids;
        const auto numNodes = random.nextInt ({ 1, 8 });

        while (ids.size() < numNodes)
            ids.addIfNotAlreadyThere ((juce::uint32) random.nextInt ({ 1, 13 }));

        juce::OwnedArray<Arc> arcs;
        const auto numArcs = random.nextInt (11);

        for (int i = 0; i < numArcs; ++i)
            arcs.add (new Arc ((juce::uint32) random.nextInt ({ 1, 15 }), 0, (juce::uint32) random.nextInt ({ 1, 15 }), 0));

        const ArcTable table (arcs);
        SCOPED_TRACE ("round " + juce::String (round).toStdString());

        for (juce::uint32 x = 1; x <= 14; ++x)
            for (juce::uint32 y = 1; y <= 14; ++y)
                ASSERT_EQ (table.isAnInputTo (x, y), feedsByRule (table, x, y)) << x << " -> " << y;

        ASSERT_EQ (table.getProcessingOrder (ids), orderByRule (table, ids));
    }
}

TEST (ProcessingOrder, LargeGraphsGetATopologicalOrderOrAtLeastEveryNodeOnce)
{
    juce::Random random (77);
    constexpr int numNodes = 2000;

    // A DAG: arcs only go from earlier to later in a hidden order, and the node list is that
    // order shuffled. Every arc must go forward in the result.
    juce::Array<juce::uint32> hidden;

    for (int i = 0; i < numNodes; ++i)
        hidden.add ((juce::uint32) (i + 1));

    for (int i = numNodes; --i > 0;)
        hidden.swap (i, random.nextInt (i + 1));

    juce::OwnedArray<Arc> arcs;

    for (int i = 0; i < numNodes - 1; ++i)
        for (int k = 0; k < 3; ++k)
            arcs.add (new Arc (hidden[i], 0, hidden[random.nextInt ({ i + 1, numNodes })], 0));

    juce::Array<juce::uint32> ids (hidden);

    for (int i = numNodes; --i > 0;)
        ids.swap (i, random.nextInt (i + 1));

    const ArcTable dag (arcs);
    const auto order = dag.getProcessingOrder (ids);
    ASSERT_EQ (order.size(), numNodes);

    std::map<juce::uint32, int> position;

    for (int i = 0; i < order.size(); ++i)
        position[ids[order[i]]] = i;

    ASSERT_EQ ((int) position.size(), numNodes);

    for (auto* arc : arcs)
        ASSERT_LT (position[arc->sourceNode], position[arc->destNode]);

    // Add back-arcs: loops everywhere. Every node still comes out exactly once.
    for (int i = 0; i < numNodes / 2; ++i)
        arcs.add (new Arc (hidden[random.nextInt ({ numNodes / 2, numNodes })], 0, hidden[random.nextInt (numNodes / 2)], 0));

    const ArcTable looped (arcs);
    const auto loopedOrder = looped.getProcessingOrder (ids);
    EXPECT_EQ ((int) std::set<int> (loopedOrder.begin(), loopedOrder.end()).size(), numNodes);
}
