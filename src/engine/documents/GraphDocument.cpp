/*
 * Saves and loads a graph as XML through the framework's file-based document. createXml writes one
 * node element per node that has a processor, holding its id, its editor positions, its plug-in
 * description and its base64 state, and one arc element per connection. loadDocument parses the
 * file and checks the root tag. restoreFromXml then clears the controller, recreates each node
 * under its saved id and reconnects the arcs. No last-opened file is remembered.
 */
#include "engine/documents/GraphDocument.h"

#include "engine/documents/GraphController.h"
#include "engine/plugins/PluginManager.h"
#include "model/DataModel.h"
#include "model/NumberText.h"

GraphDocument::GraphDocument (GraphController& c, PluginManager& p)
    : juce::FileBasedDocument (".graph", "*.graph", "Load a graph", "Save a graph")
    , controller (c)
    , plugins (p)
{
}

GraphDocument::~GraphDocument() = default;

juce::String GraphDocument::getDocumentTitle()
{
    const auto file = getFile();
    // A document that was never saved, or whose file has gone, is titled Untitled Graph.
    return file.existsAsFile() ? file.getFileNameWithoutExtension() : juce::String ("Untitled Graph");
}

juce::Result GraphDocument::loadDocument (const juce::File& file)
{
    const auto xml = DataModel::parseXmlFile (file);

    if (xml == nullptr || xml->getTagName() != "graph") // exactly: the framework's tag test ignores case
        return juce::Result::fail ("Not a valid file");

    restoreFromXml (*xml);
    return juce::Result::ok();
}

juce::Result GraphDocument::saveDocument (const juce::File& file)
{
    const auto xml = createXml();

    if (! xml->writeTo (file))
        return juce::Result::fail ("Couldn't write to the file");

    return juce::Result::ok();
}

juce::File GraphDocument::getLastDocumentOpened() { return {}; }
void GraphDocument::setLastDocumentOpened (const juce::File&) {}

//==============================================================================
std::unique_ptr<juce::XmlElement> GraphDocument::createXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("graph");
    auto& graph = controller.getGraph();

    for (int i = 0; i < graph.getNumNodes(); ++i)
    {
        auto* node = graph.getNode (i);
        auto* processor = node->getProcessor();

        // Nodes without a processor are not written, but arcs are still written for every
        // connection.
        if (processor == nullptr)
            continue;

        auto* tag = xml->createNewChildElement ("node");
        tag->setAttribute ("uid", (int) node->nodeId);

        // Properties are written as text, and a missing property is written as an empty string.
        for (const auto* name : { "x", "y", "uiLastX", "uiLastY" })
            tag->setAttribute (name, node->properties[name].toString());

        juce::PluginDescription description;
        processor->fillInPluginDescription (description);
        tag->addChildElement (description.createXml().release());

        juce::MemoryBlock state;
        processor->getStateInformation (state);
        tag->createNewChildElement ("state")->addTextElement (state.toBase64Encoding());
    }

    for (const auto* connection : graph.getConnections())
    {
        auto* tag = xml->createNewChildElement ("arc");
        tag->setAttribute ("source-block", (int) connection->sourceNode);
        tag->setAttribute ("source-port", (int) connection->sourcePort);
        tag->setAttribute ("dest-block", (int) connection->destNode);
        tag->setAttribute ("dest-port", (int) connection->destPort);
    }

    return xml;
}

void GraphDocument::restoreFromXml (const juce::XmlElement& xml)
{
    // Clearing first makes a load replace the graph rather than add to it.
    controller.clear();

    for (auto* tag : xml.getChildWithTagNameIterator ("node"))
    {
        createNodeFromXml (*tag);
        // Marks the document as changed after each node element, even when that node could not be
        // recreated.
        changed();
    }

    for (auto* tag : xml.getChildWithTagNameIterator ("arc"))
    {
        // Arcs are added only after every node, so both endpoints can exist; a missing attribute
        // reads as 0.
        controller.addConnection ((juce::uint32) tag->getIntAttribute ("source-block"), tag->getIntAttribute ("source-port"),
                                  (juce::uint32) tag->getIntAttribute ("dest-block"), tag->getIntAttribute ("dest-port"));
    }

    controller.removeIllegalConnections();
}

void GraphDocument::createNodeFromXml (const juce::XmlElement& xml)
{
    juce::PluginDescription description;
    bool found = false;

    // The first child that loads as a plug-in description is used, and a node with none is skipped
    // silently.
    for (auto* child : xml.getChildIterator())
        if ((found = description.loadFromXml (*child)))
            break;

    if (! found)
        return;

    juce::String error;
    auto processor = plugins.createProcessor (description, error);

    // A plug-in that cannot be created drops the node without a warning, unlike addFilter.
    if (processor == nullptr)
        return;

    // The saved uid is requested so that arcs naming it find the node.
    auto* node = controller.getGraph().addNode (processor.get(), (juce::uint32) xml.getIntAttribute ("uid"));

    if (node == nullptr)
        return;

    processor.release();

    if (auto* state = xml.getChildByName ("state"))
    {
        juce::MemoryBlock data;

        // The state is restored only when its base64 text decodes.
        if (data.fromBase64Encoding (state->getAllSubText()))
            node->getProcessor()->setStateInformation (data.getData(), (int) data.getSize());
    }

    // x and y are parsed as numbers that default to 0 and are not clamped; uiLastX and uiLastY are
    // read as ints, and are 0 when missing.
    node->properties.set ("x", NumberText::toDouble (xml.getStringAttribute ("x"), 0.0));
    node->properties.set ("y", NumberText::toDouble (xml.getStringAttribute ("y"), 0.0));
    node->properties.set ("uiLastX", xml.getIntAttribute ("uiLastX"));
    node->properties.set ("uiLastY", xml.getIntAttribute ("uiLastY"));
}
