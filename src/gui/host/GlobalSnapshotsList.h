#pragma once

#include "model/Project.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GlobalSnapshotsComponent;

/** The project's global snapshots, one row each, by name. The rows follow the project's
    "snapshots" tree: any change in it rebuilds them. A double-click recalls the row's snapshot
    with the owner's filters. Dragging a row offers ("snapshot", its UUID), the reference the cue
    list takes as a recall action.
*/
class GlobalSnapshotsList : public juce::ListBox,
                            private juce::ListBoxModel,
                            private juce::ValueTree::Listener
{
public:
    explicit GlobalSnapshotsList (GlobalSnapshotsComponent& owner);
    ~GlobalSnapshotsList() override;

    /** Binds the list to the project's snapshots and rebuilds it. */
    void setProject (const Project& project);

    /** The rows become the bound project's current "snapshots" children. */
    void buildList();

    /** The snapshot tree of a row; an invalid tree outside the list. */
    juce::ValueTree getSnapshot (int row) const;
    juce::ValueTree getSelectedSnapshot() const { return getSnapshot (getSelectedRow()); }

    /** Removes the row's snapshot from the project. When it was the last row, the new last row is
        selected.
    */
    void deleteRow (int row);

    /** Recalls the row's snapshot through the application controller above the list, with the
        owner's filters.
    */
    void recallRow (int row);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { buildList(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { buildList(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { buildList(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { buildList(); }
    void valueTreeParentChanged (juce::ValueTree&) override { buildList(); }
    void valueTreeRedirected (juce::ValueTree&) override { buildList(); }

    GlobalSnapshotsComponent& owner;
    Project project;
    juce::ValueTree listTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSnapshotsList)
};
