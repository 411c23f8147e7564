// The graph controller's edits and the ".graph" document: its file form, loading and saving, and
// what happens to what cannot be loaded.

#include "engine/documents/GraphController.h"
#include "engine/documents/GraphDocument.h"
#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/plugins/PluginManager.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;

// Builds the descriptions of the four internal I/O processors and returns the one whose
// fileOrIdentifier matches; an empty description if none does.
juce::PluginDescription internalDescription (const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> all;
    // add returns the new description, which a temporary I/O processor fills in place.
    IO (IO::AudioInput).fillInPluginDescription (*all.add (new juce::PluginDescription()));
    IO (IO::AudioOutput).fillInPluginDescription (*all.add (new juce::PluginDescription()));
    IO (IO::MidiInput).fillInPluginDescription (*all.add (new juce::PluginDescription()));
    IO (IO::MidiOutput).fillInPluginDescription (*all.add (new juce::PluginDescription()));

    for (auto* d : all)
        if (d->fileOrIdentifier == identifier)
            return *d;

    return {};
}

/** Counts the change messages a broadcaster sends. */
struct ChangeCounter : juce::ChangeListener
{
    // Counts callbacks, which arrive on the message loop, not at the change itself.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Member order matters: graph and plugins are built before the controller that takes them, and the
// controller before the document.
struct GraphDocumentTest : ::testing::Test
{
    GraphDocumentTest()
    {
        // Two inputs and two outputs at 48 kHz with 256-frame blocks, set before any node is
        // added.
        graph.setPlayConfigDetails (2, 2, 48000.0, 256);
        // Warnings are collected in place of being shown, so tests can check their count and text.
        controller.showWarning = [this] (const juce::String& title, const juce::String& message)
        {
            warnings.add (title + ": " + message);
        };
    }

    /** Nodes 1 (audio in), 2 (audio out) and 5 (MIDI in), audio in 1 feeding out 1. */
    void buildSmallGraph()
    {
        // Ids 1, 2 and 5 are given explicitly, leaving 3 and 4 unused.
        juce::String error;
        ASSERT_NE (graph.addNode (plugins.createPlugin (internalDescription ("audio.input"), error), 1), nullptr);
        ASSERT_NE (graph.addNode (plugins.createPlugin (internalDescription ("audio.output"), error), 2), nullptr);
        ASSERT_NE (graph.addNode (plugins.createPlugin (internalDescription ("midi.input"), error), 5), nullptr);
        ASSERT_TRUE (graph.addConnection (1, 0, 2, 0));
        // Node 1's position goes through the controller; node 2 gets the interface properties set
        // directly.
        controller.setNodePosition (1, 0.25, 0.75);
        graph.getNodeForId (2)->properties.set ("uiLastX", 120);
        graph.getNodeForId (2)->properties.set ("uiLastY", 48);
    }

    // Writes the text to a file and loads it with loadFrom's second argument false, so a failure
    // is only returned, not shown.
    juce::Result load (const juce::String& text)
    {
        const auto file = folder.getChildFile ("loaded.graph");
        file.replaceWithText (text);
        return document.loadFrom (file, false);
    }

    PluginManager plugins;
    GraphProcessor graph;
    GraphController controller{ graph, plugins };
    GraphDocument document{ controller, plugins };
    qwtest::TemporaryFolder folder;
    juce::StringArray warnings;
};
} // namespace

TEST_F (GraphDocumentTest, WritesNodesWithDescriptionAndStateThenArcs)
{
    buildSmallGraph();
    const auto file = folder.getChildFile ("small.graph");
    // saveAs with no overwrite warning, no file chooser and no failure message.
    ASSERT_EQ (document.saveAs (file, false, false, false), juce::FileBasedDocument::savedOk);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.contains ("<!DOCTYPE"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "graph");

    juce::StringArray tags;

    for (auto* child : xml->getChildIterator())
        tags.add (child->getTagName());

    // All nodes come before the arcs, the nodes in the graph's order.
    EXPECT_EQ (tags.joinIntoString (" "), "node node node arc");

    const auto* first = xml->getChildElement (0);
    juce::StringArray attributes;

    for (int i = 0; i < first->getNumAttributes(); ++i)
        attributes.add (first->getAttributeName (i) + "=" + first->getAttributeValue (i));

    // Attributes in fixed order; node 1 has its position but empty uiLastX and uiLastY, as only
    // node 2 was given them.
    EXPECT_EQ (attributes.joinIntoString (" "), "uid=1 x=0.25 y=0.75 uiLastX= uiLastY=");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("uiLastX"), "120");
    ASSERT_EQ (first->getNumChildElements(), 2);
    // Each node holds its plugin description, then its state.
    EXPECT_EQ (first->getChildElement (0)->getTagName(), "PLUGIN");
    EXPECT_EQ (first->getChildElement (0)->getStringAttribute ("file"), "audio.input");
    EXPECT_EQ (first->getChildElement (1)->getTagName(), "state");

    const auto* arc = xml->getChildByName ("arc");
    EXPECT_EQ (arc->getIntAttribute ("source-block"), 1);
    EXPECT_EQ (arc->getIntAttribute ("source-port"), 0);
    EXPECT_EQ (arc->getIntAttribute ("dest-block"), 2);
    EXPECT_EQ (arc->getIntAttribute ("dest-port"), 0);
    // The title is the file name without its extension.
    EXPECT_EQ (document.getDocumentTitle(), "small");
}

TEST_F (GraphDocumentTest, SaveAndLoadKeepIdsConnectionsAndPositions)
{
    buildSmallGraph();
    const auto file = folder.getChildFile ("round.graph");
    ASSERT_EQ (document.saveAs (file, false, false, false), juce::FileBasedDocument::savedOk);

    GraphProcessor other;
    other.setPlayConfigDetails (2, 2, 48000.0, 256);
    GraphController otherController (other, plugins);
    GraphDocument otherDocument (otherController, plugins);
    ASSERT_TRUE (otherDocument.loadFrom (file, false).wasOk());

    ASSERT_EQ (other.getNumNodes(), 3);
    // Loaded nodes keep their saved ids and order.
    EXPECT_EQ (other.getNode (0)->nodeId, 1u);
    EXPECT_EQ (other.getNode (1)->nodeId, 2u);
    EXPECT_EQ (other.getNode (2)->nodeId, 5u);
    ASSERT_EQ (other.getNumConnections(), 1);
    EXPECT_NE (other.getConnectionBetween (1, 0, 2, 0), nullptr);

    double x = 0, y = 0;
    otherController.getNodePosition (1, x, y);
    EXPECT_EQ (x, 0.25);
    EXPECT_EQ (y, 0.75);
    EXPECT_EQ ((int) other.getNodeForId (2)->properties["uiLastX"], 120);
    // Node 1 was saved with an empty uiLastX, which reads back as 0.
    EXPECT_EQ ((int) other.getNodeForId (1)->properties["uiLastX"], 0);

    // The next automatic id follows the highest loaded one.
    juce::String error;
    // No id is given, so the new node takes 6, one past the highest loaded id, 5.
    EXPECT_EQ (other.addNode (plugins.createPlugin (internalDescription ("midi.output"), error))->nodeId, 6u);
}

TEST_F (GraphDocumentTest, RefusesFilesThatAreNotGraphsAndLeavesTheGraphAlone)
{
    buildSmallGraph();

    // A root named Graph, text that is not XML, and an empty file are each refused with the same
    // message, and the graph keeps its three nodes.
    for (const auto* text : { "<Graph><node uid=\"3\"/></Graph>", "not xml at all", "" })
    {
        SCOPED_TRACE (text);
        const auto result = load (text);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), "Not a valid file");
        EXPECT_EQ (graph.getNumNodes(), 3);
    }
}

TEST_F (GraphDocumentTest, LoadsWhatItCanAndDropsTheRest)
{
    juce::String error;
    // A node with id 2 that the load must remove.
    ASSERT_NE (graph.addNode (plugins.createPlugin (internalDescription ("midi.output"), error), 2), nullptr);
    const auto input = internalDescription ("audio.input").createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto output = internalDescription ("audio.output").createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    juce::PluginDescription missing;
    missing.name = "Gone";
    missing.pluginFormatName = "LV2";
    missing.fileOrIdentifier = "http://quenwave.invalid/gone";
    // An LV2 plugin that cannot be found, so its node cannot be made.
    const auto gone = missing.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    // Node 4 loads with a y too large for a double; node 9's plugin is missing; the third node has
    // no uid; node 11 has only state; the three arcs lead to nodes 5, 9 and 7.
    ASSERT_TRUE (load ("<graph>"
                       "<node uid=\"4\" x=\"0.5\" y=\"2e777777777777777777777777\">" +
                       input + "</node>"
                               "<node uid=\"9\">" +
                       gone + "</node>"
                              "<node>" +
                       output + "</node>"
                                "<node uid=\"11\"><state>nothing here</state></node>"
                                "<arc source-block=\"4\" source-port=\"1\" dest-block=\"5\" dest-port=\"1\"/>"
                                "<arc source-block=\"4\" source-port=\"0\" dest-block=\"9\" dest-port=\"0\"/>"
                                "<arc source-block=\"4\" source-port=\"0\" dest-block=\"7\" dest-port=\"0\"/>"
                                "</graph>")
                     .wasOk());

    // The earlier graph is gone; the node without a uid took the next automatic id.
    ASSERT_EQ (graph.getNumNodes(), 2);
    // Node 4, then the node without a uid, given 5, one past 4; nodes 9 and 11 are skipped.
    EXPECT_EQ (graph.getNode (0)->nodeId, 4u);
    EXPECT_EQ (graph.getNode (1)->nodeId, 5u);
    EXPECT_TRUE (graph.getNode (1)->isAudioIONode());

    // A position that is not a number the node can take puts it at 0.
    EXPECT_EQ ((double) graph.getNode (0)->properties["x"], 0.5);
    // The y written with a huge exponent is taken as 0.
    EXPECT_EQ ((double) graph.getNode (0)->properties["y"], 0.0);

    // Only the connection between two loaded nodes is left.
    ASSERT_EQ (graph.getNumConnections(), 1);
    // The arcs to the skipped node 9 and the absent node 7 are dropped.
    EXPECT_NE (graph.getConnectionBetween (4, 1, 5, 1), nullptr);
    EXPECT_TRUE (warnings.isEmpty()) << "a skipped node is not shown";
}

TEST_F (GraphDocumentTest, ReportsAFileItCannotWrite)
{
    // The parent folders do not exist, so the write fails.
    const auto file = folder.getChildFile ("no/such/folder/x.graph");
    EXPECT_EQ (document.saveAs (file, false, false, false), juce::FileBasedDocument::failedToWriteToFile);
    // A failed save does not give the document the file's name.
    EXPECT_EQ (document.getDocumentTitle(), "Untitled Graph");
}

TEST_F (GraphDocumentTest, ControllerAddsFiltersWherePlacedAndWarnsWhenOneCannotBeMade)
{
    ChangeCounter changes;
    controller.addChangeListener (&changes);

    // A null description is refused with -1, and with no warning, as the single warning below
    // shows.
    EXPECT_EQ (controller.addFilter (nullptr, 0.5, 0.5), -1);

    auto instrument = internalDescription ("midi.input");
    instrument.isInstrument = true;
    const auto id = controller.addFilter (&instrument, 0.2, 0.3);
    // The first node in an empty graph gets id 1.
    EXPECT_EQ (id, 1) << "an instrument is not refused here";

    double x = 0, y = 0;
    controller.getNodePosition (id, x, y);
    EXPECT_EQ (x, 0.2);
    EXPECT_EQ (y, 0.3);

    // Positions are clamped to 0 to 1 on each axis: 1.7 becomes 1.0, -0.2 becomes 0.0, -3.0 and
    // 9.0 become 0.0 and 1.0.
    for (const auto& [inX, inY, outX, outY] : { std::tuple{ 1.7, -0.2, 1.0, 0.0 }, { 0.4, 0.6, 0.4, 0.6 }, { -3.0, 9.0, 0.0, 1.0 } })
    {
        controller.setNodePosition (id, inX, inY);
        controller.getNodePosition (id, x, y);
        EXPECT_EQ (x, outX);
        EXPECT_EQ (y, outY);
    }

    // An unknown node id gives 0 for both coordinates.
    controller.getNodePosition (99, x, y);
    EXPECT_EQ (x, 0.0);
    EXPECT_EQ (y, 0.0);

    juce::PluginDescription unknown;
    unknown.pluginFormatName = "Internal";
    // An internal identifier that none of the four I/O processors has, so no filter can be made.
    unknown.fileOrIdentifier = "audio.sidechain";
    EXPECT_EQ (controller.addFilter (&unknown, 0.0, 0.0), -1);
    ASSERT_EQ (warnings.size(), 1);
    EXPECT_TRUE (warnings[0].startsWith ("Couldn't create filter: "));
    EXPECT_EQ (controller.getNumFilters(), 1);

    // One message per successful change only.
    qwtest::runMessageLoopFor (20);
    changes.count = 0;
    // Removing an absent node, disconnecting a node with no connections and connecting to node 42
    // all change nothing, so none of them sends a message.
    controller.removeFilter (42);
    controller.disconnectFilter (id);
    EXPECT_FALSE (controller.addConnection (id, 0, 42, 0));
    qwtest::runMessageLoopFor (20);
    EXPECT_EQ (changes.count, 0);

    // A real removal sends exactly one message.
    controller.removeFilter (id);
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return changes.count == 1; }));
    // Index 0 names no connection now, yet a message is still sent.
    controller.removeConnection (0);
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return changes.count == 2; }))
        << "removing by index always announces";
    controller.removeChangeListener (&changes);
}
