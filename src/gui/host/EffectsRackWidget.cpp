/*
 * Wraps the rack component as a host panel and carries the workspace between the host's widget
 * state and the rack. getState appends a copy of the shown workspace; setState takes the state's
 * "workspace" child, or the engine's default when there is none, adds entries for engine effects
 * that are missing, then shows it. updateEffectsList does the same starting from a copy of the
 * workspace already shown.
 */
#include "gui/host/EffectsRackWidget.h"

#include "app/EngineController.h"
#include "gui/host/WorkspaceNodes.h"

EffectsRackWidget::EffectsRackWidget (ApplicationController* controller)
    : rack (controller)
{
    setName ("Effects Rack");
    addAndMakeVisible (rack);
    setSize (rack.getWidth(), rack.getHeight());
}

EffectsRackWidget::~EffectsRackWidget() = default;

void EffectsRackWidget::getState (juce::ValueTree& state)
{
    const auto workspace = rack.getWorkspace();

    if (state.isValid() && workspace.isValid())
        state.appendChild (workspace.createCopy(), nullptr);
}

void EffectsRackWidget::setState (const juce::ValueTree& state)
{
    auto workspace = state.getChildWithName ("workspace");
    auto* controller = rack.getTree().getEngineController();

    if (! workspace.isValid() && controller != nullptr)
        workspace = controller->createDefaultWorkspace();

    if (controller != nullptr)
        cpAddMissingWorkspaceNodes (*controller, workspace);

    // Without a usable workspace the rack keeps the one it shows and only rebuilds its rows.
    if (workspace.hasType ("workspace"))
        rack.restoreWorkspace (workspace);
    else
        stabilizeComponents();
}

void EffectsRackWidget::updateEffectsList()
{
    // restoreWorkspace shares the tree it gets, so a copy keeps the new workspace apart from the
    // old one; with none shown, an empty workspace is started.
    auto workspace = rack.getWorkspace().createCopy();

    if (! workspace.isValid())
        workspace = juce::ValueTree ("workspace");

    if (auto* controller = rack.getTree().getEngineController())
        cpAddMissingWorkspaceNodes (*controller, workspace);

    rack.restoreWorkspace (workspace);
}

void EffectsRackWidget::stabilizeComponents()
{
    if (auto* root = rack.getTree().getRootItem())
        root->updateChildItems();
}

void EffectsRackWidget::resized()
{
    rack.setBounds (getLocalBounds());
}
