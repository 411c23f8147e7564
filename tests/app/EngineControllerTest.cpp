/*
 * Tests of the engine controller against the application's root graph, which each test sizes by
 * hand to 12 inputs and 12 outputs instead of opening an audio device. DeviceLayout builds an
 * interface's value tree with pins, mixer size and routing matrix. Appending that tree to the
 * current project's drivers tree makes the interface appear to the controller. Tests then activate
 * the rack, insert the test gain plug-in, change pin properties or matrices, and check the arcs,
 * gains, mutes and level properties on the graph's audio input and output nodes. The fixture's
 * helpers read the graph's connection list to check the results.
 */
#include "AllocationCounter.h"
#include "RackTestSupport.h"
#include "TestAudioDevice.h"

#include "app/EngineController.h"
#include "control/DeviceManager.h"
#include "control/EngineGraph.h"
#include "engine/plugins/PluginManager.h"
#include "device/TarvexDriverClient.h"
#include "model/Device.h"
#include "model/Project.h"
#include "model/Slugs.h"
#include "model/Tags.h"

namespace
{
/** A device tree as the devices controller leaves it: pins of every kind, numbered within their
    kind, and a routing matrix of all inputs by all outputs.
*/
struct DeviceLayout
{
    // Written as the device's id. The output-gain test sets 14, for which the driver client
    // reports a virtual channel offset of 8.
    int modelId = 11;
    // Pins per kind. Each kind numbers its own pins from 0, so the default layout has two pins
    // numbered 0 and 1 of each kind.
    int hardwareIns = 2, softwareIns = 2, hardwareOuts = 2, softwareOuts = 2;
    int mixerIns = 2, mixerOuts = 2;

    // Matrix rows: hardware inputs first, then software inputs, so the default layout has 4 rows
    // and input 3 is the second software input.
    int numIns() const { return hardwareIns + softwareIns; }
    int numOuts() const { return hardwareOuts + softwareOuts; }

    // Every pin starts at gain 0 and unmuted, and the device is marked streaming. Tests that need
    // other settings change the returned tree afterwards, or before it is attached.
    juce::ValueTree createTree (const std::vector<std::pair<int, int>>& cells) const
    {
        juce::ValueTree device (Tags::device);
        device.setProperty (Vornel::Slugs::id, (juce::int64) modelId, nullptr)
            .setProperty (Tags::streaming, true, nullptr)
            .setProperty (Tags::numMixerIns, mixerIns, nullptr)
            .setProperty (Tags::numMixerOuts, mixerOuts, nullptr);

        juce::ValueTree pins (Tags::pins);

        // The order of this list fixes the order of the pins children: all hardware inputs, then
        // software inputs, hardware outputs and software outputs.
        for (const auto& [kind, count] : { std::pair<juce::String, int>{ "hardwareInput", hardwareIns },
                                           { "softwareInput", softwareIns },
                                           { "hardwareOutput", hardwareOuts },
                                           { "softwareOutput", softwareOuts } })
            for (int n = 0; n < count; ++n)
                pins.appendChild (juce::ValueTree (Tags::pin)
                                      .setProperty (Vornel::Slugs::type, kind, nullptr)
                                      .setProperty (Tags::pinNumber, n, nullptr)
                                      .setProperty (Tags::gain, 0, nullptr)
                                      .setProperty (Tags::muted, false, nullptr),
                                  nullptr);

        device.appendChild (pins, nullptr);
        // The routing matrix is stored as a child named "matrix", built from the same cells as
        // matrix() below.
        device.appendChild (matrix (cells).createValueTree ("matrix"), nullptr);
        return device;
    }

    // Each cell is a (row, column) pair: input row to output column. With the default 4 by 4
    // layout, {1, 3} connects input 1 to output 3.
    Vornel::MatrixState matrix (const std::vector<std::pair<int, int>>& cells) const
    {
        Vornel::MatrixState m (numIns(), numOuts());

        for (const auto& [row, column] : cells)
            m.connect (row, column);

        return m;
    }
};

// Wraps the device as driver, devices, device. This is the shape the tests append to the project's
// drivers tree.
juce::ValueTree createDriverTree (const juce::ValueTree& device)
{
    juce::ValueTree driver (Tags::driver), devices (Tags::devices);
    devices.appendChild (device, nullptr);
    driver.appendChild (devices, nullptr);
    return driver;
}

} // namespace

// Each test starts from a freshly built application whose rack is not yet active and holds no
// interface.
class EngineControllerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // build() runs first so the world and its root graph exist before the graph is sized.
        build();
        // No audio device is opened here: the graph keeps the size given to it.
        graph().setPlayConfigDetails (12, 12, 44100.0, 512);
        // Replaces the graph controller's warning with a no-op, so a warning raised during a test
        // produces nothing on screen.
        rack().getGraphController()->showWarning = [] (const juce::String&, const juce::String&) {};
    }

    EngineController& rack() { return *controller->getEngineController(); }
    GraphProcessor& graph() const { return world->audioEngine()->getRootGraphProcessor(); }
    // Either node may be null. isConnected treats a missing node as unconnected.
    GraphNode* audioIn() { return graph().getAudioInputNode(); }
    GraphNode* audioOut() { return graph().getAudioOutputNode(); }

    // Returns the device tree it attached, so the test can later edit that device's pins or
    // matrix.
    juce::ValueTree addDevice (const DeviceLayout& layout, const std::vector<std::pair<int, int>>& cells)
    {
        auto device = layout.createTree (cells);
        controller->getCurrentProject().getDriversValueTree().appendChild (createDriverTree (device), nullptr);
        return device;
    }

    // Loads the test gain plug-in as VST3 at the given rack position. An index of -1 appends it,
    // as the swap test's restored order a, b, c shows.
    GraphNode::Ptr insert (int index)
    {
        const auto description = qwtest::describePlugin (*world, "VST3", qwtest::testGainFile());
        return rack().insertEffect (description, index);
    }

    // Turns each channel into a port number. The last argument is false for the source's output
    // side and true for the destination's input side. It then asks the graph for the one arc
    // between those ports.
    bool isConnected (const GraphNode* source, int sourceChannel, const GraphNode* dest, int destChannel) const
    {
        return source != nullptr && dest != nullptr && graph().getConnectionBetween (source->nodeId, Vornel::Processor::getPortForAudioChannel (*source->getProcessor(), sourceChannel, false), dest->nodeId, Vornel::Processor::getPortForAudioChannel (*dest->getProcessor(), destChannel, true)) != nullptr;
    }

    // Counts the arcs from source to dest whatever their channels: a stereo link counts as 2.
    int countConnections (const GraphNode* source, const GraphNode* dest) const
    {
        int count = 0;

        for (auto* arc : graph().getConnections())
            if (arc->sourceNode == source->nodeId && arc->destNode == dest->nodeId)
                ++count;

        return count;
    }

    // Counts arcs in either direction, so 0 means the node is fully unwired.
    int countConnectionsOf (const GraphNode* node) const
    {
        int count = 0;

        for (auto* arc : graph().getConnections())
            if (arc->sourceNode == node->nodeId || arc->destNode == node->nodeId)
                ++count;

        return count;
    }
};

// The default layout's mixer is 2 by 2, so only cells with both row and column below 2 lie inside
// it.
TEST_F (EngineControllerTest, MatrixCellsOutsideTheHardwareMixerBecomeDirectRoutes)
{
    const DeviceLayout layout;
    auto device = addDevice (layout, { { 0, 0 }, { 1, 3 }, { 3, 0 }, { 2, 2 } });
    // Effects must be on while activating and inserting, or the plug-in would not join the rack.
    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    const auto effect = insert (-1);
    ASSERT_NE (effect, nullptr);

    // Turning effects off empties the rack's list but keeps the plug-in node in the graph.
    rack().setEffectsProcessingEnabled (false);

    // Cell (0, 0) lies inside the hardware mixer: the interface routes it itself.
    EXPECT_FALSE (isConnected (audioIn(), 0, audioOut(), 0));
    // Cell (1, 3): column 3 is past the mixer's two outputs. Cell (3, 0): row 3 is past its two
    // inputs. Cell (2, 2) is past both. Each becomes one arc from the audio input to the audio
    // output.
    EXPECT_TRUE (isConnected (audioIn(), 1, audioOut(), 3));
    EXPECT_TRUE (isConnected (audioIn(), 3, audioOut(), 0));
    EXPECT_TRUE (isConnected (audioIn(), 2, audioOut(), 2));
    // Three of the four cells give arcs. (0, 0) gives none.
    EXPECT_EQ (countConnections (audioIn(), audioOut()), 3);
    EXPECT_EQ (rack().getNumEffects(), 0);
    EXPECT_EQ (countConnectionsOf (effect.get()), 0) << "the plug-in stays in the graph, unconnected";
    EXPECT_NE (graph().getNodeForId (effect->nodeId), nullptr);

    // A new matrix replaces the old direct routes.
    Device (device, false).setPatchMatrix (layout.matrix ({ { 0, 2 } }));
    // The old three routes are gone and the new cell (0, 2), with column 2 outside the mixer, is
    // the only one.
    EXPECT_TRUE (isConnected (audioIn(), 0, audioOut(), 2));
    EXPECT_EQ (countConnections (audioIn(), audioOut()), 1);

    // Turning effects back on rewires the kept plug-in. The direct route stays beside the rack's
    // chain.
    rack().setEffectsProcessingEnabled (true);
    EXPECT_EQ (rack().getNumEffects(), 1);
    EXPECT_TRUE (isConnected (audioIn(), 0, effect.get(), 0));
    EXPECT_TRUE (isConnected (effect.get(), 1, audioOut(), 1));
    EXPECT_TRUE (isConnected (audioIn(), 0, audioOut(), 2));
}

TEST_F (EngineControllerTest, OutputPinGainsAndMutesReachTheAudioOutputNode)
{
    DeviceLayout layout;
    layout.modelId = 14;
    // Checks the premise of the cases below: this model's software outputs start at channel 8.
    ASSERT_EQ (TarvexDriverClient::getVirtualChannelOffset (static_cast<TarvexDriverClient::DeviceId> (layout.modelId)), 8);
    // Three software outputs, so software pin 2 exists and lands on channel 8 + 2 = 10.
    layout.softwareOuts = 3;
    auto device = addDevice (layout, {});
    rack().activate();

    juce::Array<juce::ValueTree> hardware, software;
    Device (device, false).getPins (hardware, "hardwareOutput");
    Device (device, false).getPins (software, "softwareOutput");

    // A pin, the gain written to it in hundredths of a decibel, the channel it should reach, and
    // the expected linear gain.
    struct Case
    {
        juce::ValueTree pin;
        int gain;
        int channel;
        float linear;
    };

    // -600 is -6 dB, and 10^(-6/20) ≈ 0.501187. -1200 is -12 dB, giving 0.251189. -10000 gives
    // exactly 0, silence.
    const Case cases[] = {
        { hardware[1], -10000, 1, 0.0f },
        { hardware[1], 0, 1, 1.0f },
        { hardware[0], -600, 0, 0.501187f },
        { software[2], -1200, 10, 0.251189f },
    };

    for (const auto& c : cases)
    {
        // ValueTree copies share their data, so setting the property on this copy changes the pin
        // inside the device tree.
        auto pin = c.pin;
        pin.setProperty (Tags::gain, c.gain, nullptr);
        EXPECT_NEAR (audioOut()->getInputGain (c.channel), c.linear, 1.0e-5f) << "gain " << c.gain << " on channel " << c.channel;
    }

    // -9999 is -99.99 dB, about 1.0e-5 linear: still above zero, unlike -10000.
    auto pin = hardware[1];
    pin.setProperty (Tags::gain, -9999, nullptr);
    EXPECT_GT (audioOut()->getInputGain (1), 0.0f);
    EXPECT_LT (audioOut()->getInputGain (1), 1.0e-4f);

    pin = software[2];
    pin.setProperty (Tags::muted, true, nullptr);
    EXPECT_TRUE (audioOut()->isInputMuted (10));
    // Channel 2 is where pin number 2 would land without the offset of 8.
    EXPECT_FALSE (audioOut()->isInputMuted (2)) << "the software pin must not land on its own number";
    // Unmuting must clear the mute again, not only set it.
    pin.setProperty (Tags::muted, false, nullptr);
    EXPECT_FALSE (audioOut()->isInputMuted (10));
}

TEST_F (EngineControllerTest, GainsAndMutesSurviveDeviceRestarts)
{
    // Input 3 reaches outputs 1 and 2 through the graph, outside the interface's own mixer.
    auto device = addDevice (DeviceLayout(), { { 2, 0 }, { 2, 1 } });
    rack().activate();

    juce::Array<juce::ValueTree> outputs;
    Device (device, false).getPins (outputs, "hardwareOutput");
    // Output 0 is muted and output 1 is set to -6 dB before any restart, so each run checks
    // settings made before it.
    outputs.getReference (0).setProperty (Tags::muted, true, nullptr);
    outputs.getReference (1).setProperty (Tags::gain, -600, nullptr);

    struct Run
    {
        int channels;
        double rate;
        int blockSize;
    };

    // Through a device with fewer channels and back, too.
    const Run runs[] = { { 4, 48000.0, 256 }, { 4, 44100.0, 512 }, { 2, 96000.0, 128 }, { 4, 48000.0, 64 } };
    auto* callback = world->audioEngine()->callback();

    for (const auto& run : runs)
    {
        SCOPED_TRACE (juce::String (run.channels) + " channels at " + juce::String (run.rate) + " Hz, " + juce::String (run.blockSize));
        qwtest::TestAudioDevice audioDevice (run.channels, run.channels, run.rate, run.blockSize);
        // Restarts the engine's callback on a device of the run's size, which resizes the graph.
        callback->audioDeviceAboutToStart (&audioDevice);
        // What the device manager announces once the device runs again; the routes it puts
        // back play once the graph has compiled them.
        world->getDevices().sendSynchronousChangeMessage();
        // Gives the message loop 50 ms for the graph to compile the restored routes.
        qwtest::runMessageLoopFor (50);

        EXPECT_TRUE (audioOut()->isInputMuted (0));
        EXPECT_NEAR (audioOut()->getInputGain (1), 0.501187f, 1.0e-5f);

        // Only the 4-channel runs play audio. The 2-channel run checks the node's settings alone.
        if (run.channels == 4)
        {
            // The second block: the first ramps from the gains of before a change.
            const auto inputs = qwtest::constantInputs (4, run.blockSize);
            // This first block is thrown away. Its output ramps from the gains in force before the
            // change.
            qwtest::playBlock (*callback, inputs, 4);
            const auto played = qwtest::playBlock (*callback, inputs, 4);
            EXPECT_EQ (played.getMagnitude (0, 0, run.blockSize), 0.0f) << "a muted output stays silent";
            // The constant input comes out on output 1 at -6 dB: 0.3 × 0.501187 ≈ 0.15036. The
            // last sample is read because it is the last one processed.
            EXPECT_NEAR (played.getSample (1, run.blockSize - 1), 0.3f * 0.501187f, 1.0e-4f);
        }

        // The device is stopped before the next run starts a new one.
        callback->audioDeviceStopped();
    }
}

TEST_F (EngineControllerTest, AfterARecallPinsAndMetersActOnTheLiveNodes)
{
    auto device = addDevice (DeviceLayout(), {});
    juce::Array<juce::ValueTree> inputs, outputs;
    Device (device, false).getPins (inputs, "hardwareInput");
    Device (device, false).getPins (outputs, "hardwareOutput");
    outputs.getReference (0).setProperty (Tags::muted, true, nullptr);
    rack().activate();

    // Holding a counted reference keeps the old output node alive, so its gain can still be read
    // once the recall replaces it.
    const GraphNode::Ptr replaced = audioOut();
    // Recalls a snapshot of the rack as it is now, which rebuilds the graph's input and output
    // nodes.
    controller->loadSnapshot (rack().createGlobalSnapshot(), {});
    ASSERT_NE (audioOut(), nullptr);
    ASSERT_NE (audioOut(), replaced.get()) << "a recall rebuilds the input and output nodes";

    EXPECT_TRUE (audioOut()->isInputMuted (0)) << "the pins' settings are put on the recalled node";
    // -2000 is -20 dB, 0.1 linear, and after the recall it must reach only the new node.
    outputs.getReference (1).setProperty (Tags::gain, -2000, nullptr);
    EXPECT_NEAR (audioOut()->getInputGain (1), 0.1f, 1.0e-5f);
    // The old node stays at unity: pin changes no longer reach it.
    EXPECT_FLOAT_EQ (replaced->getInputGain (1), 1.0f);

    // Feeds a level to input channel 1 directly on the node. updateLevels then copies it into
    // hardware input pin 1's level property.
    audioIn()->setOutputRMS (1, 0.5f);
    rack().updateLevels();
    EXPECT_EQ (static_cast<double> (inputs[1][Tags::level]), 0.5);
}

TEST_F (EngineControllerTest, ActivationAppliesTheStoredPinGains)
{
    auto device = DeviceLayout().createTree ({});
    // getChildWithProperty picks the first hardware output, pin 0, and its gain is set before the
    // device is attached or the rack activated.
    device.getChildWithName (Tags::pins).getChildWithProperty (Vornel::Slugs::type, "hardwareOutput").setProperty (Tags::gain, -2000, nullptr);
    controller->getCurrentProject().getDriversValueTree().appendChild (createDriverTree (device), nullptr);

    rack().activate();
    // -20 dB is already on channel 0 right after activation, with no property change after it.
    EXPECT_NEAR (audioOut()->getInputGain (0), 0.1f, 1.0e-5f);
}

TEST_F (EngineControllerTest, InputLevelsReachThePinsWhileActive)
{
    auto device = addDevice (DeviceLayout(), {});
    // A level viewer is registered before activation, so the level timer writes levels once
    // active.
    rack().addLevelViewer();
    rack().activate();

    juce::Array<juce::ValueTree> inputs;
    // The combined array holds hardware inputs 0 and 1, then software inputs at 2 and 3. In this
    // layout, index 3 reads channel 3.
    Device (device, false).getPins (inputs, "hardwareInput");
    Device (device, false).getPins (inputs, "softwareInput");
    audioIn()->setOutputRMS (3, 0.5f);

    // Waits on the message loop for the level timer to copy 0.5 into the pin.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return static_cast<double> (inputs[3][Tags::level]) == 0.5; }));
    EXPECT_EQ (static_cast<double> (inputs[0][Tags::level]), 0.0);

    rack().deactivate();
    // Deactivation zeroes levels instead of leaving the last reading on the pins.
    EXPECT_EQ (static_cast<double> (inputs[3][Tags::level]), 0.0) << "no frozen level is left behind";
    inputs.getReference (3).setProperty (Tags::level, 0.25, nullptr);
    // 100 ms of message loop, enough for timer ticks if metering were still running. The
    // hand-written 0.25 must survive.
    qwtest::runMessageLoopFor (100);
    EXPECT_EQ (static_cast<double> (inputs[3][Tags::level]), 0.25) << "metering stops with deactivation";
}

TEST_F (EngineControllerTest, LevelsAreWrittenOnlyWhileSomethingShowsThem)
{
    rack().activate();

    // The project is replaced by one whose interface has output 1 at -20 dB. The controller
    // follows a replaced project on a tick of its level timer: the gain reaching the graph shows
    // that the timer ticked.
    controller->updateProject (Project());
    auto device = addDevice (DeviceLayout(), {});
    juce::Array<juce::ValueTree> inputs, outputs;
    Device (device, false).getPins (inputs, "hardwareInput");
    Device (device, false).getPins (outputs, "hardwareOutput");
    outputs.getReference (0).setProperty (Tags::gain, -2000, nullptr);
    // Writes a level by hand that a running meter would overwrite with 0.5.
    inputs.getReference (1).setProperty (Tags::level, 0.25, nullptr);
    audioIn()->setOutputRMS (1, 0.5f);

    // The -20 dB gain on output 0 reaching the graph proves the timer has ticked since the project
    // changed.
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return std::abs (audioOut()->getInputGain (0) - 0.1f) < 1.0e-5f; }));
    // That tick wrote no level, because no viewer is registered.
    EXPECT_EQ (static_cast<double> (inputs[1][Tags::level]), 0.25) << "nothing shows levels: none is written";

    rack().addLevelViewer();
    // The first viewer writes levels at once, without waiting for a tick.
    EXPECT_EQ (static_cast<double> (inputs[1][Tags::level]), 0.5) << "the first viewer gets fresh levels at once";

    // Viewers are counted: one of two leaving changes nothing.
    rack().addLevelViewer();
    // Two added and one removed leaves one viewer, so levels keep flowing.
    rack().removeLevelViewer();
    audioIn()->setOutputRMS (1, 0.125f);
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return static_cast<double> (inputs[1][Tags::level]) == 0.125; }));

    // Removing the last viewer zeroes the levels.
    rack().removeLevelViewer();
    EXPECT_FALSE (rack().hasLevelViewers());
    EXPECT_EQ (static_cast<double> (inputs[1][Tags::level]), 0.0) << "the last viewer leaves no frozen level behind";
}

TEST_F (EngineControllerTest, AnInterfaceArrivingAfterIdleTicksGetsItsLevels)
{
    // Without pins the level timer slows down; it must pick the interface up when it comes.
    rack().addLevelViewer();
    rack().activate();
    // 100 ms with no interface lets the timer reach its slow idle pace before the interface
    // appears.
    qwtest::runMessageLoopFor (100);

    auto device = addDevice (DeviceLayout(), {});
    juce::Array<juce::ValueTree> inputs;
    Device (device, false).getPins (inputs, "hardwareInput");
    audioIn()->setOutputRMS (1, 0.5f);

    // The new interface's level must arrive at that slower pace.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return static_cast<double> (inputs[1][Tags::level]) == 0.5; }));
}

TEST_F (EngineControllerTest, OutputMetersShowNothingBelowMinusSixtyDecibels)
{
    // Input 1 reaches outputs 1 to 4 through the interface's matrix.
    auto device = addDevice (DeviceLayout(), { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 } });
    qwtest::TestAudioDevice audioDevice (4, 4);
    auto* callback = world->audioEngine()->callback();
    callback->audioDeviceAboutToStart (&audioDevice);
    rack().addLevelViewer();
    rack().activate();

    juce::Array<juce::ValueTree> outputs;
    Device (device, false).getPins (outputs, "hardwareOutput");
    Device (device, false).getPins (outputs, "softwareOutput");
    // Output 1 at -59 dB is just above the meter floor. Output 2 at -60 dB is on it. Output 3 is
    // at unity but muted below.
    const int gains[] = { 0, -5900, -6000, 0 };

    for (int j = 0; j < 4; ++j)
        outputs.getReference (j).setProperty (Tags::gain, gains[j], nullptr);

    outputs.getReference (3).setProperty (Tags::muted, true, nullptr);

    juce::AudioBuffer<float> inputs (4, 256), outs (4, 256);
    inputs.clear();

    for (int i = 0; i < 256; ++i)
        inputs.setSample (0, i, 0.5f);

    // Plays one 256-sample block with 0.5 on input 0 and silence elsewhere, straight through the
    // engine's callback.
    callback->audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), 4, outs.getArrayOfWritePointers(), 4, 256, {});
    // Checks that the block reached the engine's meters before waiting on the pins.
    ASSERT_GT (world->audioEngine()->getInputRMS (2), 0.0f);

    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return static_cast<double> (outputs[0][Tags::level]) > 0.0; }));
    // Output 0's level at 0 dB is the reference for the others.
    const auto unity = static_cast<double> (outputs[0][Tags::level]);
    // -59 dB is 10^(-59/20) ≈ 0.001122 times the reference, within a tolerance of one part in a
    // thousand of it.
    EXPECT_NEAR (static_cast<double> (outputs[1][Tags::level]), unity * std::pow (10.0, -59.0 / 20.0), unity * 1.0e-3);
    // At -60 dB the level must be exactly 0, not 0.001 times the reference.
    EXPECT_EQ (static_cast<double> (outputs[2][Tags::level]), 0.0);
    EXPECT_EQ (static_cast<double> (outputs[3][Tags::level]), 0.0) << "muted";

    rack().deactivate();
    callback->audioDeviceStopped();
}

TEST_F (EngineControllerTest, TheLevelTimerAllocatesNothingBeyondItsPropertyWrites)
{
    if (! qwtest::isAllocationCounterInstalled())
        GTEST_SKIP() << "this build has no allocation counter";

    DeviceLayout layout;
    // Five pins of each kind: 10 inputs and 10 outputs for the timer to write each tick.
    layout.hardwareIns = layout.softwareIns = layout.hardwareOuts = layout.softwareOuts = 5;
    auto device = addDevice (layout, {});
    rack().activate();

    juce::Array<juce::ValueTree> inputs, outputs;
    Device (device, false).getPins (inputs, "hardwareInput");
    Device (device, false).getPins (inputs, "softwareInput");
    Device (device, false).getPins (outputs, "hardwareOutput");
    Device (device, false).getPins (outputs, "softwareOutput");

    // Alternating input levels, so that every tick changes every input pin's property.
    const auto levelOfRound = [] (int round)
    { return round % 2 == 0 ? 0.5f : 0.25f; };
    constexpr int rounds = 50;
    // A first update outside the counted region, so one-time setup does not count against the
    // timer.
    rack().updateLevels();

    // Counts the allocations of 50 updates, each writing every input a level that differs from the
    // one before.
    const auto ticks = qwtest::countAllocations ([&]
                                                 {
        for (int round = 0; round < rounds; ++round)
        {
            for (int i = 0; i < inputs.size(); ++i)
                audioIn()->setOutputRMS (i, levelOfRound (round));

            rack().updateLevels();
        } });

    // After round 49, an odd round, every input must read 0.25. This shows the counted updates
    // really wrote.
    ASSERT_EQ (static_cast<double> (inputs[7][Tags::level]), static_cast<double> (levelOfRound (rounds - 1)));

    // The baseline: the same 50 rounds of writes done by hand, with changing input levels and zero
    // output levels.
    const auto writes = qwtest::countAllocations ([&]
                                                  {
        for (int round = 0; round < rounds; ++round)
        {
            for (auto& pin : inputs)
                pin.setProperty (Tags::level, static_cast<double> (levelOfRound (round)), nullptr);

            for (auto& pin : outputs)
                pin.setProperty (Tags::level, 0.0, nullptr);
        } });

    // The timer may allocate no more than the writes themselves do.
    EXPECT_LE (ticks, writes) << "the same property writes on their own made " << writes << " allocations";
}

TEST_F (EngineControllerTest, InsertingIntoAnEmptyRackWiresItStraightThrough)
{
    // A crossed input matrix is only consulted by the next full rebuild.
    Vornel::MatrixState crossed (12, 2);
    crossed.connect (0, 1);
    crossed.connect (1, 0);
    storeXml ("engineInputMatrix", crossed.createValueTree ("matrix").toXmlString());
    // Reloads the properties file so the stored matrix is read back.
    world->getPropertiesFile()->reload();

    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    // Confirms the crossed matrix is in force before the insert.
    ASSERT_EQ (rack().getInputMatrix(), crossed);

    juce::Array<juce::uint32> presented;
    // Records every node whose editor the rack asks to show.
    rack().presentEditor = [&] (GraphNode& node)
    { presented.add (node.nodeId); };

    const auto effect = insert (0);
    ASSERT_NE (effect, nullptr);
    ASSERT_GE (effect->getNumAudioInputs(), 2);
    EXPECT_EQ (presented, juce::Array<juce::uint32> ({ effect->nodeId })) << "its editor is shown";

    EXPECT_EQ (rack().getNumEffects(), 1);
    // Despite the crossed matrix, the first effect is wired straight: input 0 to effect input 0
    // and 1 to 1.
    EXPECT_TRUE (isConnected (audioIn(), 0, effect.get(), 0));
    EXPECT_TRUE (isConnected (audioIn(), 1, effect.get(), 1));
    // Arcs from the audio input cover as many channels as both sides have: the smaller of the
    // effect's inputs and the node's outputs.
    EXPECT_EQ (countConnections (audioIn(), effect.get()), juce::jmin (effect->getNumAudioInputs(), audioIn()->getNumAudioOutputs()));
    EXPECT_TRUE (isConnected (effect.get(), 0, audioOut(), 0));
    EXPECT_TRUE (isConnected (effect.get(), 1, audioOut(), 1));
    EXPECT_EQ (countConnections (effect.get(), audioOut()), 2);
}

TEST_F (EngineControllerTest, InsertingBetweenTwoEffectsRemovesTheirDirectLink)
{
    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    const auto first = insert (0);
    const auto last = insert (1);
    ASSERT_TRUE (first != nullptr && last != nullptr);
    // Before the middle insert, first feeds last directly.
    ASSERT_GT (countConnections (first.get(), last.get()), 0);

    const auto middle = insert (1);
    ASSERT_NE (middle, nullptr);

    juce::Array<juce::uint32> ids;
    rack().getEffectNodeIds (ids);
    EXPECT_EQ (ids, juce::Array<juce::uint32> ({ first->nodeId, middle->nodeId, last->nodeId }));
    // The direct first-to-last link is gone, replaced by first, middle, last.
    EXPECT_EQ (countConnections (first.get(), last.get()), 0);
    EXPECT_TRUE (isConnected (first.get(), 0, middle.get(), 0));
    EXPECT_TRUE (isConnected (middle.get(), 1, last.get(), 1));
    EXPECT_TRUE (isConnected (last.get(), 0, audioOut(), 0));
    // Only the last effect feeds the audio output.
    EXPECT_EQ (countConnections (middle.get(), audioOut()), 0);
}

TEST_F (EngineControllerTest, SwappingInAListWithoutAnEffectRemovesItsNode)
{
    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    const auto a = insert (-1), b = insert (-1), c = insert (-1);
    ASSERT_TRUE (a != nullptr && b != nullptr && c != nullptr);

    // The new list leaves b out and reverses the order: c, then a.
    juce::ReferenceCountedArray<GraphNode> list;
    list.add (c);
    list.add (a);
    rack().swapEffectsList (list);

    // The list is swapped back to the caller holding the old a, b, c.
    EXPECT_EQ (list.size(), 3) << "the caller gets the old order back";
    EXPECT_EQ (list[1], b);
    // Dropping b from the list removes its node from the graph. a is kept because the new list
    // holds it.
    EXPECT_EQ (graph().getNodeForId (b->nodeId), nullptr);
    EXPECT_NE (graph().getNodeForId (a->nodeId), nullptr);
    EXPECT_EQ (rack().getNumEffects(), 2);
    EXPECT_EQ (rack().getEffectsNode (0), c);
    // Past the end of the rack the lookup gives null.
    EXPECT_EQ (rack().getEffectsNode (2), nullptr);
    // The chain now runs c, a, audio output, and c no longer feeds the output directly.
    EXPECT_TRUE (isConnected (c.get(), 0, a.get(), 0));
    EXPECT_TRUE (isConnected (a.get(), 0, audioOut(), 0));
    EXPECT_EQ (countConnections (c.get(), audioOut()), 0);
}

TEST_F (EngineControllerTest, StoredMatricesOfTheWrongSizeAreReplacedByTheDefaults)
{
    // 6 inputs and 4 outputs. A stored input matrix must be 6 by 2 and an output matrix 2 by 4 to
    // be kept.
    graph().setPlayConfigDetails (6, 4, 44100.0, 512);

    struct Case
    {
        int inRows, inColumns, outRows, outColumns;
        bool inputKept, outputKept;
    };

    // The first case has an input matrix with 4 rows instead of 6. The second has an output matrix
    // with 6 columns instead of 4. The third has 3 effect channels where 2 are expected, so both
    // matrices are wrong.
    const Case cases[] = {
        { 4, 2, 2, 4, false, true },
        { 6, 2, 2, 6, true, false },
        { 6, 3, 3, 4, false, false },
    };

    for (const auto& c : cases)
    {
        Vornel::MatrixState input (c.inRows, c.inColumns), output (c.outRows, c.outColumns);
        // Off-diagonal cells, so a kept matrix can be told apart from the default.
        input.connect (c.inRows - 1, 0);
        output.connect (1, c.outColumns - 1);
        auto* props = world->getPropertiesFile();
        props->setValue ("engineInputMatrix", input.createValueTree ("matrix").createXml().get());
        props->setValue ("engineOutputMatrix", output.createValueTree ("matrix").createXml().get());

        // Activation reads the stored matrices. The deactivation clears the way for the next
        // case's activation.
        rack().activate();
        rack().deactivate();

        // The defaults connect channels 0 and 1 straight through and leave the rest unconnected.
        auto defaultInput = Vornel::MatrixState (6, 2), defaultOutput = Vornel::MatrixState (2, 4);
        defaultInput.connect (0, 0);
        defaultInput.connect (1, 1);
        defaultOutput.connect (0, 0);
        defaultOutput.connect (1, 1);

        EXPECT_EQ (rack().getInputMatrix(), c.inputKept ? input : defaultInput) << c.inRows << " x " << c.inColumns;
        EXPECT_EQ (rack().getOutputMatrix(), c.outputKept ? output : defaultOutput) << c.outRows << " x " << c.outColumns;
    }
}

TEST_F (EngineControllerTest, ReactivationBringsBackTheRackAsLastSaved)
{
    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    const auto saved = insert (-1);
    ASSERT_NE (saved, nullptr);
    // Saves the rack holding one effect. The second insert below is not saved.
    rack().saveSettings();

    insert (-1);
    ASSERT_EQ (rack().getNumEffects(), 2);

    rack().deactivate();
    // Reactivation rebuilds the rack from what was saved, not from what was live.
    rack().activate();

    ASSERT_EQ (rack().getNumEffects(), 1);
    // The restored effect has the same node id as the one saved.
    EXPECT_EQ (rack().getEffectsNode (0)->nodeId, saved->nodeId);
    EXPECT_TRUE (isConnected (audioIn(), 0, rack().getEffectsNode (0).get(), 0));
    EXPECT_TRUE (isConnected (rack().getEffectsNode (0).get(), 1, audioOut(), 1));

    // Saving also stored the input matrix as XML under "engineInputMatrix".
    const auto stored = world->getPropertiesFile()->getXmlValue ("engineInputMatrix");
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getTagName(), "matrix");
}

TEST_F (EngineControllerTest, AReplacedProjectsPinsAndMatrixReachTheGraph)
{
    addDevice (DeviceLayout(), {});
    rack().activate();

    // Swaps in an empty project while the rack is active.
    controller->updateProject (Project());

    // An interface that arrives now is attached to the new project's drivers; the controller
    // follows the new project on a tick of its level timer, with no meter on the screen too.
    Device device (DeviceLayout().createTree ({}), false);
    controller->getCurrentProject().getDriversValueTree().appendChild (createDriverTree (device.node()), nullptr);
    // The controller picks up the newly attached interface as its current device.
    ASSERT_EQ (controller->getCurrentDevice().node(), device.node());

    // Cell (3, 3) lies outside the 2 by 2 mixer, so it must become a direct route once the timer
    // follows the new project.
    device.setPatchMatrix (DeviceLayout().matrix ({ { 3, 3 } }));
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return isConnected (audioIn(), 3, audioOut(), 3); }));

    auto pin = device.node().getChildWithName (Tags::pins).getChildWithProperty (Vornel::Slugs::type, "hardwareOutput");
    pin.setProperty (Tags::gain, -2000, nullptr);
    // -20 dB on the new project's first hardware output reaches output channel 0 as 0.1.
    EXPECT_NEAR (audioOut()->getInputGain (0), 0.1f, 1.0e-5f);
}

TEST_F (EngineControllerTest, ClearingTheRackKeepsTheIONodes)
{
    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    const auto effect = insert (-1);
    ASSERT_NE (effect, nullptr);

    rack().clearEffects();

    EXPECT_EQ (rack().getNumEffects(), 0);
    EXPECT_EQ (graph().getNodeForId (effect->nodeId), nullptr);
    // The graph keeps four nodes, the audio input and output among them.
    EXPECT_EQ (graph().getNumNodes(), 4);
    EXPECT_NE (audioIn(), nullptr);
    EXPECT_NE (audioOut(), nullptr);
}

TEST_F (EngineControllerTest, DeviceChangesRewireTheRackWhileActive)
{
    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    const auto effect = insert (-1);
    ASSERT_NE (effect, nullptr);

    const auto cut = [&]
    {
        // Removes arcs from the highest index down, so each removal leaves the indices still to be
        // removed unchanged.
        for (int i = graph().getNumConnections(); --i >= 0;)
            graph().removeConnection (i);
    };

    cut();
    // A device change while active makes the rack rebuild its chain through the effect.
    world->getDevices().sendSynchronousChangeMessage();
    EXPECT_TRUE (isConnected (audioIn(), 1, effect.get(), 1));
    EXPECT_TRUE (isConnected (effect.get(), 1, audioOut(), 1));

    rack().deactivate();
    cut();
    // While inactive, the same change message rewires nothing.
    world->getDevices().sendSynchronousChangeMessage();
    EXPECT_EQ (graph().getNumConnections(), 0);
}

TEST_F (EngineControllerTest, APlugInThatCannotBeCreatedChangesNothing)
{
    juce::String warning;
    rack().getGraphController()->showWarning = [&] (const juce::String& title, const juce::String&)
    { warning = title; };
    rack().setEffectsProcessingEnabled (true);
    rack().activate();
    const auto numNodes = graph().getNumNodes();

    juce::PluginDescription missing;
    missing.pluginFormatName = "VST3";
    // A VST3 path in the test folder where no plug-in exists, so it cannot be created.
    missing.fileOrIdentifier = folder.getChildFile ("Missing.vst3").getFullPathName();

    // A failed load returns null and leaves the rack and the graph's node count unchanged.
    EXPECT_EQ (rack().insertEffect (missing, 0), nullptr);
    EXPECT_EQ (rack().getNumEffects(), 0);
    EXPECT_EQ (graph().getNumNodes(), numNodes);
    // The failure is reported through the warning hook.
    EXPECT_FALSE (warning.isEmpty());
}
