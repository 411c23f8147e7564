/*
 * Checks how a Processor numbers its ports, which connections a graph accepts, and that
 * AtomicValue only returns values that were written. Each layout case lists the expected ports as
 * tokens, and the test checks every port lookup in both directions against that list. The
 * numbering runs audio inputs, then audio outputs, then control inputs, then MIDI in, then MIDI
 * out. ConnectionRules builds three nodes and sends legal and illegal connections through both
 * canConnect and addConnection, which must agree.
 */
#include "GraphTestProcessor.h"

#include "engine/graph/AtomicValue.h"

#include <gtest/gtest.h>

#include <thread>

using graphtest::TestProcessor;
using Vornel::PortType;

namespace
{
// One layout case: a processor config and its expected ports in port-number order, as
// space-separated tokens such as "A<1" (audio output channel 1).
struct PortLayoutCase
{
    TestProcessor::Config config;
    const char* ports; // per port: type letter, '>' input or '<' output, channel
};

// Maps a token's first letter to a port type; any letter other than A or C counts as MIDI, which
// covers M.
PortType typeOf (juce::juce_wchar letter)
{
    return letter == 'A' ? PortType::Audio : (letter == 'C' ? PortType::Control : PortType::Midi);
}
} // namespace

TEST (PortModel, NumbersAudioInputsThenOutputsThenParametersThenMidi)
{
    // For the second case, one audio in, three outs, two parameters and MIDI both ways give port 0
    // audio in 0, ports 1-3 audio out 0-2, ports 4-5 control 0-1, port 6 MIDI in and port 7 MIDI
    // out. The last case has no tokens, so it expects zero ports.
    const PortLayoutCase cases[] = {
        { { 2, 2, 0, false, false }, "A>0 A>1 A<0 A<1" },
        { { 1, 3, 2, true, true }, "A>0 A<0 A<1 A<2 C>0 C>1 M>0 M<0" },
        { { 0, 2, 0, false, true }, "A<0 A<1 M<0" },
        { { 2, 0, 1, true, false }, "A>0 A>1 C>0 M>0" },
        { { 0, 0, 0, false, false }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ports);
        TestProcessor p (c.config);
        const auto expected = juce::StringArray::fromTokens (c.ports, false);

        // The member and the static Processor overload must both report the token count; ASSERT
        // ends the case so the loop below never indexes past the ports.
        ASSERT_EQ (p.getNumPorts(), (juce::uint32) expected.size());
        ASSERT_EQ (Vornel::Processor::getNumPorts (p), (juce::uint32) expected.size());

        // Tallies per direction and type, built from the tokens: row 1 for inputs, row 0 for
        // outputs, column from the PortType's integer value. They are compared with getNumPorts
        // below.
        int counts[2][4] = {};

        for (int port = 0; port < expected.size(); ++port)
        {
            const auto& e = expected[port];
            const auto type = typeOf (e[0]);
            const auto isInput = e[1] == '>';
            const auto channel = e.substring (2).getIntValue();
            ++counts[isInput ? 1 : 0][(int) type];

            EXPECT_EQ (p.getPortType ((juce::uint32) port), type) << e;
            EXPECT_EQ (p.isPortInput ((juce::uint32) port), isInput) << e;
            EXPECT_EQ (p.getChannelPort ((juce::uint32) port), channel) << e;
            // getNthPort must invert the per-port lookups: with the last argument false the
            // channel is zero-based, with true it is one-based, so channel + 1 finds the same
            // port.
            EXPECT_EQ (p.getNthPort (type, channel, isInput, false), port) << e;
            EXPECT_EQ (p.getNthPort (type, channel + 1, isInput, true), port) << e;

            if (type == PortType::Audio)
            {
                EXPECT_EQ (Vornel::Processor::getPortForAudioChannel (p, channel, isInput), (juce::uint32) port) << e;
            }
        }

        for (auto type : { PortType::Control, PortType::Audio, PortType::Midi })
            for (auto isInput : { false, true })
                EXPECT_EQ (p.getNumPorts (type, isInput), (juce::uint32) counts[isInput ? 1 : 0][(int) type]);

        // Out-of-range queries: a plain processor has no CV ports, the port just past the end has
        // channel -1, and an audio channel that does not exist gives -1.
        EXPECT_EQ (p.getNumPorts (PortType::CV, true), 0u);
        EXPECT_EQ (p.getChannelPort ((juce::uint32) expected.size()), -1);
        EXPECT_EQ (p.getNthPort (PortType::Audio, 99, true, false), -1);
    }
}

TEST (PortModel, AtomicValueStartsAtZeroAndReadersSeeOnlyWrittenValues)
{
    Vornel::AtomicValue value;
    EXPECT_EQ (value.get(), 0.0f);

    value.set (0.25f);
    EXPECT_EQ (value.get(), 0.25f);
    value.set (0.5f);
    EXPECT_EQ (value.get(), 0.5f);

    // One writer counting up, one reader: every value read is one that was written.
    value.set (0.0f);
    constexpr int numWrites = 200000;
    std::atomic<bool> done{ false };
    std::thread writer ([&]
                        {
        for (int i = 1; i <= numWrites; ++i)
            value.set ((float) i);

        done = true; });

    bool allValid = true;

    while (! done)
    {
        const auto v = value.get();
        // A read only fails if it is not a whole number in 0..numWrites; reading repeats until the
        // writer sets done, so these checks overlap the writes.
        allValid = allValid && v == std::floor (v) && v >= 0.0f && v <= (float) numWrites;
    }

    writer.join();
    EXPECT_TRUE (allValid);
    // After join, the last write must be the value seen.
    EXPECT_EQ (value.get(), (float) numWrites);
}

namespace
{
/** Ports 0 and 1 are a control-voltage input and an unclassifiable one. */
class OddPortsProcessor : public TestProcessor
{
public:
    // Two audio inputs and no outputs, so ports 0 and 1 exist and are the two that getPortType
    // overrides.
    OddPortsProcessor()
        : TestProcessor ({ 2, 0 })
    {
    }

    PortType getPortType (juce::uint32 port) override
    {
        return port == 0 ? PortType::CV : (port == 1 ? PortType::Unknown : TestProcessor::getPortType (port));
    }
};
} // namespace

TEST (PortModel, ConnectionRules)
{
    GraphProcessor graph;
    // Ports of nodes 1 and 2: audio in 0-1, audio out 2-3, control 4, MIDI in 5, MIDI out 6.
    const TestProcessor::Config full{ 2, 2, 1, true, true };
    ASSERT_NE (graph.addNode (new TestProcessor (full)), nullptr);
    ASSERT_NE (graph.addNode (new TestProcessor (full)), nullptr);
    ASSERT_NE (graph.addNode (new OddPortsProcessor()), nullptr); // node 3

    struct Case
    {
        juce::uint32 srcNode, srcPort, dstNode, dstPort;
        bool legal;
        const char* why;
    };

    // Node ids follow insertion order 1, 2, 3. Only the first three cases are legal, and the loop
    // also calls addConnection, so exactly those three connections end up in the graph.
    const Case cases[] = {
        { 1, 2, 2, 0, true, "audio output to audio input" },
        { 1, 6, 2, 5, true, "MIDI output to MIDI input" },
        { 1, 2, 3, 0, true, "audio output to control-voltage input" },
        { 1, 2, 1, 0, false, "same node" },
        { 1, 0, 2, 0, false, "source port is an input" },
        { 1, 4, 2, 4, false, "a control port is never a source" },
        { 1, 2, 2, 2, false, "destination port is an output" },
        { 1, 6, 2, 0, false, "MIDI into audio" },
        { 1, 2, 2, 4, false, "audio into control" },
        { 1, 6, 3, 0, false, "MIDI into control voltage" },
        { 1, 2, 3, 1, false, "unknown port type" },
        { 1, 7, 2, 0, false, "source port equal to the port count" },
        { 1, 2, 2, 7, false, "destination port equal to the port count" },
        { 9, 2, 2, 0, false, "missing source node" },
        { 1, 2, 9, 0, false, "missing destination node" },
    };

    for (const auto& c : cases)
    {
        // canConnect and addConnection must agree on every case, so addConnection applies the same
        // rules before it adds anything.
        EXPECT_EQ (graph.canConnect (c.srcNode, c.srcPort, c.dstNode, c.dstPort), c.legal) << c.why;
        EXPECT_EQ (graph.addConnection (c.srcNode, c.srcPort, c.dstNode, c.dstPort), c.legal) << c.why;
    }

    EXPECT_EQ (graph.getNumConnections(), 3);
    // Adding the first legal connection again must fail and leave the count at three.
    EXPECT_FALSE (graph.addConnection (1, 2, 2, 0)) << "the same connection twice";
    EXPECT_EQ (graph.getNumConnections(), 3);
}
