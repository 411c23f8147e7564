/*
 * Derives a processor's typed port list from its channel, parameter and MIDI counts, read fresh
 * from the framework processor on every call. The static functions do the arithmetic for any
 * framework processor, and the virtual members pass this processor to them. getChannelPort and
 * getNthPort go only through the virtual members, so a subclass that overrides those changes what
 * these two see.
 */
#include "engine/graph/Processor.h"

namespace Vornel
{
namespace
{
    // Snapshot of the five port-group sizes in numbering order; negative channel totals are
    // clamped to zero.
    struct PortCounts
    {
        explicit PortCounts (const juce::AudioProcessor& p)
            : ins ((juce::uint32) juce::jmax (0, p.getTotalNumInputChannels()))
            , outs ((juce::uint32) juce::jmax (0, p.getTotalNumOutputChannels()))
            , params ((juce::uint32) p.getParameters().size())
            , midiIn (p.acceptsMidi() ? 1u : 0u)
            , midiOut (p.producesMidi() ? 1u : 0u)
        {
        }

        juce::uint32 total() const noexcept { return ins + outs + params + midiIn + midiOut; }

        juce::uint32 ins, outs, params, midiIn, midiOut;
    };
} // namespace

Processor::Processor() = default;
Processor::Processor (const BusesProperties& ioLayouts)
    : juce::AudioPluginInstance (ioLayouts)
{
}
Processor::~Processor() = default;

//==============================================================================
juce::uint32 Processor::getNumPorts (const juce::AudioProcessor& processor)
{
    return PortCounts (processor).total();
}

juce::uint32 Processor::getNumPorts (const juce::AudioProcessor& processor, PortType type, bool isInput)
{
    const PortCounts counts (processor);

    switch (type)
    {
        case PortType::Audio:
            return isInput ? counts.ins : counts.outs;
        // Parameters give control input ports only, and CV and Unknown give no ports here.
        case PortType::Control:
            return isInput ? counts.params : 0;
        case PortType::Midi:
            return isInput ? counts.midiIn : counts.midiOut;
        case PortType::CV:
        case PortType::Unknown:
        default:
            return 0;
    }
}

PortType Processor::getPortType (const juce::AudioProcessor& processor, juce::uint32 port)
{
    const PortCounts counts (processor);

    if (port < counts.ins + counts.outs)
        return PortType::Audio;

    if (port < counts.ins + counts.outs + counts.params)
        return PortType::Control;

    return PortType::Midi;
}

bool Processor::isPortInput (const juce::AudioProcessor& processor, juce::uint32 port)
{
    const PortCounts counts (processor);
    const auto total = counts.total();

    if (port >= total)
        return false;

    if (port < counts.ins)
        return true;

    if (port < counts.ins + counts.outs)
        return false;

    if (port < counts.ins + counts.outs + counts.params)
        return true;

    // When there are both MIDI ports, the input comes first: with 2 audio ins, 2 outs, 1 parameter
    // and both MIDI ports, the total is 7, port 5 is the MIDI input and port 6 the output.
    if (counts.midiIn == 1 && counts.midiOut == 1)
        return port == total - 2;

    return counts.midiIn == 1;
}

juce::uint32 Processor::getPortForAudioChannel (const juce::AudioProcessor& processor, int channel, bool isInput)
{
    const auto c = (juce::uint32) juce::jmax (0, channel);
    // Outputs are numbered after the inputs, so with 2 input channels, output channel 1 is port 3;
    // a negative channel counts as 0.
    return isInput ? c : PortCounts (processor).ins + c;
}

//==============================================================================
juce::uint32 Processor::getNumPorts() { return getNumPorts (*this); }
juce::uint32 Processor::getNumPorts (PortType type, bool isInput) { return getNumPorts (*this, type, isInput); }
PortType Processor::getPortType (juce::uint32 port) { return getPortType (*this, port); }
bool Processor::isPortInput (juce::uint32 port) { return isPortInput (*this, port); }

void Processor::writeToPort (juce::uint32, juce::uint32, juce::uint32, const void*) {}

//==============================================================================
int Processor::getChannelPort (juce::uint32 port)
{
    const auto numPorts = getNumPorts();

    if (numPorts == 0 || port >= numPorts)
        return -1;

    const auto type = getPortType (port);
    const auto isInput = isPortInput (port);
    int channel = 0;

    // Counts the earlier ports of the same type and direction: with ports audio in, audio in,
    // audio out, audio out, port 3 is channel 1.
    for (juce::uint32 p = 0; p < port; ++p)
        if (getPortType (p) == type && isPortInput (p) == isInput)
            ++channel;

    return channel;
}

int Processor::getNthPort (PortType type, int n, bool isInput, bool oneBased)
{
    const auto numPorts = getNumPorts();
    int count = oneBased ? 1 : 0;

    // Walks the ports in order; with oneBased the first match counts as 1, so n = 1 then names the
    // port that n = 0 names otherwise.
    for (juce::uint32 p = 0; p < numPorts; ++p)
    {
        if (getPortType (p) == type && isPortInput (p) == isInput)
        {
            if (count == n)
                return (int) p;

            ++count;
        }
    }

    return -1;
}
} // namespace Vornel
