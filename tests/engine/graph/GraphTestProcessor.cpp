/*
 * Implements the test processor and the helpers the graph tests build on. TestProcessor has at
 * most one input and one output bus sized from its Config, one hosted parameter per Config.params,
 * and a processBlock that, unless onProcess replaces it, clears outputs past the inputs, delays by
 * config.latency samples through a ring buffer and scales by config.gain; its counters and
 * deletedFlag let tests observe prepares, blocks and destruction. describe turns a compiled op
 * list into short text lines, compile runs the builder over the graph's ordered nodes, render
 * calls processBlock under the graph's callback lock, and IONodes adds the I/O nodes and prepares
 * the graph at 48 kHz.
 */
#include "GraphTestProcessor.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/render/AddChannelOp.h"
#include "engine/graph/render/AddMidiBufferOp.h"
#include "engine/graph/render/ClearChannelOp.h"
#include "engine/graph/render/ClearMidiBufferOp.h"
#include "engine/graph/render/CopyChannelOp.h"
#include "engine/graph/render/CopyMidiBufferOp.h"
#include "engine/graph/render/DelayChannelOp.h"
#include "engine/graph/render/ProcessBufferOp.h"
#include "engine/graph/render/ProcessorGraphBuilder.h"

namespace graphtest
{
namespace
{
    /** A parameter that only holds its value: each one is a control port. */
    class TestParameter : public juce::AudioPluginInstance::HostedParameter
    {
    public:
        // Id and name are "p" plus the index, so the first parameter is "p0".
        explicit TestParameter (int index)
            : id ("p" + juce::String (index))
        {
        }

        float getValue() const override { return value; }
        void setValue (float newValue) override { value = newValue; }
        float getDefaultValue() const override { return 0.5f; }
        juce::String getName (int) const override { return id; }
        juce::String getLabel() const override { return {}; }
        float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }
        juce::String getParameterID() const override { return id; }

    private:
        juce::String id;
        float value = 0.5f;
    };
} // namespace

// A count of zero leaves that side without a bus, so Config { 0, 4 } gives a processor with only
// outputs.
juce::AudioProcessor::BusesProperties TestProcessor::busesFor (int ins, int outs)
{
    BusesProperties buses;

    if (ins > 0)
        buses = buses.withInput ("In", juce::AudioChannelSet::canonicalChannelSet (ins), true);

    if (outs > 0)
        buses = buses.withOutput ("Out", juce::AudioChannelSet::canonicalChannelSet (outs), true);

    return buses;
}

TestProcessor::TestProcessor (Config c)
    : Vornel::Processor (busesFor (c.ins, c.outs))
    , config (c)
{
    for (int i = 0; i < config.params; ++i)
        addHostedParameter (std::make_unique<TestParameter> (i));

    // The latency reported to the host matches the delay processBlock applies.
    setLatencySamples (config.latency);
}

TestProcessor::~TestProcessor()
{
    if (deletedFlag != nullptr)
        *deletedFlag = true;
}

void TestProcessor::setChannelCounts (int ins, int outs)
{
    // Keeps the current rate and block size and changes only the channel counts, with config kept
    // in step.
    setPlayConfigDetails (ins, outs, getSampleRate(), getBlockSize());
    config.ins = ins;
    config.outs = outs;
}

void TestProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    ++numPrepares;
    preparedSampleRate = sampleRate;
    preparedBlockSize = blockSize;
    // At least one channel and one sample, so the ring buffer is never empty even with latency 0
    // or no outputs; the delay path itself only runs when latency is above 0.
    delayLine.setSize (juce::jmax (1, getTotalNumOutputChannels()), juce::jmax (1, config.latency));
    delayLine.clear();
    delayPosition = 0;
}

void TestProcessor::clearOutputsBeyondInputs (juce::AudioBuffer<float>& buffer) const
{
    for (int ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

void TestProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ++numBlocks;

    if (onProcess)
    {
        onProcess (buffer, midi);
        return;
    }

    // Channels past the inputs hold whatever the caller left there, so they are zeroed to make
    // those outputs silent.
    clearOutputsBeyondInputs (buffer);

    if (config.latency > 0)
    {
        // Only channels present in both the buffer and the delay line are delayed.
        const auto channels = juce::jmin (buffer.getNumChannels(), delayLine.getNumChannels());
        auto position = delayPosition;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                auto& sample = buffer.getWritePointer (ch)[i];
                auto& delayed = delayLine.getWritePointer (ch)[position];
                // Each sample takes the value stored latency samples earlier and leaves itself in
                // its place: with latency 2 and a cleared line, input 1 2 3 4 comes out 0 0 1 2.
                std::swap (sample, delayed);
            }

            position = (position + 1) % config.latency;
        }

        delayPosition = position;
    }

    if (config.gain != 1.0f)
        buffer.applyGain (config.gain);
}

// Bypassing passes the inputs through untouched, with no delay and no gain, and only clears the
// extra outputs.
void TestProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    ++numBypassedBlocks;
    clearOutputsBeyondInputs (buffer);
}

//==============================================================================
juce::StringArray describe (const GraphRender::RenderOpList& ops)
{
    using namespace GraphRender;
    juce::StringArray lines;

    for (const auto& op : ops)
    {
        const auto* o = op.get();

        // One line per op in list order, for example "process 3 [0 1] midi 0"; an op of any other
        // type shows as "?".
        if (auto* p = dynamic_cast<const ProcessBufferOp*> (o))
        {
            juce::StringArray slots;

            for (auto s : p->audioSlots)
                slots.add (juce::String (s));

            lines.add ("process " + juce::String (p->node->nodeId) + " [" + slots.joinIntoString (" ") + "] midi " + juce::String (p->midiSlot));
        }
        else if (auto* c = dynamic_cast<const ClearChannelOp*> (o))
            lines.add ("clear " + juce::String (c->slot));
        else if (auto* cm = dynamic_cast<const ClearMidiBufferOp*> (o))
            lines.add ("clearMidi " + juce::String (cm->slot));
        else if (auto* cp = dynamic_cast<const CopyChannelOp*> (o))
            lines.add ("copy " + juce::String (cp->sourceSlot) + ">" + juce::String (cp->destSlot));
        else if (auto* cpm = dynamic_cast<const CopyMidiBufferOp*> (o))
            lines.add ("copyMidi " + juce::String (cpm->sourceSlot) + ">" + juce::String (cpm->destSlot));
        else if (auto* a = dynamic_cast<const AddChannelOp*> (o))
            lines.add ("add " + juce::String (a->sourceSlot) + ">" + juce::String (a->destSlot));
        else if (auto* am = dynamic_cast<const AddMidiBufferOp*> (o))
            lines.add ("addMidi " + juce::String (am->sourceSlot) + ">" + juce::String (am->destSlot));
        else if (auto* d = dynamic_cast<const DelayChannelOp*> (o))
            lines.add ("delay " + juce::String (d->slot) + " " + juce::String (d->delay));
        else
            lines.add ("?");
    }

    return lines;
}

GraphRender::RenderOpList compile (GraphProcessor& graph)
{
    juce::ReferenceCountedArray<GraphNode> ordered;
    graph.getOrderedNodes (ordered);
    GraphRender::RenderOpList ops;
    // The builder fills ops as it is constructed; the object itself is not needed afterwards.
    const GraphRender::ProcessorGraphBuilder builder (graph, ordered, ops);
    return ops;
}

void render (GraphProcessor& graph, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // processBlock runs under the graph's callback lock, as it would from the audio callback.
    const juce::ScopedLock sl (graph.getCallbackLock());
    graph.processBlock (buffer, midi);
}

void render (GraphProcessor& graph, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    render (graph, buffer, midi);
}

IONodes::IONodes (GraphProcessor& graph, int ins, int outs, int blockSize, bool withMidi)
{
    using IO = GraphProcessor::AudioGraphIOProcessor;
    constexpr double sampleRate = 48000.0;
    // The channel counts and rate are set before the I/O nodes are added, and the graph is
    // prepared only after all of them are in.
    graph.setPlayConfigDetails (ins, outs, sampleRate, blockSize);
    audioIn = graph.addNode (new IO (IO::AudioInput));
    audioOut = graph.addNode (new IO (IO::AudioOutput));

    if (withMidi)
    {
        midiIn = graph.addNode (new IO (IO::MidiInput));
        midiOut = graph.addNode (new IO (IO::MidiOutput));
    }

    graph.prepareToPlay (sampleRate, blockSize);
}

juce::uint32 audioIn (const GraphNode* node, int channel)
{
    // Maps an audio channel to the port number that connection calls take, on the input side here
    // and the output side below.
    return Vornel::Processor::getPortForAudioChannel (*node->getProcessor(), channel, true);
}

juce::uint32 audioOut (const GraphNode* node, int channel)
{
    return Vornel::Processor::getPortForAudioChannel (*node->getProcessor(), channel, false);
}
} // namespace graphtest
