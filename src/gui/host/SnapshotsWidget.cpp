/*
 * Puts a GlobalSnapshotsComponent in the host's panel as a widget. The layout state stores whether
 * the options show and one flag per filter type, keyed by the filter's slug. setState restores
 * them and then stabilizes, and stabilizing hands the component the controller's current project.
 * The widget's height stays 200 while a component listener makes its width follow the component.
 */
#include "gui/host/SnapshotsWidget.h"

#include "app/ApplicationController.h"
#include "model/Snapshot.h"
#include "model/Tags.h"

SnapshotsWidget::SnapshotsWidget (ApplicationController& c)
    : controller (c)
{
    setName ("Global Snapshots");
    addAndMakeVisible (snapshots);
    setSize (snapshots.getWidth(), 200);
    // The listener is removed in the destructor.
    snapshots.addComponentListener (this);
}

SnapshotsWidget::~SnapshotsWidget() { snapshots.removeComponentListener (this); }

juce::Identifier SnapshotsWidget::getType() const { return Tags::globalSnapshots; }

void SnapshotsWidget::getState (juce::ValueTree& state)
{
    state.setProperty (optionsVisibleProperty, snapshots.areOptionsVisible(), nullptr);

    for (int i = 0; i < Snapshot::numFilterTypes; ++i)
    {
        const auto filter = (Snapshot::FilterType) i;
        // One boolean for each filter index from 0 to numFilterTypes - 1.
        state.setProperty (Snapshot::getSnapshotSlug (filter), snapshots.isFilterToggled (filter), nullptr);
    }
}

void SnapshotsWidget::setState (const juce::ValueTree& state)
{
    // A toggle that was never stored is on: a recall brings back everything by default.
    for (int i = 0; i < Snapshot::numFilterTypes; ++i)
    {
        const auto filter = (Snapshot::FilterType) i;
        snapshots.setFilterToggled (filter, state.getProperty (Snapshot::getSnapshotSlug (filter), true));
    }

    // The options stay hidden unless the state says otherwise.
    snapshots.setOptionsVisible (state.getProperty (optionsVisibleProperty, false));
    // The restored toggles then apply to the current project.
    snapshots.stabilizeComponents();
}

void SnapshotsWidget::stabilizeComponents() { snapshots.setProject (controller.getCurrentProject()); }

void SnapshotsWidget::configureWindow (MDIPanel::Window& window)
{
    window.setResizable (false, false);
    // The panel window has a fixed 600 by 210 size and cannot be resized.
    window.setSize (600, 210);
}

void SnapshotsWidget::resized() { snapshots.setBounds (getLocalBounds()); }

void SnapshotsWidget::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // Showing or hiding the options changes the component's width: the widget follows.
    if (wasResized)
        setSize (snapshots.getWidth(), 200);
}
