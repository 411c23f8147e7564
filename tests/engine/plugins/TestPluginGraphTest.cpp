// The project's VST3 test plug-ins in a graph: their state through a ".graph" file, and latency
// compensation around the latency plug-in, following its changes.

#include "PluginTestSupport.h"

#include "../graph/GraphTestProcessor.h"

#include "engine/documents/GraphController.h"
#include "engine/documents/GraphDocument.h"
#include "engine/graph/AudioGraphIOProcessor.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// This is also the scale of the Latency parameter: a normalised value of samples / maximumLatency
// asks for that many samples, so 37 / 4096 below asks for 37.
constexpr int maximumLatency = 4096; // the latency plug-in's range

void prepare (GraphProcessor& graph)
{
    // The layout is fixed at two inputs, two outputs, the test rate and the block size before
    // preparing, so nodes added later see the same details.
    graph.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    graph.prepareToPlay (sampleRate, blockSize);
}

void renderSilence (GraphProcessor& graph, int numBlocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int i = 0; i < numBlocks; ++i)
    {
        buffer.clear();
        graphtest::render (graph, buffer);
    }
}

/** Sends an impulse into both inputs after enough silence to empty every delay, and returns the
    left output from then on (samples long).
*/
std::vector<float> impulseResponse (GraphProcessor& graph, int samples)
{
    // 2 * 4096 / 512 + 1 = 17 blocks, or 8704 samples, is more than twice the largest latency, so
    // an earlier impulse has drained from both the plug-in's delay and the compensation delay.
    renderSilence (graph, 2 * maximumLatency / blockSize + 1);
    std::vector<float> response;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int start = 0; start < samples; start += blockSize)
    {
        buffer.clear();

        // Only the first sample of the first block is non-zero, so response[k] is the output k
        // samples after the impulse.
        if (start == 0)
        {
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
        }

        graphtest::render (graph, buffer);
        // Only the left channel is kept, in whole blocks, so asking for 2 * blockSize gives
        // exactly 1024 samples.
        response.insert (response.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    return response;
}
} // namespace

TEST (TestPluginsInAGraph, GainPluginStateSurvivesAGraphDocument)
{
    PluginManager plugins;
    GraphProcessor graph;
    prepare (graph);
    GraphController controller (graph, plugins);
    const auto description = plugintest::describeTestVst3 (plugins, "QuenwaveTestGain");

    const auto id = controller.addFilter (&description, 0.5, 0.5);
    // An id of 0 or less means the plug-in was not added, and the node lookups below would have
    // nothing to find.
    ASSERT_GT (id, 0);
    auto& plugin = *graph.getNodeForId ((juce::uint32) id)->getAudioPluginInstance();
    plugintest::findParameter (plugin, "Gain")->setValue (0.25f);
    // One block lets the plug-in pick up the parameter change before its state is read.
    renderSilence (graph, 1);

    juce::MemoryBlock saved;
    // The state is read from the node's processor before saving, so it can be compared with what
    // loading brings back.
    graph.getNodeForId ((juce::uint32) id)->getProcessor()->getStateInformation (saved);

    qwtest::TemporaryFolder folder;
    const auto file = folder.getChildFile ("gain.graph");
    GraphDocument document (controller, plugins);
    ASSERT_EQ (document.saveAs (file, false, false, false), juce::FileBasedDocument::savedOk);

    GraphProcessor loaded;
    prepare (loaded);
    GraphController loadedController (loaded, plugins);
    GraphDocument loadedDocument (loadedController, plugins);
    ASSERT_TRUE (loadedDocument.loadFrom (file, false).wasOk());

    // The same id is looked up in the loaded graph, so the test relies on the document restoring
    // node ids as they were.
    auto* node = loaded.getNodeForId ((juce::uint32) id);
    ASSERT_NE (node, nullptr);
    juce::MemoryBlock restored;
    node->getProcessor()->getStateInformation (restored);

    // Byte for byte: the instance's own random tag came back, not only the gain.
    EXPECT_EQ (restored, saved);
    // A block is rendered first so the host learns the restored parameter value before it is read.
    renderSilence (loaded, 1);
    EXPECT_FLOAT_EQ (plugintest::findParameter (*node->getAudioPluginInstance(), "Gain")->getValue(), 0.25f);
}

TEST (TestPluginsInAGraph, LatencyCompensationAlignsAPathThroughTheLatencyPluginWithADirectOne)
{
    PluginManager plugins;
    GraphProcessor graph;
    prepare (graph);
    auto* in = graph.addNode (new IO (IO::AudioInput));
    auto* out = graph.addNode (new IO (IO::AudioOutput));
    juce::String error;
    // The plug-in is created directly, not through a controller; on failure the node is null and
    // error holds the reason.
    auto* node = graph.addNode (plugins.createPlugin (plugintest::describeTestVst3 (plugins, "QuenwaveTestLatency"), error));
    ASSERT_NE (node, nullptr) << error;

    // Two parallel paths into the output: straight, and through the plug-in.
    in->connectAudioTo (node);
    // The impulse reaches the output node on two paths, so the graph has to delay the direct one
    // by the plug-in's latency for both halves to coincide.
    node->connectAudioTo (out);
    in->connectAudioTo (out);
    graph.buildRenderingSequence();

    // 100 samples is the plug-in's default latency, and the graph reports the same figure because
    // its longest path goes through the plug-in.
    EXPECT_EQ (node->getProcessor()->getLatencySamples(), 100);
    EXPECT_EQ (graph.getLatencySamples(), 100);

    auto response = impulseResponse (graph, 2 * blockSize);
    // Each path adds 1.0, so an aligned sum is 2.0 at sample 100, and a count of exactly one
    // non-zero sample rules out a second, unaligned copy.
    EXPECT_FLOAT_EQ (response[100], 2.0f) << "both paths arrive together";
    EXPECT_EQ (std::count_if (response.begin(), response.end(), [] (float s)
                              { return s != 0.0f; }),
               1);

    // A new latency reaches the graph, which compiles the delays again.
    plugintest::findParameter (*node->getAudioPluginInstance(), "Latency")->setValue (37.0f / (float) maximumLatency);
    // One block makes the plug-in take the new value; the new latency then reaches the graph
    // through the message loop, so the test waits up to 3000 ms for 37.
    renderSilence (graph, 1);
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return graph.getLatencySamples() == 37; },
                                              3000))
        << "graph latency " << graph.getLatencySamples();

    response = impulseResponse (graph, 2 * blockSize);
    // The impulse is measured again after the delays are compiled anew, and both paths must now
    // meet at sample 37.
    EXPECT_FLOAT_EQ (response[37], 2.0f);
    EXPECT_EQ (std::count_if (response.begin(), response.end(), [] (float s)
                              { return s != 0.0f; }),
               1);
}
