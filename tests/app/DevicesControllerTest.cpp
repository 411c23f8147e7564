/*
 * Drives the devices controller with fake USB devices and fake driver clients. The tests cover
 * interface arrival and removal, forwarding of model changes to the right client, events during
 * the arrival wait, and import of exported settings. The fixture replaces the controller's client
 * factory with one FakeClient per model and collects warnings instead of showing them, then runs
 * the controller. Tests feed USB events straight into the watcher callback. Each client records
 * the updates it receives in calls, and the tests compare those as space-joined strings.
 */
#include "AppFixture.h"
#include "app/DevicesController.h"
#include "app/EngineController.h"
#include "device/TarvexModels.h"
#include "device/usb/UsbDevice.h"
#include "model/Slugs.h"
#include "model/Tags.h"

namespace
{
/** A USB device that only answers the device-descriptor request. */
class FakeUsbDevice : public UsbDevice
{
public:
    FakeUsbDevice (int vendor, int product)
        : vendorId (vendor)
        , productId (product)
    {
        // The device retains itself once so its count starts at 1. Tests check that the controller
        // leaves it at 1 after its own retains and releases.
        retain();
    }

    bool deviceRequest (UsbDeviceRequest& request) override
    {
        // Requests are counted before any check, so refused requests are counted too.
        ++requests;

        // Only request 6 with a buffer of at least 18 bytes is answered, and anything else fails.
        if (request.bRequest != 6 || request.pData == nullptr || request.wLength < 18)
            return false;

        auto* bytes = static_cast<unsigned char*> (request.pData);
        std::fill (bytes, bytes + 18, (unsigned char) 0);
        bytes[0] = 18;
        bytes[1] = 1;
        // Ids are written low byte first: vendor 0x1234 gives 0x34 in byte 8 and 0x12 in byte 9.
        bytes[8] = (unsigned char) (vendorId & 0xff);
        bytes[9] = (unsigned char) (vendorId >> 8);
        bytes[10] = (unsigned char) (productId & 0xff);
        bytes[11] = (unsigned char) (productId >> 8);
        request.wLenDone = 18;
        return true;
    }

    void term() override {}

    int vendorId, productId, requests = 0;
};

/** A client that builds a small device model and records what the controller asks of it. */
class FakeClient : public DriverClient
{
public:
    explicit FakeClient (int modelId)
        : DriverClient (TarvexModels::getModel (modelId).displayName)
        , model (TarvexModels::getModel (modelId))
    {
    }

    // The client is open exactly while at least one USB device is held.
    bool isOpen() const override { return ! usbDevices.isEmpty(); }

    void attachToDriver() override
    {
        // The Driver is constructed only for its effect on driverTree. The model's driver uuid and
        // the client's name are then written onto the tree.
        Driver driver (driverTree, true);
        driverTree.setProperty (Tags::uuid, juce::Uuid (model.driverUuid).toString(), nullptr);
        driverTree.setProperty (Vornel::Slugs::name, name, nullptr);
    }

    bool addUsbDevice (void* device) override
    {
        // A device that is already held is refused, so a repeated arrival adds no second device
        // model.
        if (usbDevices.contains (device))
            return false;

        usbDevices.add (device);
        Device deviceModel;
        auto tree = deviceModel.node();
        tree.setProperty (Vornel::Slugs::name, name, nullptr);
        tree.setProperty (Tags::streaming, true, nullptr);
        tree.setProperty (Tags::driverUuid, juce::Uuid (model.driverUuid).toString(), nullptr);
        // The matrix is 2 by 2, and the four arcs below match its number of cells.
        deviceModel.setPatchMatrix (Vornel::MatrixState (2, 2));

        juce::ValueTree pins (Tags::pins), arcs (Tags::arcs);
        for (auto* kind : { "hardwareInput", "hardwareOutput" })
            pins.appendChild (juce::ValueTree (Tags::pin).setProperty (Vornel::Slugs::type, kind, nullptr).setProperty (Tags::gain, 0, nullptr), nullptr);
        for (int i = 0; i < 4; ++i)
            arcs.appendChild (juce::ValueTree (Tags::arc).setProperty (Tags::weight, 0, nullptr), nullptr);
        tree.appendChild (pins, nullptr);
        tree.appendChild (arcs, nullptr);
        // getOrCreateChildWithName makes the devices child on first use, and later device models
        // are appended to it.
        driverTree.getOrCreateChildWithName (Tags::devices, nullptr).appendChild (tree, nullptr);
        return true;
    }

    bool deviceRemoved (void* device) override
    {
        usbDevices.removeFirstMatchingValue (device);
        // Returns true once no device is left.
        return usbDevices.isEmpty();
    }

    void close() override
    {
        ++closes;
        // The device models are cleared, so a later arrival starts from none, as the reattach test
        // checks.
        driverTree.getOrCreateChildWithName (Tags::devices, nullptr).removeAllChildren (nullptr);
    }

    int getHardwareProductId() const override { return model.productId; }
    bool canChangeBufferSize() const override { return false; }

    void updateMatrix (const Device&) override { calls.add ("matrix"); }
    void updateConnectionWeight (const juce::ValueTree&) override { calls.add ("weight"); }
    void updateOutputVolume (const Device&, const juce::ValueTree&) override { calls.add ("volume"); }
    void updateMixerBypassVolume (const Device&) override { calls.add ("bypass"); }
    // Records whether the engine was active at the moment of the call, so a test can see that the
    // engine is stopped while the setting is forwarded.
    void updateForbidSampleRate (bool) override { calls.add (engineWasActive() ? "forbid:engine on" : "forbid:engine off"); }

    // Returns false until the fixture sets it to ask the engine controller.
    std::function<bool()> engineWasActive = []
    { return false; };
    const TarvexModels::Model& model;
    juce::Array<void*> usbDevices;
    juce::StringArray calls;
    int closes = 0;
};

// This is the product id the tests use for the model with id 11; clientOf (11) finds the client it
// selects.
constexpr int model11Product = 93;
} // namespace

class DevicesControllerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        build();
        devicesController = controller->findChild<DevicesController>();
        // The factory is set before run, so the controller builds these fakes, one per model id
        // from 0 to totalModels - 1.
        devicesController->createClients = [this] (DriverClient::Array& clients)
        {
            for (int id = 0; id < TarvexModels::totalModels; ++id)
            {
                auto* client = new FakeClient (id);
                // The engine query is wired in after construction because the fake cannot reach
                // the controller by itself.
                client->engineWasActive = [this]
                { return controller->getEngineController()->isActive(); };
                clients.add (client);
            }
        };
        // Warnings are kept in order, and tests compare them joined with "|".
        devicesController->showWarning = [this] (const juce::String&, const juce::String& message)
        { warnings.add (message); };
        controller->run();
    }

    void TearDown() override
    {
        // Shutdown happens here, so every test ends with the controller's full exit even after a
        // failed assertion.
        controller->shutdown();
        AppFixture::TearDown();
    }

    void send (FakeUsbDevice& device, UsbBridgeEvent event)
    {
        // Calls the watcher's static callback directly, so events arrive without real hardware.
        DevicesController::Watcher::usbBridgeEvent (devicesController->getWatcher(), &device, event);
    }

    FakeClient* clientOf (int modelId) const
    {
        // Searches active clients before available ones and returns the first whose model id
        // matches, or null when none does.
        for (auto* list : { &devicesController->getActiveClients(), &devicesController->getAvailableClients() })
            for (auto* client : *list)
                if (auto* fake = dynamic_cast<FakeClient*> (client); fake != nullptr && fake->model.deviceId == modelId)
                    return fake;

        return nullptr;
    }

    juce::ValueTree drivers() const { return controller->getCurrentProject().getDriversValueTree(); }

    DevicesController* devicesController = nullptr;
    juce::StringArray warnings;
};

TEST_F (DevicesControllerTest, OnlyTheFamilysProductsAreTaken)
{
    // One device has the family's vendor with another product, and the other has model 11's
    // product with another vendor; neither may be taken.
    FakeUsbDevice wrongProduct (TarvexModels::vendorId, 94), wrongVendor (0x1234, model11Product);
    send (wrongProduct, usbDeviceAdded);
    send (wrongVendor, usbDeviceAdded);

    EXPECT_EQ (0, drivers().getNumChildren());
    EXPECT_TRUE (devicesController->getActiveClients().isEmpty());
    // A single request shows that the controller stopped after reading the descriptor.
    EXPECT_EQ (1, wrongProduct.requests) << "only the descriptor is read";
}

TEST_F (DevicesControllerTest, PluggingInAttachesTheModelsDriverAndSendsItsState)
{
    FakeUsbDevice interface (TarvexModels::vendorId, model11Product);
    send (interface, usbDeviceAdded);

    ASSERT_EQ (1, drivers().getNumChildren());
    auto* client = clientOf (11);
    EXPECT_EQ (client->getDriverTree(), drivers().getChild (0));
    // The arriving interface's driver becomes the current device.
    EXPECT_EQ (Driver (client->getDriverTree(), false).getUuid(), world->getSettings().getCurrentDevice());
    // Arrival sends the matrix first and then two volume updates.
    EXPECT_EQ (juce::String ("matrix volume volume"), client->calls.joinIntoString (" "));
    EXPECT_EQ (1, interface.getReferenceCount()) << "the controller gives back what it retained";

    send (interface, usbDeviceRemoved);
    EXPECT_EQ (0, drivers().getNumChildren());
    // After removal the client returns to the available list, and it has been closed once.
    EXPECT_TRUE (devicesController->getAvailableClients().contains (client));
    EXPECT_EQ (1, client->closes);

    send (interface, usbDeviceAdded);
    ASSERT_EQ (1, drivers().getNumChildren());
    // close cleared the device models, so the second arrival holds one model, not two.
    EXPECT_EQ (1, Driver (drivers().getChild (0), false).getDevicesValueTree().getNumChildren()) << "one device model";
}

TEST_F (DevicesControllerTest, ChangesReachTheClientOfTheirDriver)
{
    FakeUsbDevice interface (TarvexModels::vendorId, model11Product);
    send (interface, usbDeviceAdded);
    auto* client = clientOf (11);
    client->calls.clear();

    // Pin 1 and arc 3 are the last of the children FakeClient built.
    auto device = Driver (drivers().getChild (0), false).getStreamingDevice();
    auto tree = device.node();
    auto pin = tree.getChildWithName (Tags::pins).getChild (1);
    auto arc = tree.getChildWithName (Tags::arcs).getChild (3);

    pin.setProperty (Tags::level, 0.5, nullptr);
    EXPECT_TRUE (client->calls.isEmpty()) << "levels are not the interface's business";

    pin.setProperty (Tags::gain, -600, nullptr);
    pin.setProperty (Tags::muted, true, nullptr);
    arc.setProperty (Tags::weight, -300, nullptr);
    tree.setProperty (Tags::bypassVolume, true, nullptr);
    Vornel::MatrixState matrix (2, 2);
    matrix.connect (1, 1);
    device.setPatchMatrix (matrix);
    // Calls follow the order of the changes. Gain and muted each send a volume, the arc sends a
    // weight, bypassVolume sends a bypass, and the new matrix sends a matrix.
    EXPECT_EQ (juce::String ("volume volume weight bypass matrix"), client->calls.joinIntoString (" "));

    client->calls.clear();
    controller->getEngineController()->activate();
    drivers().getChild (0).setProperty (Tags::forbidSampleRateChange, true, nullptr);
    // The engine was on before the property changed, yet the client saw it off. The controller
    // stops the engine while forwarding the setting and starts it again afterwards, as the next
    // check confirms.
    EXPECT_EQ (juce::String ("forbid:engine off"), client->calls.joinIntoString (" "));
    EXPECT_TRUE (controller->getEngineController()->isActive());

    // A tree of a driver whose interface is not attached reaches no client.
    client->calls.clear();
    Device stray;
    juce::ValueTree strayArcs (Tags::arcs);
    strayArcs.appendChild (juce::ValueTree (Tags::arc), nullptr);
    stray.node().appendChild (strayArcs, nullptr);
    strayArcs.getChild (0).setProperty (Tags::weight, -100, nullptr);
    EXPECT_TRUE (client->calls.isEmpty());
}

TEST_F (DevicesControllerTest, PulledDuringTheArrivalWaitLeavesNoDriver)
{
    FakeUsbDevice interface (TarvexModels::vendorId, model11Product);
    // Queued before the arrival, this runs when messages are dispatched during the arrival's wait,
    // so the removal lands in the middle of the arrival.
    juce::MessageManager::callAsync ([&]
                                     { send (interface, usbDeviceRemoved); });
    send (interface, usbDeviceAdded);

    EXPECT_EQ (0, drivers().getNumChildren());
    EXPECT_TRUE (devicesController->getActiveClients().isEmpty());
    // Every retain the controller made during the aborted arrival was released.
    EXPECT_EQ (1, interface.getReferenceCount());
}

TEST_F (DevicesControllerTest, ProjectChangeDuringTheArrivalWaitKeepsOneDriver)
{
    FakeUsbDevice interface (TarvexModels::vendorId, model11Product);
    Project replacement;
    // The project is replaced during the wait, and the driver must end up in the new project
    // exactly once.
    juce::MessageManager::callAsync ([&]
                                     { controller->updateProject (replacement); });
    send (interface, usbDeviceAdded);

    EXPECT_EQ (replacement.node(), controller->getCurrentProject().node());
    ASSERT_EQ (1, drivers().getNumChildren());
    EXPECT_EQ (1, Driver (drivers().getChild (0), false).getDevicesValueTree().getNumChildren());
}

TEST_F (DevicesControllerTest, SecondInterfaceDuringTheArrivalWait)
{
    FakeUsbDevice first (TarvexModels::vendorId, model11Product);
    // Model 0's product id makes the second interface select a different client from the first.
    FakeUsbDevice second (TarvexModels::vendorId, TarvexModels::getModel (0).productId);
    juce::MessageManager::callAsync ([&]
                                     { send (second, usbDeviceAdded); });
    send (first, usbDeviceAdded);

    EXPECT_EQ (2, devicesController->getActiveClients().size());
    ASSERT_EQ (2, drivers().getNumChildren()) << "each attached interface keeps its driver";

    // The one whose arrival ended last is current; when it goes, the other is current again and
    // its state is sent to it.
    const auto firstIsCurrent = Driver (clientOf (11)->getDriverTree(), false).getUuid() == world->getSettings().getCurrentDevice();
    auto& gone = firstIsCurrent ? first : second;
    auto& stays = firstIsCurrent ? second : first;
    auto* staying = clientOf (firstIsCurrent ? 0 : 11);
    staying->calls.clear();
    send (gone, usbDeviceRemoved);
    ASSERT_EQ (1, drivers().getNumChildren());
    EXPECT_EQ (staying->getDriverTree(), drivers().getChild (0));
    EXPECT_EQ (Driver (staying->getDriverTree(), false).getUuid(), world->getSettings().getCurrentDevice());
    // The interface that stays receives its full state again: the matrix, then two volumes.
    EXPECT_EQ (juce::String ("matrix volume volume"), staying->calls.joinIntoString (" "));

    send (stays, usbDeviceRemoved);
    EXPECT_EQ (0, drivers().getNumChildren());
    EXPECT_TRUE (devicesController->getActiveClients().isEmpty());
}

TEST_F (DevicesControllerTest, ImportAppliesOnlySettingsThatFitTheInterface)
{
    FakeUsbDevice interface (TarvexModels::vendorId, model11Product);
    send (interface, usbDeviceAdded);
    auto* client = clientOf (11);
    const auto driver = Driver (drivers().getChild (0), false);
    auto device = driver.getStreamingDevice();

    // Builds an export from a driver copy without children and a device copy, each edited by the
    // case. The copies keep the live trees unchanged by the edits.
    const auto makeExport = [&] (const std::function<void (juce::ValueTree&, juce::ValueTree&)>& edit)
    {
        juce::ValueTree exported ("export");
        auto d = driver.node().createCopy();
        d.removeAllChildren (nullptr);
        auto v = device.node().createCopy();
        edit (d, v);
        exported.appendChild (d, nullptr);
        exported.appendChild (v, nullptr);
        return exported;
    };

    struct Case
    {
        const char* what;
        std::function<void (juce::ValueTree&, juce::ValueTree&)> edit;
        const char* expectedWarning;
    };

    // A sample rate is refused when its text is not one positive number. This includes text with
    // an exponent far too large to hold and text with two decimal points.
    const Case refused[] = {
        { "no driver", [] (juce::ValueTree& d, juce::ValueTree&)
          { d = juce::ValueTree ("somethingElse"); },
          "Exported data is not valid" },
        { "another model", [] (juce::ValueTree&, juce::ValueTree& v)
          { v.setProperty (Tags::driverUuid, juce::Uuid().toString(), nullptr); },
          "Driver doesn't support device settings." },
        { "rate of text", [] (juce::ValueTree& d, juce::ValueTree&)
          { d.setProperty (Tags::sampleRate, "abc", nullptr); },
          "The sample rate \"abc\" is not a sample rate." },
        { "negative rate", [] (juce::ValueTree& d, juce::ValueTree&)
          { d.setProperty (Tags::sampleRate, -1, nullptr); },
          "The sample rate \"-1\" is not a sample rate." },
        { "exponent of many digits", [] (juce::ValueTree& d, juce::ValueTree&)
          { d.setProperty (Tags::sampleRate, "7e3086666666666", nullptr); },
          "The sample rate \"7e3086666666666\" is not a sample rate." },
        { "two points", [] (juce::ValueTree& d, juce::ValueTree&)
          { d.setProperty (Tags::sampleRate, "48000.0.1", nullptr); },
          "The sample rate \"48000.0.1\" is not a sample rate." },
        { "buffer of 0", [] (juce::ValueTree& d, juce::ValueTree&)
          { d.setProperty (Tags::bufferSize, 0, nullptr); },
          "The buffer size \"0\" is not a buffer size." },
        { "matrix size", [] (juce::ValueTree&, juce::ValueTree& v)
          { v.getChildWithName (Tags::matrix).setProperty ("numRows", 3, nullptr); },
          "The routing matrix does not fit this interface." },
        { "pin count", [] (juce::ValueTree&, juce::ValueTree& v)
          { v.getChildWithName (Tags::pins).removeChild (0, nullptr); },
          "The mixer pins do not fit this interface." },
    };

    // This deep copy of the drivers is compared by value after each refused import.
    const auto before = drivers().createCopy();

    for (const auto& c : refused)
    {
        warnings.clear();
        client->calls.clear();
        devicesController->import (makeExport (c.edit));
        EXPECT_EQ (juce::String (c.expectedWarning), warnings.joinIntoString ("|")) << c.what;
        EXPECT_TRUE (client->calls.isEmpty()) << c.what;
        // A refusal must leave no partial write behind, since the comparison covers every child
        // and property.
        EXPECT_TRUE (before.isEquivalentTo (drivers())) << c.what;
    }

    warnings.clear();
    client->calls.clear();
    auto configured = driver;
    // The buffer is set to 512 first, so a value missing from the export can be seen to survive
    // the import.
    configured.setBufferSizeSamples (512);
    const auto bufferSize = driver.getBufferSize();
    ASSERT_EQ (512, bufferSize);
    devicesController->import (makeExport ([] (juce::ValueTree& d, juce::ValueTree& v)
                                           {
        // The accepted export changes the rate, drops the buffer size, and carries names and a
        // serial that are not the interface's. It also gives streaming an unparseable value and a
        // matrix connecting input 0 to output 1.
        d.setProperty (Tags::sampleRate, 96000.0, nullptr);
        d.removeProperty (Tags::bufferSize, nullptr); // what a damaged file's attribute list gives
        d.setProperty (Tags::inputDeviceName, "Somebody else's device", nullptr);
        v.setProperty (Tags::serialNumber, "not this unit", nullptr);
        v.setProperty (Tags::streaming, "+", nullptr); // not streaming, as a damaged file may say
        Vornel::MatrixState matrix (2, 2);
        matrix.connect (0, 1);
        v.removeChild (v.getChildWithName (Tags::matrix), nullptr);
        v.appendChild (matrix.createValueTree(), nullptr); }));

    EXPECT_EQ (juce::String(), warnings.joinIntoString ("|"));
    EXPECT_DOUBLE_EQ (96000.0, driver.getSampleRate());
    EXPECT_EQ (bufferSize, driver.getBufferSize()) << "a value the file lacks is kept";
    EXPECT_TRUE (driver.getInputDeviceName().isEmpty()) << "the interface's own names are kept";
    EXPECT_TRUE (device.getSerialNumber().isEmpty());
    EXPECT_EQ (device.node(), driver.getStreamingDevice().node()) << "the device still streams";
    // The matrix from the export replaced the device's own.
    EXPECT_EQ (juce::String ("10"), device.node().getChildWithName (Tags::matrix)["toggled"].toString());
    // Applying the import forwards at least the matrix and the volumes to the client.
    EXPECT_TRUE (client->calls.contains ("matrix"));
    EXPECT_TRUE (client->calls.contains ("volume"));
}

TEST_F (DevicesControllerTest, ImportKeepsTheShapeOfTheInterfacesMixer)
{
    FakeUsbDevice interface (TarvexModels::vendorId, model11Product);
    send (interface, usbDeviceAdded);
    auto device = Driver (drivers().getChild (0), false).getStreamingDevice();
    auto tree = device.node();
    // The live device is given an 8 by 8 mixer, while the export claims 64 inputs and 2 outputs.
    tree.setProperty (Tags::numMixerIns, 8, nullptr);
    tree.setProperty (Tags::numMixerOuts, 8, nullptr);

    juce::ValueTree exported ("export");
    auto driverCopy = drivers().getChild (0).createCopy();
    driverCopy.removeAllChildren (nullptr);
    auto deviceCopy = tree.createCopy();
    deviceCopy.setProperty (Tags::numMixerIns, 64, nullptr);
    deviceCopy.setProperty (Tags::numMixerOuts, 2, nullptr);
    deviceCopy.setProperty (Tags::bypassVolume, true, nullptr);
    exported.appendChild (driverCopy, nullptr);
    exported.appendChild (deviceCopy, nullptr);

    // Whoever listens must not see the shape change even for a moment.
    struct ShapeWatcher : juce::ValueTree::Listener
    {
        // Counts changes to the two shape properties only, so a shape that moves and is then put
        // back still counts.
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
        {
            if (property == Tags::numMixerIns || property == Tags::numMixerOuts)
                ++changes;
        }

        int changes = 0;
    } watcher;

    // The listener is attached just for the import, so only the import's changes are counted.
    tree.addListener (&watcher);
    devicesController->import (exported);
    tree.removeListener (&watcher);

    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("|");
    // The bypass setting is taken from the export, while the mixer shape stays at 8 by 8 without a
    // single change event.
    EXPECT_TRUE (device.isMixerVolumeBypassed()) << "the settings it carries are applied";
    EXPECT_EQ (8, device.getNumHardwareMixerIns());
    EXPECT_EQ (8, device.getNumHardwareMixerOuts());
    EXPECT_EQ (0, watcher.changes);
}
