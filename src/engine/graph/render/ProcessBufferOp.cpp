#include "engine/graph/render/ProcessBufferOp.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/render/ChannelGain.h"

namespace GraphRender
{
namespace
{
    // A framework audio buffer refers to fewer channels than this without allocating.
    constexpr int maxChannelsWithoutAllocation = 31;

    juce::Array<int> padSlots (juce::Array<int> slots, int numChannels)
    {
        while (slots.size() < juce::jmax (1, numChannels))
            slots.add (0);

        return slots;
    }

    juce::Array<ProcessBufferOp::Source> padSources (juce::Array<ProcessBufferOp::Source> sources, int numInputs)
    {
        while (sources.size() < numInputs)
            sources.add ({});

        return sources;
    }

    bool allAtUnity (const std::atomic<float>* gains, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (gains[i].load (std::memory_order_relaxed) != 1.0f)
                return false;

        return true;
    }

    bool isAudioOutputProcessor (const Vornel::Processor* p)
    {
        const auto* io = dynamic_cast<const GraphProcessor::AudioGraphIOProcessor*> (p);
        return io != nullptr && io->getType() == GraphProcessor::AudioGraphIOProcessor::AudioOutput;
    }
} // namespace

ProcessBufferOp::ProcessBufferOp (const GraphNode::Ptr& n, const juce::Array<int>& slots, int numChans, int midi,
                                  const juce::Array<Source>& sources)
    : node (n)
    , processor (n->getAudioPluginInstance())
    , audioSlots (padSlots (slots, numChans))
    , numChannels (audioSlots.size())
    , numInputs (processor != nullptr ? juce::jmin (processor->getTotalNumInputChannels(), numChannels) : 0)
    , numOutputs (processor != nullptr ? juce::jmin (processor->getTotalNumOutputChannels(), numChannels) : 0)
    , midiSlot (midi)
    , isAudioOutputNode (isAudioOutputProcessor (n->getProcessor()))
    , isSubgraph (n->isSubgraph())
    , inputSources (padSources (sources, numInputs))
    , channels ((size_t) numChannels)
{
    jassert (processor != nullptr); // nodes with nothing to render get no op
}

void ProcessBufferOp::attachTo (const juce::AudioBuffer<float>& sharedBuffer)
{
    if (numChannels > maxChannelsWithoutAllocation)
        wideBuffer.setSize (numChannels, sharedBuffer.getNumSamples());
}

void ProcessBufferOp::perform (juce::AudioBuffer<float>& sharedBuffer,
                               const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                               int numSamples)
{
    // Asking for the write pointers also marks the shared buffer as not silent.
    auto* const* slots = sharedBuffer.getArrayOfWritePointers();
    auto& midi = *sharedMidiBuffers.getUnchecked (midiSlot);

    if (numChannels <= maxChannelsWithoutAllocation)
    {
        // The view on the slots is kept from block to block: between two processors every
        // instruction counts (see ChannelGain). The slots stay where they are for the life of
        // the op list, so it is pointed again only when the block length changes or when the
        // processor resized or re-pointed it. (process marks it as not silent again, whatever
        // the processor did last block.)
        auto* const* viewed = view.getArrayOfReadPointers();

        if (view.getNumSamples() != numSamples || view.getNumChannels() != numChannels || viewed[0] != slots[audioSlots.getUnchecked (0)])
        {
            for (int i = 0; i < numChannels; ++i)
                channels[i] = slots[audioSlots.getUnchecked (i)];

            view.setDataToReferTo (channels.get(), numChannels, numSamples);
        }

        process (view, midi, numSamples);
        return;
    }

    for (int i = 0; i < numChannels; ++i)
        channels[i] = slots[audioSlots.getUnchecked (i)];

    // A framework buffer that refers to this many channels allocates its channel list each
    // time it is pointed somewhere, so a wide node plays on a buffer of its own, made once,
    // with its slots copied in and out.
    wideBuffer.setSize (numChannels, numSamples, false, false, true);

    for (int i = 0; i < numChannels; ++i)
        juce::FloatVectorOperations::copy (wideBuffer.getWritePointer (i), channels[i], numSamples);

    process (wideBuffer, midi, numSamples);

    // (Within what the processor left of the buffer, should it have resized it.)
    for (int i = 0; i < juce::jmin (numChannels, wideBuffer.getNumChannels()); ++i)
        juce::FloatVectorOperations::copy (channels[i], wideBuffer.getReadPointer (i), juce::jmin (numSamples, wideBuffer.getNumSamples()));
}

void ProcessBufferOp::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
{
    // The node's cells change only under the callback lock, which the caller holds: read the
    // gains and write the levels of the whole block through one snapshot of them.
    auto& cells = *node->cells;
    // Asking for the write pointers also tells the buffer it is not silent, should the
    // processor have cleared it last block.
    auto* const* data = buffer.getArrayOfWritePointers();

    // Read before any gain: a gain set after this still moves the counter, so it is seen next
    // block at the latest.
    const auto changes = node->gainChanges.load (std::memory_order_acquire);
    const auto atUnity = steadyAtUnity && changes == steadyChanges;

    // The audio output node applies its input gains and mutes itself, once.
    const auto numGainedInputs = isAudioOutputNode ? 0 : juce::jmin (numInputs, cells.numInputs);
    const auto numInputLevels = juce::jmin (numGainedInputs, cells.numInputLevels);

    if (atUnity)
    {
        for (int ch = 0; ch < numInputLevels; ++ch)
        {
            // Same samples as an output measured earlier this block: same level, no second pass.
            const auto& source = inputSources.getReference (ch);
            cells.inputRMS[(size_t) ch].set (source.node != nullptr ? source.node->getOutpputRMS (source.channel)
                                                                    : ChannelGain::measure (data[ch], numSamples));
        }
    }
    else
    {
        for (int ch = 0; ch < numGainedInputs; ++ch)
        {
            const auto last = cells.lastInputGains[(size_t) ch].load (std::memory_order_relaxed);
            const auto gain = cells.inputGains[(size_t) ch].load (std::memory_order_relaxed);
            const auto& source = inputSources.getReference (ch);
            float level;

            if (source.node != nullptr && last == 1.0f && gain == 1.0f)
                level = source.node->getOutpputRMS (source.channel);
            else
                level = ChannelGain::applyAndMeasure (data[ch], numSamples, last, gain);

            if (ch < numInputLevels)
                cells.inputRMS[(size_t) ch].set (level);

            GraphNode::commit (cells.lastInputGains[(size_t) ch], gain);
        }
    }

    const auto run = [&]
    {
        if (processor->isSuspended())
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);
    };

    if (isSubgraph)
    {
        // A nested graph swaps its op list under its own callback lock.
        const juce::ScopedLock nested (processor->getCallbackLock());
        run();
    }
    else
    {
        run();
    }

    // A processor that resized the buffer it was given is at fault, but its smaller buffer is
    // no reason to read or write past the end of it.
    data = buffer.getArrayOfWritePointers();
    const auto numProcessed = juce::jmin (numSamples, buffer.getNumSamples());
    const auto numGainedOutputs = juce::jmin (numOutputs, cells.numOutputs, buffer.getNumChannels());
    const auto numOutputLevels = juce::jmin (numGainedOutputs, cells.numOutputLevels);

    if (atUnity)
    {
        for (int ch = 0; ch < numOutputLevels; ++ch)
            cells.outputRMS[(size_t) ch].set (ChannelGain::measure (data[ch], numProcessed));

        return;
    }

    for (int ch = 0; ch < numGainedOutputs; ++ch)
    {
        const auto gain = cells.gains[(size_t) ch].load (std::memory_order_relaxed);
        const auto level = ChannelGain::applyAndMeasure (data[ch], numProcessed,
                                                         cells.lastGains[(size_t) ch].load (std::memory_order_relaxed),
                                                         gain);

        if (ch < numOutputLevels)
            cells.outputRMS[(size_t) ch].set (level);

        GraphNode::commit (cells.lastGains[(size_t) ch], gain);
    }

    // The gains applied above are the ones the next block starts from (a gain set while this
    // block played is still ahead, so it ramps in then). Channels the op does not reach take
    // their targets as they stand.
    if (numGainedInputs < cells.numInputs || numGainedOutputs < cells.numOutputs)
        node->updateGain();

    // Every gain has now been applied; if they are all 1.0, the next blocks have none to apply
    // until one is set again.
    steadyChanges = changes;
    steadyAtUnity = allAtUnity (cells.gains, cells.numOutputs) && allAtUnity (cells.inputGains, cells.numInputs);
}
} // namespace GraphRender
