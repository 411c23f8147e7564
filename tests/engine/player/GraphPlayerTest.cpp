// The device callback: how the device's block reaches the graph and back, the metering matrix,
// device restarts and MIDI input, on a test device that feeds known input.

#include "TestAudioDevice.h"

#include "../graph/GraphTestProcessor.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/player/GraphPlayer.h"

#include <gtest/gtest.h>

using qwtest::constantInputs;
using qwtest::playBlock;
using qwtest::TestAudioDevice;

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;
// Every played block is 256 samples long. constantInputs fills channel c with 0.1 * (c + 1), so in
// these tests input 1 reads 0.1 and input 2 reads 0.2.
constexpr int blockSize = 256;

float level (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
}

/** A graph with its audio input and output nodes and nothing between them. */
struct IOGraph
{
    IOGraph()
    {
        in = graph.addNode (new IO (IO::AudioInput));
        out = graph.addNode (new IO (IO::AudioOutput));
    }

    /** Connects graph input channel i to graph output channel o (rebuilt on the next message-loop turn). */
    void route (int i, int o)
    {
        // The tests call buildRenderingSequence themselves right after routing, so the connection
        // is live without turning the message loop.
        EXPECT_TRUE (graph.addConnection (in->nodeId, (juce::uint32) i, out->nodeId, (juce::uint32) o));
    }

    GraphProcessor graph;
    GraphNode* in = nullptr;
    GraphNode* out = nullptr;
};

// Each pair is (row, column). In the metering tests rows are device inputs and columns are
// outputs, so { 0, 15 } meters input 1 on output 16. Cells not listed stay unconnected.
Vornel::MatrixState matrixOf (int rows, int columns, std::initializer_list<std::pair<int, int>> cells)
{
    Vornel::MatrixState matrix (rows, columns);

    for (const auto& [row, column] : cells)
        matrix.connect (row, column);

    return matrix;
}
} // namespace

// With no root graph, output 1 gets input 1 (0.1) and output 2 gets input 2 (0.2). Outputs 3 and 4
// have no input of their number, so they stay silent.
TEST (GraphPlayer, WithoutAGraphEachOutputCarriesTheInputOfItsNumber)
{
    GraphPlayer player;
    TestAudioDevice device (2, 4);
    player.audioDeviceAboutToStart (&device);

    const auto out = playBlock (player, constantInputs (2, blockSize), 4);
    EXPECT_FLOAT_EQ (level (out, 0), 0.1f);
    EXPECT_FLOAT_EQ (level (out, 1), 0.2f);
    EXPECT_EQ (level (out, 2), 0.0f);
    EXPECT_EQ (level (out, 3), 0.0f);
    player.audioDeviceStopped();
}

TEST (GraphPlayer, GraphSeesEveryInputButOnlyTheDeviceOutputsReachTheDevice)
{
    IOGraph g;
    GraphPlayer player;
    TestAudioDevice device (4, 2);
    player.audioDeviceAboutToStart (&device);
    // The graph is set after the device has started, so it takes the device's 4 in and 2 out at
    // that point.
    player.setRootGraph (&g.graph);

    // The graph is configured as 4 in, 2 out: inputs 3 and 4 live in channels of their own.
    EXPECT_EQ (g.graph.getTotalNumInputChannels(), 4);
    EXPECT_EQ (g.graph.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (g.in->getNumAudioOutputs(), 4);
    EXPECT_EQ (g.out->getNumAudioInputs(), 2);

    // Trace: output 0 gets input 3 (0.4). Output 1 sums input 2 (0.3) and input 0 (0.1), which
    // gives 0.4.
    g.route (3, 0);
    g.route (2, 1);
    g.route (0, 1);
    g.graph.buildRenderingSequence();

    const auto out = playBlock (player, constantInputs (4, blockSize), 2);
    EXPECT_FLOAT_EQ (level (out, 0), 0.4f);
    EXPECT_FLOAT_EQ (level (out, 1), 0.4f) << "inputs 1 and 3 summed";
    player.audioDeviceStopped();
}

TEST (GraphPlayer, PlaysBlocksLongerThanTheDeviceAnnouncedInPieces)
{
    IOGraph g;
    GraphPlayer player;
    // The device announces 64 samples, but the test plays 5000. 5000 = 78 * 64 + 8, so a short
    // last piece is exercised too.
    TestAudioDevice device (2, 2, 48000.0, 64);
    player.audioDeviceAboutToStart (&device);
    player.setRootGraph (&g.graph);
    g.in->connectAudioTo (g.out);
    g.graph.buildRenderingSequence();

    juce::AudioBuffer<float> in (2, 5000);

    // The pattern differs per channel and per sample, so a swapped channel or a misplaced piece
    // changes at least one compared sample.
    for (int i = 0; i < in.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            in.setSample (ch, i, (float) ((i * (ch + 3)) % 101) / 100.0f);

    const auto out = playBlock (player, in, 2);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << "channel " << ch << " sample " << i;

    player.audioDeviceStopped();
}

TEST (GraphPlayer, MetersTheInputsTheMatrixRoutesToEachOutput)
{
    IOGraph g;
    GraphPlayer player;
    TestAudioDevice device (2, 2);
    player.audioDeviceAboutToStart (&device);
    player.setRootGraph (&g.graph);

    // No matrix has been sent yet, so both meters must stay at zero even though the inputs carry
    // signal.
    playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (player.getInputRMS (0), 0.0f) << "an empty matrix meters nothing";
    EXPECT_EQ (player.getInputRMS (1), 0.0f);

    // Column 0 sums inputs 1 and 2 (0.1 + 0.2 = 0.3). Column 1 takes only input 2 (0.2). Columns
    // outside the matrix, 2 and -1, read zero.
    player.setConnectionMatrix (matrixOf (2, 2, { { 0, 0 }, { 1, 0 }, { 1, 1 } }));
    playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_NEAR (player.getInputRMS (0), 0.3f, 1.0e-6f) << "inputs 1 and 2 summed on column 0";
    EXPECT_NEAR (player.getInputRMS (1), 0.2f, 1.0e-6f);
    EXPECT_EQ (player.getInputRMS (2), 0.0f);
    EXPECT_EQ (player.getInputRMS (-1), 0.0f);

    // Suspended, the graph is silent but the meters go on.
    g.in->connectAudioTo (g.out);
    g.graph.buildRenderingSequence();
    // The graph is suspended after it is built, so its output is silent while the player's meters
    // still read the device inputs.
    g.graph.suspendProcessing (true);
    const auto out = playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (level (out, 0), 0.0f);
    EXPECT_EQ (level (out, 1), 0.0f);
    EXPECT_NEAR (player.getInputRMS (0), 0.3f, 1.0e-6f);

    // A restart clears the levels and the matrix until the owner sends it again.
    player.audioDeviceStopped();
    // The restart runs on the same device object. Afterwards the matrix compares equal to a fresh
    // empty 2 x 2 one, and the next block meters nothing.
    player.audioDeviceAboutToStart (&device);
    EXPECT_EQ (player.getInputRMS (0), 0.0f);
    EXPECT_EQ (player.getConnectionMatrix(), Vornel::MatrixState (2, 2));
    playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (player.getInputRMS (0), 0.0f);
    EXPECT_EQ (player.getInputRMS (1), 0.0f);
    player.audioDeviceStopped();
}

TEST (GraphPlayer, MetersEveryOutputOfADeviceWithMoreOutputsThanInputs)
{
    IOGraph g;
    GraphPlayer player;
    TestAudioDevice device (2, 16);
    player.audioDeviceAboutToStart (&device);
    player.setRootGraph (&g.graph);
    // A matrix of 2 rows by 16 columns, one column per device output. This is wider than the input
    // count, so the metering must size itself by outputs.
    player.setConnectionMatrix (matrixOf (2, 16, { { 0, 15 }, { 1, 9 } }));

    playBlock (player, constantInputs (2, blockSize), 16);
    EXPECT_NEAR (player.getInputRMS (15), 0.1f, 1.0e-6f);
    EXPECT_NEAR (player.getInputRMS (9), 0.2f, 1.0e-6f);
    EXPECT_EQ (player.getInputRMS (16), 0.0f);

    // The device delivering more channels than it announced writes no meter past its cells.
    playBlock (player, constantInputs (2, blockSize), 40);
    EXPECT_EQ (player.getInputRMS (39), 0.0f);
    player.audioDeviceStopped();
}

TEST (GraphPlayer, MutedOutputIsSilentAndMetersZero)
{
    IOGraph g;
    GraphPlayer player;
    TestAudioDevice device (2, 2);
    player.audioDeviceAboutToStart (&device);
    player.setRootGraph (&g.graph);
    g.in->connectAudioTo (g.out);
    g.graph.buildRenderingSequence();

    // Only input 0 of the output node is muted. Its meter on the node reads zero too, while
    // channel 1 still passes 0.2 and meters 0.2.
    g.out->setInputMuted (0, true);
    const auto out = playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (level (out, 0), 0.0f);
    EXPECT_EQ (g.out->getInputRMS (0), 0.0f);
    EXPECT_FLOAT_EQ (level (out, 1), 0.2f);
    EXPECT_FLOAT_EQ (g.out->getInputRMS (1), 0.2f);
    player.audioDeviceStopped();
}

TEST (GraphPlayer, PreparesTheGraphWhenBothItAndTheDeviceSettingsExistAndReleasesItWhenReplaced)
{
    GraphPlayer player;
    auto* processor = new graphtest::TestProcessor ({});
    IOGraph g;
    g.graph.addNode (processor);

    // The graph arrives before any device exists, so nothing can be prepared yet. The first
    // audioDeviceAboutToStart does the preparing, with the device's rate and block size.
    player.setRootGraph (&g.graph);
    EXPECT_EQ (processor->numPrepares.load(), 0) << "no device yet";

    TestAudioDevice device (2, 2, 44100.0, 128);
    player.audioDeviceAboutToStart (&device);
    EXPECT_EQ (processor->preparedSampleRate, 44100.0);
    EXPECT_EQ (processor->preparedBlockSize, 128);
    EXPECT_TRUE (g.graph.getNode (2)->isPrepared());

    // A restart with other settings prepares it again, with the new channel counts too.
    TestAudioDevice bigger (6, 8, 96000.0, 64);
    player.audioDeviceStopped();
    player.audioDeviceAboutToStart (&bigger);
    EXPECT_EQ (processor->preparedSampleRate, 96000.0);
    EXPECT_EQ (g.in->getNumAudioOutputs(), 6);
    EXPECT_EQ (g.out->getNumAudioInputs(), 8);

    // Replacing the root graph with null releases the old graph even while the device still runs,
    // so its nodes report unprepared.
    player.setRootGraph (nullptr);
    EXPECT_FALSE (g.graph.getNode (2)->isPrepared()) << "a replaced graph is released";
    player.audioDeviceStopped();
}

TEST (GraphPlayer, DeliversIncomingMidiToTheGraphWithTheNextBlock)
{
    GraphProcessor graph;
    auto* midiIn = graph.addNode (new IO (IO::MidiInput));
    auto* receiver = new graphtest::TestProcessor ({ 0, 0, 0, true, false });
    std::atomic<int> received{ 0 };
    // Counts every event the receiver sees, summed over all blocks it processes.
    receiver->onProcess = [&] (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
    { received += midi.getNumEvents(); };
    auto* node = graph.addNode (receiver);
    ASSERT_TRUE (graph.addConnection (midiIn->nodeId, (juce::uint32) midiIn->getMidiOutputPort(), node->nodeId, (juce::uint32) node->getMidiInputPort()));

    GraphPlayer player;
    TestAudioDevice device (2, 2);
    player.audioDeviceAboutToStart (&device);
    player.setRootGraph (&graph);

    // No MIDI has been sent yet, so the first block must deliver nothing.
    playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (received.load(), 0);

    // Both messages carry the current time in seconds, and both must arrive with the very next
    // block.
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, 0.5f).withTimeStamp (now));
    player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOff (1, 60).withTimeStamp (now));
    playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (received.load(), 2);

    // A third block adds nothing: the incoming queue is emptied once its messages are delivered.
    playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (received.load(), 2) << "each message is delivered once";
    player.setRootGraph (nullptr);
    player.audioDeviceStopped();
}

TEST (GraphPlayer, PluginsProcessWithDenormalsFlushedToZero)
{
    // A feedback effect's fading tail would otherwise cost many times a normal block.
    IOGraph g;
    GraphPlayer player;
    TestAudioDevice device (2, 2);
    player.audioDeviceAboutToStart (&device);
    player.setRootGraph (&g.graph);

    auto* effect = new graphtest::TestProcessor (graphtest::TestProcessor::Config{});
    int blocks = 0, flushed = 0;
    effect->onProcess = [&] (juce::AudioBuffer<float>&, juce::MidiBuffer&)
    {
        ++blocks;
        // Counts the blocks during which the processing thread had denormals disabled. A total
        // equal to blocks means every call ran with them flushed.
        flushed += juce::FloatVectorOperations::areDenormalsDisabled() ? 1 : 0;
    };
    auto* node = g.graph.addNode (effect);
    g.in->connectAudioTo (node);
    node->connectAudioTo (g.out);
    g.graph.buildRenderingSequence();

    playBlock (player, constantInputs (2, blockSize), 2);
    EXPECT_EQ (1, blocks);
    EXPECT_EQ (1, flushed);
    // Checked on the test thread after the callback returns: the flush mode must be restored and
    // not left on for the caller.
    EXPECT_FALSE (juce::FloatVectorOperations::areDenormalsDisabled()) << "only for the callback";
    player.audioDeviceStopped();
}
