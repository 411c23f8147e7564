// The frame around a plug-in's editor: panels and their widths, what the node remembers, the
// factory presets, the levels and the captured snapshots.

#include "PluginWindowFixture.h"

#include "gui/mixer/DigitalMeterValue.h"
#include "model/Snapshot.h"

namespace
{
/** Our effects in the rack, shown in components of their own (no window). */
class PluginComponents : public PluginWindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture's set-up must come first: it sets up the rack whose `presentEditor`
        // hook is cleared next.
        PluginWindowFixture::SetUp();
        // The components are made by hand here: inserting opens no window.
        rack().presentEditor = nullptr;
    }

    static std::unique_ptr<AudioPluginComponent> makeComponent (GraphNode::Ptr node)
    {
        // Returns null if the plug-in has no editor. The expectation records that failure, and
        // callers then stop at their own assertion.
        auto editor = PluginWindow::createEditorFor (*node);
        EXPECT_NE (editor, nullptr);
        return editor != nullptr ? std::make_unique<AudioPluginComponent> (std::move (editor), node) : nullptr;
    }
};
} // namespace

TEST_F (PluginComponents, PanelsWidenTheComponentAndComeBackFromTheNode)
{
    const auto node = insertMda ("Delay");
    ASSERT_NE (node, nullptr);
    auto component = makeComponent (node);
    ASSERT_NE (component, nullptr);
    auto* editor = component->getEditor();
    const auto editorWidth = editor->getWidth();
    // The component is 24 pixels taller than the editor, because the editor sits below a 24-pixel
    // strip (its y is 24).
    const auto height = editor->getHeight() + 24;

    EXPECT_FALSE (component->getLeftPanel().isVisible());
    EXPECT_FALSE (component->getRightPanel().isVisible());
    EXPECT_EQ (component->getWidth(), editorWidth);

    struct Case
    {
        bool left, right;
        int width;
        int editorX;
    };

    // Menu and "mix" from the hidden state; every step toggles one panel.
    for (const auto& c : { Case{ true, false, editorWidth + 240, 240 }, Case{ true, true, editorWidth + 360, 240 },
                           Case{ false, true, editorWidth + 120, 0 }, Case{ false, false, editorWidth, 0 } })
    {
        SCOPED_TRACE (juce::String (c.left ? "left " : "") + (c.right ? "right" : ""));

        // The left panel is toggled through the menu item, whose toggle state follows the panel.
        // The right panel has a direct call.
        if (c.left != component->getLeftPanel().isVisible())
            click (item (*component, AudioPluginComponent::menuItem));

        if (c.right != component->getRightPanel().isVisible())
            component->toggleRightPanel();

        EXPECT_EQ (component->getLeftPanel().isVisible(), c.left);
        EXPECT_EQ (item (*component, AudioPluginComponent::menuItem).getToggleState(), c.left);
        EXPECT_EQ (component->getRightPanel().isVisible(), c.right);
        EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (0, 0, c.width, height));
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (c.editorX, 24, editorWidth, height - 24));

        if (c.left)
        {
            EXPECT_EQ (component->getLeftPanel().getBounds(), juce::Rectangle<int> (0, 24, 240, height - 24));
        }

        if (c.right)
        {
            EXPECT_EQ (component->getRightPanel().getBounds(), juce::Rectangle<int> (c.width - 120, 24, 120, height - 24));
        }

        // What the node keeps is what a new component for it shows.
        EXPECT_EQ ((bool) node->properties[AudioPluginComponent::leftPanelVisible], c.left);
        // The node's properties record each panel's visibility on every toggle, not only when the
        // component is destroyed.
        EXPECT_EQ ((bool) node->properties[AudioPluginComponent::rightPanelVisible], c.right);
    }

    // Leaves the left panel shown, so the new component below has something to restore.
    click (item (*component, AudioPluginComponent::menuItem));
    component.reset();
    EXPECT_TRUE ((bool) node->properties[AudioPluginComponent::leftPanelVisible]);

    component = makeComponent (node);
    ASSERT_NE (component, nullptr);
    EXPECT_TRUE (component->getLeftPanel().isVisible());
    EXPECT_TRUE (item (*component, AudioPluginComponent::menuItem).getToggleState());
    EXPECT_EQ (component->getWidth(), component->getEditor()->getWidth() + 240) << "the editor is not covered";
}

TEST_F (PluginComponents, AudioLevelsShowOneMeterPerChannelFedWhileShown)
{
    const auto node = insertMda ("Delay");
    ASSERT_NE (node, nullptr);
    ASSERT_EQ (node->getNumAudioInputs(), 2);
    ASSERT_EQ (node->getNumAudioOutputs(), 2);
    auto component = makeComponent (node);
    ASSERT_NE (component, nullptr);
    component->setVisible (true);

    auto& panel = component->getLeftPanel().getMeterPanel();
    EXPECT_EQ (panel.getName(), "audioMeterPanel");
    ASSERT_EQ (panel.getInputMeters().getNumMeters(), 2);
    ASSERT_EQ (panel.getOutputMeters().getNumMeters(), 2);
    // An index past the channel count gives null rather than a meter.
    EXPECT_EQ (panel.getInputMeters().getMeter (2), nullptr);

    // "Inputs", two 14-pixel meters, "Outputs", two more.
    EXPECT_EQ (panel.getInputMeters().getBounds(), juce::Rectangle<int> (6, 18, 136, 28));
    EXPECT_EQ (panel.getOutputMeters().getBounds(), juce::Rectangle<int> (6, 64, 136, 28));

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (panel.getOutputMeters().getMeter (i)->getBounds(), juce::Rectangle<int> (0, 14 * i, 136, 14));

    // The right panel: one vertical block for the inputs and one for the outputs, side by side.
    auto& right = component->getRightPanel();
    ASSERT_EQ (right.getNumMeters(), 2);
    component->toggleRightPanel();

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (right.getMeter (i)->getNumChannels(), 2);
        // Each meter of the right panel is one 14-pixel column with one bar per channel. Column 0
        // holds the inputs and column 1 the outputs.
        EXPECT_EQ (right.getMeter (i)->getBounds(), juce::Rectangle<int> (14 * i, 0, 14, right.getHeight()));
    }

    // Hidden panels poll nothing; shown, they show the node's levels.
    EXPECT_FALSE (panel.getPoller().isPolling());
    EXPECT_TRUE (component->getRightPanelPoller().isPolling());
    click (item (*component, AudioPluginComponent::menuItem));
    EXPECT_TRUE (panel.getPoller().isPolling());

    node->setInputRMS (1, 0.5f);
    node->setOutputRMS (0, 0.25f);
    // Gives the pollers time to copy the node's levels into the meters.
    qwtest::runMessageLoopFor (150);

    EXPECT_EQ (panel.getInputMeters().getMeter (1)->getBar (0)->getValue(), 0.5f);
    EXPECT_EQ (panel.getOutputMeters().getMeter (0)->getBar (0)->getValue(), 0.25f);
    // Input channel 1 appears in two places: as the single bar of left input meter 1, and as bar 1
    // of the right panel's input column.
    EXPECT_EQ (right.getMeter (0)->getBar (1)->getValue(), 0.5f);
    EXPECT_EQ (right.getMeter (1)->getBar (0)->getValue(), 0.25f);

    component->toggleRightPanel();
    // Hiding the right panel stops its polling again.
    EXPECT_FALSE (component->getRightPanelPoller().isPolling());
}

TEST_F (PluginComponents, FactoryPresetsListThePluginsPrograms)
{
    struct Case
    {
        const char* plugin;
        bool hasPrograms;
    };

    // Of the two plug-ins, only the second offers programs, so the list is checked both empty and
    // filled.
    for (const auto& c : { Case{ "Delay", false }, Case{ "Detune", true } })
    {
        SCOPED_TRACE (c.plugin);
        const auto node = insertMda (c.plugin);
        ASSERT_NE (node, nullptr);
        auto component = makeComponent (node);
        ASSERT_NE (component, nullptr);
        auto& presets = component->getLeftPanel().getPresets();
        auto* plugin = node->getAudioPluginInstance();

        EXPECT_EQ (presets.getNumRows(), plugin->getNumPrograms());
        EXPECT_EQ (presets.getNumRows() > 0, c.hasPrograms);

        if (presets.getNumRows() > 1)
        {
            EXPECT_EQ (presets.getRowText (1), plugin->getProgramName (1));
            EXPECT_TRUE (presets.getRowText (1).isNotEmpty());
            // A synthetic event with a click count of 2 makes this a double-click on row 1, and
            // the double-click makes that row the current program.
            presets.listBoxItemDoubleClicked (1, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f,
                                                                   0.0f, 0.0f, 0.0f, &presets, &presets, juce::Time(), {}, juce::Time(), 2, false));
            EXPECT_EQ (plugin->getCurrentProgram(), 1);
        }
    }
}

TEST_F (PluginComponents, CapturedSnapshotsCollectInTheNodesMetadata)
{
    const auto node = insertTestGain();
    ASSERT_NE (node, nullptr);
    auto component = makeComponent (node);
    ASSERT_NE (component, nullptr);

    // Each capture adds a new snapshot rather than replacing the last one.
    component->captureSnapshot();
    component->captureSnapshot();

    const auto list = node->getMetadata().getChildWithName ("snapshots");
    ASSERT_EQ (list.getNumChildren(), 2);

    for (const auto& tree : list)
    {
        Snapshot snapshot (tree, false);
        EXPECT_TRUE (tree.hasType (Snapshot::identifier));
        EXPECT_EQ (snapshot.getType(), SnapshotType::plugin);
        // Each snapshot carries a child of the same type as the engine's snapshot data for the
        // node.
        EXPECT_TRUE (tree.getChildWithName (AudioEngine::createSnapshotDataForNode (*node).getType()).isValid())
            << tree.toXmlString();
    }
}
