/*
 * Tests the routing panel of a test gain effect in the active rack, and the graph menu behind its
 * right-click connections. The fixture prepares the effect, then builds the panel on it.
 * `connected` turns channel numbers into ports to ask the graph whether a connection exists.
 * `findItem` looks up a menu item's id by node name and item text. Gains are checked from knob to
 * node and from node to knob. Connections are made through `connectChannel` with ids from
 * `createMenu`. A last test builds a bare graph to check how `GraphIOMenu` numbers its entries.
 */
#include "RackTestSupport.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "gui/host/AudioRoutingPluginPanel.h"
#include "gui/host/GraphIOMenu.h"

// The routing panel of the test gain in the active rack: its gain knobs and the right-click
// connections of its channel lists.

class RoutingPanel : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();
        effect = insertTestGain();
        ASSERT_NE (effect, nullptr);

        // The gain cells exist once the node is prepared, as it is while the rack plays.
        effect->prepare (44100.0, 512, &graph());
        panel = std::make_unique<AudioRoutingPluginPanel> (effect);
    }

    void TearDown() override
    {
        // Teardown runs in reverse: the panel is destroyed before the effect is released, and both
        // before the rack fixture is torn down.
        panel.reset();
        effect = nullptr;
        RackFixture::TearDown();
    }

    bool connected (const GraphNode* source, int sourceChannel, const GraphNode* dest, int destChannel) const
    {
        // The source port is looked up as an output (`false`) and the destination port as an input
        // (`true`).
        return graph().getConnectionBetween (source->nodeId, Vornel::Processor::getPortForAudioChannel (*source->getProcessor(), sourceChannel, false),
                                             dest->nodeId, Vornel::Processor::getPortForAudioChannel (*dest->getProcessor(), destChannel, true)) != nullptr;
    }

    /** The id of an item of a node's submenu, 0 when there is none. */
    static int findItem (const GraphIOMenu& menu, const juce::String& nodeName, const juce::String& itemText)
    {
        // Only top-level items with both the node's name and a submenu are searched, and the first
        // matching item text wins.
        for (juce::PopupMenu::MenuItemIterator nodes (menu); nodes.next();)
            if (nodes.getItem().text == nodeName && nodes.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator items (*nodes.getItem().subMenu); items.next();)
                    if (items.getItem().text == itemText)
                        return items.getItem().itemID;

        return 0;
    }

    GraphNode::Ptr effect;
    std::unique_ptr<AudioRoutingPluginPanel> panel;
};

TEST_F (RoutingPanel, GainKnobsSetLinearGainsWithSilenceAtTheBottom)
{
    const struct
    {
        double decibels;
        float gain;
        const char* text;
    } cases[] = {
        { -60.0, 0.0f, "-60.00 dB" },
        { -59.99, 0.0010012f, "-59.99 dB" },
        { -6.0, 0.5011872f, "-6.00 dB" },
        { 0.0, 1.0f, "0.00 dB" },
        { 12.0, 3.9810717f, "12.00 dB" },
    };

    for (const auto& c : cases)
    {
        panel->getInputGainSlider().setValue (c.decibels, juce::sendNotificationSync);
        panel->getOutputGainSlider().setValue (c.decibels, juce::sendNotificationSync);

        // Each knob sets both channels of its side, input or output.
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_NEAR (c.gain, effect->getInputGain (channel), 1.0e-6f) << c.decibels << " dB, input " << channel;
            EXPECT_NEAR (c.gain, effect->getGain (channel), 1.0e-6f) << c.decibels << " dB, output " << channel;
        }

        // The value labels show two decimals followed by " dB".
        EXPECT_EQ (juce::String (c.text), panel->getInputGainValueLabel().getText());
        EXPECT_EQ (juce::String (c.text), panel->getOutputGainValueLabel().getText());
    }

    panel->getInputGainSlider().setValue (-60.0, juce::sendNotificationSync);
    EXPECT_EQ (0.0f, effect->getInputGain (0)) << "exactly silent";
}

TEST_F (RoutingPanel, KnobsStartFromTheNodesGains)
{
    const struct
    {
        float gain;
        double decibels;
    } cases[] = { { 0.0f, -60.0 }, { -1.0f, -60.0 }, { 0.0001f, -60.0 }, { 0.5f, -6.0206 }, { 2.0f, 6.0206 } };

    for (const auto& c : cases)
    {
        effect->setInputGain (c.gain);
        effect->setGain (c.gain);
        AudioRoutingPluginPanel fresh (effect);
        EXPECT_NEAR (c.decibels, fresh.getInputGainSlider().getValue(), 1.0e-3) << "gain " << c.gain;
        EXPECT_NEAR (c.decibels, fresh.getOutputGainSlider().getValue(), 1.0e-3) << "gain " << c.gain;
        // Building the panel must not write the shown value back. For example, a gain of -1 stays
        // -1 and is not made silent.
        EXPECT_EQ (c.gain, effect->getInputGain (0)) << "showing the gain leaves it alone";
        EXPECT_EQ (juce::String ("0 dB"), fresh.getInputGainValueLabel().getText());
    }
}

TEST_F (RoutingPanel, ARightClickChoiceConnectsTheRowsChannel)
{
    auto* in = graph().getAudioInputNode();
    auto* out = graph().getAudioOutputNode();

    // Inputs list: other nodes' outputs are offered, never this node and never inputs.
    auto inputsMenu = panel->getInputsListBox().createMenu();
    ASSERT_NE (inputsMenu, nullptr);
    // The inputs menu offers neither this effect's own outputs nor the output node, which has no
    // outputs.
    EXPECT_EQ (0, findItem (*inputsMenu, effect->getProcessor()->getName(), "Output 1"));
    EXPECT_EQ (0, findItem (*inputsMenu, "Audio Output", "Input 1"));

    const auto secondOutput = findItem (*inputsMenu, "Audio Input", "Output 2");
    ASSERT_GT (secondOutput, 0);
    ASSERT_FALSE (connected (in, 1, effect.get(), 0));
    // Row 0 is the effect's first input. The chosen item is the input node's second output, so
    // channel 1 of the input node connects to channel 0 of the effect.
    EXPECT_TRUE (panel->getInputsListBox().connectChannel (0, *inputsMenu, secondOutput));
    EXPECT_TRUE (connected (in, 1, effect.get(), 0));

    // Outputs list: from the row's output to the chosen input.
    auto outputsMenu = panel->getOutputsListBox().createMenu();
    const auto firstInput = findItem (*outputsMenu, "Audio Output", "Input 1");
    ASSERT_GT (firstInput, 0);
    EXPECT_EQ (0, findItem (*outputsMenu, "Audio Input", "Output 1"));
    // Row 1 is the effect's second output, connected to the output node's first input.
    EXPECT_TRUE (panel->getOutputsListBox().connectChannel (1, *outputsMenu, firstInput));
    EXPECT_TRUE (connected (effect.get(), 1, out, 0));

    // Nothing chosen, a row or an item that does not exist, or a connection that exists.
    const auto connections = graph().getNumConnections();
    // Four cases are refused in turn: id 0 meaning no choice, row 2 beyond the two channels, an id
    // past the entries, and the connection just made. None of them adds a connection.
    EXPECT_FALSE (panel->getInputsListBox().connectChannel (0, *inputsMenu, 0));
    EXPECT_FALSE (panel->getInputsListBox().connectChannel (2, *inputsMenu, secondOutput));
    EXPECT_FALSE (panel->getInputsListBox().connectChannel (0, *inputsMenu, inputsMenu->getNumEntries() + 1));
    EXPECT_FALSE (panel->getInputsListBox().connectChannel (0, *inputsMenu, secondOutput));
    EXPECT_EQ (connections, graph().getNumConnections());
}

TEST (GraphIOMenuItems, IdsCountAcrossTheSubmenusInGraphOrder)
{
    GraphProcessor graph;
    graph.setPlayConfigDetails (2, 2, 44100.0, 512);
    auto* in = graph.addNode (new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::AudioInput));
    auto* out = graph.addNode (new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::AudioOutput));
    ASSERT_TRUE (in != nullptr && out != nullptr);

    // For the output node, with both directions: the input node's two outputs only (it has no
    // inputs), then nothing else.
    GraphIOMenu both (graph, out, GraphIOMenu::showBoth);
    // From the output node, "both" still finds only the input node's two outputs. The output node
    // is left out as the menu's own node.
    ASSERT_EQ (2, both.getNumEntries());
    GraphIOMenu::Entry entry;
    // Item ids start at 1, so item 2 is the input node's channel 1. Ids 0 and 3 fall outside the
    // range.
    ASSERT_TRUE (both.getEntryForItem (2, entry));
    EXPECT_EQ (in->nodeId, entry.nodeId);
    EXPECT_EQ (Vornel::Processor::getPortForAudioChannel (*in->getProcessor(), 1, false), entry.port);
    EXPECT_FALSE (both.getEntryForItem (0, entry));
    EXPECT_FALSE (both.getEntryForItem (3, entry));

    GraphIOMenu inputsOnly (graph, out, GraphIOMenu::showInputs);
    // Asking for inputs from the output node finds none: the input node has none, and the output
    // node itself is excluded.
    EXPECT_EQ (0, inputsOnly.getNumEntries());
}
