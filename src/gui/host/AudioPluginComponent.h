#pragma once

#include "gui/host/AudioPluginComponentLeftPanel.h"
#include "gui/host/PluginLevelPoller.h"
#include "gui/look/LookAndFeel.h"
#include "gui/mixer/AudioMeterArray.h"

/** A plug-in's editor framed for its window: a toolbar across the top (bypass, capture snapshot,
    panels, target), an optional left panel (routing, factory presets, levels) and an optional
    right panel of meters. The panel states live in the node's properties ("leftPanelVisible",
    "rightPanelVisible"), and whether its window is the target window in "windowTargeted".
*/
class AudioPluginComponent : public juce::Component,
                             private juce::ComponentListener,
                             private juce::Timer
{
public:
    static constexpr int toolbarThickness = 24;
    static constexpr int leftPanelWidth = 240;
    static constexpr int rightPanelWidth = 120;

    /** The node properties that keep the panel states. */
    static inline const juce::Identifier leftPanelVisible{ "leftPanelVisible" };
    static inline const juce::Identifier rightPanelVisible{ "rightPanelVisible" };

    /** The toolbar's items; the default set is bypass, process, menu and target. */
    enum ItemId
    {
        bypassItem = 1,
        processItem,
        captureItem,
        menuItem,
        mixItem,
        rItem,
        targetItem,
        removeItem,
        guiItem
    };

    /** Takes ownership of the editor. */
    AudioPluginComponent (std::unique_ptr<juce::Component> editor, GraphNode::Ptr node);
    ~AudioPluginComponent() override;

    GraphNode::Ptr getGraphNode() const noexcept { return node; }
    juce::Component* getEditor() const noexcept { return editor.get(); }
    juce::Toolbar& getToolbar() noexcept { return toolbar; }
    juce::ToolbarItemFactory& getToolbarItemFactory() noexcept;

    /** The toolbar's item of that id, or null when the toolbar has none. */
    juce::ToolbarItemComponent* getToolbarItem (int itemId) const;

    AudioPluginComponentLeftPanel& getLeftPanel() noexcept { return *leftPanel; }
    AudioMeterArray& getRightPanel() noexcept { return rightPanel; }
    PluginLevelPoller& getRightPanelPoller() noexcept { return rightPoller; }

    /** Adds a plug-in snapshot of the node to the "snapshots" child of its metadata. */
    void captureSnapshot();

    void toggleLeftPanel();
    void toggleRightPanel();

    /** Brings the node's window forward, or presents one. */
    void showNativePluginGui();

    void readMetadataFromNode();
    void saveMetadataToNode();

    /** Editor width plus the visible panels, editor height plus the toolbar. */
    juce::Rectangle<int> getSizeForEditor() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class ToolbarItem;
    class ToolbarItemFactory;
    class ToolbarLook;

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    /** Follows a bypass switched elsewhere (the rack's "B"), four times a second while shown. */
    void timerCallback() override;
    void itemClicked (ToolbarItem& item);
    void showPanelStates();

    /** Shows the panel states on the buttons and sizes and lays out the component after them. */
    void panelsChanged();
    void showSuspendedState();

    GraphNode::Ptr node;
    std::unique_ptr<juce::Component> editor;
    std::unique_ptr<ToolbarLook> toolbarLook;
    std::unique_ptr<ToolbarItemFactory> factory;
    juce::Toolbar toolbar;
    std::unique_ptr<AudioPluginComponentLeftPanel> leftPanel;
    AudioMeterArray rightPanel;
    PluginLevelPoller rightPoller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginComponent)
};
