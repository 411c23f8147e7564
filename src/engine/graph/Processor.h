#pragma once

#include "engine/graph/PortType.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Vornel
{
/** An audio plug-in instance that also exposes a flat list of typed ports.

    Ports of any processor are numbered the same way: audio inputs (one per input channel),
    audio outputs (one per output channel), one control input per parameter, then the MIDI
    input and the MIDI output when the processor has them. The static functions apply that
    numbering to any framework processor; the virtual ones apply it to this processor and
    may be overridden by processors that forward to another one.
*/
class Processor : public juce::AudioPluginInstance
{
public:
    Processor();
    explicit Processor (const BusesProperties& ioLayouts);
    ~Processor() override;

    //==============================================================================
    static juce::uint32 getNumPorts (const juce::AudioProcessor& processor);
    static juce::uint32 getNumPorts (const juce::AudioProcessor& processor, PortType type, bool isInput);
    static PortType getPortType (const juce::AudioProcessor& processor, juce::uint32 port);
    static bool isPortInput (const juce::AudioProcessor& processor, juce::uint32 port);
    static juce::uint32 getPortForAudioChannel (const juce::AudioProcessor& processor, int channel, bool isInput);

    //==============================================================================
    virtual juce::uint32 getNumPorts();
    virtual juce::uint32 getNumPorts (PortType type, bool isInput);
    virtual PortType getPortType (juce::uint32 port);
    virtual bool isPortInput (juce::uint32 port);

    /** Port data written from outside; nothing in this system uses it. */
    virtual void writeToPort (juce::uint32 port, juce::uint32 size, juce::uint32 protocol, const void* data);

    //==============================================================================
    /** The index of a port among the ports of the same type and direction (its channel),
        or -1 when the processor has no ports or the port does not exist.
    */
    int getChannelPort (juce::uint32 port);

    /** The port index of the n-th port of a type and direction, counted from 0 (or from 1
        when oneBased is set); -1 when there is none.
    */
    int getNthPort (PortType type, int n, bool isInput, bool oneBased);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};
} // namespace Vornel
