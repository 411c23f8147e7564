/*
 * Builds per-node source lists for four benchmark shapes. Each node reads only from lower-numbered
 * nodes or graphInput, so index order is a valid processing order. The random shapes can be
 * reproduced from their seed through mt19937.
 */
#include "Topology.h"

#include <algorithm>
#include <random>

Topology Topology::chain (int n)
{
    Topology t;

    for (int i = 0; i < n; ++i)
        t.sources.push_back ({ i == 0 ? graphInput : i - 1 });

    t.sinks = { n - 1 };
    return t;
}

Topology Topology::parallel (int n)
{
    Topology t;

    for (int i = 0; i < n; ++i)
    {
        t.sources.push_back ({ graphInput });
        t.sinks.push_back (i);
    }

    return t;
}

Topology Topology::randomDag (int n, int seed)
{
    std::mt19937 random ((unsigned) seed);
    Topology t;
    std::vector<bool> isRead ((size_t) n, false);

    for (int i = 0; i < n; ++i)
    {
        std::vector<int> from;

        // Node 0 always reads the graph input because it has no earlier node. Later nodes do so
        // with odds of 1 in 20.
        if (i == 0 || random() % 20 == 0)
            from.push_back (graphInput);

        const auto numSources = i == 0 ? 0 : 1 + (int) (random() % 3);

        for (int k = 0; k < numSources; ++k)
        {
            // Duplicate picks are dropped, so a node may end up with fewer than numSources earlier
            // inputs.
            const auto s = (int) (random() % (unsigned) i);

            if (std::find (from.begin(), from.end(), s) == from.end())
            {
                from.push_back (s);
                isRead[(size_t) s] = true;
            }
        }

        t.sources.push_back (from);
    }

    for (int i = 0; i < n; ++i)
        if (! isRead[(size_t) i])
            t.sinks.push_back (i);

    return t;
}

Topology Topology::sparseTree (int n, int seed)
{
    std::mt19937 random ((unsigned) seed);
    Topology t;

    // Each node hangs off one of the eight before it: chains that branch now and then, the way
    // racks of effects grow.
    for (int i = 0; i < n; ++i)
        t.sources.push_back (i == 0 ? std::vector<int>{} : std::vector<int>{ i - 1 - (int) (random() % (unsigned) std::min (i, 8)) });

    return t;
}

int Topology::getNumConnections() const
{
    size_t links = sinks.size();

    for (const auto& s : sources)
        links += s.size();

    // Each link is stereo, so it counts as two connections. For example, a chain of 3 has 3 source
    // links plus 1 sink, which gives 8.
    return 2 * (int) links;
}
