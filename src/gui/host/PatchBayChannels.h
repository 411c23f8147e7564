#pragma once

#include "engine/graph/GraphNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The model of the patch bay's two lists: the channels of the source or destination nodes, one
    row each, and their names.
*/
class PatchBayChannels : public juce::ListBoxModel
{
public:
    /** Sources list their nodes' output channels, destinations their input channels. */
    explicit PatchBayChannels (bool destinations);
    ~PatchBayChannels() override;

    void setNodes (const juce::ReferenceCountedArray<GraphNode>& nodes);

    /** The audio device's input and output channel names, which the audio I/O nodes' rows show. */
    void setIONames (const juce::StringArray& inputs, const juce::StringArray& outputs);

    /** The node of a row and the row's channel within it; null past the end. */
    GraphNode::Ptr getNodeForRow (int row, int& channel) const;

    /** "Reverb Out 2", "Reverb In 1", the device's channel name for the audio I/O nodes, or the
        node's name and the channel number for a graph inside the graph.
    */
    juce::String getRowName (int row) const;

    int getNumRows() override { return numRows; }

protected:
    /** The list shows the new rows. */
    virtual void channelsChanged() = 0;

    /** Moves the grid of the patch bay above the list by the list's new scroll position. */
    void scrollGrid (juce::Component& list, double position) const;

private:
    int channelsOf (const GraphNode& node) const;

    const bool destinations;
    juce::ReferenceCountedArray<GraphNode> nodes;
    juce::StringArray inputNames, outputNames;
    int numRows = 0;

    JUCE_DECLARE_NON_COPYABLE (PatchBayChannels)
};
