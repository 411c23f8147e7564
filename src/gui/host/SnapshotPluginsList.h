#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-ins a global snapshot holds: one row per node of its graph, by the node's plug-in name. */
class SnapshotPluginsList : public juce::ListBox,
                            private juce::ListBoxModel
{
public:
    SnapshotPluginsList();
    ~SnapshotPluginsList() override;

    /** Shows the nodes of the snapshot's graph; an invalid tree or one without a graph shows none. */
    void setSnapshot (const juce::ValueTree& snapshot);

    /** The plug-in name shown in a row; empty outside the list. */
    juce::String getPluginName (int row) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;

private:
    juce::ValueTree nodes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotPluginsList)
};
