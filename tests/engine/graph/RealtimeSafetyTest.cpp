/*
 * Checks that rendering does no heap allocation, and that graph edits made while another thread
 * renders keep the output finite. allocationsOnRenderingThread runs a lambda and returns how many
 * allocations it made. Each test therefore does all its setup (nodes, connections, buffers, MIDI
 * capacity) before that call and only renders inside it. The allocation tests skip when the build
 * has no counter; the edit test always runs. The last test drives the whole player through its
 * device callback rather than the graph alone.
 */
#include "AllocationCounter.h"
#include "GraphTestProcessor.h"

#include "TestAudioDevice.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/player/GraphPlayer.h"

#include <gtest/gtest.h>

#include <thread>

using graphtest::TestProcessor;

using qwtest::allocationsOnRenderingThread;

TEST (RealtimeSafety, AllocationCounterSeesEveryKindOfAllocation)
{
    // Without the counter every count would be zero and prove nothing, so the test skips.
    if (! qwtest::isAllocationCounterInstalled())
        GTEST_SKIP() << "this build has no allocation counter";

    EXPECT_EQ (allocationsOnRenderingThread ([]
                                             { delete new int (1); }),
               1);
    // An AudioBuffer that owns its samples is expected to cost exactly one allocation.
    EXPECT_EQ (allocationsOnRenderingThread ([]
                                             { juce::AudioBuffer<float> b (2, 64); }),
               1);
    // An empty lambda must count nothing, so the counting itself adds no allocations.
    EXPECT_EQ (allocationsOnRenderingThread ([] {}), 0);
}

TEST (RealtimeSafety, RenderingAllocatesNothing)
{
    if (! qwtest::isAllocationCounterInstalled())
        GTEST_SKIP() << "this build has no allocation counter";

    // Every kind of op: in-place chains, a copy and a mix with a latency delay, a suspended node,
    // a node too wide for the framework's allocation-free buffers, gains ramping, meters, MIDI
    // through the graph, and blocks longer than the slots.
    GraphProcessor graph;
    graphtest::IONodes io (graph, 2, 2, 256, true);
    // A latency of 100 on one of the two paths into mix makes the compiled sequence include a
    // delay op.
    auto* late = graph.addNode (new TestProcessor ({ 2, 2, 0, false, false, 100 }));
    auto* direct = graph.addNode (new TestProcessor ({ 2, 2 }));
    auto* mix = graph.addNode (new TestProcessor ({ 2, 2 }));
    auto* bypassed = graph.addNode (new TestProcessor ({ 2, 2 }));
    auto* wide = graph.addNode (new TestProcessor ({ 40, 40 }));
    auto* synth = graph.addNode (new TestProcessor ({ 0, 2, 0, true, true }));
    io.audioIn->connectAudioTo (late);
    io.audioIn->connectAudioTo (direct);
    late->connectAudioTo (mix);
    direct->connectAudioTo (mix);
    mix->connectAudioTo (bypassed);
    bypassed->connectAudioTo (wide);
    wide->connectAudioTo (io.audioOut);
    synth->connectAudioTo (io.audioOut);
    graph.addConnection (io.midiIn->nodeId, 0, synth->nodeId, (juce::uint32) synth->getMidiInputPort());
    graph.addConnection (synth->nodeId, (juce::uint32) synth->getMidiOutputPort(), io.midiOut->nodeId, 0);
    // Suspended, so the graph calls processBlockBypassed on it instead of processBlock.
    bypassed->getProcessor()->suspendProcessing (true);
    graph.buildRenderingSequence();

    // All storage is made before counting: view below only wraps these pointers, and ensureSize
    // reserves room so that addEvent inside the lambda does not grow the MIDI buffer.
    juce::AudioBuffer<float> block (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    float peak = 0.0f;

    const auto count = allocationsOnRenderingThread ([&]
                                                     {
        for (int i = 0; i < 300; ++i)
        {
            // Every fiftieth block (i = 49, 99, ...) has 4096 samples, sixteen times the prepared
            // 256.
            const auto numSamples = i % 50 == 49 ? 4096 : 256;
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), 2, numSamples);

            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (view.getWritePointer (ch), 0.5f, numSamples);

            midi.clear();
            // The event time stays inside the block; for example, i = 260 plays 256 samples and
            // puts the note at 4.
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 12, 1.0f), i % numSamples);
            // Changing gains on every third and fifth block keeps gain ramps running inside the
            // counted loop.
            direct->setGain (i % 3 == 0 ? 0.5f : 1.0f);
            io.audioOut->setInputGain (i % 5 == 0 ? 0.25f : 1.0f);

            graphtest::render (graph, view, midi);
            peak = juce::jmax (peak, view.getMagnitude (0, numSamples));
        } });

    // Zero allocations, while the non-zero peak and meters show that audio really passed through,
    // including through the bypassed and wide nodes.
    EXPECT_EQ (count, 0);
    EXPECT_GT (peak, 0.0f);
    EXPECT_GT (io.audioOut->getInputRMS (0), 0.0f);
    EXPECT_GT (wide->getOutpputRMS (1), 0.0f);
}

TEST (RealtimeSafety, EditsAndRebuildsWhileTheAudioThreadPlays)
{
    GraphProcessor graph;
    graphtest::IONodes io (graph, 2, 2, 128);
    std::atomic<bool> stop{ false };
    std::atomic<int> blocks{ 0 };
    std::atomic<bool> allFinite{ true };

    // This thread renders blocks back to back for the whole edit loop, while the main thread edits
    // the graph.
    std::thread renderer ([&]
                          {
        juce::AudioBuffer<float> block (2, 128);

        while (! stop)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.25f, 128);

            graphtest::render (graph, block);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    if (! std::isfinite (block.getSample (ch, i)))
                        allFinite = false;

            ++blocks;
        } });

    juce::Random random (3);

    for (int round = 0; round < 200; ++round)
    {
        // Latency of 0, 10 or 20 samples, so rebuilds sometimes add or drop delay ops.
        auto* node = graph.addNode (new TestProcessor ({ 2, 2, 0, false, false, random.nextInt (3) * 10 }));
        io.audioIn->connectAudioTo (node);
        node->connectAudioTo (io.audioOut);

        // Once there are more than six nodes, one at index 2 or above is removed, which leaves the
        // first two indexes untouched.
        if (graph.getNumNodes() > 6)
            graph.removeNode (graph.getNode (2 + random.nextInt (graph.getNumNodes() - 2))->nodeId);

        graph.buildRenderingSequence();

        // Rounds 49, 99, 149 and 199 also re-prepare the graph while rendering goes on.
        if (round % 50 == 49)
            graph.prepareToPlay (48000.0, 128);
    }

    // Waits for at least 50 rendered blocks before stopping, so the finite check covers real work
    // even if the edits finished first.
    while (blocks < 50)
        std::this_thread::yield();

    stop = true;
    renderer.join();
    EXPECT_TRUE (allFinite);
}

TEST (RealtimeSafety, PlayerCallbackAllocatesNothing)
{
    if (! qwtest::isAllocationCounterInstalled())
        GTEST_SKIP() << "this build has no allocation counter";

    // A device wider than the framework's allocation-free buffers, more inputs than outputs,
    // metering through a matrix, MIDI arriving, and blocks longer than the device announced.
    constexpr int numInputs = 40, numOutputs = 36, longestBlock = 3000;

    GraphProcessor graph;
    // Graph IO nodes stand for the device's inputs, outputs and MIDI input; synth receives that
    // MIDI.
    auto* in = graph.addNode (new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::AudioInput));
    auto* out = graph.addNode (new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::AudioOutput));
    auto* midiIn = graph.addNode (new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::MidiInput));
    auto* synth = graph.addNode (new TestProcessor ({ 0, 2, 0, true, false }));
    graph.addConnection (midiIn->nodeId, 0, synth->nodeId, (juce::uint32) synth->getMidiInputPort());

    GraphPlayer player;
    qwtest::TestAudioDevice device (numInputs, numOutputs, 48000.0, 256);
    // The device announces 256-sample blocks at 48 kHz; the graph is attached only after the
    // player knows the device.
    player.audioDeviceAboutToStart (&device);
    player.setRootGraph (&graph);
    in->connectAudioTo (out);
    synth->connectAudioTo (out);
    graph.buildRenderingSequence();

    // The matrix routes input 0 to output 0 and the last input, 39, to the last output, 35.
    Vornel::MatrixState matrix (numInputs, numOutputs);
    matrix.connect (0, 0);
    matrix.connect (39, 35);
    player.setConnectionMatrix (matrix);

    // Input and output buffers are allocated at the longest block size before counting starts.
    const auto inputs = qwtest::constantInputs (numInputs, longestBlock);
    juce::AudioBuffer<float> outputs (numOutputs, longestBlock);

    // Twenty notes stamped with the current time are queued before counting, so MIDI is waiting
    // when the callbacks run.
    for (int i = 0; i < 20; ++i)
        player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, 1.0f).withTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001));

    const auto count = allocationsOnRenderingThread ([&]
                                                     {
        // Every tenth callback (i = 9, 19, ...) asks for 3000 samples instead of the announced
        // 256.
        for (int i = 0; i < 100; ++i)
            player.audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), numInputs, outputs.getArrayOfWritePointers(),
                                                     numOutputs, i % 10 == 9 ? longestBlock : 256, {}); });

    EXPECT_EQ (count, 0);
    EXPECT_FLOAT_EQ (outputs.getSample (35, 0), 3.6f);
    EXPECT_NEAR (player.getInputRMS (35), 4.0f, 1.0e-5f);
    // Teardown reverses the setup order: detach the graph, then stop the device.
    player.setRootGraph (nullptr);
    player.audioDeviceStopped();
}
