/*
 * Lays out the patch bay's source or destination list as one row per audio channel, numbering rows
 * across the given nodes in array order and naming each row. setNodes counts the rows and
 * setIONames stores the device's channel names; both end with channelsChanged so the subclass
 * refreshes its list. getNodeForRow maps a row back to its node and channel, and getRowName builds
 * on it. scrollGrid keeps the matrix grid above the list in step with the list's scrolling.
 */
#include "gui/host/PatchBayChannels.h"

#include "gui/host/PluginMatrixComponent.h"

PatchBayChannels::PatchBayChannels (bool listDestinations)
    : destinations (listDestinations)
{
}

PatchBayChannels::~PatchBayChannels() = default;

int PatchBayChannels::channelsOf (const GraphNode& node) const
{
    // Destinations are counted by their inputs and sources by their outputs, so one node can give
    // a different number of rows in each list.
    return destinations ? node.getNumAudioInputs() : node.getNumAudioOutputs();
}

void PatchBayChannels::setNodes (const juce::ReferenceCountedArray<GraphNode>& newNodes)
{
    nodes = newNodes;
    numRows = 0;

    // The row count is the sum over the nodes: nodes with 2 and 4 channels give 6 rows.
    for (auto* node : nodes)
        numRows += channelsOf (*node);

    channelsChanged();
}

void PatchBayChannels::setIONames (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    inputNames = inputs;
    outputNames = outputs;
    channelsChanged();
}

GraphNode::Ptr PatchBayChannels::getNodeForRow (int row, int& channel) const
{
    channel = -1;

    if (row < 0)
        return {};

    int first = 0;

    // Walks the nodes, tracking the first row of each. With counts 2 and 4, row 3 falls in the
    // second node (first = 2) as channel 1. Rows at or past the total return null with channel
    // left at -1.
    for (auto* node : nodes)
    {
        const auto count = channelsOf (*node);

        if (row < first + count)
        {
            channel = row - first;
            return node;
        }

        first += count;
    }

    return {};
}

juce::String PatchBayChannels::getRowName (int row) const
{
    int channel = -1;
    auto node = getNodeForRow (row, channel);

    if (node == nullptr || node->getProcessor() == nullptr)
        return {};

    const auto name = node->getProcessor()->getName();

    // The audio input node puts out what the device records, the output node takes what it
    // plays. Without an open device there are no names: the node's own name stands in.
    if (node->isAudioIONode())
    {
        // A destination row on the I/O node is a channel the device plays, so it takes an output
        // name, and a source row takes an input name. A channel past the end of the names falls
        // through to the generic label.
        const auto& ioNames = destinations ? outputNames : inputNames;

        if (juce::isPositiveAndBelow (channel, ioNames.size()))
            return ioNames[channel];
    }
    else if (node->isSubgraph())
    {
        return name + " " + juce::String (channel + 1);
    }

    // Channels are shown counting from 1, so channel 0 of a source node named Reverb reads "Reverb
    // Out 1".
    return name + (destinations ? " In " : " Out ") + juce::String (channel + 1);
}

void PatchBayChannels::scrollGrid (juce::Component& list, double position) const
{
    auto* patchBay = list.findParentComponentOfClass<PluginMatrixComponent>();
    auto* grid = patchBay != nullptr ? patchBay->getPatches() : nullptr;

    // With no matrix above the list, or no patches grid in it, only the list scrolls.
    if (grid == nullptr)
        return;

    // The sources run down beside the grid's rows, the destinations along its columns.
    if (destinations)
        grid->setHorizontalOffset (-juce::roundToInt (position));
    else
        grid->setVerticalOffset (-juce::roundToInt (position));

    // The list's scroll position is negated, so when the list scrolls down by 40 pixels the grid's
    // content moves up 40 too.
    grid->repaint();
}
