// The bytes are a graph document that the user opened. It is loaded as the open command loads it,
// onto a graph that is prepared to play, with the internal plug-ins (the graph's own inputs and
// outputs) available: whatever it holds, every connection left joins two nodes of the graph, the
// graph compiles and plays a block, and saving it again writes a document that loads.

#include "FuzzEnvironment.h"

#include "engine/documents/GraphController.h"
#include "engine/documents/GraphDocument.h"
#include "engine/graph/GraphProcessor.h"
#include "engine/plugins/PluginManager.h"

namespace
{
constexpr int blockSize = 256;

/** The graph, its editor and its document, made once. */
struct Program
{
    Program()
    {
        FuzzEnvironment::get(); // the framework and its message thread, before anything of ours
        plugins = std::make_unique<PluginManager>();
        graph = std::make_unique<GraphProcessor>();
        graph->setPlayConfigDetails (2, 2, 44100.0, blockSize);
        graph->prepareToPlay (44100.0, blockSize);
        controller = std::make_unique<GraphController> (*graph, *plugins);
        controller->showWarning = [] (const juce::String&, const juce::String&) {};
        document = std::make_unique<GraphDocument> (*controller, *plugins);

        writeSeed();
    }

    ~Program()
    {
        document.reset();
        controller.reset();
        graph->releaseResources();
    }

    /** What a saved graph of the internal processors looks like: a seed for the corpus. */
    void writeSeed()
    {
        juce::OwnedArray<juce::PluginDescription> found;

        for (auto* format : plugins->formats().getFormats())
            if (format->getName() == "Internal")
                for (const auto* identifier : { "audio.input", "audio.output", "midi.input", "midi.output" })
                    format->findAllTypesForFile (found, identifier);

        for (int i = 0; i < found.size(); ++i)
            controller->addFilter (found[i], 0.2 * (i + 1), 0.5);

        if (graph->getNumNodes() >= 2)
            controller->addConnection (graph->getNode (0)->nodeId, 0, graph->getNode (1)->nodeId, 0);

        if (graph->getNumNodes() >= 2)
            controller->addConnection (graph->getNode (0)->nodeId, 1, graph->getNode (1)->nodeId, 1);

        document->saveAs (FuzzEnvironment::get().getFolder().getChildFile ("internal.graph"), false, false, false);
        controller->clear();
    }

    std::unique_ptr<PluginManager> plugins;
    std::unique_ptr<GraphProcessor> graph;
    std::unique_ptr<GraphController> controller;
    std::unique_ptr<GraphDocument> document;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* program = new Program();
    auto& graph = *program->graph;

    const auto file = FuzzEnvironment::get().getFolder().getChildFile ("input.graph");
    file.replaceWithData (data, size);
    program->document->loadFrom (file, false);

    for (const auto* connection : graph.getConnections())
        FuzzEnvironment::check (graph.getNodeForId (connection->sourceNode) != nullptr && graph.getNodeForId (connection->destNode) != nullptr,
                                "a connection to a node that is not there");

    graph.buildRenderingSequence();
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    graph.processBlock (buffer, midi);

    // What the graph is now saves and loads back to the same nodes.
    const auto numNodes = graph.getNumNodes();
    const auto saved = FuzzEnvironment::get().getFolder().getChildFile ("saved.graph");
    FuzzEnvironment::check (program->document->saveAs (saved, false, false, false) == juce::FileBasedDocument::savedOk, "the graph cannot be saved");
    FuzzEnvironment::check (program->document->loadFrom (saved, false).wasOk(), "a saved graph does not load");
    FuzzEnvironment::check (graph.getNumNodes() == numNodes, "a saved graph loads with other nodes");

    program->controller->clear();
    return 0;
}
