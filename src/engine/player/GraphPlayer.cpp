#include "engine/player/GraphPlayer.h"

#include "engine/graph/GraphProcessor.h"

namespace
{
// Blocks longer than the device announced are played in pieces of at least this many samples.
constexpr int minimumPieceSize = 1024;
constexpr int initialMeterCells = 4;
constexpr size_t midiBytesPerBlock = 4096;
} // namespace

GraphPlayer::GraphPlayer()
{
    growMeterCells (initialMeterCells);
    incomingMidi.ensureSize (midiBytesPerBlock);

    // MIDI may arrive before the first device start; it is then timed at a nominal rate.
    midiCollector.reset (44100.0);
}

GraphPlayer::~GraphPlayer()
{
    setRootGraph (nullptr);
}

//==============================================================================
void GraphPlayer::growMeterCells (int count)
{
    if (count <= numMeterCells.load())
        return;

    auto cells = std::make_unique<std::atomic<float>[]> ((size_t) count);

    for (int i = 0; i < count; ++i)
        cells[(size_t) i].store (0.0f);

    // The pointer before the count: a reader that sees the new count sees the new cells.
    meterCells.store (cells.get());
    numMeterCells.store (count);
    meterStorage.push_back (std::move (cells));
}

void GraphPlayer::clearMeters() noexcept
{
    auto* cells = meterCells.load();

    for (int i = numMeterCells.load(); --i >= 0;)
        cells[i].store (0.0f, std::memory_order_relaxed);
}

void GraphPlayer::setMeter (int column, float level) noexcept
{
    if (juce::isPositiveAndBelow (column, numMeterCells.load()))
        meterCells.load()[column].store (level, std::memory_order_relaxed);
}

float GraphPlayer::getInputRMS (int column) const noexcept
{
    if (! juce::isPositiveAndBelow (column, numMeterCells.load()))
        return 0.0f;

    return meterCells.load()[column].load (std::memory_order_relaxed);
}

//==============================================================================
void GraphPlayer::prepareGraph (GraphProcessor& graph)
{
    if (sampleRate <= 0.0 || blockSize <= 0)
        return;

    // Nodes prepared before for the same rate and block size would keep their channel counts:
    // the graph's input and output nodes take the device's counts when prepared again.
    if (graph.getTotalNumInputChannels() != numInputs || graph.getTotalNumOutputChannels() != numOutputs)
        graph.releaseResources();

    graph.setPlayConfigDetails (numInputs, numOutputs, sampleRate, blockSize);
    graph.prepareToPlay (sampleRate, blockSize);
}

void GraphPlayer::setRootGraph (GraphProcessor* graph)
{
    // Preparing compiles the graph under the message-thread lock: take it before the player's.
    // Whoever changes the device settings holds it too, so they stay put until this returns.
    const juce::MessageManagerLock mml;

    {
        const juce::ScopedLock sl (lock);

        if (graph == rootGraph)
            return;
    }

    // Not played yet, so it is prepared while the old one plays on.
    if (graph != nullptr)
        prepareGraph (*graph);

    GraphProcessor* previous = nullptr;
    bool previousWasPrepared = false;

    {
        const juce::ScopedLock sl (lock);
        previous = rootGraph;
        previousWasPrepared = isPrepared;
        rootGraph = graph;
        isPrepared = graph != nullptr;
    }

    if (previous != nullptr && previousWasPrepared)
        previous->releaseResources();
}

GraphProcessor* GraphPlayer::getRootGraph() const
{
    const juce::ScopedLock sl (lock);
    return rootGraph;
}

void GraphPlayer::setConnectionMatrix (const Vornel::MatrixState& matrix)
{
    // Copied outside the lock; the audio thread waits for a swap only.
    auto copy = matrix;

    const juce::ScopedLock sl (lock);
    std::swap (hardwareMatrix, copy);
}

Vornel::MatrixState GraphPlayer::getConnectionMatrix() const
{
    const juce::ScopedLock sl (lock);
    return hardwareMatrix;
}

double GraphPlayer::getSampleRate() const
{
    const juce::ScopedLock sl (lock);
    return sampleRate;
}

int GraphPlayer::getBlockSize() const
{
    const juce::ScopedLock sl (lock);
    return blockSize;
}

//==============================================================================
void GraphPlayer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (lock);

    sampleRate = device->getCurrentSampleRate();
    blockSize = device->getCurrentBufferSizeSamples();
    numInputs = device->getActiveInputChannels().countNumberOfSetBits();
    numOutputs = device->getActiveOutputChannels().countNumberOfSetBits();

    midiCollector.reset (sampleRate > 0.0 ? sampleRate : 44100.0);

    pieceSize = juce::jmax (minimumPieceSize, blockSize);
    inputCopy.setSize (numInputs, pieceSize);
    blockBuffer.setSize (juce::jmax (numInputs, numOutputs), pieceSize);
    meterMix.setSize (1, pieceSize);

    hardwareMatrix.resize (numInputs, numOutputs);

    // Metered per device output, so there is a cell for every output as well as every input.
    growMeterCells (juce::jmax (numInputs, numOutputs));
    clearMeters();

    if (auto* graph = rootGraph)
    {
        if (isPrepared)
        {
            graph->releaseResources();
            isPrepared = false;
        }

        rootGraph = nullptr;
        setRootGraph (graph);
    }
}

void GraphPlayer::audioDeviceStopped()
{
    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (lock);

    if (rootGraph != nullptr && isPrepared)
        rootGraph->releaseResources();

    sampleRate = 0.0;
    blockSize = 0;
    isPrepared = false;
    pieceSize = 0;
    blockBuffer.setSize (1, 1);
    clearMeters();
}

void GraphPlayer::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    midiCollector.addMessageToQueue (message);
}

void GraphPlayer::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                    float* const* outputChannelData, int numOutputChannels,
                                                    int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    // A feedback effect fading out (a delay's tail after the rack was reordered) reaches numbers
    // so small that the processor computes them many times slower; flushed to zero, a block
    // costs what it always costs.
    const juce::ScopedNoDenormals noDenormals;
    const juce::ScopedLock sl (lock);

    // Channels beyond those the device announced when it started have no buffers: silent.
    const auto ins = juce::jmin (numInputChannels, inputCopy.getNumChannels());
    const auto outs = juce::jmin (numOutputChannels, blockBuffer.getNumChannels());

    for (int ch = outs; ch < numOutputChannels; ++ch)
        if (outputChannelData[ch] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[ch], numSamples);

    if (pieceSize <= 0)
    {
        for (int ch = 0; ch < outs; ++ch)
            if (outputChannelData[ch] != nullptr)
                juce::FloatVectorOperations::clear (outputChannelData[ch], numSamples);

        return;
    }

    for (int offset = 0; offset < numSamples; offset += pieceSize)
        playPiece (inputChannelData, ins, outputChannelData, outs, offset, juce::jmin (pieceSize, numSamples - offset));
}

void GraphPlayer::playPiece (const float* const* inputs, int ins, float* const* outputs, int outs, int offset, int numSamples)
{
    incomingMidi.clear();
    midiCollector.removeNextBlockOfMessages (incomingMidi, numSamples);

    // The device may hand the same memory in and out: the inputs are copied first.
    inputCopy.setSize (ins, numSamples, false, false, true);

    for (int ch = 0; ch < ins; ++ch)
    {
        if (inputs[ch] != nullptr)
            inputCopy.copyFrom (ch, 0, inputs[ch] + offset, numSamples);
        else
            inputCopy.clear (ch, 0, numSamples);
    }

    // The block the graph plays: the device outputs, then the inputs that have no output of the
    // same number. Each starts as the input of its number, outputs without one silent.
    const auto numChannels = juce::jmax (ins, outs);
    blockBuffer.setSize (numChannels, numSamples, false, false, true);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        if (ch < ins)
            blockBuffer.copyFrom (ch, 0, inputCopy, ch, 0, numSamples);
        else
            blockBuffer.clear (ch, 0, numSamples);
    }

    if (rootGraph != nullptr)
    {
        const juce::ScopedLock graphLock (rootGraph->getCallbackLock());

        if (rootGraph->isSuspended())
            blockBuffer.clear();
        else
            rootGraph->processBlock (blockBuffer, incomingMidi);

        meterMix.setSize (1, numSamples, false, false, true);

        for (int column = 0; column < outs; ++column)
        {
            meterMix.clear();

            for (int row = 0; row < ins; ++row)
                if (hardwareMatrix.isConnected (row, column))
                    meterMix.addFrom (0, 0, inputCopy, row, 0, numSamples);

            setMeter (column, meterMix.getRMSLevel (0, 0, numSamples));
        }
    }

    for (int ch = 0; ch < outs; ++ch)
        if (outputs[ch] != nullptr)
            juce::FloatVectorOperations::copy (outputs[ch] + offset, blockBuffer.getReadPointer (ch), numSamples);
}
