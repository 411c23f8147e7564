#pragma once

#include "engine/documents/GraphController.h"
#include "gui/mixer/PatchMatrixComponent.h"
#include "model/MatrixState.h"

class ApplicationController;

/** The crosspoint grid of the patch bay: one row per output channel of the graph's nodes (the
    sources) and one column per input channel (the destinations), a cell set where the two are
    connected.
*/
class PluginPatchesBase : public Vornel::PatchMatrixComponent
{
public:
    explicit PluginPatchesBase (bool midi);
    ~PluginPatchesBase() override;

    /** Reads the nodes and connections of the controller's rack graph. Nothing happens without a
        controller or while a click of this grid is being applied.
    */
    void buildGrid (ApplicationController* controller);

    /** The source node of a row (isInput false) or the destination node of a column (isInput
        true), with the port and the channel within the node; null and port -1 past the end.
    */
    GraphNode::Ptr getNode (int index, int& port, bool isInput, int* channel = nullptr) const;

    /** Connects or disconnects the row's source and the column's destination. A cell between
        the audio input and the audio output node is a crosspoint of the interface's own mixer:
        it flips in the current device's matrix instead of becoming a graph connection.
    */
    void toggleCell (int row, int column);

    const Vornel::MatrixState& getMatrixState() const noexcept { return matrix; }
    const juce::ReferenceCountedArray<GraphNode>& getSourceNodes() const noexcept { return sources; }
    const juce::ReferenceCountedArray<GraphNode>& getDestinationNodes() const noexcept { return destinations; }
    bool isBusy() const noexcept { return busy; }
    bool isMidi() const noexcept { return midi; }

    int getNumRows() override { return matrix.getNumRows(); }
    int getNumColumns() override { return matrix.getNumColumns(); }
    void paintMatrixCell (juce::Graphics& g, int width, int height, int row, int column) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    /** The crosspoint of the device's matrix that a cell between the two audio I/O nodes stands
        for: the input and output channel numbers of the interface. False for any other cell.
    */
    bool getDeviceCell (int row, int column, int& deviceRow, int& deviceColumn) const;

    int channelsOf (const GraphNode& node, bool isInput) const;

    const bool midi;
    ApplicationController* controller = nullptr;
    GraphController* graph = nullptr;
    juce::ReferenceCountedArray<GraphNode> destinations, sources;
    Vornel::MatrixState matrix;
    bool busy = false;
    juce::Image cellOn, cellOff;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginPatchesBase)
};
