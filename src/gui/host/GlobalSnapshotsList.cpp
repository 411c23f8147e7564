/*
 * Shows a project's snapshots tree as list rows and keeps the rows in step with it: the list
 * listens to that tree, and every change rebuilds the rows. Row n is always child n of listTree,
 * with no separate copy. Selection changes fill the owner's plug-ins list, and a double-click
 * recalls through the application controller with the owner's filters.
 */
#include "gui/host/GlobalSnapshotsList.h"

#include "app/ApplicationController.h"
#include "gui/host/GlobalSnapshotsComponent.h"
#include "gui/look/ViewHelpers.h"
#include "model/Slugs.h"
#include "model/Tags.h"

GlobalSnapshotsList::GlobalSnapshotsList (GlobalSnapshotsComponent& o)
    : juce::ListBox ("Snapshots")
    , owner (o)
{
    // The model part of this object exists only once the list box is built.
    setModel (this);
}

GlobalSnapshotsList::~GlobalSnapshotsList()
{
    // The model is cleared before the bases are destroyed, because the ListBoxModel base is torn
    // down before the ListBox base that points to it.
    setModel (nullptr);
    listTree.removeListener (this);
}

void GlobalSnapshotsList::setProject (const Project& newProject)
{
    project = newProject;
    buildList();
}

void GlobalSnapshotsList::buildList()
{
    // The project's "snapshots" child may have been replaced (a project was opened): follow it.
    if (const auto current = project.node().getChildWithName (Tags::snapshots); current != listTree)
    {
        // The listener leaves the old tree first, so changes to a tree that was replaced no longer
        // rebuild the list.
        listTree.removeListener (this);
        listTree = current;
        listTree.addListener (this);
    }

    updateContent();
    repaint();
}

juce::ValueTree GlobalSnapshotsList::getSnapshot (int row) const
{
    return listTree.getChild (row);
}

void GlobalSnapshotsList::deleteRow (int row)
{
    if (! juce::isPositiveAndBelow (row, listTree.getNumChildren()))
        return;

    // Example: with 3 rows, deleting row 2 leaves rows 0 and 1 and selects row 1.
    const auto wasLast = row == listTree.getNumChildren() - 1;
    listTree.removeChild (row, nullptr);
    buildList();

    if (wasLast && listTree.getNumChildren() > 0)
        selectRow (listTree.getNumChildren() - 1);

    // The selection may stay on the same row while the snapshot under it changed.
    owner.showPluginsOf (getSelectedSnapshot());
}

void GlobalSnapshotsList::recallRow (int row)
{
    const auto snapshot = getSnapshot (row);

    if (! snapshot.isValid())
        return;

    juce::Array<Snapshot::FilterType> filters;
    owner.getToggledFilters (filters);

    // Without an application controller above the list, nothing is recalled.
    if (auto* controller = ViewHelpers::findApplicationController (this))
        controller->loadSnapshot (Snapshot (snapshot, true), filters);
}

int GlobalSnapshotsList::getNumRows()
{
    return listTree.getNumChildren();
}

void GlobalSnapshotsList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    ViewHelpers::drawBasicTextRow (getSnapshot (row)[Vornel::Slugs::name].toString(), g, width, height, selected, 10);
}

void GlobalSnapshotsList::selectedRowsChanged (int lastRowSelected)
{
    owner.showPluginsOf (getSnapshot (lastRowSelected));
}

void GlobalSnapshotsList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    recallRow (row);
}

juce::var GlobalSnapshotsList::getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe)
{
    // An empty var means nothing is dragged. Only a single row can be dragged.
    if (rowsToDescribe.size() != 1)
        return {};

    const auto uuid = getSnapshot (rowsToDescribe[0])[Tags::uuid].toString();

    // A snapshot without a UUID cannot be referenced, so it is not draggable.
    if (uuid.isEmpty())
        return {};

    juce::Array<juce::var> description;
    description.add ("snapshot", uuid);
    return description;
}
