/*
 * Holds one connection as four plain ids; two arcs compare equal only when source node, source
 * port, destination node and destination port all match.
 */
#include "engine/graph/Arc.h"

namespace Vornel
{
Arc::Arc (juce::uint32 sourceNodeId, juce::uint32 sourcePortIndex,
          juce::uint32 destNodeId, juce::uint32 destPortIndex) noexcept
    : sourceNode (sourceNodeId)
    , sourcePort (sourcePortIndex)
    , destNode (destNodeId)
    , destPort (destPortIndex)
{
}

Arc::~Arc() = default;

bool Arc::operator== (const Arc& other) const noexcept
{
    return sourceNode == other.sourceNode && sourcePort == other.sourcePort && destNode == other.destNode && destPort == other.destPort;
}
} // namespace Vornel
