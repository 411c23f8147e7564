/*
 * Reconciles a workspace tree with the engine's effects. A recursive walk collects every "plugin"
 * node, and their "nodeId" properties give the ids already present. For each engine effect id not
 * among them, a new "plugin" child is appended to the workspace root.
 */
#include "gui/host/WorkspaceNodes.h"

#include "app/EngineController.h"

void cpGetWorkspacePlugins (const juce::ValueTree& tree, juce::Array<juce::ValueTree>& plugins)
{
    for (const auto& child : tree)
    {
        if (child.hasType ("plugin"))
            plugins.add (child);

        // The recursion also reaches plugin nodes nested inside any child, including inside
        // another plugin node.
        if (child.getNumChildren() > 0)
            cpGetWorkspacePlugins (child, plugins);
    }
}

void cpGetWorkspaceNodeIds (const juce::ValueTree& tree, juce::Array<int>& ids)
{
    juce::Array<juce::ValueTree> plugins;
    cpGetWorkspacePlugins (tree, plugins);

    for (const auto& plugin : plugins)
        if (plugin.hasProperty ("nodeId"))
            ids.add (plugin["nodeId"]);
}

void cpAddMissingWorkspaceNodes (const EngineController& controller, juce::ValueTree& workspace)
{
    if (! workspace.isValid())
        return;

    juce::Array<int> present;
    cpGetWorkspaceNodeIds (workspace, present);

    juce::Array<juce::uint32> effects;
    controller.getEffectNodeIds (effects);

    for (int i = 0; i < effects.size(); ++i)
    {
        // The controller gives ids as uint32, but the tree and the collected list hold them as
        // int, so the cast makes the contains check compare like with like.
        const auto nodeId = static_cast<int> (effects.getUnchecked (i));

        if (present.contains (nodeId))
            continue;

        // The node is fetched by the same index i as its id; a null node or a null processor falls
        // back to the name "Unknown Plugin".
        const auto node = controller.getEffectsNode (i);
        auto* processor = node != nullptr ? node->getProcessor() : nullptr;

        juce::ValueTree plugin ("plugin");
        plugin.setProperty ("nodeId", nodeId, nullptr);
        plugin.setProperty ("name", processor != nullptr ? processor->getName() : juce::String ("Unknown Plugin"), nullptr);
        workspace.appendChild (plugin, nullptr);
        // Recording the id means a duplicate id in the controller's list does not append a second
        // node.
        present.add (nodeId);
    }
}
