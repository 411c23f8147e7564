/*
 * Lists a graph node's audio inputs or outputs as rows and, on a right click, opens a GraphIOMenu
 * of the parent graph's other ports; the chosen item comes back asynchronously into
 * connectChannel. The processor pointer is read once from the node at construction, while rows are
 * counted from the node each time the list asks, so a null node or processor gives an empty list.
 */
#include "gui/host/AudioIOListBox.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "gui/host/GraphIOMenu.h"
#include "gui/look/ViewHelpers.h"

AudioIOListBox::AudioIOListBox (GraphNode::Ptr forNode, bool listInputs)
    : juce::ListBox ({}, nullptr)
    , node (std::move (forNode))
    , inputs (listInputs)
    , processor (node != nullptr ? node->getProcessor() : nullptr)
{
    // The list is its own model and detaches it again in the destructor.
    setModel (this);
}

AudioIOListBox::~AudioIOListBox()
{
    setModel (nullptr);
}

int AudioIOListBox::getNumRows()
{
    if (node == nullptr || processor == nullptr)
        return 0;

    return inputs ? node->getNumAudioInputs() : node->getNumAudioOutputs();
}

void AudioIOListBox::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // Rows are numbered from zero, so the first row reads "Input 0" or "Output 0".
    ViewHelpers::drawBasicTextRow ((inputs ? "Input " : "Output ") + juce::String (rowNumber), g, width, height, rowIsSelected, 10);
}

void AudioIOListBox::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        showMenuForRow (row);
}

std::unique_ptr<GraphIOMenu> AudioIOListBox::createMenu() const
{
    if (node == nullptr || node->getParentGraph() == nullptr)
        return {};

    // An input takes what other nodes put out, an output feeds their inputs.
    return std::make_unique<GraphIOMenu> (*node->getParentGraph(), node, inputs ? GraphIOMenu::showOutputs : GraphIOMenu::showInputs);
}

void AudioIOListBox::showMenuForRow (int row)
{
    std::shared_ptr<GraphIOMenu> menu = createMenu();

    if (menu == nullptr)
        return;

    // The menu outlives this call: its entries turn the chosen id into a port.
    juce::Component::SafePointer<AudioIOListBox> safeThis (this);
    menu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                         [safeThis, menu, row] (int itemId)
                         {
                             // The list may be deleted while the menu is open; the safe pointer
                             // then makes the choice do nothing.
                             if (safeThis != nullptr)
                                 safeThis->connectChannel (row, *menu, itemId);
                         });
}

bool AudioIOListBox::connectChannel (int row, const GraphIOMenu& menu, int itemId)
{
    GraphIOMenu::Entry entry;

    // Rejects a node without a processor, a row beyond the current channel count, which may have
    // changed since the menu opened, and an item the menu has no entry for.
    if (processor == nullptr || ! juce::isPositiveAndBelow (row, getNumRows()) || ! menu.getEntryForItem (itemId, entry))
        return false;

    auto* graph = node->getParentGraph();

    if (graph == nullptr)
        return false;

    const auto port = Vornel::Processor::getPortForAudioChannel (*processor, row, inputs);
    // For an inputs list, row 1 connects the entry's node and port to this node's port for channel
    // 1; for an outputs list the two ends are swapped.
    const auto sourceNode = inputs ? entry.nodeId : node->nodeId;
    const auto sourcePort = inputs ? entry.port : port;
    const auto destNode = inputs ? node->nodeId : entry.nodeId;
    const auto destPort = inputs ? port : entry.port;

    // Through the rack's graph controller when it fronts this graph, so that the patch bay and
    // everyone else watching the rack hear of the new connection.
    if (auto* app = ViewHelpers::findApplicationController (this))
        if (auto* engine = app->getEngineController())
            if (auto* controller = engine->getGraphController())
                if (&controller->getGraph() == graph)
                    return controller->addConnection (sourceNode, (int) sourcePort, destNode, (int) destPort);

    // Otherwise the connection goes straight to the graph, which may refuse it.
    return graph->addConnection (sourceNode, sourcePort, destNode, destPort);
}
