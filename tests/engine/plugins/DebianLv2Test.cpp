// Real LV2 plug-ins as Debian installs them (mda-lv2 and swh-lv2, from scripts/setup): scanned
// into the known-plugin list, loaded through the plug-in manager and played in a graph.

#include "PluginTestSupport.h"

#include "../graph/GraphTestProcessor.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/plugins/PluginWrapper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;

// Every graph and buffer here uses this sample rate and block size. The 512-sample block also
// limits the delay test's search window to 8 × 512 = 4096 samples.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Identifier prefixes of the two packages. The suite scans and counts only identifiers that start
// with one of these.
const juce::String mdaPrefix ("http://drobilla.net/plugins/mda/");
const juce::String swhPrefix ("http://plugin.org.uk/swh-plugins/");

class DebianLv2 : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so every test shares one manager and one scanned list. A
    // failing ASSERT here only leaves setup early. The tests then fail where they look up
    // plug-ins.
    static void SetUpTestSuite()
    {
        plugins = std::make_unique<PluginManager>();
        auto* lv2 = plugintest::findFormat (*plugins, "LV2");
        ASSERT_NE (lv2, nullptr);

        // The format loaded the system's bundles when it was made; this lists what it found.
        for (const auto& identifier : lv2->searchPathsForPlugins ({}, true, false))
        {
            // Other installed LV2 plug-ins are left out of the known list.
            if (identifier.startsWith (mdaPrefix) || identifier.startsWith (swhPrefix))
            {
                juce::OwnedArray<juce::PluginDescription> found;
                // Passing true skips identifiers already in the list. The descriptions returned in
                // found are discarded, because the tests read the manager's own list instead.
                plugins->availablePlugins().scanAndAddFile (identifier, true, found, *lv2);
            }
        }
    }

    static void TearDownTestSuite() { plugins.reset(); }

    // Looks a plug-in up by display name. On a miss it records a non-fatal failure and returns an
    // empty description, so callers must check what they build from it; the graph tests check
    // node.
    static juce::PluginDescription find (const juce::String& name)
    {
        for (const auto& d : plugins->availablePlugins().getTypes())
            if (d.name == name)
                return d;

        ADD_FAILURE() << "no plug-in named " << name;
        return {};
    }

    // Counts known types whose identifier starts with the prefix, for example the mda count, which
    // is expected to be exactly 36.
    static int countWithPrefix (const juce::String& prefix)
    {
        int n = 0;

        for (const auto& d : plugins->availablePlugins().getTypes())
            n += d.fileOrIdentifier.startsWith (prefix) ? 1 : 0;

        return n;
    }

    /** A graph of the device's two channels through one plug-in node, prepared to play. */
    struct OnePluginGraph
    {
        // Builds the input, output and plug-in nodes and prepares the graph, but adds no
        // connections. Each test wires the nodes and calls buildRenderingSequence itself. Because
        // this uses EXPECT rather than ASSERT, construction always finishes, and tests check node
        // afterwards.
        explicit OnePluginGraph (const juce::PluginDescription& description)
        {
            graph.setPlayConfigDetails (2, 2, sampleRate, blockSize);
            in = graph.addNode (new IO (IO::AudioInput));
            out = graph.addNode (new IO (IO::AudioOutput));
            juce::String error;
            auto* processor = plugins->createPlugin (description, error);
            EXPECT_NE (processor, nullptr) << error;
            node = graph.addNode (processor);
            graph.prepareToPlay (sampleRate, blockSize);
        }

        // Dereferences the node, so it is only valid when node is non-null.
        juce::AudioPluginInstance& plugin() { return *node->getAudioPluginInstance(); }

        GraphProcessor graph;
        GraphNode* in = nullptr;
        GraphNode* out = nullptr;
        GraphNode* node = nullptr;
    };

    /** Two different sines, left and right. */
    static juce::AudioBuffer<float> testSignal()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.25f * (float) std::sin (0.03 * (i + 1) * (ch + 1)));

        return buffer;
    }

    // Shared by every test of the suite, from SetUpTestSuite until TearDownTestSuite resets it.
    static inline std::unique_ptr<PluginManager> plugins;
};
} // namespace

TEST_F (DebianLv2, ScansBothPackagesIntoTheKnownList)
{
    // The mda count must match exactly, while swh only needs at least 100.
    EXPECT_EQ (countWithPrefix (mdaPrefix), 36);
    EXPECT_GE (countWithPrefix (swhPrefix), 100);

    const auto amplifier = find ("Simple amplifier");
    EXPECT_EQ (amplifier.pluginFormatName, "LV2");
    EXPECT_EQ (amplifier.fileOrIdentifier, swhPrefix + "amp");
    // The amplifier is mono, which is why the next test wires only one channel into and out of it.
    EXPECT_EQ (amplifier.numInputChannels, 1);
    EXPECT_EQ (amplifier.numOutputChannels, 1);

    // The form the list is stored in ("knownPlugins") brings every type back.
    const auto xml = plugins->availablePlugins().createXml();
    ASSERT_NE (xml, nullptr);
    juce::KnownPluginList restored;
    // Round-trips the list through XML into a fresh list. The type counts must match, and the
    // amplifier must still be found by its identifier string.
    restored.recreateFromXml (*xml);
    EXPECT_EQ (restored.getNumTypes(), plugins->availablePlugins().getNumTypes());
    EXPECT_TRUE (restored.getTypeForIdentifierString (amplifier.createIdentifierString()) != nullptr);
}

TEST_F (DebianLv2, SimpleAmplifierAppliesTheGainSetToAHundredthOfADecibel)
{
    OnePluginGraph g (find ("Simple amplifier"));
    ASSERT_NE (g.node, nullptr);
    EXPECT_NE (dynamic_cast<PluginWrapper*> (g.node->getProcessor()), nullptr);
    // Only the left channel is wired: the graph input's port 0 goes to the plug-in's port 0, and
    // the plug-in's port 1 goes to the output's port 0. The right output therefore has no source.
    ASSERT_TRUE (g.graph.addConnection (g.in->nodeId, 0, g.node->nodeId, 0));
    ASSERT_TRUE (g.graph.addConnection (g.node->nodeId, 1, g.out->nodeId, 0));
    g.graph.buildRenderingSequence();

    auto* gain = plugintest::findParameter (g.plugin(), "Amps gain (dB)");
    ASSERT_NE (gain, nullptr);

    for (const auto decibels : { 0.0f, 6.0f, -12.5f, 20.0f })
    {
        SCOPED_TRACE (decibels);
        // Maps decibels onto the normalised value as if the range spans −70 to +70 dB. For
        // example, 6 dB gives 76 / 140 ≈ 0.543 and −12.5 dB gives 57.5 / 140 ≈ 0.411.
        gain->setValue ((decibels + 70.0f) / 140.0f);

        // The first block after a change carries it to the plug-in.
        auto warmUp = testSignal();
        graphtest::render (g.graph, warmUp);

        const auto input = testSignal();
        auto buffer = input;
        graphtest::render (g.graph, buffer);

        // Divides the left channel's output RMS by its input RMS and converts to decibels. At 20
        // dB the ratio should be 10.
        const auto measured = juce::Decibels::gainToDecibels (buffer.getRMSLevel (0, 0, blockSize) / input.getRMSLevel (0, 0, blockSize));
        EXPECT_NEAR (measured, decibels, 0.01);
        EXPECT_EQ (buffer.getRMSLevel (1, 0, blockSize), 0.0f) << "nothing connected to the right output";
    }
}

TEST_F (DebianLv2, MdaDelayPassesTheDryMixUnchangedAndDelaysTheWetOne)
{
    OnePluginGraph g (find ("MDA Delay"));
    ASSERT_NE (g.node, nullptr);
    g.in->connectAudioTo (g.node);
    g.node->connectAudioTo (g.out);
    g.graph.buildRenderingSequence();

    auto& plugin = g.plugin();
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 2);
    // With the mix fully dry and no feedback, after the warm-up block the output must match the
    // input within 1e−6 on both channels.
    plugintest::findParameter (plugin, "FX Mix")->setValue (0.0f);
    plugintest::findParameter (plugin, "Feedback")->setValue (0.0f);

    auto warmUp = testSignal();
    graphtest::render (g.graph, warmUp);

    const auto input = testSignal();
    auto buffer = input;
    graphtest::render (g.graph, buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (buffer.getSample (ch, i), input.getSample (ch, i), 1.0e-6f) << "channel " << ch << " sample " << i;

    // All wet: an impulse comes out later, not at once.
    plugintest::findParameter (plugin, "FX Mix")->setValue (1.0f);
    // 0.1 squared is 0.01, and 0.01 × 32766 is 327.66. So the echo should first appear at sample
    // 327 of the block that holds the impulse.
    plugintest::findParameter (plugin, "L Delay")->setValue (0.1f);
    juce::AudioBuffer<float> silence (2, blockSize);
    silence.clear();
    // This silent block carries the new mix and delay settings to the plug-in before the impulse
    // is sent.
    graphtest::render (g.graph, silence);

    int arrival = -1;

    // Searches at most 8 blocks and stops at the first left sample above 0.01. arrival counts from
    // the start of the impulse's block, so block 0, sample 327 gives 327.
    for (int block = 0; block < 8 && arrival < 0; ++block)
    {
        juce::AudioBuffer<float> impulse (2, blockSize);
        impulse.clear();

        // Only the first block holds a sample (left channel, sample 0). With the mix fully wet,
        // only the delayed echo can cross the threshold.
        if (block == 0)
            impulse.setSample (0, 0, 1.0f);

        graphtest::render (g.graph, impulse);

        for (int i = 0; i < blockSize && arrival < 0; ++i)
            if (std::abs (impulse.getSample (0, i)) > 0.01f)
                arrival = block * blockSize + i;
    }

    EXPECT_EQ (arrival, 327) << "the plug-in's delay is 32766 samples times the square of the setting";
}

TEST_F (DebianLv2, APluginThatFailsToLoadGivesNullAndTheFormatsError)
{
    auto description = find ("Simple amplifier");
    // Starts from a real LV2 description so only the identifier is wrong, and the failure and its
    // text come from the LV2 format.
    description.fileOrIdentifier = swhPrefix + "no_such_plugin";
    juce::String error;
    EXPECT_EQ (plugins->createPlugin (description, error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());
}
