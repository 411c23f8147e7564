/*
 * Wraps an effects rack tree, with remove, insert and group buttons along the bottom. The tree's
 * workspace value tree holds groups and plugin entries that name engine effects by nodeId.
 * Inserting adds the effect to the engine and an entry to the workspace. Removing takes entries
 * out of the workspace first and then removes their effects from the graph. After each edit the
 * tree's items are rebuilt and its node updater is triggered, so the workspace order is pushed to
 * the engine.
 */
#include "gui/host/EffectsRackComponent.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "app/World.h"
#include "engine/plugins/PluginManager.h"
#include "gui/host/WorkspaceNodes.h"
#include "gui/look/ShowGuiButton.h"

EffectsRackComponent::EffectsRackComponent (ApplicationController* controller)
    : tree (controller)
{
    // Connecting both edges makes the three buttons draw as one strip.
    const auto connected = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

    removeButton.setButtonText ("-");
    removeButton.setTooltip ("Remove Plugin");
    removeButton.setConnectedEdges (connected);
    removeButton.onClick = [this]
    { removeSelected(); };
    addAndMakeVisible (removeButton);

    insertButton.setButtonText ("+");
    insertButton.setTooltip ("Insert Plugin");
    insertButton.setConnectedEdges (connected);
    insertButton.onClick = [this]
    { launchPluginsMenu(); };
    addAndMakeVisible (insertButton);

    tree.setName ("effectsList");
    addAndMakeVisible (tree);

    groupButton.setName ("insertGroupButton");
    groupButton.setTooltip ("Add a new group");
    groupButton.setConnectedEdges (connected);
    groupButton.onClick = [this]
    { addGroup(); };
    addAndMakeVisible (groupButton);

    setSize (210, 260);
}

EffectsRackComponent::~EffectsRackComponent() = default;

juce::ValueTree EffectsRackComponent::getWorkspace()
{
    tree.saveOpenness();
    return tree.getWorkspace();
}

void EffectsRackComponent::restoreWorkspace (const juce::ValueTree& workspace)
{
    auto& updater = tree.getNodeUpdater();
    // The updater is suspended while the workspace and openness are replaced, so the restore does
    // not set off pushes to the engine partway through.
    updater.setSuspended (true);
    tree.setWorkspace (workspace);
    tree.restoreOpenness();
    updater.setSuspended (false);
}

//==============================================================================
juce::PopupMenu EffectsRackComponent::createPluginsMenu()
{
    juce::PopupMenu menu;
    // menuTypes is refilled each time the menu is built, because pluginsMenuFinished maps the
    // chosen result back through this same array. Without an application controller the menu is
    // empty.
    menuTypes.clearQuick();

    if (auto* app = tree.getApplicationController())
    {
        menuTypes = app->getWorld().getPlugins().availablePlugins().getTypes();
        juce::KnownPluginList::addToMenu (menu, menuTypes, juce::KnownPluginList::sortByManufacturer);
    }

    return menu;
}

void EffectsRackComponent::launchPluginsMenu()
{
    // The menu runs asynchronously; the safe pointer drops the result if this component was
    // deleted before the menu closed.
    createPluginsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&insertButton),
                                       [safe = juce::Component::SafePointer<EffectsRackComponent> (this)] (int result)
                                       {
                                           if (safe != nullptr)
                                               safe->pluginsMenuFinished (result);
                                       });
}

void EffectsRackComponent::pluginsMenuFinished (int result)
{
    // A dismissed menu gives a result that maps to no valid index, and the range check then
    // inserts nothing.
    const auto index = juce::KnownPluginList::getIndexChosenByMenu (menuTypes, result);

    if (juce::isPositiveAndBelow (index, menuTypes.size()))
        insertPlugin (menuTypes.getReference (index));
}

GraphNode::Ptr EffectsRackComponent::insertPlugin (const juce::PluginDescription& description)
{
    // Instruments are refused with a warning, and the engine is left unchanged.
    if (description.isInstrument)
    {
        tree.showWarning ("Effects Rack", "Instruments are not yet supported");
        return nullptr;
    }

    auto* controller = tree.getEngineController();

    if (controller == nullptr)
        return nullptr;

    // The position passed is the current effect count plus one, for example 4 with three effects.
    const auto node = controller->insertEffect (description, controller->getNumEffects() + 1);

    if (node == nullptr)
        return nullptr;

    // A missing workspace is started empty so the entry has somewhere to go.
    if (! tree.getWorkspace().isValid())
        tree.setWorkspace (juce::ValueTree ("workspace"));

    juce::ValueTree plugin ("plugin");
    plugin.setProperty ("name", node->getProcessor() != nullptr ? node->getProcessor()->getName() : juce::String(), nullptr);
    plugin.setProperty ("nodeId", static_cast<int> (node->nodeId), nullptr);

    // The entry goes into the group closest to the selection; when there is no such group, it is
    // not appended here.
    if (auto* group = tree.findClosestGroup())
        group->getNode().appendChild (plugin, nullptr);

    // The push below hands the engine the tree's order: effects the tree has not heard of yet
    // would leave the engine with it.
    auto workspace = tree.getWorkspace();
    cpAddMissingWorkspaceNodes (*controller, workspace);
    // Items are rebuilt from the workspace before the push, so the tree shows the new entry.
    tree.getRootItem()->updateChildItems();

    // The engine appended the effect; a group in the middle of the rack puts it elsewhere.
    tree.getNodeUpdater().trigger();
    return node;
}

void EffectsRackComponent::addGroup()
{
    auto* group = tree.findClosestGroup();

    if (group == nullptr)
        return;

    // Index -1 appends at the end. When the last selected item is a plugin, the group goes right
    // after it; a plugin at index 2 gives index 3.
    int index = -1;
    const auto numSelected = tree.getNumSelectedItems();

    if (auto* last = dynamic_cast<EffectsRackTree::ItemBase*> (numSelected > 0 ? tree.getSelectedItem (numSelected - 1) : nullptr))
        if (! last->isGroup())
            index = last->getNode().getParent().indexOf (last->getNode()) + 1;

    juce::ValueTree entry ("group");
    entry.setProperty ("name", "New Group", nullptr);
    auto parent = group->getNode();
    parent.addChild (entry, index, nullptr);
    group->updateChildItems();
}

void EffectsRackComponent::removeSelected()
{
    // Groups and plugins are collected separately with duplicates dropped, since a plugin may be
    // selected and also sit inside a selected group.
    juce::Array<juce::ValueTree> groups, plugins;

    for (int i = 0; i < tree.getNumSelectedItems(); ++i)
    {
        if (auto* item = dynamic_cast<EffectsRackTree::ItemBase*> (tree.getSelectedItem (i)))
        {
            if (item->isGroup())
                groups.addIfNotAlreadyThere (item->getNode());
            else
                plugins.addIfNotAlreadyThere (item->getNode());
        }
    }

    // From the entries: a closed group has no items, but its plug-ins go too.
    for (const auto& group : groups)
    {
        juce::Array<juce::ValueTree> inside;
        cpGetWorkspacePlugins (group, inside);

        for (const auto& plugin : inside)
            plugins.addIfNotAlreadyThere (plugin);
    }

    if (groups.isEmpty() && plugins.isEmpty())
        return;

    // Node ids are read before the entries are detached, and are used after the workspace change
    // to find and remove the engine effects.
    juce::Array<int> ids;

    for (auto& plugin : plugins)
    {
        if (plugin.hasProperty ("nodeId"))
            ids.addIfNotAlreadyThere (plugin["nodeId"]);

        plugin.getParent().removeChild (plugin, nullptr);
    }

    for (auto& group : groups)
        group.getParent().removeChild (group, nullptr);

    if (auto* root = tree.getRootItem())
        root->updateChildItems();

    // The order push happens before the graph removals and uses the workspace without the removed
    // entries.
    tree.getNodeUpdater().trigger();

    auto* controller = tree.getEngineController();
    // Without a graph controller only the workspace changes, and the effects stay in the engine.
    auto* graph = controller != nullptr ? controller->getGraphController() : nullptr;

    if (graph == nullptr)
        return;

    for (const auto id : ids)
    {
        if (const auto node = tree.findEffectNode (id))
        {
            // Open plugin windows for the effect are closed before its filter leaves the graph.
            if (auto* windows = ShowGuiButton::getWindowHandler())
                windows->closeWindowsFor (*node);

            graph->removeFilter (node->nodeId);
        }
    }

    // The effects list is stabilized once, after all removals.
    controller->stabilizeEffectsList();
}

void EffectsRackComponent::resized()
{
    const auto h = getHeight();
    // Three 22-pixel buttons sit 2 pixels apart in a 24-pixel strip at the bottom; the tree fills
    // the rest, inset by one pixel.
    removeButton.setBounds (1, h - 24, 22, 22);
    insertButton.setBounds (25, h - 24, 22, 22);
    groupButton.setBounds (49, h - 24, 79, 22);
    tree.setBounds (1, 1, getWidth() - 2, h - 25);
}
