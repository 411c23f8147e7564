/*
 * Keeps, for each destination node, the sorted ids of the nodes connected into it, and answers two
 * questions from that table: whether one node feeds another, and in which order a list of nodes
 * should run. build sorts and deduplicates (destination, source) pairs into entries sorted by
 * destination, which getSourcesOf bisects and isAnInputTo walks backwards. getProcessingOrder
 * turns the table into dense adjacency arrays and collapses feedback loops into strongly connected
 * components. It then computes, per component, a bit set of the listed nodes it feeds, and inserts
 * the listed nodes one by one into a labelled list whose positions compare in constant time.
 */
#include "engine/graph/ArcTable.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace Vornel
{
namespace
{
    /** A directed graph over dense vertex numbers, stored as adjacency arrays. */
    struct DenseGraph
    {
        // The edges of vertex v are targets[firstEdge[v]] up to targets[firstEdge[v + 1]]; the
        // extra entry closes the last vertex's range, which is why the vertex count is the size
        // minus one.
        std::vector<int> firstEdge; // vertex -> index into targets; one extra at the end
        std::vector<int> targets;

        int getNumVertices() const noexcept { return (int) firstEdge.size() - 1; }
    };

    /** Strongly connected components (Tarjan, without recursion). Components are numbered
        in the order they complete, so every edge leaving a component points to a component
        with a smaller number.
    */
    struct Components
    {
        // Tarjan's method with an explicit stack of (vertex, next edge) frames instead of
        // recursion, so a long chain of nodes does not deepen the call stack.
        explicit Components (const DenseGraph& g)
        {
            const auto numVertices = g.getNumVertices();
            componentOf.assign ((size_t) numVertices, -1);
            cyclic.reserve ((size_t) numVertices);

            std::vector<int> index ((size_t) numVertices, -1), lowLink ((size_t) numVertices, 0);
            std::vector<char> onStack ((size_t) numVertices, 0);
            std::vector<int> stack;
            std::vector<std::pair<int, int>> callStack; // vertex, next edge to look at
            int nextIndex = 0;

            // Each vertex not yet indexed starts a new depth-first search; vertices reached from
            // earlier roots already have an index and are skipped.
            for (int root = 0; root < numVertices; ++root)
            {
                if (index[(size_t) root] >= 0)
                    continue;

                callStack.emplace_back (root, g.firstEdge[(size_t) root]);
                index[(size_t) root] = lowLink[(size_t) root] = nextIndex++;
                stack.push_back (root);
                onStack[(size_t) root] = 1;

                while (! callStack.empty())
                {
                    // These references point into callStack; they are not used after the
                    // emplace_back below, which may reallocate it.
                    auto& [v, edge] = callStack.back();

                    // Edges remain, so the next one is visited; the frame's edge counter advances
                    // in place, so the frame resumes after that edge when control comes back to
                    // it.
                    if (edge < g.firstEdge[(size_t) v + 1])
                    {
                        const auto w = g.targets[(size_t) edge++];

                        // An unvisited target gets its index and a new frame, as a recursive call
                        // would.
                        if (index[(size_t) w] < 0)
                        {
                            index[(size_t) w] = lowLink[(size_t) w] = nextIndex++;
                            stack.push_back (w);
                            onStack[(size_t) w] = 1;
                            callStack.emplace_back (w, g.firstEdge[(size_t) w]);
                        }
                        else if (onStack[(size_t) w])
                        {
                            // A target still on the stack belongs to a component not yet finished,
                            // so its index may lower v's low link; targets already assigned to a
                            // finished component are ignored.
                            lowLink[(size_t) v] = std::min (lowLink[(size_t) v], index[(size_t) w]);
                        }

                        continue;
                    }

                    // All edges are done: v is copied before pop_back invalidates the reference,
                    // then its low link is passed up to the parent frame, as the return of a
                    // recursive call would.
                    const auto finished = v;
                    callStack.pop_back();

                    if (! callStack.empty())
                    {
                        const auto parent = callStack.back().first;
                        lowLink[(size_t) parent] = std::min (lowLink[(size_t) parent], lowLink[(size_t) finished]);
                    }

                    // Only the root of a component, whose low link still equals its own index,
                    // pops the component; other vertices stay on the stack for their root.
                    if (lowLink[(size_t) finished] != index[(size_t) finished])
                        continue;

                    // A component completes only after every component it leads to, so numbering
                    // in completion order makes every edge leaving component c reach a number
                    // below c.
                    const auto component = (int) cyclic.size();
                    const auto firstMember = members.size();
                    int w = -1;

                    // Pops stack members down to and including the root, storing them contiguously
                    // in members from memberStart[component] on.
                    do
                    {
                        w = stack.back();
                        stack.pop_back();
                        onStack[(size_t) w] = 0;
                        componentOf[(size_t) w] = component;
                        members.push_back (w);
                    } while (w != finished);

                    memberStart.push_back ((int) firstMember);
                    // A loop means several members, or one member with an edge to itself: a node
                    // connected into itself forms a one-member cyclic component.
                    cyclic.push_back (members.size() - firstMember > 1 || hasSelfLoop (g, finished));
                }
            }

            // Closing entry, so the members of component c run from memberStart[c] to
            // memberStart[c + 1].
            memberStart.push_back ((int) members.size());
        }

        static bool hasSelfLoop (const DenseGraph& g, int v)
        {
            for (auto e = g.firstEdge[(size_t) v]; e < g.firstEdge[(size_t) v + 1]; ++e)
                if (g.targets[(size_t) e] == v)
                    return true;

            return false;
        }

        int getNumComponents() const noexcept { return (int) cyclic.size(); }

        std::vector<int> componentOf;
        std::vector<int> members;     // grouped by component
        std::vector<int> memberStart; // component -> index into members; one extra at the end
        std::vector<bool> cyclic;
    };

    /** A list that can insert before any element and compare positions in constant time,
        through labels that keep the list order (relabelled evenly when two run out of room).
    */
    class OrderedList
    {
    public:
        // Items are indexes below capacity; an empty list has head and tail of -1.
        explicit OrderedList (int capacity)
            : items ((size_t) capacity)
        {
        }

        int getFirst() const noexcept { return head; }
        int getNext (int item) const noexcept { return items[(size_t) item].next; }
        // Valid only for items already in the list, whose labels grow strictly from head to tail.
        bool isBefore (int a, int b) const noexcept { return items[(size_t) a].label < items[(size_t) b].label; }

        void append (int item)
        {
            // Relabels when adding appendStep to the tail's label would overflow 64 bits;
            // relabelled labels stay below 2^63, which leaves room.
            if (tail >= 0 && items[(size_t) tail].label > std::numeric_limits<juce::uint64>::max() - appendStep)
                relabel();

            // Appended labels climb in steps of 2^32, leaving that much room for later inserts
            // between neighbours: the first item gets 2^32, the next 2^33.
            const auto label = tail >= 0 ? items[(size_t) tail].label + appendStep : appendStep;
            link (item, tail, -1, label);
        }

        void insertBefore (int item, int successor)
        {
            for (;;)
            {
                const auto predecessor = items[(size_t) successor].prev;
                // The head has no predecessor, so its gap starts at 0; append, relabel and
                // midpoints never give label 0, so there is always some room before the head.
                const auto low = predecessor >= 0 ? items[(size_t) predecessor].label : juce::uint64 (0);
                const auto high = items[(size_t) successor].label;

                // A gap of at least 2 has a free label strictly inside it, e.g. neighbours 2^32
                // and 2^33 give 3 x 2^31; a gap of 0 or 1 needs a relabel, after which the loop
                // tries again.
                if (high - low >= 2)
                {
                    link (item, predecessor, successor, low + (high - low) / 2);
                    return;
                }

                relabel();
            }
        }

    private:
        struct Item
        {
            juce::uint64 label = 0;
            int prev = -1, next = -1;
        };

        static constexpr juce::uint64 appendStep = juce::uint64 (1) << 32;

        std::vector<Item> items;
        // count is the number of linked items and only sizes the spacing in relabel.
        int head = -1, tail = -1, count = 0;

        void link (int item, int predecessor, int successor, juce::uint64 label)
        {
            auto& it = items[(size_t) item];
            it.label = label;
            it.prev = predecessor;
            it.next = successor;

            if (predecessor >= 0)
                items[(size_t) predecessor].next = item;
            else
                head = item;

            if (successor >= 0)
                items[(size_t) successor].prev = item;
            else
                tail = item;

            ++count;
        }

        void relabel()
        {
            // Spreads the linked items evenly: labels become spacing, 2 x spacing, up to count x
            // spacing, all below 2^63 with every gap equal to spacing; e.g. 2 items give spacing
            // 2^63 / 4 = 2^61.
            const auto spacing = (juce::uint64 (1) << 63) / (juce::uint64) (count + 2);
            juce::uint64 label = spacing;

            for (auto i = head; i >= 0; i = items[(size_t) i].next, label += spacing)
                items[(size_t) i].label = label;
        }
    };

    /** Walks the set bits of (a AND b) over whole words. */
    class CommonBits
    {
    public:
        CommonBits (const juce::uint64* first, const juce::uint64* second, int numWords) noexcept
            : a (first)
            , b (second)
            , words (numWords)
        {
        }

        /** The next common bit, or -1 when there is none left. */
        int next() noexcept
        {
            // Skips zero words; word starts at -1 so the first call loads word 0, and once past
            // the last word every call returns -1.
            while (bits == 0)
            {
                if (++word >= words)
                    return -1;

                bits = a[word] & b[word];
            }

            // Index of the lowest set bit: bits & (~bits + 1) isolates it, minus one leaves a mask
            // of the zeros below it, and their count is the index; e.g. 0b10100 gives 0b100, then
            // 0b11, so bit 2.
            const auto bit = (int) juce::countNumberOfBits ((juce::uint64) ((bits & (~bits + 1)) - 1));
            // Clears that bit so the next call finds the following one.
            bits &= bits - 1;
            return word * 64 + bit;
        }

    private:
        const juce::uint64* a;
        const juce::uint64* b;
        int words;
        int word = -1;
        juce::uint64 bits = 0;
    };
} // namespace

//==============================================================================
ArcTable::ArcTable() = default;
ArcTable::~ArcTable() = default;

void ArcTable::build (std::vector<std::pair<juce::uint32, juce::uint32>> destAndSource)
{
    // Sorting groups the pairs by destination with ascending sources; unique then drops repeated
    // pairs, so several connections between the same two nodes, such as one per port, count once.
    std::sort (destAndSource.begin(), destAndSource.end());
    destAndSource.erase (std::unique (destAndSource.begin(), destAndSource.end()), destAndSource.end());

    // Distinct destinations are counted first so entries is reserved once and does not reallocate
    // while being filled.
    size_t numDestinations = 0;

    for (size_t i = 0; i < destAndSource.size(); ++i)
        if (i == 0 || destAndSource[i].first != destAndSource[i - 1].first)
            ++numDestinations;

    entries.clear();
    entries.reserve (numDestinations);

    for (size_t i = 0; i < destAndSource.size(); ++i)
    {
        if (i == 0 || destAndSource[i].first != destAndSource[i - 1].first)
        {
            entries.emplace_back();
            entries.back().destination = destAndSource[i].first;
        }

        // Ascending input: every add lands at the end of the set.
        entries.back().sources.add (destAndSource[i].second);
    }
}

const juce::SortedSet<juce::uint32>* ArcTable::getSourcesOf (juce::uint32 destination) const noexcept
{
    const auto it = std::lower_bound (entries.begin(), entries.end(), destination,
                                      [] (const Entry& e, juce::uint32 id)
                                      { return e.destination < id; });

    // lower_bound relies on entries being sorted by destination, as build leaves them; an id that
    // has no entry meets a different destination or the end and yields null.
    return it != entries.end() && it->destination == destination ? &it->sources : nullptr;
}

bool ArcTable::isAnInputTo (juce::uint32 source, juce::uint32 destination) const
{
    // Walks backwards from the destination through the nodes feeding it; visited keeps a feedback
    // loop from being walked again and again.
    std::unordered_set<juce::uint32> visited;
    std::vector<juce::uint32> pending{ destination };

    while (! pending.empty())
    {
        const auto node = pending.back();
        pending.pop_back();

        if (const auto* sources = getSourcesOf (node))
        {
            for (const auto s : *sources)
            {
                // With source equal to destination this is reached only along a path back to the
                // node: A to B to A makes A an input to A, while a node on no loop is not an input
                // to itself.
                if (s == source)
                    return true;

                if (visited.insert (s).second)
                    pending.push_back (s);
            }
        }
    }

    return false;
}

juce::Array<int> ArcTable::getProcessingOrder (const juce::Array<juce::uint32>& nodeIds) const
{
    const auto numNodes = nodeIds.size();

    // Dense vertex numbers: the listed nodes first (vertex = list index), then every other id
    // that a connection names, since a path may run through a node that is not listed.
    std::unordered_map<juce::uint32, int> vertexOf;
    vertexOf.reserve ((size_t) numNodes + entries.size());

    // A duplicate id would keep only its first index, hence the rule that ids must be unique.
    for (int i = 0; i < numNodes; ++i)
        vertexOf.emplace (nodeIds.getUnchecked (i), i);

    auto numVertices = numNodes;

    // Returns an id's vertex, giving an unlisted id the next free number the first time it is
    // seen.
    const auto vertexFor = [&vertexOf, &numVertices] (juce::uint32 id)
    {
        const auto [it, isNew] = vertexOf.emplace (id, numVertices);
        numVertices += isNew ? 1 : 0;
        return it->second;
    };

    std::vector<std::pair<int, int>> edges; // source vertex, destination vertex

    // Edges point from source to destination, the direction in which a node feeds another.
    for (const auto& entry : entries)
    {
        const auto destination = vertexFor (entry.destination);

        for (const auto source : entry.sources)
            edges.emplace_back (vertexFor (source), destination);
    }

    DenseGraph graph;
    // Counting sort into adjacency arrays: each vertex's outgoing edges are counted one slot to
    // the right, then prefix sums turn counts into start offsets; e.g. out-degrees 2, 0, 1 give
    // firstEdge 0, 2, 2, 3.
    graph.firstEdge.assign ((size_t) numVertices + 1, 0);

    for (const auto& e : edges)
        ++graph.firstEdge[(size_t) e.first + 1];

    for (size_t v = 1; v < graph.firstEdge.size(); ++v)
        graph.firstEdge[v] += graph.firstEdge[v - 1];

    graph.targets.resize (edges.size());

    {
        // A copy of the offsets serves as a write cursor per vertex, so firstEdge keeps the start
        // positions.
        auto fill = graph.firstEdge;

        for (const auto& e : edges)
            graph.targets[(size_t) fill[(size_t) e.first]++] = e.second;
    }

    // For every component, the set of listed nodes it contains or reaches: its members reach
    // each other only on a loop, but a node is never compared with itself below, so the
    // members can always be included.
    const Components components (graph);
    // One bit per listed node, rounded up to whole words: 65 nodes need 2 words, and reach holds
    // one such row per component.
    const auto numWords = (numNodes + 63) / 64;
    std::vector<juce::uint64> reach ((size_t) components.getNumComponents() * (size_t) numWords, 0);

    const auto rowOf = [&] (int component)
    { return reach.data() + (size_t) component * (size_t) numWords; };

    // Ascending component order works because every edge leaving c goes to a lower-numbered
    // component, whose row is already complete.
    for (int c = 0; c < components.getNumComponents(); ++c)
    {
        auto* row = rowOf (c);

        for (auto m = components.memberStart[(size_t) c]; m < components.memberStart[(size_t) c + 1]; ++m)
        {
            const auto v = components.members[(size_t) m];

            // Unlisted vertices pass reach on but have no bit of their own.
            if (v < numNodes)
                row[v / 64] |= juce::uint64 (1) << (v % 64);

            for (auto e = graph.firstEdge[(size_t) v]; e < graph.firstEdge[(size_t) v + 1]; ++e)
            {
                const auto target = components.componentOf[(size_t) graph.targets[(size_t) e]];

                // Edges inside the component are skipped, since its members are added directly.
                if (target != c)
                {
                    const auto* other = rowOf (target);

                    for (int w = 0; w < numWords; ++w)
                        row[w] |= other[w];
                }
            }
        }
    }

    // Place the nodes in list order. The first placed node that a node feeds is found by
    // walking the list from its start and, in step, the placed nodes it feeds (keeping the
    // earliest): whichever finishes first gives the answer.
    std::vector<juce::uint64> placed ((size_t) numWords, 0);
    OrderedList order (numNodes);

    for (int node = 0; node < numNodes; ++node)
    {
        // fed holds this node's own bit and the bits of the listed nodes it feeds; the node is not
        // yet in placed, so the intersection leaves it out.
        const auto* fed = rowOf (components.componentOf[(size_t) node]);
        CommonBits candidates (fed, placed.data(), numWords);
        auto earliest = candidates.next();

        // A node that feeds no placed node can run after all of them.
        if (earliest < 0)
        {
            order.append (node);
        }
        else
        {
            auto found = -1;

            // Every item in the order is placed, so the first cursor whose bit is in fed is the
            // earliest candidate; the walk cannot run off the end, because at least one candidate
            // is in the list.
            for (auto cursor = order.getFirst(); found < 0;)
            {
                if ((fed[cursor / 64] >> (cursor % 64)) & 1)
                {
                    found = cursor;
                    break;
                }

                cursor = order.getNext (cursor);

                // The candidate scan advances one step per list step; when it runs out, earliest
                // holds the candidate that comes first in the order.
                const auto candidate = candidates.next();

                if (candidate < 0)
                    found = earliest;
                else if (order.isBefore (candidate, earliest))
                    earliest = candidate;
            }

            // E.g. list [B, A] with a connection from A to B: B is appended, then A feeds the
            // placed B, so A goes before it and the result is the indexes 1, 0.
            order.insertBefore (node, found);
        }

        // Marked only after its own placement, so later nodes are compared with it but it is never
        // compared with itself.
        placed[(size_t) (node / 64)] |= juce::uint64 (1) << (node % 64);
    }

    juce::Array<int> result;
    result.ensureStorageAllocated (numNodes);

    // Items are list indexes, so the order reads out directly as the result.
    for (auto i = order.getFirst(); i >= 0; i = order.getNext (i))
        result.add (i);

    return result;
}
} // namespace Vornel
