#pragma once

#include "model/CueList.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Cues and their actions in one flat list: each cue's row is followed by one row per action.
    It takes dropped snapshot references (("snapshot", UUID or snapshot XML)) as recall actions
    and triggers an action on a double-click. The rows follow every change of the cue list's tree.
*/
class CueListBox : public juce::ListBox,
                   public juce::DragAndDropTarget,
                   private juce::ListBoxModel,
                   private juce::ValueTree::Listener
{
public:
    /** Starts with an empty cue list of its own. */
    CueListBox();
    ~CueListBox() override;

    void setCueList (const CueList& list);
    const CueList& getCueList() const noexcept { return cueList; }

    /** Appends a cue named "Cue". */
    void addCue();

    /** Works out at which row each cue starts and updates the list. */
    void buildRowStructure();

    bool isCueRow (int row) const { return cueRows.contains (row); }

    /** The start row of the cue whose block holds the row (the last cue for rows beyond it); -1
        when there are no cues or the row lies before the first.
    */
    int getCueRowForActionRow (int row) const;

    /** The action a row shows; an action without a tree for a cue row or a row outside the list. */
    Cue::Action getCueActionForRow (int row) const;

    /** The cue whose block holds the row (the last cue for rows beyond it); a new cue when the
        list is empty.
    */
    Cue getOrCreateCueForRow (int row);

    /** The cue reference a drag description carries: its second value, read as a UUID or as
        snapshot XML. Adds a recall action for it to the cue for the row; false when it is neither.
    */
    bool addRecallAction (const juce::var& description, int row);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { buildRowStructure(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { buildRowStructure(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { buildRowStructure(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { buildRowStructure(); }

    CueList cueList;
    juce::ValueTree cueTree{ cueList.node() }; // listeners stay with the handle they were added to
    juce::Array<int> cueRows;
    int numRows = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueListBox)
};
