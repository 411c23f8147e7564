#pragma once

#include "engine/graph/GraphNode.h"
#include "gui/look/EditableTreeCell.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;
class EngineController;

/** The effects rack as a tree over a "workspace" property tree: "plugin" entries ("name",
    "nodeId") in named "group" entries that nest. The depth-first order of the plug-in entries is
    the engine's processing order; the NodeUpdater hands it to the engine after every structural
    change. Rows take drops of other rows of the same tree; the tree itself takes none.
*/
class EffectsRackTree : public juce::TreeView
{
public:
    class ItemBase;
    class GroupItem;
    class RootItem;
    class PluginItem;
    class NodeUpdater;

    /** Without a controller the tree uses the one of the view it is shown in. */
    explicit EffectsRackTree (ApplicationController* controller = nullptr);
    ~EffectsRackTree() override;

    ApplicationController* getApplicationController();
    EngineController* getEngineController();

    /** Shows this workspace (shared, not copied) with freshly made items. Nothing reaches the
        engine.
    */
    void setWorkspace (const juce::ValueTree& workspace);
    juce::ValueTree getWorkspace() const { return workspace; }

    RootItem* getRootItem() const noexcept { return root.get(); }
    NodeUpdater& getNodeUpdater() noexcept { return *updater; }

    /** Writes the openness (with the scroll position) into the workspace's "openness". */
    void saveOpenness();

    /** Applies the workspace's "openness"; text that is not base-64 or XML is ignored. */
    void restoreOpenness();

    /** The group to put new entries in: the first selected item's own group (or the item, when
        it is one), else the root. Null without a workspace.
    */
    GroupItem* findClosestGroup() const;

    /** The effect node of the engine with that id; null for an id the graph lacks and for the
        graph's own input and output nodes.
    */
    GraphNode::Ptr findEffectNode (int nodeId);

    /** Tells the user through the application controller, when there is one. */
    void showWarning (const juce::String& title, const juce::String& message);

    bool isInterestedInDragSource (const SourceDetails&) override { return false; }

private:
    ApplicationController* controller = nullptr;
    juce::ValueTree workspace;
    std::unique_ptr<RootItem> root;
    std::unique_ptr<NodeUpdater> updater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsRackTree)
};

//==============================================================================
/** An item bound to one workspace entry. */
class EffectsRackTree::ItemBase : public juce::TreeViewItem
{
public:
    ItemBase (EffectsRackTree& tree, const juce::ValueTree& node);
    ~ItemBase() override;

    juce::ValueTree getNode() const noexcept { return node; }
    EffectsRackTree& getRackTree() const noexcept { return rackTree; }
    EngineController* getController();

    virtual bool isGroup() const noexcept = 0;

    /** The entry's place among its siblings. Items are made anew on every change and the
        openness is kept on disk, so the name has to follow the entry, not the item; an entry
        taken out of the workspace falls back to the item's own id.
    */
    juce::String getUniqueName() const override;

    bool canBeSelected() const override { return true; }
    int getItemHeight() const override { return 22; }
    juce::var getDragSourceDescription() override { return "yes"; }
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;
    void itemSelectionChanged (bool isNowSelected) override;

    /** Moves the other item's entry onto this row as a drop does, and starts a push. False when
        nothing moved.
    */
    bool dropItem (ItemBase& dragged);

    /** The rack row the drag comes from, if it is one of this tree's. */
    ItemBase* findDraggedItem (const juce::DragAndDropTarget::SourceDetails& details) const;

protected:
    /** A row with the name bound to the entry's "name". */
    std::unique_ptr<EditableTreeCell> createCell();

    EffectsRackTree& rackTree;
    juce::ValueTree node;
    EngineController* controller = nullptr;
    const juce::Uuid id;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemBase)
};

//==============================================================================
class EffectsRackTree::GroupItem : public ItemBase
{
public:
    using ItemBase::ItemBase;

    bool isGroup() const noexcept override { return true; }
    bool mightContainSubItems() override { return true; }
    void itemOpennessChanged (bool isNowOpen) override;
    std::unique_ptr<juce::Component> createItemComponent() override;

    /** Makes one sub-item per "group" and "plugin" child, in order, keeping the openness. */
    void updateChildItems();

private:
    class FolderGlyph;
};

//==============================================================================
/** The hidden item of the workspace itself. */
class EffectsRackTree::RootItem : public GroupItem
{
public:
    using GroupItem::GroupItem;

    juce::String getUniqueName() const override { return "workspace"; }
};

//==============================================================================
class EffectsRackTree::PluginItem : public ItemBase
{
public:
    using ItemBase::ItemBase;

    bool isGroup() const noexcept override { return false; }
    bool mightContainSubItems() override { return false; }
    std::unique_ptr<juce::Component> createItemComponent() override;

    int getNodeId() const { return node["nodeId"]; }

    /** The engine's node for the entry: the one found before while the graph still holds it,
        else looked up again (a recall rebuilds nodes under the same ids).
    */
    GraphNode::Ptr getGraphNode();

private:
    GraphNode::Ptr graphNode;
};

//==============================================================================
/** Hands the tree's plug-in order to the engine, a message after it was asked to. */
class EffectsRackTree::NodeUpdater : public juce::AsyncUpdater
{
public:
    explicit NodeUpdater (EffectsRackTree& tree);
    ~NodeUpdater() override;

    /** Asks for a push unless suspended. */
    void trigger();

    /** While suspended nothing is pushed; suspending drops a push that was asked for. */
    void setSuspended (bool shouldBeSuspended);
    bool isSuspended() const noexcept { return suspended; }

    void handleAsyncUpdate() override;

private:
    EffectsRackTree& tree;
    bool suspended = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodeUpdater)
};
