/*
 * Draws one graph node as a block on a graph editor canvas, with a pin per port along the top for
 * inputs and along the bottom for outputs. update reads the node's processor through the canvas's
 * graph controller, sizes the block from its name and port counts, centres it at the position
 * stored as fractions of the parent's size, and remakes the pins when the counts change. Dragging
 * writes fractional positions back and refreshes the canvas; mouseUp sends one change message when
 * a drag ends. The menu removes or disconnects the node and embeds or opens its editor.
 */
#include "gui/host/FilterComponent.h"

#include "gui/host/GraphEditorBase.h"
#include "gui/host/PinComponent.h"
#include "gui/host/PluginWindow.h"

namespace
{
/** Names wider than this take two lines on a block of a fixed width. */
constexpr int maxNameWidth = 300;

/** The strip above an embedded editor. */
constexpr int titleHeight = 20;

/** An audio port's channel name as its bus calls it ("Left", "Right"), else "Input n" or
    "Output n" after its channel, or after its port number for ports of other types.
*/
juce::String describePort (Vornel::Processor& processor, juce::uint32 port, bool isInput)
{
    const auto prefix = juce::String (isInput ? "Input " : "Output ");

    // Ports that are not audio are numbered by port: port 4 gives "Input 5".
    if (processor.getPortType (port) != Vornel::PortType::Audio)
        return prefix + juce::String (port + 1);

    // An output's port number counts the inputs too: the channel is what has a name.
    const auto channel = processor.getChannelPort (port);
    int busIndex = 0;
    const auto channelInBus = processor.getOffsetInBusBufferForAbsoluteChannelIndex (isInput, channel, busIndex);

    if (auto* bus = processor.getBus (isInput, busIndex); bus != nullptr && channelInBus >= 0)
    {
        const auto& layout = bus->getCurrentLayout();
        const auto type = layout.getTypeOfChannel (channelInBus);

        // Only named channel types are used; unknown and discrete channels fall back to a number,
        // so the first channel of a stereo bus reads "Left".
        if (type != juce::AudioChannelSet::unknown && type < juce::AudioChannelSet::discreteChannel0)
            return juce::AudioChannelSet::getChannelTypeName (type);
    }

    // Numbered by channel, so channel 0 gives "Input 1" or "Output 1".
    return prefix + juce::String (channel + 1);
}
} // namespace

FilterComponent::FilterComponent (GraphEditorBase& c, juce::uint32 id)
    : canvas (c)
    , nodeId (id)
{
    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 3, { 0, 1 }));
    setComponentEffect (&shadow);
}

FilterComponent::~FilterComponent() = default;

GraphNode::Ptr FilterComponent::findNode() const
{
    // Looked up each time, so it gives null once the node has left the graph.
    return canvas.getGraphController().getNodeForId (nodeId);
}

PinComponent* FilterComponent::getPin (int port, bool isInput) const
{
    for (auto* pin : pins)
        if (pin->getPort() == port && pin->isInput() == isInput)
            return pin;

    return nullptr;
}

bool FilterComponent::update()
{
    const auto node = findNode();
    auto* processor = node != nullptr ? node->getProcessor() : nullptr;

    if (processor == nullptr)
        return false;

    const auto numPorts = processor->getNumPorts();
    int ins = 0, outs = 0;

    // Each port increments either the input or the output count.
    for (juce::uint32 port = 0; port < numPorts; ++port)
        ++(processor->isPortInput (port) ? ins : outs);

    const auto name = processor->getName();
    const auto textWidth = font.getStringWidth (name);
    const auto wideName = textWidth > maxNameWidth;

    // With 3 inputs, 2 outputs and an 80-pixel name: max(100, 80, 96) = 100 wide; a 400-pixel name
    // makes it 316 wide and 100 high.
    auto width = juce::jmax (100, juce::jmax (ins, outs) * 20 + 20, wideName ? maxNameWidth + 16 : textWidth + 16);
    auto height = wideName ? 100 : 60;

    if (embeddedEditor != nullptr)
    {
        width = juce::jmax (width, embeddedEditor->getWidth() + 8);
        // An embedded editor sits under the title strip, between the two rows of pins.
        height = juce::jmax (height, embeddedEditor->getHeight() + 2 * pinSize + titleHeight);
    }

    setName (name);
    setSize (width, height);

    if (auto* parent = getParentComponent())
    {
        double x = 0.0, y = 0.0;
        canvas.getGraphController().getNodePosition ((int) nodeId, x, y);
        // Stored positions are fractions of the parent's size, so (0.5, 0.5) centres the block.
        setCentrePosition (juce::roundToInt (x * parent->getWidth()), juce::roundToInt (y * parent->getHeight()));
    }

    // Pins are remade only when the input or output count changes.
    if (ins != numInputs || outs != numOutputs)
    {
        numInputs = ins;
        numOutputs = outs;
        pins.clear();

        for (juce::uint32 port = 0; port < numPorts; ++port)
        {
            const auto isInput = processor->isPortInput (port);
            auto* pin = pins.add (std::make_unique<PinComponent> (canvas, nodeId, (int) port, isInput, processor->getPortType (port),
                                                                  describePort (*processor, port, isInput)));
            addAndMakeVisible (pin);
        }

        // Lays out the new pins at once.
        resized();
    }

    return true;
}

//==============================================================================
juce::PopupMenu FilterComponent::createMenu() const
{
    juce::PopupMenu menu;
    const auto node = findNode();

    // A disabled entry that only informs, shown for nodes that are not subgraphs.
    if (node != nullptr && ! node->isSubgraph())
        menu.addItem (notASubgraphItem, "Not a subgraph", false);

    menu.addItem (removeItem, "Remove this block...");
    menu.addItem (disconnectItem, "Disconnect all ports");
    menu.addSeparator();
    menu.addItem (embedEditorItem, "Embed plugin UI", true, embeddedEditor != nullptr);
    menu.addItem (showEditorItem, "Show plugin UI");
    menu.addItem (showGenericEditorItem, "Show generic UI");
    return menu;
}

void FilterComponent::menuItemChosen (int result)
{
    auto& controller = canvas.getGraphController();

    switch (result)
    {
        case removeItem:
            // Repeated until no window remains for this node, since more than one can be open.
            while (PluginWindow::getWindowFor (nodeId) != nullptr)
                PluginWindow::closeCurrentlyOpenWindowsFor (nodeId);

            // The embedded editor is closed before the node is removed, so it does not outlive it.
            if (embeddedEditor != nullptr)
                toggleEmbeddedEditor();

            controller.removeFilter (nodeId);
            break;

        case disconnectItem:
            controller.disconnectFilter (nodeId);
            break;

        case embedEditorItem:
            toggleEmbeddedEditor();
            break;

        case showEditorItem:
        case showGenericEditorItem:
            if (auto* window = canvas.getOrCreateWindowForNode (findNode(), result == showGenericEditorItem))
                window->toFront (true);

            break;

        default:
            break;
    }
}

void FilterComponent::toggleEmbeddedEditor()
{
    if (embeddedEditor != nullptr)
    {
        // The editor is released before the node reference that keeps its node alive.
        embeddedEditor.reset();
        embeddedNode = nullptr;
    }
    else if (auto node = findNode())
    {
        embeddedEditor = PluginWindow::createEditorFor (*node);

        if (embeddedEditor != nullptr)
        {
            embeddedNode = node;
            addAndMakeVisible (*embeddedEditor);
        }
    }

    // The block is resized to fit the editor or shrinks back, and the canvas is refreshed so its
    // other components follow.
    update();
    resized();
    canvas.updateComponents();
}

//==============================================================================
void FilterComponent::paint (juce::Graphics& g)
{
    // The body is inset 4 pixels at the sides and one pin size at top and bottom, leaving room for
    // the pins.
    const auto body = juce::Rectangle<float> (4.0f, (float) pinSize, (float) getWidth() - 8.0f, (float) getHeight() - 2.0f * pinSize);
    g.setColour (juce::Colours::lightgrey);
    g.fillRect (body);
    g.setColour (juce::Colours::grey);
    g.drawRect (body, 1.0f);

    g.setColour (juce::Colours::black);
    g.setFont (font);
    // Over an embedded editor the name keeps a strip of its own, where the block can be held.
    if (embeddedEditor != nullptr)
        g.drawFittedText (getName(), juce::Rectangle<int> (4, pinSize, getWidth() - 8, titleHeight), juce::Justification::centred, 1);
    else
        g.drawFittedText (getName(), getLocalBounds().reduced (4, 2), juce::Justification::centred, 2);
}

void FilterComponent::resized()
{
    int input = 0, output = 0;

    for (auto* pin : pins)
    {
        const auto isInput = pin->isInput();
        const auto index = isInput ? input++ : output++;
        const auto count = isInput ? numInputs : numOutputs;
        // Pins are spread evenly: three inputs on a 100-pixel block are centred at 25, 50 and 75.
        const auto centreX = getWidth() * (index + 1) / (count + 1);
        pin->setBounds (centreX - pinSize / 2, isInput ? 0 : getHeight() - pinSize, pinSize, pinSize);
    }

    if (embeddedEditor != nullptr)
        embeddedEditor->setTopLeftPosition (4, pinSize + titleHeight);
}

bool FilterComponent::hitTest (int x, int y)
{
    for (auto* pin : pins)
        if (pin->getBounds().contains (x, y))
            return true;

    // Outside the pins only the body takes clicks, so the margins pass them to what lies beneath.
    return x > 2 && x < getWidth() - 6 && y >= pinSize && y < getHeight() - pinSize;
}

void FilterComponent::mouseDown (const juce::MouseEvent& event)
{
    // Kept in screen coordinates, since the block moves during the drag.
    originalPosition = localPointToGlobal (juce::Point<int>());
    toFront (true);

    if (! event.mods.isPopupMenu())
        return;

    // The SafePointer makes a choice that arrives after this block was deleted do nothing.
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                [safe = juce::Component::SafePointer<FilterComponent> (this)] (int result)
                                {
                                    if (safe != nullptr)
                                        safe->menuItemChosen (result);
                                });
}

void FilterComponent::mouseDrag (const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();

    if (event.mods.isPopupMenu() || parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0)
        return;

    const auto topLeft = parent->getLocalPoint (nullptr, originalPosition + event.getOffsetFromDragStart());
    // Parent 1000 wide, block 100 wide at x 400: the centre is stored as (400 + 50) / 1000 = 0.45.
    canvas.getGraphController().setNodePosition ((int) nodeId, (topLeft.x + getWidth() / 2) / (double) parent->getWidth(),
                                                 (topLeft.y + getHeight() / 2) / (double) parent->getHeight());
    canvas.updateComponents();
}

void FilterComponent::mouseUp (const juce::MouseEvent& event)
{
    // One change message per drag instead of one per move; a double-click without dragging opens
    // the editor window.
    if (event.mouseWasDraggedSinceMouseDown())
        canvas.getGraphController().sendChangeMessage();
    else if (event.getNumberOfClicks() == 2)
        if (auto* window = canvas.getOrCreateWindowForNode (findNode(), false))
            window->toFront (true);
}
