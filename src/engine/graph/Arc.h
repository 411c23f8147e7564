#pragma once

#include <juce_core/juce_core.h>

namespace Vornel
{
/** A connection from an output port of one node to an input port of another. */
class Arc
{
public:
    Arc (juce::uint32 sourceNodeId, juce::uint32 sourcePortIndex,
         juce::uint32 destNodeId, juce::uint32 destPortIndex) noexcept;
    virtual ~Arc();

    bool operator== (const Arc& other) const noexcept;
    bool operator!= (const Arc& other) const noexcept { return ! operator== (other); }

    juce::uint32 sourceNode, sourcePort, destNode, destPort;
};
} // namespace Vornel
