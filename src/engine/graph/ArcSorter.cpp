/*
 * Compares two arcs one unsigned field at a time and returns at the first field that differs, so
 * arcs group by source node first.
 */
#include "engine/graph/ArcSorter.h"

namespace Vornel
{
namespace
{
    // Compares instead of subtracting, since a uint32 difference does not fit an int.
    int compareUnsigned (juce::uint32 a, juce::uint32 b) noexcept
    {
        return a < b ? -1 : (a > b ? 1 : 0);
    }
} // namespace

int ArcSorter::compareElements (const Arc* first, const Arc* second) noexcept
{
    if (auto c = compareUnsigned (first->sourceNode, second->sourceNode))
        return c;

    if (auto c = compareUnsigned (first->destNode, second->destNode))
        return c;

    if (auto c = compareUnsigned (first->sourcePort, second->sourcePort))
        return c;

    return compareUnsigned (first->destPort, second->destPort);
}
} // namespace Vornel
