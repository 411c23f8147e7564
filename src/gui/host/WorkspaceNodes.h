#pragma once

#include <juce_data_structures/juce_data_structures.h>

class EngineController;

/** The effects rack's "workspace" tree against the engine's effects: which nodes the tree names,
    and the entries it lacks for effects the engine holds.
*/

/** Appends, depth first, every "plugin" node below the tree's root. */
void cpGetWorkspacePlugins (const juce::ValueTree& tree, juce::Array<juce::ValueTree>& plugins);

/** Appends, depth first, the "nodeId" of every "plugin" node of the tree that has one. */
void cpGetWorkspaceNodeIds (const juce::ValueTree& tree, juce::Array<int>& ids);

/** Appends to the workspace's root one "plugin" node ("nodeId", "name") for every effect of the
    controller, in the controller's order, that the workspace does not name yet.
*/
void cpAddMissingWorkspaceNodes (const EngineController& controller, juce::ValueTree& workspace);
