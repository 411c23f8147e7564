#pragma once

#include "engine/graph/GraphNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GraphIOMenu;

/** The input or the output channels of one node, one row each; a right click on a row offers
    the channels of the graph's other nodes and connects the chosen one to the row's channel.
*/
class AudioIOListBox : public juce::ListBox,
                       private juce::ListBoxModel
{
public:
    /** Lists the node's input channels when inputs is true, else its output channels. */
    AudioIOListBox (GraphNode::Ptr node, bool inputs);
    ~AudioIOListBox() override;

    GraphNode::Ptr getNode() const noexcept { return node; }
    bool isListingInputs() const noexcept { return inputs; }

    /** The menu a right click on a row opens: other nodes' outputs for the inputs list, their
        inputs for the outputs list. Null when the node is in no graph.
    */
    std::unique_ptr<GraphIOMenu> createMenu() const;

    /** Connects the row's channel with the item chosen in the menu: from the item to the row's
        input, or from the row's output to the item. False when nothing was chosen, the row or
        the item does not exist or the graph refuses the connection.
    */
    bool connectChannel (int row, const GraphIOMenu& menu, int itemId);

    //==============================================================================
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

private:
    void showMenuForRow (int row);

    GraphNode::Ptr node;
    const bool inputs;
    Vornel::Processor* processor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioIOListBox)
};
