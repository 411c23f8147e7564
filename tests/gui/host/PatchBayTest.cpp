#include "RackTestSupport.h"
#include "MixerTestSupport.h"

#include "app/BaseViewComponent.h"
#include "engine/graph/AudioGraphIOProcessor.h"
#include "gui/host/PluginMatrixComponent.h"
#include "model/Device.h"
#include "model/Project.h"

// The patch bay over the rack's graph holding, in this order, the audio input node (2 outputs),
// the test gain (2 in, 2 out) and the audio output node (2 inputs), as a recalled graph may have
// them; the interface has 2 hardware inputs, 2 hardware outputs and 2 software outputs, its
// hardware mixer covering the 2 x 2 hardware crosspoints.

class PatchBay : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();

        device = mixertest::device (2, 0, 2, 2);
        device.setProperty (Tags::streaming, true, nullptr)
            .setProperty (Tags::numMixerIns, 2, nullptr)
            .setProperty (Tags::numMixerOuts, 2, nullptr);
        juce::ValueTree driver (Tags::driver), devices (Tags::devices);
        devices.appendChild (device, nullptr);
        driver.appendChild (devices, nullptr);
        controller->getCurrentProject().getDriversValueTree().appendChild (driver, nullptr);

        effect = insertTestGain();
        ASSERT_NE (effect, nullptr);

        // The rack makes its output node before any effect; a new one goes after the effect.
        graph().removeNode (out()->nodeId);
        ASSERT_NE (nullptr, graph().addNode (new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::AudioOutput)));
        rack().stabilizeEffectsList();
        ASSERT_EQ (out(), graph().getNode (graph().getNumNodes() - 1));

        view = std::make_unique<BaseViewComponent> (controller.get());
        patchBay = std::make_unique<PluginMatrixComponent>();
        view->addAndMakeVisible (*patchBay);
        patchBay->stabilizeComponents();
    }

    void TearDown() override
    {
        // The patch bay listens to the rack, which goes with the controller.
        patchBay.reset();
        view.reset();
        RackFixture::TearDown();
    }

    PluginAudioPatches& grid() { return *patchBay->getPatches(); }

    void click (int row, int column, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        grid().mouseDown (mixertest::pressAt (grid(), grid().getCellBounds (row, column).getCentre(), mods));
    }

    bool connected (const GraphNode* source, int sourceChannel, const GraphNode* dest, int destChannel) const
    {
        return graph().getConnectionBetween (source->nodeId, Vornel::Processor::getPortForAudioChannel (*source->getProcessor(), sourceChannel, false),
                                             dest->nodeId, Vornel::Processor::getPortForAudioChannel (*dest->getProcessor(), destChannel, true)) != nullptr;
    }

    /** The grid row of a source channel, or the column of a destination channel. */
    int indexOf (const GraphNode* node, int channel, bool isInput)
    {
        for (int index = 0;; ++index)
        {
            int port = -1, c = -1;
            auto found = grid().getNode (index, port, isInput, &c);

            if (found == nullptr)
                return -1;

            if (found.get() == node && c == channel)
                return index;
        }
    }

    GraphNode* in() const { return graph().getAudioInputNode(); }
    GraphNode* out() const { return graph().getAudioOutputNode(); }

    juce::ValueTree device;
    GraphNode::Ptr effect;
    std::unique_ptr<BaseViewComponent> view;
    std::unique_ptr<PluginMatrixComponent> patchBay;
};

TEST_F (PatchBay, RowsAreOutputChannelsAndColumnsInputChannelsInGraphOrder)
{
    EXPECT_EQ (juce::Identifier ("patchBay"), patchBay->getType());
    EXPECT_EQ (juce::String ("Patch Bay"), patchBay->getName());
    ASSERT_EQ (4, grid().getNumRows());
    ASSERT_EQ (4, grid().getNumColumns());

    const auto name = effect->getProcessor()->getName();

    const struct
    {
        bool isInput;
        int index;
        GraphNode* node;
        int channel;
    } cases[] = {
        { false, 0, in(), 0 },
        { false, 1, in(), 1 },
        { false, 2, effect.get(), 0 },
        { false, 3, effect.get(), 1 },
        { true, 0, effect.get(), 0 },
        { true, 1, effect.get(), 1 },
        { true, 2, out(), 0 },
        { true, 3, out(), 1 },
        { false, 4, nullptr, -1 },
        { true, 4, nullptr, -1 },
    };

    for (const auto& c : cases)
    {
        int port = 0, channel = -1;
        auto node = grid().getNode (c.index, port, c.isInput, &channel);
        const auto where = juce::String (c.isInput ? "column " : "row ") + juce::String (c.index);
        EXPECT_EQ (c.node, node.get()) << where;

        if (c.node == nullptr)
        {
            EXPECT_EQ (-1, port) << where;
            continue;
        }

        EXPECT_EQ (c.channel, channel) << where;
        EXPECT_EQ ((int) Vornel::Processor::getPortForAudioChannel (*c.node->getProcessor(), c.channel, c.isInput), port) << where;
    }

    // The rack's wiring from the input node into the effect shows, channel by channel, and
    // nothing else is connected yet.
    const auto& m = grid().getMatrixState();
    EXPECT_TRUE (m.isConnected (0, 0) && m.isConnected (1, 1)) << m.toBinaryString();
    EXPECT_EQ (2, m.getBits().countNumberOfSetBits()) << m.toBinaryString();

    // With no audio device open the I/O rows have no channel names of their own, so the node's
    // name stands in; with names they show the device's.
    auto& sources = *patchBay->getOutputs();
    auto& destinations = *patchBay->getInputs();
    EXPECT_EQ (name + " Out 2", sources.getRowName (3));
    EXPECT_EQ (name + " In 1", destinations.getRowName (0));
    EXPECT_EQ (juce::String ("Audio Input Out 1"), sources.getRowName (0));

    sources.setIONames ({ "Mic 1", "Mic 2" }, { "Main L", "Main R" });
    destinations.setIONames ({ "Mic 1", "Mic 2" }, { "Main L", "Main R" });
    EXPECT_EQ (juce::String ("Mic 2"), sources.getRowName (1));
    EXPECT_EQ (juce::String ("Main L"), destinations.getRowName (2));
    EXPECT_EQ (4, destinations.getViewport()->getViewedComponent()->getWidth() / grid().getCellWidth());
}

TEST_F (PatchBay, ACellBetweenTheAudioIONodesIsTheInterfacesCrosspoint)
{
    // The crosspoint of an input channel and an output channel of the interface, whatever
    // column the output node takes in the grid: row 0, column 2 is input 1 to output 1, bit
    // (0, 0), not bit (0, 2), which would route input 1 to the first software output.
    const struct
    {
        int inputChannel, outputChannel;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 1, 1 } };

    const auto connectionsBefore = graph().getNumConnections();

    for (const auto& c : cases)
    {
        const auto row = indexOf (in(), c.inputChannel, false), column = indexOf (out(), c.outputChannel, true);
        const auto where = "input " + juce::String (c.inputChannel) + ", output " + juce::String (c.outputChannel);
        ASSERT_TRUE (row >= 0 && column >= 0) << where;

        click (row, column);
        auto matrix = mixertest::matrixOf (device);
        EXPECT_TRUE (matrix.isConnected (c.inputChannel, c.outputChannel)) << where;
        EXPECT_EQ (1, matrix.getBits().countNumberOfSetBits()) << where << ": exactly that crosspoint";
        EXPECT_FALSE (connected (in(), c.inputChannel, out(), c.outputChannel)) << where << ": the interface routes it, not the graph";
        EXPECT_TRUE (grid().getMatrixState().isConnected (row, column)) << where;

        // The rack rewires the direct routes after the new matrix and the grid rebuilds: the
        // cell stays on, since the device's matrix says so.
        qwtest::runMessageLoopFor (50);
        patchBay->buildGrid();
        EXPECT_TRUE (grid().getMatrixState().isConnected (row, column)) << where;

        click (row, column);
        EXPECT_EQ (0, mixertest::matrixOf (device).getBits().countNumberOfSetBits()) << where;
        EXPECT_FALSE (grid().getMatrixState().isConnected (row, column)) << where;
    }

    EXPECT_EQ (connectionsBefore, graph().getNumConnections());
}

TEST_F (PatchBay, OtherCellsConnectAndDisconnectInTheGraph)
{
    const auto row = indexOf (in(), 0, false), column = indexOf (effect.get(), 1, true);
    ASSERT_FALSE (connected (in(), 0, effect.get(), 1));

    click (row, column, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (connected (in(), 0, effect.get(), 1)) << "a right click does nothing";

    click (row, column);
    EXPECT_TRUE (connected (in(), 0, effect.get(), 1));
    EXPECT_TRUE (grid().getMatrixState().isConnected (row, column));
    EXPECT_FALSE (grid().isBusy());

    qwtest::runMessageLoopFor (50);
    EXPECT_TRUE (grid().getMatrixState().isConnected (row, column)) << "the rebuild after the change agrees";

    click (row, column);
    EXPECT_FALSE (connected (in(), 0, effect.get(), 1));
    EXPECT_FALSE (grid().getMatrixState().isConnected (row, column));
    EXPECT_EQ (0, mixertest::matrixOf (device).getBits().countNumberOfSetBits()) << "the interface is left alone";
}

TEST_F (PatchBay, AConnectionTheGraphRefusesLeavesTheCellOff)
{
    // The effect's output into its own input: the graph takes no connection from a node to itself.
    const auto row = indexOf (effect.get(), 0, false), column = indexOf (effect.get(), 0, true);
    const auto connectionsBefore = graph().getNumConnections();

    click (row, column);
    EXPECT_FALSE (grid().getMatrixState().isConnected (row, column));
    EXPECT_EQ (connectionsBefore, graph().getNumConnections());
    EXPECT_FALSE (grid().isBusy());
}

TEST_F (PatchBay, FollowsChangesMadeElsewhere)
{
    const auto row = indexOf (in(), 1, false), column = indexOf (effect.get(), 0, true);
    ASSERT_FALSE (grid().getMatrixState().isConnected (row, column));

    rack().getGraphController()->addConnection (in()->nodeId, (int) Vornel::Processor::getPortForAudioChannel (*in()->getProcessor(), 1, false),
                                                effect->nodeId, (int) Vornel::Processor::getPortForAudioChannel (*effect->getProcessor(), 0, true));
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return grid().getMatrixState().isConnected (row, column); }));

    // A crosspoint switched on the mixer page shows at once.
    const auto inputRow = indexOf (in(), 1, false), outputColumn = indexOf (out(), 0, true);
    auto matrix = mixertest::matrixOf (device);
    matrix.connect (1, 0);
    Device (device, false).setPatchMatrix (matrix);
    EXPECT_TRUE (grid().getMatrixState().isConnected (inputRow, outputColumn));

    // Another effect adds two rows and two columns.
    ASSERT_NE (insertTestGain(), nullptr);
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return grid().getNumRows() == 6 && grid().getNumColumns() == 6; }));
    EXPECT_EQ (6, patchBay->getOutputs()->getNumRows());
    EXPECT_EQ (6, patchBay->getInputs()->getNumRows());
}

TEST_F (PatchBay, ScrollingTheListsMovesTheGrid)
{
    // Centre (160, 40): a 40 x 40 grid with 4 x 4 cells of 30, so both lists scroll by 80.
    patchBay->setSize (200, 200);
    auto& sources = *patchBay->getOutputs();
    auto& destinations = *patchBay->getInputs();

    sources.setVerticalPosition (1.0);
    destinations.setHorizontalPosition (1.0);
    EXPECT_EQ (-80, grid().getVerticalOffset());
    EXPECT_EQ (-80, grid().getHorizontalOffset());

    sources.setVerticalPosition (0.0);
    destinations.setHorizontalPosition (0.0);
    EXPECT_EQ (0, grid().getVerticalOffset());
    EXPECT_EQ (0, grid().getHorizontalOffset());

    // The wheel over the grid scrolls both lists, and with them the grid.
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = -1.0f;
    grid().mouseWheelMove (mixertest::pressAt (grid(), { 10, 10 }, {}), wheel);
    EXPECT_LT (grid().getVerticalOffset(), 0);
    EXPECT_LT (grid().getHorizontalOffset(), 0);
    EXPECT_EQ (-juce::roundToInt (sources.getVerticalScrollBar().getCurrentRangeStart()), grid().getVerticalOffset());
}
