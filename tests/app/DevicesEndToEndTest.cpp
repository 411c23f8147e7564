/*
 * Each test enters the simulator with its own set of interfaces, starts the controllers through
 * the fixture, acts, and then reads back two things: the project's driver trees and the
 * simulator's request log for each interface. An action is bracketed by taking logSize as a mark
 * before it and calling requestsTo with that mark after it, so only the requests the action caused
 * are compared. plugIn and pullOut send simulator commands and then pump the message loop until
 * the project's driver tree shows the change; only then does a test go on. The simulator must be
 * entered before startProgram, and TearDown shuts the controller down before the fixture's own
 * teardown.
 */
#include "AppFixture.h"
#include "app/DevicesController.h"
#include "app/EngineController.h"
#include "app/ProjectsController.h"
#include "control/DeviceManager.h"
#include "control/EngineGraph.h"
#include "device/TarvexModels.h"
#include "model/Slugs.h"
#include "model/Tags.h"
#include "SimulatedUsb.h"

#include <algorithm>
#include <atomic>

// The real program's controllers with the real driver clients, the real libusb and the simulated
// interfaces (tools/usbsim): what reaches an interface, and its audio device, when the user plugs
// it in, pulls it out and works the mixer. Every test runs inside the simulator.

namespace
{
// Model 11's expected USB product id, compared with what its active driver client reports.
constexpr int model11Product = 93;
// Display name of model 11; it names both the project's driver and the audio device the tests
// expect to be selected.
const juce::String studio10 (TarvexModels::getModel (11).displayName);

// One logged control request, with its fields as the simulator's log entry holds them.
struct Request
{
    int bRequest, wValue, wIndex, wLength;
    // The payload as the log writes it, a hex string, empty when the request carries no data.
    juce::String data;
};

/** The requests the simulator logged for one interface, from the index on. */
std::vector<Request> requestsTo (const juce::String& deviceName, int from = 0)
{
    std::vector<Request> requests;
    // The whole log is read on every call and entries before from are skipped, so a mark from
    // logSize limits the result to requests logged after it.
    const auto log = SimulatedUsb::readLog();

    // Entries for every interface share one log, so the device name filters out the others.
    for (int i = from; i < log.size(); ++i)
        if (log[i]["device"].toString() == deviceName)
            requests.push_back ({ (int) log[i]["bRequest"], (int) log[i]["wValue"], (int) log[i]["wIndex"], (int) log[i]["wLength"],
                                  log[i]["data"].toString() });

    return requests;
}

// Compares the logged requests field by field and tags each failure with the action's description.
void expectRequests (const std::vector<Request>& expected, const std::vector<Request>& sent, const char* what)
{
    // ASSERT_EQ inside a void helper returns only from the helper, so a count mismatch keeps the
    // loop below from indexing past the shorter vector while the test itself goes on.
    ASSERT_EQ (expected.size(), sent.size()) << what;

    for (size_t i = 0; i < sent.size(); ++i)
    {
        EXPECT_EQ (expected[i].bRequest, sent[i].bRequest) << what;
        EXPECT_EQ (expected[i].wValue, sent[i].wValue) << what;
        EXPECT_EQ (expected[i].wIndex, sent[i].wIndex) << what;
        EXPECT_EQ (expected[i].wLength, sent[i].wLength) << what;
        EXPECT_EQ (expected[i].data, sent[i].data) << what;
    }
}

// The number of entries logged so far, taken as a mark before an action.
int logSize()
{
    return SimulatedUsb::readLog().size();
}

/** A gain block as logged, with the cells given (index, little-endian hex) and zeros elsewhere. */
juce::String blockWith (int bytes, std::initializer_list<std::pair<int, const char*>> cells)
{
    // Two hex digits per byte, all zero, so 400 bytes give an 800-character string.
    auto text = juce::String::repeatedString ("0", 2 * bytes);

    // Each cell is four bytes, which is eight hex characters: cell 10 replaces characters 80 to
    // 87. The hex text must be exactly eight characters long to keep the string's length.
    for (const auto& [cell, hex] : cells)
        text = text.replaceSection (8 * cell, 8, hex);

    return text;
}

/** The (wValue, wIndex) of the codec writes among the requests, in order. */
std::vector<std::pair<int, int>> codecWrites (const std::vector<Request>& requests)
{
    // Keeps only codecRegisterWrite requests, in log order, and drops descriptor, information and
    // gain block requests.
    std::vector<std::pair<int, int>> writes;

    for (const auto& request : requests)
        if (request.bRequest == TarvexModels::Requests::codecRegisterWrite)
            writes.emplace_back (request.wValue, request.wIndex);

    return writes;
}

/** Counts the frames an audio device asks for. */
class FrameCounter : public juce::AudioIODeviceCallback
{
public:
    // Runs on the audio device's thread; it records only the frame count and leaves the buffers
    // untouched.
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int frames, const juce::AudioIODeviceCallbackContext&) override
    {
        counted += frames;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    // Atomic because the audio thread writes it while the tests read it on the message thread.
    std::atomic<juce::int64> counted{ 0 };
};
} // namespace

class DevicesEndToEnd : public AppFixture
{
protected:
    void TearDown() override
    {
        // The controller is shut down before the fixture tears down, and only when a controller
        // exists, as it may not when a test returned early.
        if (controller != nullptr)
            controller->shutdown();

        AppFixture::TearDown();
    }

    /** Builds and runs the program's controllers, as start-up does. */
    void startProgram()
    {
        start();
        // Found among the controller's children after start. The tests use it for the active and
        // available driver clients, for warnings and for imports.
        devices = controller->findChild<DevicesController>();
    }

    // Read afresh on each call from the current project, so it follows project changes and opened
    // files.
    juce::ValueTree drivers() const { return controller->getCurrentProject().getDriversValueTree(); }

    /** The project's driver of a model, or an invalid tree. */
    juce::ValueTree driverOf (int model) const
    {
        // Drivers are matched by their name property against the model's display name, so a model
        // that is absent gives an invalid tree.
        return drivers().getChildWithProperty (Vornel::Slugs::name, juce::String (TarvexModels::getModel (model).displayName));
    }

    // The driver's first device child; the tests expect each driver to hold exactly one.
    Device deviceOf (int model) const { return Device (driverOf (model).getChildWithName (Tags::devices).getChild (0), false); }

    // Matches on the USB product id and returns null when no client in the array is of that model.
    DriverClient* clientOf (int model, const DriverClient::Array& clients) const
    {
        for (auto* client : clients)
            if (client->getHardwareProductId() == TarvexModels::getModel (model).productId)
                return client;

        return nullptr;
    }

    /** Plugs an interface in and waits until its driver, with one device model, is in the project. */
    bool plugIn (const juce::String& name, int model)
    {
        // The command only reaches the simulator; the loop below pumps messages so the program can
        // react to it.
        SimulatedUsb::send ("plug " + name);
        // Waits up to 15 s for the model's driver to hold exactly one device and returns false on
        // timeout, which callers assert on.
        return qwtest::runMessageLoopUntil ([&]
                                            { return Driver (driverOf (model), false).getDevicesValueTree().getNumChildren() == 1; },
                                            15000);
    }

    bool pullOut (const juce::String& name)
    {
        SimulatedUsb::send ("unplug " + name);
        // Waits until the project holds no drivers at all, so it suits only the last attached
        // interface.
        return qwtest::runMessageLoopUntil ([&]
                                            { return drivers().getNumChildren() == 0; },
                                            15000);
    }

    // Set by startProgram and null until then.
    DevicesController* devices = nullptr;
};

TEST_F (DevicesEndToEnd, PluggingInModel11AttachesItSelectsItsAudioDeviceAndSendsTheMixer)
{
    // When the simulator cannot be entered, the test returns without checking anything.
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();

    ASSERT_EQ (1, drivers().getNumChildren()) << "only the attached interface's driver";
    ASSERT_TRUE (driverOf (11).isValid());
    EXPECT_EQ (1, Driver (driverOf (11), false).getDevicesValueTree().getNumChildren());
    ASSERT_EQ (1, devices->getActiveClients().size());
    EXPECT_EQ (model11Product, devices->getActiveClients()[0]->getHardwareProductId());

    // The program itself must have opened and started the model's audio device, with no call from
    // the test.
    auto* audio = world->getDevices().getCurrentAudioDevice();
    ASSERT_NE (nullptr, audio);
    EXPECT_EQ (studio10, audio->getName());
    EXPECT_TRUE (audio->isPlaying());

    // The descriptor, the information, one block of 400 bytes with every crosspoint off, then the
    // volume of each mixer output (gain 0: code 0) in pin order, on its codec.
    const auto requests = requestsTo ("11");
    // One descriptor read, one information read, one gain block and eight codec writes make
    // eleven.
    ASSERT_EQ (11u, requests.size());
    // bRequest 6 with wValue 0x0100 is the standard USB GET_DESCRIPTOR for the device descriptor.
    EXPECT_EQ (6, requests[0].bRequest);
    EXPECT_EQ (0x0100, requests[0].wValue);
    EXPECT_EQ (TarvexModels::Requests::information, requests[1].bRequest);
    EXPECT_EQ (12, requests[1].wLength);
    EXPECT_EQ (TarvexModels::Requests::mixerGainBlock, requests[2].bRequest);
    EXPECT_EQ (blockWith (400, {}), requests[2].data);

    // Eight writes in pairs that share a wIndex: wValue 0x0400 and then 0x0500 for each of four
    // wIndex values.
    const std::vector<std::pair<int, int>> volumes{ { 0x0400, 0x010c }, { 0x0500, 0x010c }, { 0x0400, 0x011c }, { 0x0500, 0x011c }, { 0x0400, 0x012c }, { 0x0500, 0x012c }, { 0x0400, 0x013c }, { 0x0500, 0x013c } };
    // codecWrites drops the three other requests, so the comparison covers exactly the eight
    // writes and their order.
    EXPECT_EQ (volumes, codecWrites (requests));
}

TEST_F (DevicesEndToEnd, OtherProductsAndVendorsChangeNothingAndHearNothing)
{
    // 005e is product id 94, next to model 11's; 1234 is a vendor of no interface of the family.
    if (! SimulatedUsb::enterSimulator ({ "--device", "11,name=otherProduct,product=005e", "--device", "11,name=otherVendor,vendor=1234" }))
        return;

    startProgram();
    // Gives the program 300 ms to read both interfaces and turn them down before the checks.
    qwtest::runMessageLoopFor (300);

    EXPECT_EQ (0, drivers().getNumChildren());
    EXPECT_TRUE (devices->getActiveClients().isEmpty());
    EXPECT_EQ (nullptr, world->getDevices().getCurrentAudioDevice());

    // Each interface that was turned down was still read once, so it was seen and then left alone.
    for (const auto* name : { "otherProduct", "otherVendor" })
    {
        const auto requests = requestsTo (name);
        ASSERT_EQ (1u, requests.size()) << name << ": only the descriptor is read";
        EXPECT_EQ (6, requests[0].bRequest) << name;
    }
}

TEST_F (DevicesEndToEnd, EachUserActionSendsWhatItMust)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    // Device and tree wrap the same shared ValueTree node, so a change made through either one
    // reaches the same listeners.
    auto device = deviceOf (11);
    auto tree = device.node();
    const auto outputPin = tree.getChildWithName (Tags::pins).getChild (10); // after the ten inputs
    // Guards the pin index: if the pin order changed, the actions below would act on the wrong
    // pin.
    ASSERT_EQ (juce::String ("hardwareOutput"), outputPin[Vornel::Slugs::type].toString());

    // what labels failures, figure names the recorded property, and expected lists the requests
    // that must follow perform.
    struct Action
    {
        const char* what;
        const char* figure;
        std::function<void()> perform;
        std::vector<Request> expected;
    };

    // The actions run in order and build on one another: the gain step changes the crosspoint the
    // first action switched on, and mute follows the -12 dB fader.
    const Action actions[] = {
        { "crosspoint from input 2 to output 1 switched on", "crosspointSwitch", [&]
          {
              // A fresh 10 x 10 matrix, so the only crosspoint on is input 2 to output 1, which
              // the block shows as cell 10 (1 * 10 + 0).
              Vornel::MatrixState matrix (10, 10);
              matrix.connect (1, 0);
              device.setPatchMatrix (matrix);
          },
          { { 0x4d, 0, 0, 400, blockWith (400, { { 10, "00000001" } }) } } },
        { "its gain moved to -6 dB", "crosspointGainStep", [&]
          { tree.getChildWithName (Tags::arcs).getChild (10).setProperty (Tags::weight, -600, nullptr); },
          { { 0x4d, 0, 0, 400, blockWith (400, { { 10, "ce4d8000" } }) } } },
        { "output 1 moved to -12 dB", "faderStep", [&]
          { juce::ValueTree (outputPin).setProperty (Tags::gain, -1200, nullptr); },
          { { 0x41, 0x040c, 0x010c, 0, {} } } },
        { "output 1 muted", "mute", [&]
          { juce::ValueTree (outputPin).setProperty (Tags::muted, true, nullptr); },
          { { 0x41, 0x0480, 0x010c, 0, {} } } },
        { "a level on output 1", "level", [&]
          { juce::ValueTree (outputPin).setProperty (Tags::level, 0.5, nullptr); },
          {} },
    };

    for (const auto& action : actions)
    {
        // The mark is taken before perform so that only this action's requests are compared.
        const auto mark = logSize();
        // Times only the synchronous part of perform, not the message loop that runs after it.
        const auto started = juce::Time::getMillisecondCounterHiRes();
        action.perform();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
        // 50 ms of message loop lets requests queued by the change go out before the log is read.
        qwtest::runMessageLoopFor (50);

        // The level action's expected list is empty, so setting a meter value must send nothing to
        // the interface.
        const auto sent = requestsTo ("11", mark);
        expectRequests (action.expected, sent, action.what);

        // Records the request count and the time in the test's output, under the action's figure
        // name.
        RecordProperty (action.figure, (juce::String (sent.size()) + " requests, " + juce::String (elapsed, 2) + " ms").toStdString());
    }
}

TEST_F (DevicesEndToEnd, MixerValuesOfEveryModelGroupOnTheWire)
{
    // All five models start unplugged; each case plugs its model in and then pulls it out again.
    if (! SimulatedUsb::enterSimulator ({ "--device", "0,unplugged", "--device", "1,unplugged", "--device", "4,unplugged",
                                          "--device", "9,unplugged", "--device", "11,unplugged" }))
        return;

    startProgram();

    const auto connect = [] (Device device, int input, int output, int weight)
    {
        Vornel::MatrixState matrix;
        // Starts from the device's stored matrix, so connections that are already on stay on.
        matrix.restoreFromValueTree (device.node().getChildWithName (Tags::matrix));
        const auto columns = matrix.getNumColumns();
        // Arcs are indexed row by row: input 1 and output 0 with 10 columns is arc 10. The weight
        // is set before setPatchMatrix so the block it sends carries that weight.
        device.node().getChildWithName (Tags::arcs).getChild (input * columns + output).setProperty (Tags::weight, weight, nullptr);
        matrix.connect (input, output);
        device.setPatchMatrix (matrix);
    };

    const auto outputPin = [] (Device device, int n)
    {
        juce::Array<juce::ValueTree> outputs;
        // Collects only the hardware output pins, so n counts outputs from 0 and skips the inputs
        // that come before them in the pin list.
        device.getPins (outputs, "hardwareOutput");
        return outputs[n];
    };

    struct Case
    {
        const char* what;
        int model;
        std::function<void (Device)> perform;
        std::vector<Request> expected;
    };

    // As the case names pair them, -1050 is -10.5 dB and -1250 is -12.5 dB. Model 0's block is 64
    // bytes, or 16 cells, laid out unlike model 11's: input 2 to output 1 is cell 1, and input 1
    // to output 2 is cell 4.
    const Case cases[] = {
        { "weight -6000 is silence", 11, [&] (Device d)
          { connect (d, 1, 0, -6000); },
          { { 0x4d, 0, 0, 400, blockWith (400, {}) } } },
        { "weight 0 is unity", 11, [&] (Device d)
          { connect (d, 1, 0, 0); },
          { { 0x4d, 0, 0, 400, blockWith (400, { { 10, "00000001" } }) } } },
        { "weight -600", 11, [&] (Device d)
          { connect (d, 1, 0, -600); },
          { { 0x4d, 0, 0, 400, blockWith (400, { { 10, "ce4d8000" } }) } } },
        { "model 0, input 2 to output 1", 0, [&] (Device d)
          { connect (d, 1, 0, 0); },
          { { 0x4d, 0, 0, 64, blockWith (64, { { 1, "00000001" } }) } } },
        { "model 0, input 1 to output 2", 0, [&] (Device d)
          { connect (d, 0, 1, 0); },
          { { 0x4d, 0, 0, 64, blockWith (64, { { 4, "00000001" } }) } } },
        { "model 4, output 1 at -10.5 dB", 4, [&] (Device d)
          { outputPin (d, 0).setProperty (Tags::gain, -1050, nullptr); },
          { { 0x41, 0x23ea, 0x010c, 0, {} } } },
        { "model 9, output 4 at -12.5 dB", 9, [&] (Device d)
          { outputPin (d, 3).setProperty (Tags::gain, -1250, nullptr); },
          { { 0x41, 0x050c, 0x011c, 0, {} } } },
        { "model 9, output 4 muted", 9, [&] (Device d)
          {
              // Gain comes before mute, and the case expects the gain write and then the mute
              // write, both with the same wIndex.
              outputPin (d, 3).setProperty (Tags::gain, -1250, nullptr);
              outputPin (d, 3).setProperty (Tags::muted, true, nullptr);
          },
          { { 0x41, 0x050c, 0x011c, 0, {} }, { 0x41, 0x0580, 0x011c, 0, {} } } },
        { "model 1, bypass on with output 2 muted", 1, [&] (Device d)
          {
              // Together the mute and the bypass must give exactly these four writes, in this
              // order.
              outputPin (d, 1).setProperty (Tags::muted, true, nullptr);
              d.node().setProperty (Tags::bypassVolume, true, nullptr);
          },
          { { 0x41, 0x0580, 0x010c, 0, {} }, { 0x41, 0x0406, 0x010c, 0, {} }, { 0x41, 0x0406, 0x011c, 0, {} }, { 0x41, 0x0506, 0x011c, 0, {} } } },
    };

    for (const auto& c : cases)
    {
        // In this test the simulator's devices are named by their model number.
        const auto name = juce::String (c.model);
        ASSERT_TRUE (plugIn (name, c.model)) << c.what;

        const auto mark = logSize();
        // No message loop runs between perform and the read of the log, so the requests must
        // already be logged when the setters return.
        c.perform (deviceOf (c.model));
        expectRequests (c.expected, requestsTo (name, mark), c.what);

        // A new plug-in starts from what was saved: each case starts from an untouched interface.
        ASSERT_TRUE (pullOut (name)) << c.what;
        DataPath::getDefaultDevicesPath().deleteRecursively();
    }
}

TEST_F (DevicesEndToEnd, UnpluggedAndPluggedInAgainGivesOneDeviceModel)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    // Kept across the pull-out to check that the same client object stays available.
    auto* client = clientOf (11, devices->getActiveClients());
    ASSERT_NE (nullptr, client);

    ASSERT_TRUE (pullOut ("11"));
    EXPECT_TRUE (devices->getActiveClients().isEmpty());
    EXPECT_TRUE (devices->getAvailableClients().contains (client));
    EXPECT_FALSE (client->isOpen());
    EXPECT_EQ (0, client->getDriverTree().getNumProperties()) << "its driver tree starts afresh";

    // Mark and time are taken before plugging in again, so the codec writes after the mark show
    // the mixer being sent once more.
    const auto mark = logSize();
    const auto plugged = juce::Time::getCurrentTime();
    ASSERT_TRUE (plugIn ("11", 11));
    // plugIn waits only on the device tree, so a second wait of up to 10 s covers the eight volume
    // writes.
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return codecWrites (requestsTo ("11", mark)).size() == 8; },
                                              10000));

    EXPECT_EQ (1, drivers().getNumChildren());
    EXPECT_EQ (1, Driver (driverOf (11), false).getDevicesValueTree().getNumChildren());
    EXPECT_EQ (juce::String ("1.4.0.11"), Driver (driverOf (11), false).getVersion());
    ASSERT_NE (nullptr, world->getDevices().getCurrentAudioDevice());
    EXPECT_EQ (studio10, world->getDevices().getCurrentAudioDevice()->getName());

    const auto log = SimulatedUsb::readLog();
    // The log has microseconds, the framework's reader takes milliseconds.
    const auto logged = log.getLast()["time"].toString();
    // The fraction is cut to three digits: a time ending in .123456 becomes .123 with Z appended,
    // which fromISO8601 reads as UTC.
    const auto lastWrite = juce::Time::fromISO8601 (logged.upToFirstOccurrenceOf (".", true, false) + logged.fromFirstOccurrenceOf (".", false, false).substring (0, 3) + "Z");
    // Measured from just before the plug command to the last log entry at the time of reading, and
    // recorded in the test output.
    RecordProperty ("plugInToLastVolumeWriteMs", (int) (lastWrite - plugged).inMilliseconds());
}

TEST_F (DevicesEndToEnd, PulledOutDuringTheArrivalWait)
{
    // Without audio the interface's audio device never appears, so the wait lasts its bound.
    if (! SimulatedUsb::enterSimulator ({ "--device", "11,unplugged", "--no-audio" }))
        return;

    startProgram();

    // The information request comes before the wait, which runs the message loop: the interface
    // goes while it lasts.
    struct Puller : juce::Timer
    {
        // Polls every 10 ms. Two logged requests mean the descriptor and the information have been
        // read, so the interface is pulled out during the wait that follows.
        void timerCallback() override
        {
            if (requestsTo ("11").size() >= 2)
            {
                SimulatedUsb::send ("unplug 11");
                pulled = true;
                // Stopping the timer makes sure only one unplug is sent.
                stopTimer();
            }
        }

        bool pulled = false;
    } puller;

    puller.startTimer (10);
    SimulatedUsb::send ("plug 11");
    // pulled is set in the timer callback on the message thread, which this loop runs.
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return puller.pulled; },
                                              10000));
    // 2.5 s gives any late reaction of the program time to show before the checks.
    qwtest::runMessageLoopFor (2500);
    EXPECT_EQ (0, codecWrites (requestsTo ("11")).size()) << "the wait was not over when it went";

    // The removal reaches the controller while it waits, not after it: the interface that is
    // gone is never selected.
    EXPECT_TRUE (world->getSettings().getCurrentDevice().isNull());
    // Neither the settings' current device nor the audio device setup may name the interface that
    // left.
    EXPECT_NE (studio10, world->getDevices().getAudioDeviceSetup().outputDeviceName);

    EXPECT_EQ (0, drivers().getNumChildren());
    EXPECT_TRUE (devices->getActiveClients().isEmpty());
    EXPECT_NE (nullptr, clientOf (11, devices->getAvailableClients()));
    // Uses the default timeout; the simulator's openHandles count shows whether any handle to the
    // interface is still open.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([]
                                              { return (int) SimulatedUsb::getState ("11")["openHandles"] == 0; }))
        << "nothing holds the interface that is gone";

    // A new plug-in must still work after the arrival that was cut short.
    ASSERT_TRUE (plugIn ("11", 11)) << "and it can come again";
    EXPECT_EQ (1, drivers().getNumChildren());
}

TEST_F (DevicesEndToEnd, TwoInterfacesOfDifferentModels)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11", "--device", "0" }))
        return;

    startProgram();
    // Both interfaces must be active at once, each with a driver client of its own.
    EXPECT_EQ (2, devices->getActiveClients().size());
    ASSERT_EQ (2, drivers().getNumChildren()) << "each attached interface keeps its driver in the project";

    for (const auto model : { 0, 11 })
    {
        auto* client = clientOf (model, devices->getActiveClients());
        ASSERT_NE (nullptr, client) << model;
        EXPECT_EQ (1, client->getDriverTree().getChildWithName (Tags::devices).getNumChildren()) << model;
    }

    // Each goes with its own interface; neither leaves a driver behind.
    const auto shownModel = controller->getCurrentDriver().getName() == studio10 ? 11 : 0;
    // shownModel is whichever driver is current, and the other one is unplugged first. The wait is
    // on the active clients, because pullOut would wait for no drivers at all.
    const auto otherModel = shownModel == 11 ? 0 : 11;
    SimulatedUsb::send ("unplug " + juce::String (otherModel));
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return devices->getActiveClients().size() == 1; }));
    EXPECT_TRUE (driverOf (shownModel).isValid());
    EXPECT_FALSE (driverOf (otherModel).isValid());

    // This is now the last interface, so pullOut's wait for an empty driver list fits.
    ASSERT_TRUE (pullOut (juce::String (shownModel)));
    EXPECT_TRUE (devices->getActiveClients().isEmpty());
}

TEST_F (DevicesEndToEnd, InterfacesPluggedInLateGetTheirAudioDeviceAndTheFirstComesBackWhenTheSecondGoes)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11,unplugged", "--device", "14,unplugged" }))
        return;

    startProgram();
    // The counter is added to the device manager before any interface arrives, so it gets
    // callbacks from each device opened later.
    auto& manager = world->getDevices();
    FrameCounter counter;
    manager.addAudioCallback (&counter);

    // Two waits of up to 10 s each. from is captured only when the second lambda is built, which
    // && does after the first wait succeeds, so frames counted before that are excluded.
    const auto playing = [&] (const juce::String& name)
    {
        // The device is open under the model's name, and its callbacks come.
        return qwtest::runMessageLoopUntil ([&]
                                            {
            auto* audio = manager.getCurrentAudioDevice();
            return audio != nullptr && audio->getName() == name && audio->isPlaying(); },
                                            10000) &&
               qwtest::runMessageLoopUntil ([&, from = counter.counted.load()]
                                            { return counter.counted.load() > from + 4096; },
                                            10000);
    };

    // A model that was never there when the program started.
    ASSERT_TRUE (plugIn ("11", 11));
    EXPECT_TRUE (playing (studio10)) << "the late interface plays";

    // A second one is the current one now; the first stays in the project.
    const juce::String compact (TarvexModels::getModel (14).displayName);
    ASSERT_TRUE (plugIn ("14", 14));
    EXPECT_TRUE (driverOf (11).isValid()) << "the first interface is still listed";
    EXPECT_EQ (compact, controller->getCurrentDriver().getName());
    EXPECT_TRUE (playing (compact));

    // When it goes, the first comes back: its driver current, its audio device playing and its
    // mixer sent to it again.
    const auto mark = logSize();
    SimulatedUsb::send ("unplug 14");
    // Waits, with the default timeout, until the second model's driver has left the project.
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return ! driverOf (14).isValid(); }));
    EXPECT_EQ (studio10, controller->getCurrentDriver().getName());
    EXPECT_TRUE (playing (studio10));
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              {
        const auto sent = requestsTo ("11", mark);
        return std::any_of (sent.begin(), sent.end(), [] (const Request& r)
                            { return r.bRequest == TarvexModels::Requests::mixerGainBlock; }); }))
        << "the first interface's mixer is sent again";
    // Exactly one open handle: the program holds the first interface again and holds no extra
    // handle to it.
    EXPECT_EQ (1, (int) SimulatedUsb::getState ("11")["openHandles"]);

    // Removed before the counter goes out of scope, since the manager keeps a raw pointer to it.
    manager.removeAudioCallback (&counter);
}

TEST_F (DevicesEndToEnd, AnAudioDeviceThatDoesNotPlayIsToldInWords)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11,unplugged", "--no-audio" }))
        return;

    startProgram();
    juce::StringArray warnings;
    // Replaces the controller's warning hook so that warnings are collected instead of shown.
    controller->showWarning = [&] (const juce::String& title, const juce::String& message)
    { warnings.add (title + ": " + message); };

    ASSERT_TRUE (plugIn ("11", 11));
    // There must be exactly one warning; the joined list appears in the failure message when the
    // count is off.
    ASSERT_EQ (1, warnings.size()) << warnings.joinIntoString ("|");
    EXPECT_TRUE (warnings[0].startsWith ("Audio Device: The audio device of \"" + studio10 + "\" does not play")) << warnings[0];
}

TEST_F (DevicesEndToEnd, RateAndBufferSizeComeBackWithTheInterfaceAfterARestart)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    // Rate and buffer size are set through the project's driver tree before stop(), and the second
    // start has to find them again.
    auto driver = Driver (driverOf (11), false);
    driver.setSampleRate (48000.0);
    driver.setBufferSizeSamples (256);
    stop();

    startProgram();
    // Fetched again from the project of the new start instead of reusing the tree from the first
    // run.
    driver = Driver (driverOf (11), false);
    EXPECT_EQ (48000.0, driver.getSampleRate());
    EXPECT_EQ (256, driver.getBufferSize());
    // 256 frames at 48000 Hz is about 5.33 ms; read as an int, the property must be 5.
    EXPECT_EQ (5, (int) driver.node()[Tags::streamingMillis]) << "the settings page's latency is theirs";

    auto* audio = world->getDevices().getCurrentAudioDevice();
    ASSERT_NE (nullptr, audio);
    // The open audio device, not only the tree, must run at the stored rate and buffer size.
    EXPECT_EQ (48000.0, audio->getCurrentSampleRate());
    EXPECT_EQ (256, audio->getCurrentBufferSizeSamples());

    // A file from before they were kept reads as it always did.
    stop();
    // The devices file is edited while the program is stopped, so the next start reads it as
    // written here.
    const auto file = DataPath::getDefaultDevicesPath().getChildFile ("Tarvex-Studio-10.xml");
    auto stored = juce::ValueTree::fromXml (*DataModel::parseXmlFile (file));
    // Both properties are removed, as in a file that never had them.
    stored.removeProperty (Tags::sampleRate, nullptr);
    stored.removeProperty (Tags::bufferSize, nullptr);
    ASSERT_TRUE (DataModel (stored).writeToFile (file));

    startProgram();
    // With no stored values the driver uses 44100 Hz and 1024 frames.
    EXPECT_EQ (44100.0, Driver (driverOf (11), false).getSampleRate());
    EXPECT_EQ (1024, Driver (driverOf (11), false).getBufferSize());
}

TEST_F (DevicesEndToEnd, AnOpenedProjectKeepsOneDriverPerInterfaceAndGivesItItsSettings)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    auto* projects = controller->findChild<ProjectsController>();
    ASSERT_NE (nullptr, projects);
    const auto file = folder.getChildFile ("evening.xml");

    // The project keeps output 1 at -12 dB.
    auto outputPin = [&]
    { return deviceOf (11).node().getChildWithName (Tags::pins).getChild (10); };
    outputPin().setProperty (Tags::gain, -1200, nullptr);
    ASSERT_EQ (juce::FileBasedDocument::savedOk, projects->saveProjectAs (file, false));
    // Reset to 0 after saving, so only opening the file can bring -1200 back.
    outputPin().setProperty (Tags::gain, 0, nullptr);

    // Two rounds: the second opens the file the first round saved, so a duplicated driver would
    // show either in the tree or in the saved file.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        const auto mark = logSize();
        ASSERT_TRUE (projects->openProject (file, false).wasOk());

        ASSERT_EQ (1, drivers().getNumChildren()) << "one entry per interface";
        EXPECT_EQ (1, Driver (driverOf (11), false).getDevicesValueTree().getNumChildren());
        EXPECT_EQ (-1200, (int) outputPin()[Tags::gain]) << "the project's settings are the interface's";
        // At least eight codec writes, so the output volumes must be sent after the open; more
        // writes are allowed.
        EXPECT_TRUE (codecWrites (requestsTo ("11", mark)).size() >= 8u) << "and they reach it";

        ASSERT_EQ (juce::FileBasedDocument::savedOk, projects->saveProjectAs (file, false));
        const auto saved = juce::ValueTree::fromXml (*DataModel::parseXmlFile (file));
        EXPECT_EQ (1, saved.getChildWithName (Tags::drivers).getNumChildren()) << "and one in the saved file";
    }
}

TEST_F (DevicesEndToEnd, AProjectChangeKeepsOneDeviceModel)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    const auto mark = logSize();
    // An empty Project replaces the current one while the interface stays plugged in.
    controller->updateProject (Project());
    qwtest::runMessageLoopFor (300);

    ASSERT_EQ (1, drivers().getNumChildren());
    EXPECT_EQ (1, Driver (driverOf (11), false).getDevicesValueTree().getNumChildren());
    EXPECT_EQ (1, devices->getActiveClients().size());
    const auto sent = requestsTo ("11", mark);
    // No information request may appear after the mark, so the project change must not read the
    // interface again.
    EXPECT_EQ (0, (int) std::count_if (sent.begin(), sent.end(), [] (const Request& r)
                                       { return r.bRequest == TarvexModels::Requests::information; }))
        << "the interface is not read again";
}

TEST_F (DevicesEndToEnd, ImportedSettingsReachTheInterfaceOnlyWhenTheyAreItsOwn)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    juce::StringArray warnings;
    // Only the message is collected, so the warnings expected below are the message texts alone.
    devices->showWarning = [&] (const juce::String&, const juce::String& message)
    { warnings.add (message); };

    // What an export of another session of this interface holds: input 2 on output 1 at -6 dB,
    // and output 1 at -12 dB.
    const auto exportOf = [&] (const std::function<void (juce::ValueTree&, juce::ValueTree&)>& edit)
    {
        // A copy of the driver without its children, so the export holds the driver's properties
        // and the device as separate children.
        auto driver = driverOf (11).createCopy();
        driver.removeAllChildren (nullptr);
        auto device = deviceOf (11).node().createCopy();
        Vornel::MatrixState matrix (10, 10);
        matrix.connect (1, 0);
        // The device's matrix is replaced by one with only input 2 to output 1 on; pin 10 is
        // output 1, and arc 10 is that crosspoint.
        device.removeChild (device.getChildWithName (Tags::matrix), nullptr);
        device.appendChild (matrix.createValueTree(), nullptr);
        device.getChildWithName (Tags::pins).getChild (10).setProperty (Tags::gain, -1200, nullptr);
        device.getChildWithName (Tags::arcs).getChild (10).setProperty (Tags::weight, -600, nullptr);
        // Each case's edit alters the copies just before they are packed.
        edit (driver, device);

        // The driver comes first and the device second, under one export node.
        juce::ValueTree exported ("export");
        exported.appendChild (driver, nullptr);
        exported.appendChild (device, nullptr);
        return exported;
    };

    struct Case
    {
        const char* what;
        std::function<void (juce::ValueTree&, juce::ValueTree&)> edit;
        const char* warning;
    };

    // Each edit must make the import refuse the data with its own message and send nothing to the
    // interface.
    const Case refused[] = {
        { "no driver", [] (juce::ValueTree& d, juce::ValueTree&)
          { d = juce::ValueTree ("somethingElse"); },
          "Exported data is not valid" },
        { "another model's file", [] (juce::ValueTree&, juce::ValueTree& v)
          { v.setProperty (Tags::driverUuid, juce::Uuid().toString(), nullptr); },
          "Driver doesn't support device settings." },
        { "a buffer size of 0", [] (juce::ValueTree& d, juce::ValueTree&)
          { d.setProperty (Tags::bufferSize, 0, nullptr); },
          "The buffer size \"0\" is not a buffer size." },
        { "a pin number the interface does not have", [] (juce::ValueTree&, juce::ValueTree& v)
          { v.getChildWithName (Tags::pins).getChild (10).setProperty (Tags::pinNumber, 42, nullptr); },
          "The mixer pins do not fit this interface." },
        { "crosspoints of another mixer", [] (juce::ValueTree&, juce::ValueTree& v)
          { v.getChildWithName (Tags::arcs).removeChild (0, nullptr); },
          "The routing matrix does not fit this interface." },
    };

    for (const auto& c : refused)
    {
        warnings.clear();
        const auto mark = logSize();
        // 50 ms of message loop lets anything the import queued reach the log before it is read.
        devices->import (exportOf (c.edit));
        qwtest::runMessageLoopFor (50);
        // The warnings are joined, so a second warning in the same case would make the text
        // differ.
        EXPECT_EQ (juce::String (c.warning), warnings.joinIntoString ("|")) << c.what;
        EXPECT_TRUE (requestsTo ("11", mark).empty()) << c.what << ": nothing reaches the interface";
    }

    // The user changed the crosspoint's gain since the export; the import brings the exported one back.
    deviceOf (11).node().getChildWithName (Tags::arcs).getChild (10).setProperty (Tags::weight, -2400, nullptr);
    // The arc was set to -2400 just above, and the import must bring -600 back.
    warnings.clear();
    const auto mark = logSize();
    devices->import (exportOf ([] (juce::ValueTree&, juce::ValueTree&) {}));
    qwtest::runMessageLoopFor (50);
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("|");
    EXPECT_EQ (-600, (int) deviceOf (11).node().getChildWithName (Tags::arcs).getChild (10)[Tags::weight]);

    // The mixer once with the imported cell at its imported gain, then each output's final volume
    // once: nothing on the way there.
    const auto sent = requestsTo ("11", mark);
    // Exactly one gain block may be sent, so the import must not send any blocks in between.
    const auto blocks = std::count_if (sent.begin(), sent.end(), [] (const Request& r)
                                       { return r.bRequest == TarvexModels::Requests::mixerGainBlock; });
    ASSERT_EQ (1, blocks);
    EXPECT_EQ (blockWith (400, { { 10, "ce4d8000" } }), std::find_if (sent.begin(), sent.end(), [] (const Request& r)
                                                                      { return r.bRequest == TarvexModels::Requests::mixerGainBlock; })
                                                            ->data);
    const auto writes = codecWrites (sent);
    ASSERT_EQ (8u, writes.size());
    // Only the first two codec writes are checked: output 1 at -12 dB comes first, then output 2
    // at its default.
    EXPECT_EQ (std::make_pair (0x040c, 0x010c), writes[0]) << "output 1 at -12 dB";
    EXPECT_EQ (std::make_pair (0x0500, 0x010c), writes[1]) << "output 2 at 0 dB";
}

TEST_F (DevicesEndToEnd, RateAndBufferSizeReachTheModelsAudioDevice)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    auto driver = Driver (driverOf (11), false);
    auto& manager = world->getDevices();
    ASSERT_NE (nullptr, manager.getCurrentAudioDevice());

    FrameCounter counter;
    manager.addAudioCallback (&counter);

    struct Case
    {
        double rate;
        int bufferSize;
    };

    // Rates and sizes change in both directions, so a setting left over from the previous case
    // would fail the checks.
    for (const auto& c : { Case{ 96000.0, 256 }, Case{ 44100.0, 512 }, Case{ 48000.0, 128 } })
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.bufferSize) + " frames");
        // No message loop runs before the checks, so the device must already run with the new
        // settings when the setters return.
        driver.setSampleRate (c.rate);
        driver.setBufferSizeSamples (c.bufferSize);

        auto* audio = manager.getCurrentAudioDevice();
        ASSERT_NE (nullptr, audio);
        EXPECT_EQ (studio10, audio->getName());
        EXPECT_DOUBLE_EQ (c.rate, audio->getCurrentSampleRate());
        EXPECT_EQ (c.bufferSize, audio->getCurrentBufferSizeSamples());
        EXPECT_DOUBLE_EQ (c.rate, manager.getAudioDeviceSetup().sampleRate);
        EXPECT_EQ (c.bufferSize, manager.getAudioDeviceSetup().bufferSize);

        // The counter's growth must stay within 20 % of the rate: at 96000 Hz, between 76800 and
        // 115200 frames per second.
        const auto measured = qwtest::measureFrameRate (counter.counted, c.rate);
        EXPECT_GT (measured, c.rate * 0.8);
        EXPECT_LT (measured, c.rate * 1.2);
    }

    manager.removeAudioCallback (&counter);
}

TEST_F (DevicesEndToEnd, TheEngineCarriesModel11sAudioThroughItsRoutesGainsAndMeters)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    startProgram();
    auto device = deviceOf (11);
    auto& graph = world->audioEngine()->getRootGraphProcessor();
    auto* audio = world->getDevices().getCurrentAudioDevice();
    ASSERT_NE (nullptr, audio);
    EXPECT_EQ (studio10, audio->getName());
    EXPECT_TRUE (graph.isPreparedToPlay()) << "the engine plays the model's device";
    ASSERT_NE (nullptr, graph.getAudioInputNode());
    ASSERT_NE (nullptr, graph.getAudioOutputNode());
    // Ten channels each way, matching the ten input and ten output pins.
    EXPECT_EQ (10, graph.getAudioInputNode()->getNumAudioOutputs());
    EXPECT_EQ (10, graph.getAudioOutputNode()->getNumAudioInputs());

    // Input 9 lies outside the interface's 8 x 8 mixer: only the graph can take it to output 1.
    Vornel::MatrixState matrix (10, 10);
    matrix.connect (8, 0);
    device.setPatchMatrix (matrix);

    const auto* in = graph.getAudioInputNode();
    const auto* out = graph.getAudioOutputNode();
    EXPECT_NE (nullptr, graph.getConnectionBetween (in->nodeId, Vornel::Processor::getPortForAudioChannel (*in->getProcessor(), 8, false),
                                                    out->nodeId, Vornel::Processor::getPortForAudioChannel (*out->getProcessor(), 0, true)));

    juce::Array<juce::ValueTree> inputPins, outputPins;
    device.getPins (inputPins, "hardwareInput");
    device.getPins (outputPins, "hardwareOutput");
    const auto levelOf = [] (const juce::ValueTree& pin)
    { return static_cast<double> (pin[Tags::level]); };
    // The RMS of a sine is its amplitude divided by the square root of 2, about 0.707 times the
    // amplitude.
    const auto toneRms = SimulatedUsb::toneAmplitude / std::sqrt (2.0);

    // What the interface plays on its first output, as its recorder hears it.
    qwtest::TemporaryFolder recordings;
    int take = 0;
    const auto recordedToneOnOutput1 = [&]
    {
        qwtest::runMessageLoopFor (200); // gain ramps and the device's buffers settle
        const auto file = recordings.getChildFile ("take" + juce::String (++take) + ".wav");
        // Asks the simulator to record 9600 frames of the interface's outputs into the file.
        SimulatedUsb::send ("record 11 9600 " + file.getFullPathName());
        double rate = 0.0;
        const auto recording = SimulatedUsb::readRecording (file, rate);

        // With fewer than two channels there is no output 2 to check, so that counts as no
        // recording.
        if (recording == nullptr || recording->getNumChannels() < 2)
        {
            ADD_FAILURE() << "nothing was recorded";
            // The failure is recorded first. loudestTake's jmax then keeps 0, and the mute check's
            // < 0.01 passes, so only ADD_FAILURE reports it.
            return -1.0;
        }

        // Output 2 must be silent at the frequency of input 9's tone, which nothing routes there.
        EXPECT_LT (SimulatedUsb::amplitudeAt (recording->getReadPointer (1), 9600, SimulatedUsb::toneFrequency (8), rate), 0.01) << "output 2";
        // The tone played into input index 8 is measured on output 1.
        return SimulatedUsb::loudestAmplitudeAt (recording->getReadPointer (0), 9600, SimulatedUsb::toneFrequency (8), rate);
    };

    // Blocks the device drops under load only ever lower what a take hears: the loudest of up
    // to three takes counts.
    const auto loudestTake = [&] (double expected)
    {
        auto loudest = 0.0;

        // Stops early once a take is within 0.02 of expected. Since loudest starts at 0, at least
        // one take runs for any expected value above 0.02.
        for (int i = 0; i < 3 && std::abs (loudest - expected) > 0.02; ++i)
            loudest = juce::jmax (loudest, recordedToneOnOutput1());

        return loudest;
    };

    // Before any fader change, output 1 must carry input 9's tone at its full amplitude.
    EXPECT_NEAR (SimulatedUsb::toneAmplitude, loudestTake (SimulatedUsb::toneAmplitude), 0.02);

    // The meters follow the audio while something shows them: every input carries a tone;
    // output 1 shows what reaches it.
    controller->getEngineController()->addLevelViewer();
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return std::abs (levelOf (inputPins[8]) - toneRms) < 0.02 && std::abs (levelOf (outputPins[0]) - toneRms) < 0.02; },
                                              5000))
        << levelOf (inputPins[8]) << ", " << levelOf (outputPins[0]);
    EXPECT_NEAR (toneRms, levelOf (inputPins[0]), 0.02);
    // A meter must read exactly zero on an output that nothing is routed to.
    EXPECT_EQ (0.0, levelOf (outputPins[5])) << "nothing is routed to output 6";

    // The output's fader and mute act on what is played.
    outputPins.getReference (0).setProperty (Tags::gain, -600, nullptr);
    EXPECT_NEAR (0.501187f, graph.getAudioOutputNode()->getInputGain (0), 1.0e-5f);
    // The take must drop to the tone amplitude times 0.501187, within 0.02.
    EXPECT_NEAR (SimulatedUsb::toneAmplitude * 0.501187, loudestTake (SimulatedUsb::toneAmplitude * 0.501187), 0.02);

    outputPins.getReference (0).setProperty (Tags::muted, true, nullptr);
    EXPECT_TRUE (graph.getAudioOutputNode()->isInputMuted (0));
    // A single take is enough here, because dropped blocks can only lower what is heard.
    EXPECT_LT (recordedToneOnOutput1(), 0.01);
    // The meter must reach exactly 0 within 2 s of the mute.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return levelOf (outputPins[0]) == 0.0; },
                                              2000))
        << "a muted output's meter shows nothing";
    controller->getEngineController()->removeLevelViewer();
}
