/*
 * Keeps one processor inside a graph together with its per-channel gain, mute and level cells. The
 * cells share one heap block that the Cells constructor divides up by placement. prepare builds a
 * fresh set sized to the instance's current channel counts, carries the old gains and mutes
 * across, and swaps it in under the parent graph's callback lock. unprepare keeps the gains but
 * zeroes the level counts. Setters write the atomics and advance the gain-change counter so the
 * rendering can see edits, while type queries inspect the held processor with dynamic_cast.
 */
#include "engine/graph/GraphNode.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/GraphProcessor.h"
#include "engine/plugins/PluginWrapper.h"

namespace
{
/** Constructs count cells at next and moves next past them. */
template <typename Cell>
Cell* placeCells (char*& next, int count)
{
    // next already points past the earlier groups; each group begins correctly aligned because the
    // constructor places the widest-aligned type first, as its static_assert checks.
    auto* cells = reinterpret_cast<Cell*> (next);

    for (int i = 0; i < count; ++i)
        new (cells + i) Cell();

    // Moves on by count times the cell size, so the next call starts right behind this group.
    next += (size_t) count * sizeof (Cell);
    return cells;
}
} // namespace

// Negative counts clamp to 0. The level counts start equal to the channel counts, and unprepare
// later zeroes them to hide the level cells without reallocating.
GraphNode::Cells::Cells (int ins, int outs)
    : numInputs (juce::jmax (0, ins))
    , numOutputs (juce::jmax (0, outs))
    , numInputLevels (numInputs)
    , numOutputLevels (numOutputs)
{
    static_assert (std::is_trivially_destructible_v<Vornel::AtomicValue> && std::is_trivially_destructible_v<std::atomic<float>>,
                   "the cells are released with their storage, without destructors");
    static_assert (alignof (Vornel::AtomicValue) >= alignof (std::atomic<float>) && alignof (std::atomic<float>) == alignof (std::atomic<int>));

    const auto numLevels = (size_t) (numInputs + numOutputs);
    // Each side has a target and an applied gain cell per channel, hence the factors of 2.
    // Example: 2 inputs and 2 outputs give 4 level cells, 8 gain cells and 2 mute cells.
    const auto numGains = (size_t) (2 * numInputs + 2 * numOutputs);
    storage.malloc (numLevels * sizeof (Vornel::AtomicValue) + numGains * sizeof (std::atomic<float>) + (size_t) numInputs * sizeof (std::atomic<int>));

    auto* next = storage.get();
    // The order of these calls must match the size sum above. AtomicValue goes first since its
    // alignment is the largest, and every size is a multiple of its own alignment, so each later
    // group stays aligned.
    inputRMS = placeCells<Vornel::AtomicValue> (next, numInputs);
    outputRMS = placeCells<Vornel::AtomicValue> (next, numOutputs);
    inputGains = placeCells<std::atomic<float>> (next, numInputs);
    lastInputGains = placeCells<std::atomic<float>> (next, numInputs);
    gains = placeCells<std::atomic<float>> (next, numOutputs);
    lastGains = placeCells<std::atomic<float>> (next, numOutputs);
    inputMutes = placeCells<std::atomic<int>> (next, numInputs);

    // New channels start unmuted at unity gain, with the target and applied cells equal.
    for (int i = 0; i < numInputs; ++i)
    {
        inputGains[i].store (1.0f);
        lastInputGains[i].store (1.0f);
        inputMutes[i].store (0);
    }

    for (int i = 0; i < numOutputs; ++i)
    {
        gains[i].store (1.0f);
        lastGains[i].store (1.0f);
    }
}

void GraphNode::Cells::copySettingsFrom (const Cells& other) noexcept
{
    // Only the channels both sides have are copied, and levels never are. Example: with other at 4
    // outputs and this at 2, gains 0 and 1 carry over and 2 and 3 are dropped. Channels that exist
    // only in this keep the constructor's defaults.
    for (int i = 0; i < juce::jmin (numInputs, other.numInputs); ++i)
    {
        inputGains[(size_t) i].store (other.inputGains[(size_t) i].load());
        lastInputGains[(size_t) i].store (other.lastInputGains[(size_t) i].load());
        inputMutes[(size_t) i].store (other.inputMutes[(size_t) i].load());
    }

    for (int i = 0; i < juce::jmin (numOutputs, other.numOutputs); ++i)
    {
        gains[(size_t) i].store (other.gains[(size_t) i].load());
        lastGains[(size_t) i].store (other.lastGains[(size_t) i].load());
    }
}

namespace
{
template <typename Cell>
Cell* cellAt (Cell* cells, int count, int channel) noexcept
{
    // A negative or too-high channel gives null, which every caller treats as a no-op.
    return juce::isPositiveAndBelow (channel, count) ? cells + channel : nullptr;
}

const GraphProcessor::AudioGraphIOProcessor* asIOProcessor (const Vornel::Processor* p) noexcept
{
    return dynamic_cast<const GraphProcessor::AudioGraphIOProcessor*> (p);
}
} // namespace

//==============================================================================
GraphNode::GraphNode (juce::uint32 id, Vornel::Processor* p)
    : nodeId (id)
    , processor (p)
    , metadata ("metadata")
    , cells (std::make_unique<Cells> (0, 0))
{
}

GraphNode::~GraphNode() = default;

juce::AudioPluginInstance* GraphNode::getAudioPluginInstance() const noexcept
{
    // A loaded plug-in renders itself; its wrapper only lends it the port model.
    if (auto* wrapper = dynamic_cast<PluginWrapper*> (processor.get()))
        return wrapper->getWrappedAudioPluginInstance();

    // Otherwise the processor converts to the instance directly; this is null when the node holds
    // no processor.
    return processor.get();
}

int GraphNode::getNumAudioInputs() const
{
    const auto* instance = getAudioPluginInstance();
    // Zero without an instance, so connectAudioTo and the cell sizing treat such a node as having
    // no channels.
    return instance != nullptr ? instance->getTotalNumInputChannels() : 0;
}

int GraphNode::getNumAudioOutputs() const
{
    const auto* instance = getAudioPluginInstance();
    return instance != nullptr ? instance->getTotalNumOutputChannels() : 0;
}

void GraphNode::setParentGraph (GraphProcessor* graph)
{
    parent = graph;

    // The graph's IO processors are told as well, so passing null detaches them too.
    if (auto* io = dynamic_cast<GraphProcessor::AudioGraphIOProcessor*> (processor.get()))
        io->setParentGraph (graph);
}

bool GraphNode::isAudioIONode() const
{
    const auto* io = asIOProcessor (processor.get());
    // An IO processor that is not MIDI counts as audio I/O.
    return io != nullptr && ! io->isMidi();
}

bool GraphNode::isMidiIONode() const
{
    const auto* io = asIOProcessor (processor.get());
    return io != nullptr && io->isMidi();
}

bool GraphNode::isSubgraph() const
{
    return dynamic_cast<const GraphProcessor*> (processor.get()) != nullptr;
}

int GraphNode::getMidiInputPort() const
{
    // Asks for the first MIDI input port, with the remaining flags as passed; without a processor
    // the answer is -1.
    return processor != nullptr ? processor->getNthPort (Vornel::PortType::Midi, 0, true, false) : -1;
}

int GraphNode::getMidiOutputPort() const
{
    return processor != nullptr ? processor->getNthPort (Vornel::PortType::Midi, 0, false, false) : -1;
}

void GraphNode::connectAudioTo (const GraphNode* other)
{
    // Does nothing unless both processors exist and there is a graph to record the connections in.
    if (other == nullptr || parent == nullptr || processor == nullptr || other->processor == nullptr)
        return;

    // Example: a stereo output feeding a mono input connects channel 0 only. Each addConnection
    // still runs the graph's checks, so existing duplicates are refused.
    const auto numChannels = juce::jmin (getNumAudioOutputs(), other->getNumAudioInputs());

    for (int c = 0; c < numChannels; ++c)
        parent->addConnection (nodeId, Vornel::Processor::getPortForAudioChannel (*processor, c, false),
                               other->nodeId, Vornel::Processor::getPortForAudioChannel (*other->processor, c, true));
}

//==============================================================================

void GraphNode::setInputGain (int channel, float gain) noexcept
{
    // Out-of-range channels are ignored and leave the counter alone.
    if (auto* cell = cellAt (cells->inputGains, cells->numInputs, channel))
    {
        cell->exchange (gain);
        countGainChange();
    }
}

void GraphNode::setInputGain (float gain) noexcept
{
    // Every input gets the same gain. The counter advances once, even when there are no channels.
    for (int i = 0; i < cells->numInputs; ++i)
        cells->inputGains[(size_t) i].exchange (gain);

    countGainChange();
}

void GraphNode::setGain (float gain) noexcept
{
    for (int i = 0; i < cells->numOutputs; ++i)
        cells->gains[(size_t) i].exchange (gain);

    countGainChange();
}

bool GraphNode::isInputMuted (int channel) const noexcept
{
    const auto* cell = cellAt (cells->inputMutes, cells->numInputs, channel);
    // Any positive value reads as muted.
    return cell != nullptr && cell->load (std::memory_order_relaxed) > 0;
}

void GraphNode::setInputMuted (int channel, bool muted) noexcept
{
    if (auto* cell = cellAt (cells->inputMutes, cells->numInputs, channel))
        cell->exchange (muted ? 1 : 0);
}

//==============================================================================
void GraphNode::setMetadata (const juce::ValueTree& tree, bool copy)
{
    // Without copy the node shares the caller's tree, so later edits through either one show in
    // both.
    metadata = copy ? tree.createCopy() : tree;
}

//==============================================================================
void GraphNode::prepare (double sampleRate, int blockSize, GraphProcessor* parentGraph)
{
    // buildRenderingSequence calls this for every node on each rebuild; unchanged settings make
    // those calls return here.
    if (prepared && sampleRate == preparedSampleRate && blockSize == preparedBlockSize)
        return;

    auto* instance = getAudioPluginInstance();

    // The instance keeps its own channel layout, side buses included (restating it through
    // setPlayConfigDetails would switch every bus but the main ones off).
    if (instance != nullptr)
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);

    setParentGraph (parentGraph);

    // Example: before the first prepareToPlay the graph passes 0 Hz, so the rate details are
    // stored but prepareToPlay is skipped.
    if (instance != nullptr && sampleRate > 0.0 && blockSize > 0)
        instance->prepareToPlay (sampleRate, blockSize);

    // The gains and mutes are the user's, not the device's: they outlive a device restart,
    // which releases the node before it prepares it again, maybe with other channel counts.
    auto fresh = std::make_unique<Cells> (getNumAudioInputs(), getNumAudioOutputs());
    // Carries the current gains and mutes into the newly sized cells.
    fresh->copySettingsFrom (*cells);

    swapCells (fresh);
    prepared = true;
    preparedSampleRate = sampleRate;
    preparedBlockSize = blockSize;
}

void GraphNode::unprepare()
{
    if (! prepared)
        return;

    prepared = false;

    {
        // The gain cells stay; only the level cells go.
        auto emptied = std::make_unique<Cells> (cells->numInputs, cells->numOutputs);
        emptied->copySettingsFrom (*cells);
        // Level counts of 0 make the RMS getters return 0 and the setters ignore writes while
        // released, while the gain arrays keep their old sizes.
        emptied->numInputLevels = emptied->numOutputLevels = 0;
        swapCells (emptied);
    }

    // Released after the swap, while the parent link still names the graph whose lock guarded it.
    if (processor != nullptr)
        processor->releaseResources();

    setParentGraph (nullptr);
}

// other receives the old cells, which the caller's unique_ptr then deletes outside the lock.
void GraphNode::swapCells (std::unique_ptr<Cells>& other)
{
    // New cells are new gains to the rendering, whatever they hold.
    const auto swap = [this, &other]
    {
        std::swap (cells, other);
        countGainChange();
    };

    // The audio thread reaches the cells only while its graph holds the callback lock.
    if (parent != nullptr)
    {
        // The swap and the count change happen together under the lock, so a block never sees new
        // cells with an old count.
        const juce::ScopedLock sl (parent->getCallbackLock());
        swap();
    }
    else
    {
        // A node outside any graph swaps without locking.
        swap();
    }
}
