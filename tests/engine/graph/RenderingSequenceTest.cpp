#include "GraphTestProcessor.h"

#include <gtest/gtest.h>

using graphtest::describe;
using graphtest::IONodes;
using graphtest::TestProcessor;

namespace
{
/** Feeds the input through the graph in blocks of the given sizes (cycled), the way the
    device callback does (one buffer of max(ins, outs) channels, written in place), and
    returns what came out.
*/
juce::AudioBuffer<float> play (GraphProcessor& graph, const juce::AudioBuffer<float>& input, int numOutputs,
                               const std::vector<int>& blockSizes)
{
    const auto total = input.getNumSamples();
    juce::AudioBuffer<float> output (numOutputs, total);
    output.clear();

    for (int position = 0, k = 0; position < total; ++k)
    {
        const auto n = juce::jmin (blockSizes[(size_t) k % blockSizes.size()], total - position);
        juce::AudioBuffer<float> block (juce::jmax (input.getNumChannels(), numOutputs), n);
        block.clear();

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, input, ch, position, n);

        graphtest::render (graph, block);

        for (int ch = 0; ch < numOutputs; ++ch)
            output.copyFrom (ch, position, block, ch, 0, n);

        position += n;
    }

    return output;
}

juce::AudioBuffer<float> silence (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    b.clear();
    return b;
}

juce::AudioBuffer<float> impulse (int numChannels, int numSamples, int channel, int at)
{
    auto b = silence (numChannels, numSamples);
    b.setSample (channel, at, 1.0f);
    return b;
}

/** Where the non-zero samples of a channel are, as "index:value" pairs. */
std::string nonZero (const juce::AudioBuffer<float>& b, int channel)
{
    std::string s;

    for (int i = 0; i < b.getNumSamples(); ++i)
        if (b.getSample (channel, i) != 0.0f)
            s += (s.empty() ? "" : " ") + std::to_string (i) + ":" + juce::String (b.getSample (channel, i)).toStdString();

    return s;
}

/** A mono source that writes a constant. */
TestProcessor* constantSource (float value)
{
    auto* p = new TestProcessor ({ 0, 1 });
    p->onProcess = [value] (juce::AudioBuffer<float>& b, juce::MidiBuffer&)
    { juce::FloatVectorOperations::fill (b.getWritePointer (0), value, b.getNumSamples()); };
    return p;
}

float rms (const juce::AudioBuffer<float>& b, int channel, int start, int n)
{
    return b.getRMSLevel (channel, start, n);
}
} // namespace

TEST (RenderingSequence, StereoChainRunsInPlaceInTwoSlots)
{
    GraphProcessor graph;
    IONodes io (graph, 2, 2, 256);
    auto* a = graph.addNode (new TestProcessor ({}));
    io.audioIn->connectAudioTo (a);
    a->connectAudioTo (io.audioOut);

    EXPECT_EQ (describe (graphtest::compile (graph)),
               (juce::StringArray{ "process 1 [1 2] midi 0", "process 3 [1 2] midi 0", "process 2 [1 2] midi 0" }));

    // An impulse arrives where it went in, scaled by A's output gain (once the gain has ramped).
    graph.buildRenderingSequence();
    a->setGain (0.5f);
    play (graph, silence (2, 256), 2, { 256 });
    const auto out = play (graph, impulse (2, 256, 0, 10), 2, { 256 });
    EXPECT_EQ (nonZero (out, 0), "10:0.5");
    EXPECT_EQ (nonZero (out, 1), "");
    EXPECT_FLOAT_EQ (a->getInputRMS (0), std::sqrt (1.0f / 256.0f));
    EXPECT_FLOAT_EQ (a->getOutpputRMS (0), std::sqrt (0.25f / 256.0f));
    EXPECT_EQ (a->getOutpputRMS (1), 0.0f);
}

TEST (RenderingSequence, AProcessorThatClearsOrShrinksItsBufferDisturbsOnlyThatBlock)
{
    // A halves its input in place, except that it clears its buffer in the first block and, in
    // the third, resizes the buffer it was given to eight samples of its own and stops there.
    GraphProcessor graph;
    IONodes io (graph, 2, 2, 64);
    auto* misbehaving = new TestProcessor ({});
    misbehaving->onProcess = [block = 0] (juce::AudioBuffer<float>& b, juce::MidiBuffer&) mutable
    {
        if (block == 0)
            b.clear();
        else if (block == 2)
            b.setSize (2, 8);
        else
            b.applyGain (0.5f); // does nothing on a buffer still marked as cleared

        ++block;
    };
    auto* a = graph.addNode (misbehaving);
    io.audioIn->connectAudioTo (a);
    a->connectAudioTo (io.audioOut);
    graph.buildRenderingSequence();

    juce::AudioBuffer<float> input (2, 4 * 64);
    input.clear();
    juce::FloatVectorOperations::fill (input.getWritePointer (0), 0.5f, input.getNumSamples());

    const auto out = play (graph, input, 2, { 64 });

    for (const auto& [block, expected] : { std::pair{ 0, 0.0f }, { 1, 0.25f }, { 2, 0.5f }, { 3, 0.25f } })
        EXPECT_FLOAT_EQ (rms (out, 0, block * 64, 64), expected) << "block " << block;

    EXPECT_FLOAT_EQ (a->getOutpputRMS (0), 0.25f);
}

TEST (RenderingSequence, TwoSourcesIntoOneInputAreMixedWithoutDisturbingLaterReaders)
{
    // S1 (1.0) and S2 (2.0) both feed mixer M; L1 reads S1 later, L2 reads S2 later.
    GraphProcessor graph;
    IONodes io (graph, 0, 3, 256);
    auto* s1 = graph.addNode (constantSource (1.0f));
    auto* s2 = graph.addNode (constantSource (2.0f));
    auto* m = graph.addNode (new TestProcessor ({ 1, 1 }));
    auto* l1 = graph.addNode (new TestProcessor ({ 1, 1 }));
    auto* l2 = graph.addNode (new TestProcessor ({ 1, 1 }));
    s1->connectAudioTo (m);
    s2->connectAudioTo (m);
    s1->connectAudioTo (l1);
    s2->connectAudioTo (l2);
    graph.addConnection (m->nodeId, 1, io.audioOut->nodeId, 0);
    graph.addConnection (l1->nodeId, 1, io.audioOut->nodeId, 1);
    graph.addConnection (l2->nodeId, 1, io.audioOut->nodeId, 2);

    // The audio input node has no channels here and gets no op. M copies the higher source.
    EXPECT_EQ (describe (graphtest::compile (graph)),
               (juce::StringArray{ "process 3 [1] midi 0", "process 4 [2] midi 0",
                                   "copy 2>3", "add 1>3", "process 5 [3] midi 0",
                                   "process 6 [1] midi 0", "process 7 [2] midi 0",
                                   "process 2 [3 1 2] midi 0" }));

    graph.buildRenderingSequence();
    auto out = play (graph, silence (0, 64), 3, { 64 });
    EXPECT_EQ (out.getSample (0, 63), 3.0f);
    EXPECT_EQ (out.getSample (1, 63), 1.0f);
    EXPECT_EQ (out.getSample (2, 63), 2.0f);

    // Without L2, nothing reads S2 after M: M takes S2's slot over and adds S1 into it.
    graph.removeNode (l2->nodeId);
    EXPECT_EQ (describe (graphtest::compile (graph)),
               (juce::StringArray{ "process 3 [1] midi 0", "process 4 [2] midi 0",
                                   "add 1>2", "process 5 [2] midi 0", "process 6 [1] midi 0",
                                   "clear 0", "process 2 [2 1 0] midi 0" }));

    graph.buildRenderingSequence();
    out = play (graph, silence (0, 64), 3, { 64 });
    EXPECT_EQ (out.getSample (0, 0), 3.0f);
    EXPECT_EQ (out.getSample (1, 0), 1.0f);
    EXPECT_EQ (out.getSample (2, 0), 0.0f);
}

TEST (RenderingSequence, LatencyOnOneOfTwoParallelPathsIsCompensated)
{
    // in -> A (100 samples late) -> M and in -> B -> M, M (7 samples late itself) -> out.
    GraphProcessor graph;
    IONodes io (graph, 1, 1, 64);
    auto* a = graph.addNode (new TestProcessor ({ 1, 1, 0, false, false, 100 }));
    auto* b = graph.addNode (new TestProcessor ({ 1, 1 }));
    auto* m = graph.addNode (new TestProcessor ({ 1, 1, 0, false, false, 7 }));
    io.audioIn->connectAudioTo (a);
    io.audioIn->connectAudioTo (b);
    a->connectAudioTo (m);
    b->connectAudioTo (m);
    m->connectAudioTo (io.audioOut);

    EXPECT_EQ (describe (graphtest::compile (graph)),
               (juce::StringArray{ "process 1 [1] midi 0", "copy 1>2", "process 3 [2] midi 0",
                                   "process 4 [1] midi 0", "delay 1 100", "add 2>1",
                                   "process 5 [1] midi 0", "process 2 [1] midi 0" }));
    EXPECT_EQ (graph.getLatencySamples(), 107);

    // Both copies of the impulse arrive together, 107 samples later, across block boundaries.
    graph.buildRenderingSequence();
    const auto out = play (graph, impulse (1, 640, 0, 50), 1, { 64 });
    EXPECT_EQ (nonZero (out, 0), "157:2");
}

TEST (RenderingSequence, MidiFromTwoSourcesIsMixedOnceAndNeverDelayed)
{
    // P1 and P2 each send one note per block (P1 claims latency); C reads both, D reads P1
    // and E reads P2 after it.
    GraphProcessor graph;
    graph.setPlayConfigDetails (0, 0, 48000.0, 64);
    const auto producer = [&] (int sample, int latency)
    {
        auto* p = new TestProcessor ({ 0, 0, 0, false, true, latency });
        p->onProcess = [sample] (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
        { midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), sample); };
        return graph.addNode (p);
    };
    std::array<std::atomic<int>, 3> seen{};
    const auto consumer = [&] (int index)
    {
        auto* p = new TestProcessor ({ 0, 0, 0, true, false });
        p->onProcess = [&seen, index] (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
        { seen[(size_t) index] = midi.getNumEvents(); };
        return graph.addNode (p);
    };

    auto* p1 = producer (5, 50);
    auto* p2 = producer (9, 0);
    auto* c = consumer (0);
    auto* d = consumer (1);
    auto* e = consumer (2);
    graph.addConnection (p1->nodeId, 0, c->nodeId, 0);
    graph.addConnection (p2->nodeId, 0, c->nodeId, 0);
    graph.addConnection (p1->nodeId, 0, d->nodeId, 0);
    graph.addConnection (p2->nodeId, 0, e->nodeId, 0);
    graph.prepareToPlay (48000.0, 64);

    const auto ops = describe (graphtest::compile (graph));
    EXPECT_EQ (ops, (juce::StringArray{ "clearMidi 1", "process 1 [0] midi 1", "clearMidi 2", "process 2 [0] midi 2",
                                        "copyMidi 2>3", "addMidi 1>3", "process 3 [0] midi 3",
                                        "process 4 [0] midi 1", "process 5 [0] midi 2" }));

    for (int block = 0; block < 3; ++block)
    {
        play (graph, silence (0, 64), 0, { 64 });
        EXPECT_EQ (seen[0], 2);
        EXPECT_EQ (seen[1], 1);
        EXPECT_EQ (seen[2], 1);
    }
}

TEST (RenderingSequence, UnconnectedInputOnlyChannelReadsTheClearedSilentSlot)
{
    GraphProcessor graph;
    graph.addNode (new TestProcessor ({ 2, 1 }));
    EXPECT_EQ (describe (graphtest::compile (graph)), (juce::StringArray{ "clear 1", "clear 0", "process 1 [1 0] midi 0" }));
}

TEST (RenderingSequence, FirstNodeOfACycleReadsSilenceFromTheOther)
{
    // A (1 in, 1 out) feeds both inputs of B (2 in, 1 out); B feeds A. B is compiled first:
    // its input 0 is also an output and gets a fresh cleared slot, input 1 the silent slot 0.
    GraphProcessor graph;
    auto* a = graph.addNode (new TestProcessor ({ 1, 1 }));
    auto* b = graph.addNode (new TestProcessor ({ 2, 1 }));
    graph.addConnection (a->nodeId, 1, b->nodeId, 0);
    graph.addConnection (a->nodeId, 1, b->nodeId, 1);
    graph.addConnection (b->nodeId, 2, a->nodeId, 0);

    EXPECT_EQ (describe (graphtest::compile (graph)),
               (juce::StringArray{ "clear 1", "clear 0", "process 2 [1 0] midi 0", "process 1 [1] midi 0" }));
}

TEST (RenderingSequence, SuspendedProcessorIsBypassedButKeepsItsGainAndMeters)
{
    GraphProcessor graph;
    IONodes io (graph, 1, 1, 128);
    auto* p = new TestProcessor ({ 1, 1, 0, false, false, 0, 0.25f });
    auto* a = graph.addNode (p);
    io.audioIn->connectAudioTo (a);
    a->connectAudioTo (io.audioOut);
    graph.buildRenderingSequence();
    a->setGain (0.5f);
    p->suspendProcessing (true);

    juce::AudioBuffer<float> dc (1, 256);
    juce::FloatVectorOperations::fill (dc.getWritePointer (0), 1.0f, 256);
    const auto out = play (graph, dc, 1, { 128 });

    EXPECT_EQ (p->numBlocks, 0);
    EXPECT_EQ (p->numBypassedBlocks, 2);
    EXPECT_EQ (out.getSample (0, 255), 0.5f) << "bypassed (no 0.25 of its own), output gain applied";
    EXPECT_FLOAT_EQ (a->getInputRMS (0), 1.0f);
    EXPECT_FLOAT_EQ (a->getOutpputRMS (0), 0.5f);
}

TEST (RenderingSequence, OutputNodeAppliesItsGainAndMuteOnce)
{
    GraphProcessor graph;
    IONodes io (graph, 2, 2, 64);
    io.audioIn->connectAudioTo (io.audioOut);
    graph.buildRenderingSequence();
    io.audioOut->setInputGain (0, 0.5f);
    io.audioOut->setInputMuted (1, true);

    juce::AudioBuffer<float> dc (2, 128);
    juce::FloatVectorOperations::fill (dc.getWritePointer (0), 1.0f, 128);
    juce::FloatVectorOperations::fill (dc.getWritePointer (1), 1.0f, 128);
    const auto out = play (graph, dc, 2, { 64 });

    EXPECT_EQ (out.getSample (0, 127), 0.5f);
    EXPECT_EQ (rms (out, 1, 0, 128), 0.0f);
    EXPECT_FLOAT_EQ (io.audioOut->getInputRMS (0), 0.5f);
    EXPECT_EQ (io.audioOut->getInputRMS (1), 0.0f);
    EXPECT_FLOAT_EQ (io.audioIn->getOutpputRMS (1), 1.0f);
}

/** Three blocks of 64 samples of a unity signal whose gain goes from 1 to 0: the first block at
    the old gain, the second ramping all the way, the third at the new gain, no step anywhere.
*/
void expectOneRampInTheSecondBlock (const juce::Array<float>& samples)
{
    ASSERT_EQ (samples.size(), 192);
    EXPECT_EQ (samples[63], 1.0f);
    EXPECT_EQ (samples[64], 1.0f) << "the ramp starts from the old gain";
    EXPECT_GT (samples[127], 0.0f) << "and is still on its way at the block's end";
    EXPECT_EQ (samples[128], 0.0f) << "the next block has the new gain";

    for (int i = 1; i < samples.size(); ++i)
    {
        EXPECT_LE (samples[i], samples[i - 1]);
        EXPECT_LE (samples[i - 1] - samples[i], 1.0f / 64.0f + 1.0e-6f) << "a step at " << i;
    }
}

TEST (RenderingSequence, GainChangeRampsOverExactlyOneBlock)
{
    // The output gain changes between blocks; the input gain changes while a block plays (as the
    // message thread may set it at any moment): it was not applied to that block, so the next
    // block must start from the old gain and not jump. Either comes to a node that has just been
    // built, or to one that has played at 1.0 for a while and so has no gains left to look at.
    struct Case
    {
        bool inputGainDuringBlock;
        int blocksAtUnity;
    };

    for (const auto c : { Case{ false, 0 }, Case{ false, 3 }, Case{ true, 0 }, Case{ true, 3 } })
    {
        SCOPED_TRACE ((c.inputGainDuringBlock ? "input gain set during a block" : "output gain set between blocks") + juce::String (", after ") + juce::String (c.blocksAtUnity) + " blocks at 1.0");
        GraphProcessor graph;
        IONodes io (graph, 1, 1, 64);
        auto* processor = new TestProcessor ({ 1, 1 });
        auto* a = graph.addNode (processor);
        io.audioIn->connectAudioTo (a);
        a->connectAudioTo (io.audioOut);
        graph.buildRenderingSequence();

        juce::AudioBuffer<float> dc (1, 64);
        juce::FloatVectorOperations::fill (dc.getWritePointer (0), 1.0f, 64);

        for (int block = 0; block < c.blocksAtUnity; ++block)
            play (graph, dc, 1, { 64 });

        juce::Array<float> samples;

        for (int block = 0; block < 3; ++block)
        {
            processor->onProcess = [a, setGain = c.inputGainDuringBlock && block == 0] (juce::AudioBuffer<float>&, juce::MidiBuffer&)
            {
                if (setGain)
                    a->setInputGain (0, 0.0f);
            };

            if (block == 1 && ! c.inputGainDuringBlock)
                a->setGain (0.0f);

            const auto out = play (graph, dc, 1, { 64 });
            samples.addArray (out.getReadPointer (0), 64);
        }

        expectOneRampInTheSecondBlock (samples);
    }
}

TEST (RenderingSequence, BlocksLongerThanTheSlotsRenderTheSameAsShortOnes)
{
    // in -> lowpass (has state) -> 100 samples late -> out, stereo, with a shared noise input.
    const auto makeGraph = [] (GraphProcessor& graph, int preparedBlockSize)
    {
        IONodes io (graph, 2, 2, preparedBlockSize);
        auto* lowpass = new TestProcessor ({});
        lowpass->onProcess = [state = std::array<float, 2>{}] (juce::AudioBuffer<float>& b, juce::MidiBuffer&) mutable
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.getWritePointer (ch)[i] = state[(size_t) ch] += 0.1f * (b.getSample (ch, i) - state[(size_t) ch]);
        };
        auto* f = graph.addNode (lowpass);
        auto* late = graph.addNode (new TestProcessor ({ 2, 2, 0, false, false, 100 }));
        io.audioIn->connectAudioTo (f);
        f->connectAudioTo (late);
        late->connectAudioTo (io.audioOut);
        graph.buildRenderingSequence();
    };

    juce::Random random (5);
    juce::AudioBuffer<float> noise (2, 3 * (1025 + 4096));

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    GraphProcessor reference;
    makeGraph (reference, 256);
    const auto expected = play (reference, noise, 2, { 256 });

    GraphProcessor prepared256, prepared4096;
    makeGraph (prepared256, 256);
    makeGraph (prepared4096, 4096);
    EXPECT_EQ (prepared256.getRenderingBlockSize(), 1024);
    EXPECT_EQ (prepared4096.getRenderingBlockSize(), 4096);

    for (auto* graph : { &prepared256, &prepared4096 })
    {
        const auto out = play (*graph, noise, 2, { 1025, 4096 });

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }

    EXPECT_EQ (expected.getSample (0, 99), 0.0f);
    EXPECT_NE (expected.getSample (0, 100), 0.0f);
}

TEST (RenderingSequence, AnInputThatChangesInPlaceNeverSharesASlotALaterNodeReads)
{
    // S feeds X's input 1 (a channel without an output of the same number, and X scales its
    // inputs to nothing), then Y, which X runs before.
    GraphProcessor graph;
    IONodes io (graph, 0, 2, 64);
    auto* s = graph.addNode (constantSource (1.0f));
    auto* x = graph.addNode (new TestProcessor ({ 2, 1 }));
    auto* y = graph.addNode (new TestProcessor ({ 1, 1 }));
    graph.addConnection (s->nodeId, 0, x->nodeId, 1);
    s->connectAudioTo (y);
    graph.addConnection (x->nodeId, 2, io.audioOut->nodeId, 1);
    y->connectAudioTo (io.audioOut);
    graph.buildRenderingSequence();
    x->setInputGain (0.0f);

    const auto out = play (graph, silence (0, 128), 2, { 64 });
    EXPECT_EQ (out.getSample (0, 127), 1.0f);
    EXPECT_EQ (x->getInputRMS (1), 0.0f);

    // Hosted plug-ins clear the MIDI they are given: C1 must not take it away from C2.
    GraphProcessor midiGraph;
    midiGraph.setPlayConfigDetails (0, 0, 48000.0, 64);
    auto* p = new TestProcessor ({ 0, 0, 0, false, true });
    p->onProcess = [] (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
    { midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0); };
    auto* source = midiGraph.addNode (p);
    std::array<std::atomic<int>, 2> seen{};

    for (int i = 0; i < 2; ++i)
    {
        auto* c = new TestProcessor ({ 0, 0, 0, true, false });
        c->onProcess = [&seen, i] (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
        {
            seen[(size_t) i] = midi.getNumEvents();
            midi.clear();
        };
        midiGraph.addConnection (source->nodeId, 0, midiGraph.addNode (c)->nodeId, 0);
    }

    midiGraph.prepareToPlay (48000.0, 64);
    play (midiGraph, silence (0, 64), 0, { 64 });
    EXPECT_EQ (seen[0], 1);
    EXPECT_EQ (seen[1], 1);
}

TEST (RenderingSequence, DelayForTheOutputNodeLeavesTheSourceIntactForLaterReaders)
{
    // in -> A (100 late) -> out 0; in -> out 1; in -> Z, which runs after the output node.
    GraphProcessor graph;
    IONodes io (graph, 1, 2, 64);
    auto* a = graph.addNode (new TestProcessor ({ 1, 1, 0, false, false, 100 }));
    auto* zp = new TestProcessor ({ 1, 1 });
    auto zInput = silence (1, 256);
    int zPosition = 0;
    zp->onProcess = [&] (juce::AudioBuffer<float>& b, juce::MidiBuffer&)
    {
        zInput.copyFrom (0, zPosition, b, 0, 0, b.getNumSamples());
        zPosition += b.getNumSamples();
    };
    auto* z = graph.addNode (zp);
    io.audioIn->connectAudioTo (a);
    a->connectAudioTo (io.audioOut);
    graph.addConnection (io.audioIn->nodeId, 0, io.audioOut->nodeId, 1);
    io.audioIn->connectAudioTo (z);
    graph.buildRenderingSequence();

    const auto out = play (graph, impulse (1, 256, 0, 20), 2, { 64 });
    EXPECT_EQ (nonZero (out, 0), "120:1");
    EXPECT_EQ (nonZero (out, 1), "120:1");
    EXPECT_EQ (nonZero (zInput, 0), "20:1");
}

TEST (RenderingSequence, GraphMidiPassesThroughOncePerBlock)
{
    GraphProcessor graph;
    IONodes io (graph, 0, 0, 64, true);
    std::atomic<int> seen{ -1 };
    auto* c = new TestProcessor ({ 0, 0, 0, true, true });
    c->onProcess = [&seen] (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
    { seen = midi.getNumEvents(); };
    auto* node = graph.addNode (c);
    graph.addConnection (io.midiIn->nodeId, (juce::uint32) io.midiIn->getMidiOutputPort(), node->nodeId, (juce::uint32) node->getMidiInputPort());
    graph.addConnection (node->nodeId, (juce::uint32) node->getMidiOutputPort(), io.midiOut->nodeId, (juce::uint32) io.midiOut->getMidiInputPort());
    graph.buildRenderingSequence();

    juce::AudioBuffer<float> audio (1, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 7);
    graphtest::render (graph, audio, midi);
    EXPECT_EQ (seen, 1);
    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (midi.getFirstEventTime(), 7);

    midi.clear();
    graphtest::render (graph, audio, midi);
    EXPECT_EQ (seen, 0) << "nothing left over from the last block";
    EXPECT_EQ (midi.getNumEvents(), 0);
}

TEST (RenderingSequence, NestedGraphPlaysInsideItsParent)
{
    GraphProcessor outer;
    IONodes io (outer, 2, 2, 64);

    auto* inner = new GraphProcessor();
    IONodes innerIO (*inner, 2, 2, 64);
    auto* half = inner->addNode (new TestProcessor ({ 2, 2, 0, false, false, 0, 0.5f }));
    innerIO.audioIn->connectAudioTo (half);
    half->connectAudioTo (innerIO.audioOut);

    auto* nested = outer.addNode (inner);
    EXPECT_TRUE (nested->isSubgraph());
    io.audioIn->connectAudioTo (nested);
    nested->connectAudioTo (io.audioOut);
    outer.buildRenderingSequence();

    const auto out = play (outer, impulse (2, 128, 1, 70), 2, { 64 });
    EXPECT_EQ (nonZero (out, 1), "70:0.5");
    EXPECT_EQ (nonZero (out, 0), "");
}
