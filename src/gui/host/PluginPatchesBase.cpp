/*
 * Builds and edits the patch bay's crosspoint grid, for audio channels or for MIDI ports as chosen
 * at construction. buildGrid gathers each graph node that has inputs as a destination and each
 * node that has outputs as a source. It then sizes a MatrixState with one row per source channel
 * and one column per destination channel, and marks each connected cell. getNode maps a flat row
 * or column back to its node, channel and port by walking those lists, and the other methods go
 * through it. Cells between the two audio I/O nodes are read from and written to the current
 * device's matrix rather than the graph.
 */
#include "gui/host/PluginPatchesBase.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "gui/host/PluginMatrixComponent.h"
#include "gui/look/Resources.h"
#include "model/Device.h"
#include "model/Tags.h"

namespace
{
Vornel::MatrixState deviceMatrixOf (const Device& device)
{
    Vornel::MatrixState state;
    state.restoreFromValueTree (device.node().getChildWithName (Tags::matrix));
    return state;
}
} // namespace

PluginPatchesBase::PluginPatchesBase (bool midiPorts)
    : midi (midiPorts)
    , cellOn (Resources::getImage ("grid_button_on"))
    , cellOff (Resources::getImage ("grid_button_out"))
{
    setMatrixCellSize (30, 30);
}

PluginPatchesBase::~PluginPatchesBase() = default;

int PluginPatchesBase::channelsOf (const GraphNode& node, bool isInput) const
{
    // In MIDI mode a node counts as one channel when it has the port (index 0 or higher) and as
    // none otherwise; in audio mode it counts its audio channels.
    if (midi)
        return (isInput ? node.getMidiInputPort() : node.getMidiOutputPort()) >= 0 ? 1 : 0;

    return isInput ? node.getNumAudioInputs() : node.getNumAudioOutputs();
}

void PluginPatchesBase::buildGrid (ApplicationController* app)
{
    // busy is set only while toggleCell applies a click, so the rebuild triggered by that click's
    // own graph change is skipped; the clicked cell was already updated.
    if (app == nullptr || busy)
        return;

    controller = app;
    auto* engine = controller->getEngineController();
    graph = engine != nullptr ? engine->getGraphController() : nullptr;

    destinations.clear();
    sources.clear();
    int numOuts = 0, numIns = 0;

    if (graph != nullptr)
    {
        for (int i = 0; i < graph->getNumFilters(); ++i)
        {
            auto node = graph->getNode (i);

            // MIDI I/O nodes take no part in either grid.
            if (node == nullptr || node->isMidiIONode())
                continue;

            // A node with both inputs and outputs shows up twice: as a block of columns and as a
            // block of rows.
            if (const auto ins = channelsOf (*node, true); ins > 0)
            {
                destinations.add (node);
                numIns += ins;
            }

            if (const auto outs = channelsOf (*node, false); outs > 0)
            {
                sources.add (node);
                numOuts += outs;
            }
        }
    }

    // Example: a node with 2 outputs only, followed by a node with 2 inputs and 2 outputs, gives 4
    // source rows (0–1 and 2–3) and 2 destination columns, so a 4 by 2 matrix.
    matrix = Vornel::MatrixState (numOuts, numIns);
    const auto deviceMatrix = deviceMatrixOf (controller->getCurrentDevice());

    for (int row = 0; row < numOuts; ++row)
    {
        int sourcePort = -1;
        // The row's source is looked up once per row, outside the column loop.
        auto source = getNode (row, sourcePort, false);

        for (int column = 0; column < numIns; ++column)
        {
            int destPort = -1;
            auto dest = getNode (column, destPort, true);

            if (source == nullptr || dest == nullptr)
                continue;

            // The interface's own crosspoints make no graph connection: the device's matrix
            // says whether they are on.
            int deviceRow = 0, deviceColumn = 0;
            // Short-circuits: the device matrix is consulted only for cells between the two audio
            // I/O nodes, and only where it has that channel pair.
            const bool onInDevice = getDeviceCell (row, column, deviceRow, deviceColumn) && deviceMatrix.isValidCell (deviceRow, deviceColumn) && deviceMatrix.isConnected (deviceRow, deviceColumn);

            if (onInDevice || graph->getConnectionBetween (source->nodeId, sourcePort, dest->nodeId, destPort) != nullptr)
                matrix.connect (row, column);
        }
    }

    repaint();
}

GraphNode::Ptr PluginPatchesBase::getNode (int index, int& port, bool isInput, int* channel) const
{
    // The port is reset first so that every failed lookup reports -1.
    port = -1;

    if (index < 0)
        return {};

    const auto& nodes = isInput ? destinations : sources;
    int first = 0;

    for (auto* node : nodes)
    {
        const auto count = channelsOf (*node, isInput);

        // Walks the nodes and adds up their channel counts until the index falls inside one.
        // Example: counts 2 and 2 with index 3 give the second node and channel 3 - 2 = 1.
        if (index < first + count)
        {
            const auto c = index - first;

            if (channel != nullptr)
                *channel = c;

            if (midi)
                port = isInput ? node->getMidiInputPort() : node->getMidiOutputPort();
            else if (auto* processor = node->getProcessor())
                port = (int) Vornel::Processor::getPortForAudioChannel (*processor, c, isInput);

            return node;
        }

        first += count;
    }

    return {};
}

bool PluginPatchesBase::getDeviceCell (int row, int column, int& deviceRow, int& deviceColumn) const
{
    if (midi)
        return false;

    int sourcePort = -1, destPort = -1;
    auto source = getNode (row, sourcePort, false, &deviceRow);
    auto dest = getNode (column, destPort, true, &deviceColumn);

    // The channel numbers within each I/O node serve as the interface's row and column; they are
    // written whenever the nodes are found, even when the result is false.
    return source != nullptr && dest != nullptr && source->isAudioIONode() && dest->isAudioIONode();
}

void PluginPatchesBase::toggleCell (int row, int column)
{
    // The connection changes below notify the rack's listeners, this grid among them: the busy
    // flag keeps it from rebuilding itself halfway through its own click.
    const juce::ScopedValueSetter<bool> busyWhileToggling (busy, true, false);

    int sourcePort = -1, destPort = -1;
    auto dest = getNode (column, destPort, true);
    auto source = getNode (row, sourcePort, false);

    // The port checks come first because a port of 0 or more means its node was found, so the
    // processor calls after them never see a null node.
    if (sourcePort < 0 || destPort < 0 || source->getProcessor() == nullptr || dest->getProcessor() == nullptr || graph == nullptr || ! matrix.isValidCell (row, column))
        return;

    int deviceRow = 0, deviceColumn = 0;

    if (getDeviceCell (row, column, deviceRow, deviceColumn))
    {
        if (controller == nullptr)
            return;

        auto device = controller->getCurrentDevice();
        auto deviceMatrix = deviceMatrixOf (device);

        // A channel the interface's matrix does not have is no crosspoint at all.
        if (! deviceMatrix.isValidCell (deviceRow, deviceColumn))
            return;

        // The device copy and the grid cell flip together, so the cell shows its new state without
        // waiting for a rebuild; the edited matrix is then handed back to the device.
        deviceMatrix.toggle (deviceRow, deviceColumn);
        matrix.toggle (row, column);
        device.setPatchMatrix (deviceMatrix);
    }
    else if (matrix.isConnected (row, column))
    {
        graph->removeConnection (source->nodeId, sourcePort, dest->nodeId, destPort);
        matrix.disconnect (row, column);
    }
    else if (graph->addConnection (source->nodeId, sourcePort, dest->nodeId, destPort))
    {
        matrix.connect (row, column);
    }

    repaint();
}

void PluginPatchesBase::paintMatrixCell (juce::Graphics& g, int width, int height, int row, int column)
{
    if (! matrix.isValidCell (row, column))
        return;

    const auto& image = matrix.isConnected (row, column) ? cellOn : cellOff;
    const auto iw = image.getWidth(), ih = image.getHeight();
    // The image is drawn at half its pixel size and centred in the cell: a 40 by 40 image in a 30
    // by 30 cell is drawn 20 by 20 at (5, 5).
    g.drawImage (image, (width - iw / 2) / 2, (height - ih / 2) / 2, iw / 2, ih / 2, 0, 0, iw, ih);
}

void PluginPatchesBase::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    auto* patchBay = findParentComponentOfClass<PluginMatrixComponent>();

    if (patchBay == nullptr)
        return;

    // The grid has no scroll bars: the lists scroll, and their scrolling moves the grid.
    for (auto* viewport : { patchBay->getOutputs()->getViewport(), patchBay->getInputs()->getViewport() })
        if (viewport != nullptr)
            viewport->mouseWheelMove (event.getEventRelativeTo (viewport), wheel);
}
