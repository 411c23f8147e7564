/*
 * Lays out the patch bay's four quadrants: the crosspoint grid at top right, the source list at
 * top left, the destination list at bottom right and an empty filler at bottom left.
 * stabilizeComponents attaches to the graph controller's change broadcasts and to the current
 * device's tree. Both kinds of notice lead to buildGrid, which fills the grid first and then sizes
 * and fills the two lists from it. stopListening detaches from both, and it runs before each new
 * attach and on destruction.
 */
#include "gui/host/PluginMatrixComponent.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "model/Tags.h"

PluginMatrixComponent::PluginMatrixComponent()
{
    setName ("Patch Bay");

    // The typed getters below find these components again by quadrant with dynamic_cast.
    layout.setQuadrantComponent (Vornel::QuadrantLayout::topRight, new PluginAudioPatches());
    layout.setQuadrantComponent (Vornel::QuadrantLayout::topLeft, new SourcesListBox());
    layout.setQuadrantComponent (Vornel::QuadrantLayout::bottomLeft, new juce::Component());
    layout.setQuadrantComponent (Vornel::QuadrantLayout::bottomRight, new DestinationsListBox());
    addAndMakeVisible (layout);

    setSize (440, 440);
}

PluginMatrixComponent::~PluginMatrixComponent()
{
    stopListening();
}

juce::Identifier PluginMatrixComponent::getType() const
{
    return Tags::patchBay;
}

PluginAudioPatches* PluginMatrixComponent::getPatches() const noexcept
{
    // Null if the quadrant holds a component of another type.
    return dynamic_cast<PluginAudioPatches*> (layout.getQauadrantComponent (Vornel::QuadrantLayout::topRight));
}

DestinationsListBox* PluginMatrixComponent::getInputs() const noexcept
{
    return dynamic_cast<DestinationsListBox*> (layout.getQauadrantComponent (Vornel::QuadrantLayout::bottomRight));
}

SourcesListBox* PluginMatrixComponent::getOutputs() const noexcept
{
    return dynamic_cast<SourcesListBox*> (layout.getQauadrantComponent (Vornel::QuadrantLayout::topLeft));
}

void PluginMatrixComponent::stopListening()
{
    if (listenedTo != nullptr)
        listenedTo->removeChangeListener (this);

    listenedTo = nullptr;
    device.removeListener (this);
    device = {};
}

void PluginMatrixComponent::stabilizeComponents()
{
    // Detaching first keeps a second call from registering this component twice with the same
    // graph or device.
    stopListening();

    if (auto* controller = getApplicationController())
    {
        // The interface's own crosspoints make no graph change: the grid hears of them here.
        device = controller->getCurrentDevice().node();
        device.addListener (this);

        if (auto* engine = controller->getEngineController())
        {
            if (auto* graph = engine->getGraphController())
            {
                graph->addChangeListener (this);
                listenedTo = graph;
            }
        }
    }

    buildGrid();
}

void PluginMatrixComponent::buildGrid()
{
    auto* controller = getApplicationController();
    auto* grid = getPatches();

    if (controller == nullptr || grid == nullptr)
        return;

    // The grid is built first because both lists take their nodes and row heights from it.
    grid->buildGrid (controller);

    juce::StringArray inputNames, outputNames;

    if (auto* engine = controller->getEngineController())
        engine->getAudioIONames (inputNames, outputNames);

    if (auto* destinations = getInputs())
    {
        destinations->setIONames (inputNames, outputNames);
        // The destination list runs along the grid's columns, so its row height is the cell width;
        // the source list runs along the rows and uses the cell height.
        destinations->setRowHeight (grid->getCellWidth());
        destinations->setNodes (grid->getDestinationNodes());
    }

    if (auto* sources = getOutputs())
    {
        sources->setIONames (inputNames, outputNames);
        sources->setRowHeight (grid->getCellHeight());
        sources->setNodes (grid->getSourceNodes());
    }
}

void PluginMatrixComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    buildGrid();
}

void PluginMatrixComponent::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // Only a matrix child added directly under the followed device node causes a rebuild; any
    // other addition is ignored.
    if (parent == device && child.hasType (Tags::matrix))
        buildGrid();
}

void PluginMatrixComponent::resized()
{
    layout.setBounds (getLocalBounds());
}
