/*
 * Drives the graph editor's canvas the way a user would and checks that the graph controller and
 * the editor's components agree afterwards. Mouse events are sent through the window's peer, and
 * popup-menu items are chosen through their accessibility handlers. SetUp inserts the test gain
 * and opens a GraphEditorWindow through the window manager. It then checks that the canvas is
 * 640x360 and puts every block at a fixed fraction of it, so each test can work out pixel points
 * from fractions. Without a display every test is skipped, and TearDown closes menus, modals and
 * plug-in windows before the rack fixture goes.
 */
#include "HostMouse.h"
#include "RackTestSupport.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "gui/host/ConnectorComponent.h"
#include "gui/host/FilterComponent.h"
#include "gui/host/GraphEditorComponent.h"
#include "gui/host/GraphEditorWindow.h"
#include "gui/host/PinComponent.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/AudioPluginComponent.h"

// The graph editor in its window over an active rack holding our VST3 gain (2 in, 2 out), wired
// in between the audio input and output nodes; every block is put in a place of its own, and
// the mouse reaches the editor through its window, as the display's would.

namespace
{
/** A subgraph that goes by any name. */
class NamedGraph : public GraphProcessor
{
public:
    explicit NamedGraph (const juce::String& n)
        : name (n)
    {
    }

    // Returns the text given at construction, which the name-width test uses to give a block a
    // title of a chosen width.
    const juce::String getName() const override { return name; }

private:
    juce::String name;
};

/** The first component under a window (menus included) that offers itself by that text. */
juce::AccessibilityHandler* findMenuItem (juce::Component& component, const juce::String& text)
{
    // Only a component on screen can match, so items of a menu that is hidden or closing are
    // passed over. The search is depth first and returns the first match in child order.
    if (component.isShowing())
        if (auto* handler = component.getAccessibilityHandler())
            if (handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
                return handler;

    for (auto* child : component.getChildren())
        if (auto* found = findMenuItem (*child, text))
            return found;

    return nullptr;
}

/** Chooses an item of the menu on the screen, as a screen reader would. */
bool chooseMenuItem (const juce::String& text)
{
    juce::AccessibilityHandler* item = nullptr;

    // Menus are searched for among every desktop component, because JUCE normally puts a popup
    // menu on the desktop as a window of its own. The search is polled for up to 2000 ms while the
    // message loop runs, since a menu or submenu appears asynchronously.
    qwtest::runMessageLoopUntil ([&]
                                 {
                                     auto& desktop = juce::Desktop::getInstance();

                                     // Stops at the first desktop component that holds a match.
                                     for (int i = 0; i < desktop.getNumComponents() && item == nullptr; ++i)
                                         item = findMenuItem (*desktop.getComponent (i), text);

                                     return item != nullptr; },
                                 2000);

    // A timeout returns false rather than failing, so callers can open the menu again and retry.
    if (item == nullptr)
        return false;

    // Focusing it first stops the menu from following the display's real pointer meanwhile.
    item->getActions().invoke (juce::AccessibilityActionType::focus);
    item->getActions().invoke (juce::AccessibilityActionType::press);
    // Runs pending messages so that the menu's result has been handled before the caller checks
    // the graph.
    qwtest::runMessageLoopFor (50);
    return true;
}
} // namespace

class GraphEditorTest : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();

        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        gain = insertTestGain();
        ASSERT_NE (gain, nullptr);

        window = openWindow();
        ASSERT_NE (window, nullptr);
        ASSERT_NE (editor(), nullptr);
        // The positions below and the pixel expectations in the tests are all derived from this
        // size: for example, 0.5, 0.5 is the centre (320, 180), and 0.2, 0.8 is (128, 288).
        ASSERT_EQ (juce::Rectangle<int> (640, 360), editor()->getLocalBounds());

        // The audio input goes top left, the gain in the centre, the audio output bottom right,
        // MIDI input bottom left and MIDI output top right, so no two blocks or their pins
        // overlap.
        place (in(), 0.2, 0.2);
        place (gain.get(), 0.5, 0.5);
        place (out(), 0.8, 0.8);
        place (ioNode (GraphProcessor::AudioGraphIOProcessor::MidiInput), 0.2, 0.8);
        place (ioNode (GraphProcessor::AudioGraphIOProcessor::MidiOutput), 0.8, 0.2);
    }

    void TearDown() override
    {
        // Menus, modal dialogs and plug-in windows are closed first, while the rack and its nodes
        // still exist.
        juce::PopupMenu::dismissAllActiveMenus();
        hosttest::dismissModals();
        PluginWindow::closeAllCurrentlyOpenWindows();
        RackFixture::TearDown();
    }

    /** A new window, as the graph-editor command opens one. */
    GraphEditorWindow* openWindow()
    {
        // The window manager takes ownership of the new window. The pointer it returns is cast
        // back to GraphEditorWindow because it is the window made here.
        return static_cast<GraphEditorWindow*> (controller->getWindowManager()->presentWindow (
            std::unique_ptr<WindowManager::Window> (std::make_unique<GraphEditorWindow> (*controller)), WindowManager::plainWindow));
    }

    GraphEditorComponent* editor() const { return window->getGraphEditor(); }
    GraphController& graphController() const { return *rack().getGraphController(); }

    GraphNode* in() const { return graph().getAudioInputNode(); }
    GraphNode* out() const { return graph().getAudioOutputNode(); }

    // Returns the first node whose processor is an AudioGraphIOProcessor of the given type. If
    // there is none, a non-fatal failure is recorded and null is returned, and place's assertion
    // then ends that helper.
    GraphNode* ioNode (GraphProcessor::AudioGraphIOProcessor::IODeviceType type) const
    {
        for (int i = 0; i < graph().getNumNodes(); ++i)
            if (auto* io = dynamic_cast<GraphProcessor::AudioGraphIOProcessor*> (graph().getNode (i)->getProcessor()))
                if (io->getType() == type)
                    return graph().getNode (i);

        ADD_FAILURE() << "no IO node of type " << type;
        return nullptr;
    }

    // Positions are fractions of the canvas. ASSERT_NE in a void helper returns only from the
    // helper and not from the test. updateComponents moves the block at once rather than at a
    // later refresh.
    void place (GraphNode* node, double x, double y)
    {
        ASSERT_NE (node, nullptr);
        graphController().setNodePosition ((int) node->nodeId, x, y);
        editor()->updateComponents();
    }

    // Null-safe: a null node, or a node with no block on the canvas, gives null.
    FilterComponent* block (const GraphNode* node) const { return node != nullptr ? editor()->getComponentForFilter (node->nodeId) : nullptr; }

    /** The centre of a node's pin on the canvas, checked to be what the mouse meets there. */
    juce::Point<int> pinCentre (const GraphNode* node, int port, bool isInput) const
    {
        juce::Point<float> centre;
        // getPinPosition fills centre and reports whether the pin exists. EXPECT lets the test go
        // on, with the origin as the point, so the failure is reported with the port.
        EXPECT_TRUE (node != nullptr && editor()->getPinPosition (node->nodeId, port, isInput, centre)) << port;
        const auto at = centre.roundToInt();
        // The hit test at that point must land on a pin, so a drag that starts here cannot catch a
        // wire or block lying on top of it instead.
        EXPECT_NE (nullptr, dynamic_cast<PinComponent*> (editor()->getComponentAt (at))) << "something covers pin " << port;
        return at;
    }

    /** One mouse event at a point of the canvas, through the window. */
    void mouse (juce::Point<int> at, juce::ModifierKeys mods)
    {
        // Events go to the top-level peer in its own coordinates, so JUCE does the hit testing and
        // routing as it would for a real pointer.
        auto* peer = editor()->getPeer();
        ASSERT_NE (nullptr, peer);
        // One clock is shared by every call, and each event moves it forward a second, so
        // consecutive presses are never taken as a double click.
        static juce::int64 time = juce::Time::currentTimeMillis();
        time += 1000;
        using Source = juce::MouseInputSource;
        peer->handleMouseEvent (Source::InputSourceType::mouse, peer->getComponent().getLocalPoint (editor(), at).toFloat(), mods,
                                Source::defaultPressure, Source::defaultOrientation, time);
    }

    /** Opens a menu at a point, then takes the pointer to the canvas's far corner, where no item
        it rests on can take over from the ones the test chooses.
    */
    void rightClick (juce::Point<int> at)
    {
        // A menu closes when no window of the program has the focus: with no window manager on
        // the test display, nothing gives it to the editor's window but the editor itself.
        editor()->getPeer()->grabFocus();
        // Moves the pointer, presses the right button, releases it, then moves to the opposite
        // corner. From (200, 100) it goes to (639, 359); from (560, 300) it goes to (0, 0).
        mouse (at, {});
        mouse (at, juce::ModifierKeys::rightButtonModifier);
        mouse (at, {});
        mouse ({ at.x < 320 ? 639 : 0, at.y < 180 ? 359 : 0 }, {});
    }

    /** An mda delay appended to the rack and wired in, its block above the gain's. */
    GraphNode::Ptr insertDelayBlock()
    {
        // Placed at 0.5, 0.2, the delay's block is centred near (320, 72), above the gain's at
        // (320, 180).
        auto effect = insertMda ("Delay");

        if (effect != nullptr)
            place (effect.get(), 0.5, 0.2);

        // Lets queued updates reach the editor before the caller looks at its components.
        qwtest::runMessageLoopFor (20);
        return effect;
    }

    /** Presses the left button at one point, moves to the other in steps and lets go there. */
    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        // Hovers, presses, then moves in four equal steps. From (0, 0) to (100, 40) the pointer
        // passes (25, 10), (50, 20), (75, 30) and (100, 40), and the button is released at the end
        // point.
        const auto left = juce::ModifierKeys::leftButtonModifier;
        mouse (from, {});
        mouse (from, left);

        for (int step = 1; step <= 4; ++step)
            mouse (from + (to - from) * step / 4, left);

        mouse (to, {});
        qwtest::runMessageLoopFor (20);
    }

    bool connected (const GraphNode* source, int sourcePort, const GraphNode* dest, int destPort) const
    {
        // Asks the graph controller rather than the editor, so the result reflects the graph
        // itself.
        return graphController().getConnectionBetween (source->nodeId, sourcePort, dest->nodeId, destPort) != nullptr;
    }

    // The fixture's reference to the inserted gain node; tests may set it to null once the node is
    // removed.
    GraphNode::Ptr gain;
    // Owned by the window manager; the fixture only keeps the pointer.
    GraphEditorWindow* window = nullptr;
};

TEST_F (GraphEditorTest, APluginFromTheCanvasMenuIsCentredWhereTheMenuOpened)
{
    // Registering the gain's description puts it in the known plug-ins that the canvas menu
    // offers.
    const auto description = describe ("VST3", testGainFile());
    world->getPlugins().availablePlugins().addType (description);

    // One point in each half of the canvas, so rightClick moves the pointer to a different far
    // corner each time.
    const juce::Point<int> places[] = { { 200, 100 }, { 560, 300 } };

    for (const auto at : places)
    {
        const auto before = graph().getNumNodes();
        // The known plug-ins are grouped by their maker. The test display has no window manager
        // to keep the focus where it was, and a menu that sees no focused window closes: a menu
        // that went away before its submenu was used is opened again.
        bool chosen = false;

        // Up to three attempts; each one closes any leftover menu, opens a new one, and chooses
        // the maker's submenu and then the plug-in.
        for (int attempt = 0; attempt < 3 && ! chosen; ++attempt)
        {
            juce::PopupMenu::dismissAllActiveMenus();
            rightClick (at);
            chosen = chooseMenuItem (description.manufacturerName) && chooseMenuItem (description.name);
        }

        ASSERT_TRUE (chosen) << "no menu at " << at.toString();
        // The node is added asynchronously, so the test waits up to 2000 ms for the node count to
        // rise by one.
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return graph().getNumNodes() == before + 1; },
                                                  2000));

        // The new node is appended, so it is at the old count's index.
        auto* node = graph().getNode (before);
        double x = 0, y = 0;
        graphController().getNodePosition ((int) node->nodeId, x, y);
        // The stored position is the click point as a fraction of the canvas: 200 / 640 = 0.3125,
        // and 100 / 360 is about 0.278.
        EXPECT_DOUBLE_EQ (at.x / 640.0, x);
        EXPECT_DOUBLE_EQ (at.y / 360.0, y);
        ASSERT_NE (nullptr, block (node));
        EXPECT_EQ (at, block (node)->getBounds().getCentre());
    }
}

TEST_F (GraphEditorTest, AWireDroppedOnAPinConnectsOnlyWhatTheGraphAllows)
{
    auto* midiIn = ioNode (GraphProcessor::AudioGraphIOProcessor::MidiInput);
    auto* midiOut = ioNode (GraphProcessor::AudioGraphIOProcessor::MidiOutput);
    // The port of the gain's first audio output channel; output ports are numbered after the
    // inputs.
    const auto gainOutput = (int) Vornel::Processor::getPortForAudioChannel (*gain->getProcessor(), 0, false);

    const struct
    {
        GraphNode* from;
        int fromPort;
        bool fromInput;
        GraphNode* to;
        int toPort;
        bool toInput;
        bool connects;
    } cases[] = {
        { gain.get(), gainOutput, false, midiOut, 0, true, false }, // audio output onto a MIDI input
        { midiIn, 0, false, out(), 1, true, false },                // MIDI output onto an audio input
        { in(), 0, false, out(), 1, true, true },
        { out(), 0, true, in(), 1, false, true }, // drawn from the input end
    };

    for (const auto& c : cases)
    {
        const auto before = graph().getNumConnections();
        drag (pinCentre (c.from, c.fromPort, c.fromInput), pinCentre (c.to, c.toPort, c.toInput));

        // When a drag starts on an input pin, the connection runs from the pin it is dropped on to
        // the pin it started from. So the last case expects the audio input's port 1 connected to
        // the audio output's port 0.
        const auto* source = c.fromInput ? c.to : c.from;
        const auto* dest = c.fromInput ? c.from : c.to;
        const auto sourcePort = c.fromInput ? c.toPort : c.fromPort;
        const auto destPort = c.fromInput ? c.fromPort : c.toPort;
        EXPECT_EQ (c.connects, connected (source, sourcePort, dest, destPort)) << source->getProcessor()->getName() << " > " << dest->getProcessor()->getName();
        EXPECT_EQ (before + (c.connects ? 1 : 0), graph().getNumConnections());
        // No wire is left following the pointer once the button is up, whether or not the drop
        // connected.
        EXPECT_EQ (nullptr, editor()->getDraggingConnector());

        qwtest::runMessageLoopFor (20);
        // After the refresh, the editor has exactly one connector component for each graph
        // connection.
        EXPECT_EQ (graph().getNumConnections(), editor()->getNumConnectorComponents()) << "one wire per connection";
    }
}

TEST_F (GraphEditorTest, AWireDraggedOffItsInputLeavesTheGraphOrMovesToTheInputItIsDroppedOn)
{
    const auto gainOutput = (int) Vornel::Processor::getPortForAudioChannel (*gain->getProcessor(), 0, false);

    const struct
    {
        const char* dropped;
        bool onPin;
    } cases[] = { { "on the empty canvas", false }, { "on the other input", true } };

    for (const auto& c : cases)
    {
        // Each case starts from the same wiring: gain channel 0 goes to output input 0, and
        // nothing goes to output input 1.
        graphController().addConnection (gain->nodeId, gainOutput, out()->nodeId, 0);
        graphController().removeConnection (gain->nodeId, gainOutput, out()->nodeId, 1);
        qwtest::runMessageLoopFor (20);
        ASSERT_TRUE (connected (gain.get(), gainOutput, out(), 0));

        // Grab the wire a little way up from its input end.
        auto* connection = graphController().getConnectionBetween (gain->nodeId, gainOutput, out()->nodeId, 0);
        auto* wire = editor()->getComponentForConnection (*connection);
        ASSERT_NE (wire, nullptr);
        juce::Point<int> grip;

        // Walks from the input end toward the output end, 5 % to 50 % of the way along in 1 %
        // steps, and keeps the first point whose hit test is the wire itself. The origin stands
        // for "not found".
        for (float t = 0.05f; t < 0.5f && grip.isOrigin(); t += 0.01f)
        {
            const auto candidate = (wire->getEndPoint() + (wire->getStartPoint() - wire->getEndPoint()) * t).roundToInt();

            if (editor()->getComponentAt (candidate) == wire)
                grip = candidate;
        }

        ASSERT_FALSE (grip.isOrigin()) << "the wire cannot be grabbed";

        // The fallback point lies near the top-right corner, away from every placed block and pin,
        // on empty canvas.
        const auto target = c.onPin ? pinCentre (out(), 1, true) : juce::Point<int> (620, 20);
        drag (grip, target);

        // Either way the wire leaves input 0. It reaches input 1 only when it is dropped on that
        // pin.
        EXPECT_FALSE (connected (gain.get(), gainOutput, out(), 0)) << c.dropped;
        EXPECT_EQ (c.onPin, connected (gain.get(), gainOutput, out(), 1)) << c.dropped;
        EXPECT_EQ (nullptr, editor()->getDraggingConnector());

        qwtest::runMessageLoopFor (20);
        // A dropped wire leaves no stale connector component behind.
        EXPECT_EQ (graph().getNumConnections(), editor()->getNumConnectorComponents()) << c.dropped;
    }
}

TEST_F (GraphEditorTest, ABlockFitsItsNameUpToThreeHundredPixelsAndWrapsAWiderOne)
{
    // Name widths are measured in 13 pt bold, the font the block sizes are checked against.
    const juce::Font font (13.0f, juce::Font::bold);

    const struct
    {
        int nameWidth;
        int width, height;
    } cases[] = { { 400, 316, 100 }, { 301, 316, 100 }, { 200, -1, 60 }, { 20, 100, 60 } };

    for (const auto& c : cases)
    {
        juce::String name;

        // Adds "m" characters with a space after every third, giving "mmm mmm m…", so a long name
        // has places to wrap. It stops at the first length that reaches the target width.
        while (font.getStringWidth (name) < c.nameWidth)
            name << (name.length() % 4 == 3 ? " " : "m");

        auto* node = graph().addNode (new NamedGraph (name));
        ASSERT_NE (node, nullptr);
        place (node, 0.5, 0.2);

        const auto nameWidth = font.getStringWidth (name);
        auto* filter = block (node);
        ASSERT_NE (filter, nullptr);
        // With no fixed width the expected one is derived: a name 204 px wide needs a block 220 px
        // wide.
        EXPECT_EQ (c.width > 0 ? c.width : nameWidth + 16, filter->getWidth()) << nameWidth;
        EXPECT_EQ (c.height, filter->getHeight()) << nameWidth;
        EXPECT_EQ (name, filter->getName());

        // Removing the node and refreshing leaves the canvas as it was for the next case.
        graph().removeNode (node->nodeId);
        editor()->updateComponents();
    }
}

TEST_F (GraphEditorTest, ANodeRemovedElsewhereLeavesWithItsWiresAtTheNextRefresh)
{
    const struct
    {
        const char* how;
        bool throughTheRack;
    } cases[] = { { "through the rack", true }, { "straight from the graph", false } };

    for (const auto& c : cases)
    {
        auto effect = insertDelayBlock();
        ASSERT_NE (effect, nullptr);
        ASSERT_NE (nullptr, block (effect.get()));
        ASSERT_GT (connectionsOf (effect->nodeId), 0);
        const auto wires = editor()->getNumConnectorComponents();
        const auto itsWires = connectionsOf (effect->nodeId);

        if (c.throughTheRack)
        {
            // A list holding only the gain replaces the rack's effects, which drops the delay from
            // the rack.
            juce::ReferenceCountedArray<GraphNode> rest;
            rest.add (gain);
            rack().swapEffectsList (rest);
            qwtest::runMessageLoopFor (20);
        }
        else
        {
            graph().removeNode (effect->nodeId);
            // With the node taken straight out of the graph, the editor learns of it only when the
            // window refreshes.
            window->stabilizeContent();
        }

        EXPECT_EQ (nullptr, block (effect.get())) << c.how;
        EXPECT_NE (nullptr, block (gain.get())) << c.how;
        EXPECT_EQ (graph().getNumNodes(), editor()->getNumFilterComponents()) << c.how;
        EXPECT_EQ (graph().getNumConnections(), editor()->getNumConnectorComponents()) << c.how;
        // The count of wires falls by the delay's own wires, with room for at most two new ones
        // that join the delay's former neighbours.
        EXPECT_LE (editor()->getNumConnectorComponents(), wires - itsWires + 2) << c.how;

        // Run before the next case inserts another delay.
        rack().stabilizeEffectsList();
    }
}

TEST_F (GraphEditorTest, NodesNeverPlacedAndTheRacksEffectsAtTheCornerGetPlacesOfTheirOwn)
{
    auto delay = insertMda ("Delay");
    auto overdrive = insertMda ("Overdrive");
    ASSERT_TRUE (delay != nullptr && overdrive != nullptr);
    // The delay and the gain are both put at the top-left corner, where they would sit on one
    // another.
    graphController().setNodePosition ((int) delay->nodeId, 0.0, 0.0);
    graphController().setNodePosition ((int) gain->nodeId, 0.0, 0.0);
    graphController().setNodePosition ((int) overdrive->nodeId, 0.5, 0.97);

    // Clears the properties of the audio and MIDI IO nodes, which stand here for nodes never
    // placed.
    for (int i = 0; i < graph().getNumNodes(); ++i)
        if (auto* node = graph().getNode (i); node->isAudioIONode() || node->isMidiIONode())
            node->properties.clear();

    // A fresh window lays every block out from the stored positions alone.
    auto* another = openWindow();
    auto* canvas = another->getGraphEditor();
    ASSERT_EQ (graph().getNumNodes(), canvas->getNumFilterComponents());

    for (int i = 0; i < canvas->getNumFilterComponents(); ++i)
    {
        const auto bounds = canvas->getFilterComponent (i)->getBounds();
        // Each block's centre is checked to lie on the canvas. Then each pair is compared once,
        // through j < i, to show that no two blocks overlap.
        EXPECT_TRUE (canvas->getLocalBounds().contains (bounds.getCentre())) << bounds.toString();

        for (int j = 0; j < i; ++j)
            EXPECT_FALSE (bounds.intersects (canvas->getFilterComponent (j)->getBounds()))
                << canvas->getFilterComponent (i)->getName() << " " << bounds.toString() << " on " << canvas->getFilterComponent (j)->getName() << " "
                << canvas->getFilterComponent (j)->getBounds().toString();
    }

    // The overdrive keeps its stored place: 0.5 × 640 = 320 and 0.97 × 360 = 349.2, which rounds
    // to 349.
    EXPECT_EQ (juce::Point<int> (320, 349), canvas->getComponentForFilter (overdrive->nodeId)->getBounds().getCentre()) << "a placed node stays";
}

TEST_F (GraphEditorTest, TheBlockMenuDisconnectsOrRemovesTheNode)
{
    const struct
    {
        const char* item;
        bool removes;
    } cases[] = { { "Disconnect all ports", false }, { "Remove this block...", true } };

    for (const auto& c : cases)
    {
        auto effect = insertDelayBlock();
        ASSERT_NE (effect, nullptr);
        ASSERT_GT (connectionsOf (effect->nodeId), 0);

        rightClick (block (effect.get())->getBounds().getCentre());
        ASSERT_TRUE (chooseMenuItem (c.item));

        EXPECT_EQ (0, connectionsOf (effect->nodeId)) << c.item;
        EXPECT_EQ (c.removes, graph().getNodeForId (effect->nodeId) == nullptr) << c.item;
        EXPECT_EQ (c.removes, block (effect.get()) == nullptr) << c.item;
        EXPECT_EQ (graph().getNumConnections(), editor()->getNumConnectorComponents()) << c.item;

        // A node that was only disconnected is removed here, so each case starts with a single
        // delay.
        if (! c.removes)
            graphController().removeFilter (effect->nodeId);

        rack().stabilizeEffectsList();
        qwtest::runMessageLoopFor (20);
    }
}

TEST_F (GraphEditorTest, PinsNameTheChannelOfTheirBlockNotTheirPortNumber)
{
    auto* filter = block (gain.get());
    ASSERT_NE (filter, nullptr);
    const auto outputPort = (int) Vornel::Processor::getPortForAudioChannel (*gain->getProcessor(), 0, false);

    const struct
    {
        int port;
        bool isInput;
        const char* tooltip;
    } cases[] = { { 0, true, "Left" }, { 1, true, "Right" }, { outputPort, false, "Left" }, { outputPort + 1, false, "Right" } };

    for (const auto& c : cases)
    {
        auto* pin = filter->getPin (c.port, c.isInput);
        ASSERT_NE (pin, nullptr) << c.port;
        EXPECT_EQ (juce::String (c.tooltip), pin->getTooltip()) << c.port;
        EXPECT_EQ (Vornel::PortType::Audio, pin->getPortType());
    }

    // Ports of other kinds go by number.
    auto* midiOut = ioNode (GraphProcessor::AudioGraphIOProcessor::MidiOutput);
    // The MIDI output node's input pin is a non-audio port, so its tooltip uses the port number
    // counting from 1.
    EXPECT_EQ (juce::String ("Input 1"), block (midiOut)->getPin (0, true)->getTooltip());
}

TEST_F (GraphEditorTest, DraggingABlockMovesItsNode)
{
    auto* filter = block (gain.get());
    ASSERT_NE (filter, nullptr);
    const auto from = filter->getBounds().getCentre();
    // The block's centre must hit the block itself, so the drag grabs the block rather than a pin
    // or a wire.
    ASSERT_EQ (filter, editor()->getComponentAt (from));

    // Moves the centre from (320, 180) to (160, 270), which is 0.25 and 0.75 of the canvas; the
    // stored position may be off by up to one pixel.
    drag (from, from + juce::Point<int> (-160, 90));

    double x = 0, y = 0;
    graphController().getNodePosition ((int) gain->nodeId, x, y);
    EXPECT_NEAR (160.0 / 640.0, x, 1.0 / 640.0);
    EXPECT_NEAR (270.0 / 360.0, y, 1.0 / 360.0);
    EXPECT_EQ (juce::Point<int> (160, 270), filter->getBounds().getCentre());

    // The wires follow their pins.
    qwtest::runMessageLoopFor (20);
    // The first connection's wire must end exactly at its destination pin, at that pin's new
    // place.
    auto* connection = graph().getConnections().getFirst();
    juce::Point<float> pin;
    ASSERT_TRUE (editor()->getPinPosition (connection->destNode, (int) connection->destPort, true, pin));
    EXPECT_EQ (pin, editor()->getComponentForConnection (*connection)->getEndPoint());
}

TEST_F (GraphEditorTest, ADoubleClickAndTheBlockMenuShowTheNodesEditor)
{
    const struct
    {
        const char* how;
        bool generic;
    } cases[] = { { "", false }, { "Show plugin UI", false }, { "Show generic UI", true } };

    for (const auto& c : cases)
    {
        const auto at = block (gain.get())->getBounds().getCentre();

        if (juce::String (c.how).isEmpty())
        {
            // Two clicks at the block's centre open the node's editor the same way as "Show plugin
            // UI".
            hosttest::clickAt (*editor(), at, 2);
        }
        else
        {
            rightClick (at);
            ASSERT_TRUE (chooseMenuItem (c.how));
        }

        auto* window = PluginWindow::getWindowFor (gain.get());
        ASSERT_NE (window, nullptr) << c.how;
        auto* component = window->getAudioPluginComponent();
        ASSERT_NE (component, nullptr) << c.how;
        // Only "Show generic UI" should give JUCE's generic parameter editor.
        EXPECT_EQ (c.generic, dynamic_cast<juce::GenericAudioProcessorEditor*> (component->getEditor()) != nullptr) << c.how;

        // Each case must open its own window, so the last one is closed first.
        PluginWindow::closeCurrentlyOpenWindowsFor (gain.get());
    }
}

TEST_F (GraphEditorTest, AnEmbeddedEditorSizesItsBlockAndGoesWithIt)
{
    rightClick (block (gain.get())->getBounds().getCentre());
    ASSERT_TRUE (chooseMenuItem ("Embed plugin UI"));

    auto* filter = block (gain.get());
    auto* embedded = filter->getEmbeddedEditor();
    ASSERT_NE (embedded, nullptr);
    EXPECT_EQ (filter, embedded->getParentComponent());
    // The block fits the embedded editor with 8 px extra width and 52 px extra height, but is
    // never smaller than 100 x 60.
    EXPECT_EQ (juce::jmax (embedded->getWidth() + 8, 100), filter->getWidth());
    EXPECT_EQ (juce::jmax (embedded->getHeight() + 52, 60), filter->getHeight());
    // While the editor is embedded, the plug-in gets no separate window.
    EXPECT_EQ (nullptr, PluginWindow::createWindowFor (gain)) << "the plug-in's one editor is in the block";

    // The block is still held by its title; it goes with the node, the editor before its plug-in.
    rightClick (filter->getPosition() + juce::Point<int> (filter->getWidth() / 2, FilterComponent::pinSize + 10));
    ASSERT_TRUE (chooseMenuItem ("Remove this block..."));
    EXPECT_EQ (nullptr, graph().getNodeForId (gain->nodeId));
    EXPECT_EQ (nullptr, block (gain.get()));
    // Drops the fixture's reference to the removed node before the rack's list is stabilized.
    gain = nullptr;
    rack().stabilizeEffectsList();
}
