/*
 * Shows a workspace property tree as the rack's rows and keeps the engine's effect order in step
 * with it. setWorkspace installs a fresh RootItem, and each GroupItem builds PluginItem and
 * GroupItem children from its "plugin" and "group" entries. A drop moves the entries themselves,
 * then asks the NodeUpdater for a push. That push later rebuilds the items, maps each plug-in
 * entry's "nodeId" to an engine node, hands that order to the engine and deletes entries whose
 * node is gone. Openness is kept in the workspace as base-64 XML text under "openness".
 */
#include "gui/host/EffectsRackTree.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "gui/host/WorkspaceNodes.h"
#include "gui/look/BypassButton.h"
#include "gui/look/Icons.h"
#include "gui/look/ShowGuiButton.h"
#include "gui/look/ViewHelpers.h"

//==============================================================================
EffectsRackTree::EffectsRackTree (ApplicationController* c)
    : controller (c)
    , updater (std::make_unique<NodeUpdater> (*this))
{
    // Hiding the root makes the workspace's own entries the top-level rows.
    setRootItemVisible (false);
    // New groups start open, so their entries get items; a closed group has none because
    // itemOpennessChanged clears them.
    setDefaultOpenness (true);
    setMultiSelectEnabled (true);
}

EffectsRackTree::~EffectsRackTree()
{
    // Cancelled first so a push cannot run while the items are being torn down.
    updater->cancelPendingUpdate();
    // The view holds only a plain pointer to the root, so it must let go before the unique_ptr
    // deletes the item.
    setRootItem (nullptr);
    root.reset();
}

ApplicationController* EffectsRackTree::getApplicationController()
{
    // The fallback searches the component hierarchy on every call, so a tree made without a
    // controller finds one only once it is placed in a view that has one.
    return controller != nullptr ? controller : ViewHelpers::findApplicationController (this);
}

EngineController* EffectsRackTree::getEngineController()
{
    auto* app = getApplicationController();
    return app != nullptr ? app->getEngineController() : nullptr;
}

void EffectsRackTree::setWorkspace (const juce::ValueTree& newWorkspace)
{
    workspace = newWorkspace;
    auto newRoot = workspace.isValid() ? std::make_unique<RootItem> (*this, workspace) : nullptr;
    // The new root is installed before the old one is released by the move below, so the view
    // never points at a deleted item; an invalid workspace gives a null root and an empty tree.
    setRootItem (newRoot.get());
    root = std::move (newRoot);

    if (root != nullptr)
        root->updateChildItems();
}

void EffectsRackTree::saveOpenness()
{
    if (! workspace.isValid())
        return;

    // Passing true includes the scroll position in the saved state.
    if (const auto state = getOpennessState (true))
    {
        const auto text = state->toString();
        // The XML text is stored as base-64 of its UTF-8 bytes, so it is kept as one plain string
        // property.
        workspace.setProperty ("openness", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding(), nullptr);
    }
}

void EffectsRackTree::restoreOpenness()
{
    juce::MemoryBlock block;

    // A missing property or text that fails base-64 decoding leaves the current openness as it is.
    if (! workspace.hasProperty ("openness") || ! block.fromBase64Encoding (workspace["openness"].toString()))
        return;

    // False keeps the current selection instead of restoring a stored one.
    if (const auto state = juce::parseXML (block.toString()))
        restoreOpennessState (*state, false);
}

EffectsRackTree::GroupItem* EffectsRackTree::findClosestGroup() const
{
    // Walks up from the first selected item; the root is a GroupItem too, so the walk stops at the
    // latest there. A selected plug-in inside group "A" gives "A".
    for (auto* item = getSelectedItem (0); item != nullptr; item = item->getParentItem())
        if (auto* group = dynamic_cast<GroupItem*> (item))
            return group;

    return root.get();
}

GraphNode::Ptr EffectsRackTree::findEffectNode (int nodeId)
{
    auto* engine = getEngineController();
    auto* graph = engine != nullptr ? engine->getGraphController() : nullptr;

    // Entries without a "nodeId" read as 0, so ids of zero or below are refused before any lookup.
    if (graph == nullptr || nodeId <= 0)
        return nullptr;

    auto node = graph->getNodeForId (static_cast<juce::uint32> (nodeId));
    // Excluding the graph's input and output nodes keeps an entry from putting them into the
    // effects order.
    return node != nullptr && ! node->isAudioIONode() && ! node->isMidiIONode() ? node : nullptr;
}

void EffectsRackTree::showWarning (const juce::String& title, const juce::String& message)
{
    // Without a controller or a warning handler the message is dropped silently.
    if (auto* app = getApplicationController(); app != nullptr && app->showWarning != nullptr)
        app->showWarning (title, message);
}

//==============================================================================
EffectsRackTree::ItemBase::ItemBase (EffectsRackTree& tree, const juce::ValueTree& n)
    : rackTree (tree)
    , node (n)
    , controller (tree.getEngineController())
{
}

EffectsRackTree::ItemBase::~ItemBase() = default;

EngineController* EffectsRackTree::ItemBase::getController()
{
    // Looked up again while still null, since at construction the tree may not yet be inside a
    // view that has a controller.
    if (controller == nullptr)
        controller = rackTree.getEngineController();

    return controller;
}

juce::String EffectsRackTree::ItemBase::getUniqueName() const
{
    const auto parent = node.getParent();
    // The third child of its group is named "2"; once removed from its parent the entry falls back
    // to this item's own id.
    return parent.isValid() ? juce::String (parent.indexOf (node)) : id.toString();
}

EffectsRackTree::ItemBase* EffectsRackTree::ItemBase::findDraggedItem (const juce::DragAndDropTarget::SourceDetails& details) const
{
    auto* cell = dynamic_cast<EditableTreeCell*> (details.sourceComponent.get());
    auto* item = cell != nullptr ? dynamic_cast<ItemBase*> (&cell->getItem()) : nullptr;
    // Only rows of this same tree are accepted, so drags from any other tree give null and are
    // refused.
    return item != nullptr && &item->rackTree == &rackTree ? item : nullptr;
}

bool EffectsRackTree::ItemBase::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    return findDraggedItem (details) != nullptr;
}

void EffectsRackTree::ItemBase::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    if (auto* dragged = findDraggedItem (details))
        dropItem (*dragged);
}

bool EffectsRackTree::ItemBase::dropItem (ItemBase& dragged)
{
    auto moving = dragged.node;
    auto from = moving.getParent();

    // A group dropped onto its own row stays where it is.
    if (moving == node || ! from.isValid())
        return false;

    // Onto a group the entry goes into that group; onto a plug-in it goes into the plug-in's group
    // at the plug-in's place.
    auto destination = isGroup() ? node : node.getParent();

    if (! destination.isValid())
        return false;

    // Onto a plug-in inside the dragged group is the same move into a descendant.
    if (destination == moving || destination.isAChildOf (moving))
    {
        rackTree.showWarning ("Workspace", "Cannot drop a group into one of it's descendants");
        return false;
    }

    const auto index = isGroup() ? 0 : destination.indexOf (node);

    if (from == destination)
    {
        // Within one group, moving index 1 onto index 3 of [a,b,c,d] gives [a,c,d,b]: downward
        // moves land after the target, upward ones before it.
        destination.moveChild (destination.indexOf (moving), index, nullptr);
    }
    else
    {
        // The entry leaves its old group before joining the new one, since a ValueTree has a
        // single parent.
        from.removeChild (moving, nullptr);
        destination.addChild (moving, index, nullptr);
    }

    // The rebuild is left to the updater's later callback, which recreates every item, this one
    // included.
    rackTree.getNodeUpdater().trigger();
    return true;
}

void EffectsRackTree::ItemBase::itemSelectionChanged (bool)
{
    // The row is repainted so drawing that depends on selection, such as the folder glyph's
    // contrasting colour, follows the change.
    if (auto* view = getOwnerView())
        if (auto* row = view->getItemComponent (this))
            row->repaint();
}

std::unique_ptr<EditableTreeCell> EffectsRackTree::ItemBase::createCell()
{
    auto cell = std::make_unique<EditableTreeCell> (*this);
    // The label and the entry's "name" share one Value, so editing the row renames the entry and
    // outside renames show in the row.
    cell->getLabel().getTextValue().referTo (node.getPropertyAsValue ("name", nullptr));
    return cell;
}

//==============================================================================
/** The folder symbol of a group row, light green, or its contrast while the row is selected. */
class EffectsRackTree::GroupItem::FolderGlyph : public juce::Component
{
public:
    explicit FolderGlyph (juce::TreeViewItem& i)
        : item (i)
    {
        // Clicks pass through to the row, so the glyph does not block selecting or dragging it.
        setInterceptsMouseClicks (false, false);
    }

    void paint (juce::Graphics& g) override
    {
        const auto colour = juce::Colours::lightgreen.brighter (0.9f);
        // The icon is a square 6 pixels shorter than the row: 16 pixels on a 22-pixel row.
        const auto side = (float) juce::jmax (0, getParentHeight() - 6);
        const auto& path = getIcons().getPath (Icons::folder);

        if (path.isEmpty() || side <= 0.0f)
            return;

        g.setColour (item.isSelected() ? colour.contrasting() : colour);
        // Subtracting the glyph's own y places the icon 3 pixels below the parent's top wherever
        // the glyph sits.
        g.fillPath (path, path.getTransformToScaleToFit ({ 0.0f, 3.0f - (float) getY(), side, side }, true));
    }

private:
    juce::TreeViewItem& item;
};

void EffectsRackTree::GroupItem::itemOpennessChanged (bool isNowOpen)
{
    // Closing a group deletes its items; reopening builds them again from the entries.
    if (isNowOpen)
        updateChildItems();
    else
        clearSubItems();
}

std::unique_ptr<juce::Component> EffectsRackTree::GroupItem::createItemComponent()
{
    auto cell = createCell();
    cell->addSideComponent (new FolderGlyph (*this));
    return cell;
}

void EffectsRackTree::GroupItem::updateChildItems()
{
    // Openness is saved before the items are cleared and reapplied afterwards, matched by
    // getUniqueName.
    const OpennessRestorer openness (*this);
    clearSubItems();

    // Children of any other type get no row.
    for (const auto& child : node)
    {
        if (child.hasType ("plugin"))
        {
            addSubItem (new PluginItem (rackTree, child));
        }
        else if (child.hasType ("group"))
        {
            auto* group = new GroupItem (rackTree, child);
            addSubItem (group);
            // Nested groups are filled at once, recursively, rather than when they are opened.
            group->updateChildItems();
        }
    }
}

//==============================================================================
GraphNode::Ptr EffectsRackTree::PluginItem::getGraphNode()
{
    // A cached node that no longer has a parent graph is looked up again by the entry's id.
    if (graphNode == nullptr || graphNode->getParentGraph() == nullptr)
        graphNode = rackTree.findEffectNode (getNodeId());

    return graphNode;
}

std::unique_ptr<juce::Component> EffectsRackTree::PluginItem::createItemComponent()
{
    auto cell = createCell();
    // The same node, which may be null when the entry has no engine node, goes to both the bypass
    // and the editor buttons.
    const auto graph = getGraphNode();
    auto gui = std::make_unique<ShowGuiButton>();
    gui->setNode (graph);
    cell->setSideComponentsOnRight (true);
    cell->addSideComponent (new BypassButton (graph));
    cell->addSideComponent (gui.release());
    return cell;
}

//==============================================================================
EffectsRackTree::NodeUpdater::NodeUpdater (EffectsRackTree& t)
    : tree (t)
{
}

EffectsRackTree::NodeUpdater::~NodeUpdater()
{
    cancelPendingUpdate();
}

void EffectsRackTree::NodeUpdater::trigger()
{
    // A request made while suspended is dropped, not held back, and lifting the suspension does
    // not push by itself.
    if (! suspended)
        triggerAsyncUpdate();
}

void EffectsRackTree::NodeUpdater::setSuspended (bool shouldBeSuspended)
{
    suspended = shouldBeSuspended;

    if (suspended)
        cancelPendingUpdate();
}

void EffectsRackTree::NodeUpdater::handleAsyncUpdate()
{
    auto* root = tree.getRootItem();
    auto* controller = tree.getEngineController();

    // Without a root or an engine there is nothing to rebuild or reorder.
    if (suspended || root == nullptr || controller == nullptr)
        return;

    // Items are rebuilt first so the rows match entries that were moved.
    root->updateChildItems();

    // The entries, not the items: a closed group has no items, and its plug-ins stay in the rack.
    juce::Array<juce::ValueTree> entries, gone;
    cpGetWorkspacePlugins (tree.getWorkspace(), entries);
    juce::ReferenceCountedArray<GraphNode> order;

    for (const auto& entry : entries)
    {
        // Two entries for the same node keep only the first one's place in the order.
        if (const auto node = tree.findEffectNode (entry["nodeId"]))
            order.addIfNotAlreadyThere (node);
        else
            gone.add (entry);
    }

    // A disabled rack keeps its plug-ins out of the signal path; handing it a list would wire them.
    if (controller->isEffectsProcessingEnabled())
        controller->swapEffectsList (order);

    // Entries without an engine node are taken out of the workspace so they do not linger as rows.
    for (auto& entry : gone)
        entry.getParent().removeChild (entry, nullptr);

    // A second rebuild is needed only when entries were removed.
    if (! gone.isEmpty())
        root->updateChildItems();
}
