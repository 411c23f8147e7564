#pragma once

#include "engine/graph/GraphNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The factory presets of a plug-in: one row per program, named as the plug-in names it; a
    double-click makes that program the current one.
*/
class AudioPluginPresetsListBox : public juce::ListBox,
                                  private juce::ListBoxModel
{
public:
    explicit AudioPluginPresetsListBox (GraphNode::Ptr node);
    ~AudioPluginPresetsListBox() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;

    /** The name of the row's program; empty outside the list. */
    juce::String getRowText (int row) const;

private:
    juce::AudioProcessor* getPlugin() const noexcept;

    GraphNode::Ptr node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginPresetsListBox)
};
