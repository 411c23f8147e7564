/*
 * Runs TarvexUsbDriverClient against emulated interfaces and checks both what it reads and what it
 * builds: the information request sent on attach, the device and driver value trees it fills, how
 * a saved device file is merged in, and how interfaces are taken, refused and given back. Each
 * test starts the simulator with its own device list and returns early, without failing, when
 * enterSimulator returns false. AttachedClient creates a client, calls attachToDriver and then
 * offers it one interface. The helpers read either the driver tree or the simulator's request log,
 * so an assertion can see both sides of a USB exchange.
 */
#include "AttachedInterfaces.h"
#include "SimulatedUsb.h"
#include "TestSupport.h"
#include "device/TarvexUsbDriverClient.h"
#include "model/DataPath.h"
#include "model/Driver.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <gtest/gtest.h>

// Every test here runs inside the USB simulator (tools/usbsim): the clients read and write
// emulated interfaces through the bridge and the real libusb.

namespace
{
using Id = TarvexDriverClient::DeviceId;

/** A client of the model with one of the bridge's interfaces attached. */
struct AttachedClient
{
    // attachToDriver comes first because it fills the driver tree that the added device lands in;
    // a later test shows it sets the version to "0.0.0". With a null interface, addUsbDevice is
    // never called and attached stays false.
    AttachedClient (int model, UsbDevice* interface)
        : client (new TarvexUsbDriverClient ((Id) model))
    {
        client->attachToDriver();
        attached = interface != nullptr && client->addUsbDevice (interface);
    }

    juce::ValueTree devices() const { return client->getDriverTree().getChildWithName (Tags::devices); }
    juce::ValueTree device (int index = 0) const { return devices().getChild (index); }

    // The reference-counted pointer keeps the client alive for as long as the fixture exists.
    juce::ReferenceCountedObjectPtr<TarvexUsbDriverClient> client;
    bool attached = false;
};

// Keeps the logged requests with this bRequest whose device field equals deviceName. For devices
// started without name=, the tests pass the model number as text.
juce::Array<juce::var> requestsTo (const juce::String& deviceName, int bRequest)
{
    juce::Array<juce::var> found;

    for (const auto& request : SimulatedUsb::readLog (bRequest))
        if (request["device"].toString() == deviceName)
            found.add (request);

    return found;
}

// Reads one property from every child, in order, as text, so a whole list can be checked with one
// EXPECT_EQ; the order of the children is part of what is compared.
juce::StringArray childValues (const juce::ValueTree& parent, const juce::Identifier& property)
{
    juce::StringArray values;

    for (const auto& child : parent)
        values.add (child[property].toString());

    return values;
}

// A count of zero or less gives an empty array.
juce::StringArray repeated (const juce::String& text, int count)
{
    juce::StringArray texts;

    for (int i = 0; i < count; ++i)
        texts.add (text);

    return texts;
}
} // namespace

TEST (TarvexUsbDriverClient, ReadsSerialAndFirmwareWithTheModelsReplyLength)
{
    // Serials are passed to the simulator as plain hex, and the client must show them as
    // dot-separated upper-case byte pairs. Model 11 is given no serial, so the simulator supplies
    // its own.
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0,serial=000102030405060708090a0b0c0d0e0f,firmware=1.2.0.15",
                                          "--device", "4,serial=0001020a0b0c0dff,firmware=2.0.1.4", "--device", "11" }))
        return;

    struct Case
    {
        int model;
        int wLength;
        const char* serial;
        const char* version;
    };

    // wLength is the serial's byte count plus four: 16 + 4 = 20 for model 0 and 8 + 4 = 12 for
    // models 4 and 11. The client must therefore ask for its own model's reply length rather than
    // a fixed one.
    const Case cases[] = {
        { 0, 20, "00.01.02.03.04.05.06.07.08.09.0A.0B.0C.0D.0E.0F", "1.2.0.15" },
        { 4, 12, "00.01.02.0A.0B.0C.0D.FF", "2.0.1.4" },
        { 11, 12, "51.57.0B.01.44.55.66.77", "1.4.0.11" }, // the simulator's own serial of the first model 11
    };

    AttachedInterfaces interfaces;

    for (const auto& c : cases)
    {
        const AttachedClient attached (c.model, interfaces.find (c.model));
        ASSERT_TRUE (attached.attached) << c.model;

        const auto logged = requestsTo (juce::String (c.model), TarvexModels::Requests::information);
        // Exactly one information request is sent per attach. A bmRequestType of 0xc0 is, in USB
        // terms, a vendor request that reads from the device.
        ASSERT_EQ (1, logged.size()) << c.model;
        EXPECT_EQ (0xc0, (int) logged[0]["bmRequestType"]);
        EXPECT_EQ (c.wLength, (int) logged[0]["wLength"]) << c.model;

        EXPECT_EQ (juce::String (c.serial), attached.device()[Tags::serialNumber].toString()) << c.model;
        EXPECT_EQ (juce::String (c.version), attached.device()[Vornel::Slugs::version].toString()) << c.model;
        // The version is written to the device tree and also copied up to the driver tree.
        EXPECT_EQ (juce::String (c.version), attached.client->getDriverTree()[Vornel::Slugs::version].toString()) << c.model;
    }
}

TEST (TarvexUsbDriverClient, AnAllZeroReplyIsStoredAndAFailedOneLeavesTheVersion)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "4,serial=0000000000000000,firmware=0.0.0.0", "--device", "0,name=failing" }))
        return;

    AttachedInterfaces interfaces;

    // An all-zero reply is a valid answer. It is stored as given rather than treated as missing.
    const AttachedClient zeros (4, interfaces.find (4));
    EXPECT_EQ (juce::String ("00.00.00.00.00.00.00.00"), zeros.device()[Tags::serialNumber].toString());
    EXPECT_EQ (juce::String ("0.0.0.0"), zeros.device()[Vornel::Slugs::version].toString());
    EXPECT_EQ (juce::String ("0.0.0.0"), zeros.client->getDriverTree()[Vornel::Slugs::version].toString());

    // This makes the simulator fail the next request to the device named failing, which is the
    // information request that addUsbDevice sends.
    SimulatedUsb::send ("fail-next-request failing");
    const AttachedClient failed (0, interfaces.find (0));
    ASSERT_TRUE (failed.attached) << "the interface is taken all the same";
    // When the read fails, no serial or version property is written, and the driver tree keeps the
    // "0.0.0" that attachToDriver set.
    EXPECT_FALSE (failed.device().hasProperty (Tags::serialNumber));
    EXPECT_FALSE (failed.device().hasProperty (Vornel::Slugs::version));
    EXPECT_EQ (juce::String ("0.0.0"), failed.client->getDriverTree()[Vornel::Slugs::version].toString());
    // The log records the request with a failed result, which shows the request was sent and that
    // the failure came back from the device.
    EXPECT_EQ (juce::String ("failed"), requestsTo ("failing", TarvexModels::Requests::information)[0]["result"].toString());
}

TEST (TarvexUsbDriverClient, DeviceTreesOfTheModels)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0", "--device", "11", "--device", "14", "--device", "16" }))
        return;

    // Labels without a space get " In" or " Out" appended below, so "HW" stands for "HW In". The
    // mixer counts can be smaller than the hardware counts: model 14 has 10 inputs and 8 outputs
    // but an 8 by 6 mixer.
    struct Case
    {
        int model;
        juce::StringArray inputLabels, outputLabels;
        int mixerInputs, mixerOutputs;
        const char* spdifState;
    };

    // Model 11 names its outputs 8 and 9 "SPDIF" too: the test goes by the input count.
    const Case cases[] = {
        { 0, repeated ("HW In", 2), repeated ("HW Out", 2), 2, 2, "SPDIF not available" },
        { 11, juce::StringArray::fromTokens ("HW HW HW HW HW HW HW HW SPDIF SPDIF", false), juce::StringArray::fromTokens ("HW HW HW HW HW HW HW HW SPDIF SPDIF", false), 8, 8, "Ready" },
        { 14, juce::StringArray::fromTokens ("HW HW HW HW HW HW HW HW SPDIF SPDIF", false), repeated ("HW Out", 8), 8, 6, "Ready" },
        { 16, repeated ("HW In", 4), repeated ("HW Out", 2), 4, 2, "SPDIF not available" },
    };

    AttachedInterfaces interfaces;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("model " + std::to_string (c.model));
        const auto& model = TarvexModels::getModel (c.model);
        // Pins, arcs, the matrix and channels all follow these hardware counts, not the case's
        // mixer counts.
        const auto ins = model.hardwareInputs, outs = model.hardwareOutputs;
        const AttachedClient attached (c.model, interfaces.find (c.model));
        ASSERT_TRUE (attached.attached);
        // A client offered one interface holds exactly one device.
        ASSERT_EQ (1, attached.devices().getNumChildren());

        const auto device = attached.device();
        const auto driver = attached.client->getDriverTree();
        EXPECT_TRUE (device[Vornel::Slugs::id].isInt64());
        EXPECT_EQ (c.model, (int) device[Vornel::Slugs::id]);
        EXPECT_EQ (juce::String (model.displayName), device[Vornel::Slugs::name].toString());
        EXPECT_EQ (driver[Tags::uuid].toString(), device[Tags::driverUuid].toString());
        // The device's driverUuid repeats the driver tree's uuid and is 32 characters long.
        EXPECT_EQ (32, device[Tags::driverUuid].toString().length());
        EXPECT_TRUE ((bool) device[Tags::streaming]);
        EXPECT_EQ (juce::String ("Running"), device[Tags::streamingStateName].toString());
        EXPECT_FALSE ((bool) device[Tags::bypassVolume]);
        EXPECT_FALSE ((bool) device[Tags::bypassMute]);
        EXPECT_FALSE ((bool) driver[Tags::forbidSampleRateChange]);
        EXPECT_EQ (c.mixerInputs, (int) device[Tags::numMixerIns]);
        EXPECT_EQ (c.mixerOutputs, (int) device[Tags::numMixerOuts]);
        EXPECT_EQ (model.hasSpdif, (bool) device[Tags::spdifAvailable]);
        EXPECT_EQ (juce::String (c.spdifState), device[Tags::spdifCurrentStateString].toString());
        // spdifCurrentState is 0 whether or not the model has S/PDIF; only the state string
        // differs.
        EXPECT_EQ (0, (int) device[Tags::spdifCurrentState]);
        EXPECT_FALSE ((bool) device[Tags::spdifPassThru]);
        // iSerialNumber is 3 for every model listed here.
        EXPECT_EQ (3, (int) device[Tags::iSerialNumber]);

        // Pins: the inputs, then the outputs, labelled after the build.
        const auto pins = device.getChildWithName (Tags::pins);
        ASSERT_EQ (ins + outs, pins.getNumChildren());
        juce::StringArray inputLabels, outputLabels;

        for (int i = 0; i < ins + outs; ++i)
        {
            const auto pin = pins.getChild (i);
            // Inputs come first with pinType 1. Outputs follow with pinType 3, and their pinNumber
            // restarts at 0: for model 16 (4 in, 2 out), pin 4 is output 0.
            const auto isInput = i < ins;
            EXPECT_EQ (juce::String (isInput ? "hardwareInput" : "hardwareOutput"), pin[Vornel::Slugs::type].toString());
            EXPECT_EQ (isInput ? 1 : 3, (int) pin[Tags::pinType]);
            EXPECT_EQ (isInput ? i : i - ins, (int) pin[Tags::pinNumber]);
            EXPECT_EQ (0, (int) pin[Tags::gain]);
            EXPECT_EQ (0, (int) pin[Tags::level]);
            // The muted property must be absent, not merely false.
            EXPECT_FALSE (pin.hasProperty (Tags::muted));
            (isInput ? inputLabels : outputLabels).add (pin[Tags::label].toString());
        }

        auto expectedInputs = c.inputLabels, expectedOutputs = c.outputLabels;

        // This turns "HW" into "HW In" or "HW Out", and "SPDIF" into "SPDIF In" or "SPDIF Out".
        // Labels such as "HW In" already contain a space and are left as they are.
        for (auto* labels : { &expectedInputs, &expectedOutputs })
            for (auto& label : *labels)
                if (! label.contains (" "))
                    label << (labels == &expectedInputs ? " In" : " Out");

        EXPECT_EQ (expectedInputs, inputLabels);
        EXPECT_EQ (expectedOutputs, outputLabels);

        // Arcs, one per cell of the matrix, and an empty matrix.
        const auto arcs = device.getChildWithName (Tags::arcs);
        EXPECT_EQ (ins * outs, arcs.getNumChildren());
        // Weights are compared as text, so each of the ins * outs arcs must read "0".
        EXPECT_EQ (repeated ("0", ins * outs), childValues (arcs, Tags::weight));
        const auto matrix = device.getChildWithName (Tags::matrix);
        EXPECT_EQ (ins, (int) matrix[Tags::numRows]);
        EXPECT_EQ (outs, (int) matrix[Tags::numColumns]);
        // A fresh matrix with no connections reads toggled as "0".
        EXPECT_EQ (juce::String ("0"), matrix[Tags::toggled].toString());

        // Channels: the outputs (from the computer), then the inputs (ids from 8).
        const auto channels = device.getChildWithName (Tags::channels);
        ASSERT_EQ (ins + outs, channels.getNumChildren());
        juce::StringArray names, ids, directions;

        // Outputs take ids from 0 and direction 2; inputs take ids from 8 and direction 1. Names
        // count from 1, so model 16 gives ids 0, 1, 8, 9, 10, 11.
        for (int j = 0; j < outs; ++j)
        {
            names.add (juce::String (model.shortCode) + " Out " + juce::String (j + 1));
            ids.add (juce::String (j));
            directions.add ("2");
        }

        for (int j = 0; j < ins; ++j)
        {
            names.add (juce::String (model.shortCode) + " In " + juce::String (j + 1));
            ids.add (juce::String (j + 8));
            directions.add ("1");
        }

        EXPECT_EQ (names, childValues (channels, Vornel::Slugs::name));
        EXPECT_EQ (ids, childValues (channels, Vornel::Slugs::id));
        EXPECT_EQ (directions, childValues (channels, Tags::direction));
        EXPECT_EQ (repeated ("0", ins + outs), childValues (channels, Vornel::Slugs::type));
    }
}

TEST (TarvexUsbDriverClient, ASavedDeviceFileIsTakenOnlyWhereItFits)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0" }))
        return;

    // The data root points at a temporary folder so the saved device file is written there. It is
    // reset at the end so that later tests do not read this folder.
    qwtest::TemporaryFolder folder;
    DataPath::useRootPath (folder.getFolder());
    AttachedInterfaces interfaces;

    // Inputs and outputs are numbered separately, each starting from 0, the same way the client
    // numbers its own pins. Every pin carries the label "from the file", which the client must
    // never show.
    const auto makePins = [] (const juce::StringArray& types, int gain)
    {
        juce::ValueTree pins (Tags::pins);
        int numbers[2] = {};

        for (const auto& type : types)
        {
            const auto isInput = type == "hardwareInput";
            pins.appendChild (juce::ValueTree (Tags::pin)
                                  .setProperty (Tags::pinNumber, numbers[isInput ? 0 : 1]++, nullptr)
                                  .setProperty (Vornel::Slugs::type, type, nullptr)
                                  .setProperty (Tags::label, "from the file", nullptr)
                                  .setProperty (Tags::gain, gain, nullptr),
                              nullptr);
        }

        return pins;
    };

    const auto makeArcs = [] (int count, int weight)
    {
        juce::ValueTree arcs (Tags::arcs);

        for (int i = 0; i < count; ++i)
            arcs.appendChild (juce::ValueTree (Tags::arc).setProperty (Tags::weight, weight, nullptr), nullptr);

        return arcs;
    };

    // Connecting input 1 to output 0 makes a matrix taken from the file distinguishable by toggled
    // ("100") from the fresh one ("0").
    const auto makeMatrix = [] (int rows, int columns)
    {
        Vornel::MatrixState matrix (rows, columns);
        matrix.connect (1, 0);
        return matrix.createValueTree();
    };

    // This is model 0's own pin layout: two inputs, then two outputs.
    const juce::StringArray modelsPins{ "hardwareInput", "hardwareInput", "hardwareOutput", "hardwareOutput" };

    struct Case
    {
        const char* what;
        juce::ValueTree matrix, arcs, pins;
        const char* expectedToggled;
        int expectedWeight, expectedGain;
    };

    // Each case spoils one part of the file, and only that part falls back to its default. A
    // matrix of the wrong size keeps toggled at "0", a pin list that is too short or in another
    // order keeps the gains at 0, and a wrong arc count keeps the weights at 0. In every case the
    // other parts are still taken.
    const Case cases[] = {
        { "a file that fits", makeMatrix (2, 2), makeArcs (4, -600), makePins (modelsPins, -1200), "100", -600, -1200 },
        { "a matrix of another size", makeMatrix (4, 4), makeArcs (4, -600), makePins (modelsPins, -1200), "0", -600, -1200 },
        { "a pin list of another length", makeMatrix (2, 2), makeArcs (4, -600), makePins ({ "hardwareInput", "hardwareOutput", "hardwareOutput" }, -1200), "100", -600, 0 },
        { "pins of other kinds", makeMatrix (2, 2), makeArcs (4, -600), makePins ({ "hardwareInput", "hardwareOutput", "hardwareInput", "hardwareOutput" }, -1200), "100", -600, 0 },
        { "arcs of another count", makeMatrix (2, 2), makeArcs (16, -600), makePins (modelsPins, -1200), "100", 0, -1200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The device is rebuilt and saved over the same file on each pass, so each case is read on
        // its own. The space in the name becomes a hyphen in the file name, as the next assertion
        // checks.
        juce::ValueTree saved (Tags::device);
        saved.setProperty (Vornel::Slugs::name, "Tarvex Q2", nullptr);
        // The live serial read from the interface must win over the one in the file.
        saved.setProperty (Tags::serialNumber, "not to be taken", nullptr);
        saved.appendChild (c.matrix.createCopy(), nullptr);
        saved.appendChild (c.arcs.createCopy(), nullptr);
        saved.appendChild (c.pins.createCopy(), nullptr);
        ASSERT_TRUE (Device (saved, false).saveSettings());
        ASSERT_TRUE (DataPath::getDefaultDevicesPath().getChildFile ("Tarvex-Q2.xml").existsAsFile());

        // By the time the client is attached, the saved file has already been applied to the new
        // device.
        const AttachedClient attached (0, interfaces.find (0));
        const auto device = attached.device();
        EXPECT_NE (juce::String ("not to be taken"), device[Tags::serialNumber].toString());

        const auto matrix = device.getChildWithName (Tags::matrix);
        EXPECT_EQ (2, (int) matrix[Tags::numRows]);
        EXPECT_EQ (2, (int) matrix[Tags::numColumns]);
        EXPECT_EQ (juce::String (c.expectedToggled), matrix[Tags::toggled].toString());

        EXPECT_EQ (repeated (juce::String (c.expectedWeight), 4), childValues (device.getChildWithName (Tags::arcs), Tags::weight));

        const auto pins = device.getChildWithName (Tags::pins);
        // Pin types and labels always come from the model, whatever the file holds.
        EXPECT_EQ (modelsPins, childValues (pins, Vornel::Slugs::type));
        EXPECT_EQ (repeated (juce::String (c.expectedGain), 4), childValues (pins, Tags::gain));
        EXPECT_EQ (juce::StringArray ({ "HW In", "HW In", "HW Out", "HW Out" }), childValues (pins, Tags::label));
    }

    DataPath::useRootPath ({});
}

TEST (TarvexUsbDriverClient, AnInterfaceIsTakenOnceAndGivenBackWithItsDeviceModel)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "11" }))
        return;

    AttachedInterfaces interfaces;
    auto* interface = interfaces.find (11);
    AttachedClient attached (11, interface);
    ASSERT_TRUE (attached.attached);
    EXPECT_TRUE (attached.client->isOpen());
    // The count is taken after the attach so the test can show that a refused repeat adds no
    // reference and that a removal drops exactly one.
    const auto referencesWhileHeld = interface->getReferenceCount();

    // A restarted bridge reports the same interface again.
    EXPECT_FALSE (attached.client->addUsbDevice (interface));
    // A refused repeat adds no second device and sends no second information request.
    EXPECT_EQ (1, attached.devices().getNumChildren());
    EXPECT_EQ (referencesWhileHeld, interface->getReferenceCount());
    EXPECT_EQ (1, requestsTo ("11", TarvexModels::Requests::information).size());

    // This returns true because the last interface is gone. In the next test, it returns false
    // while another interface remains.
    EXPECT_TRUE (attached.client->deviceRemoved (interface));
    EXPECT_EQ (0, attached.devices().getNumChildren());
    EXPECT_EQ (referencesWhileHeld - 1, interface->getReferenceCount());
    attached.client->close();
    EXPECT_FALSE (attached.client->isOpen());

    // The next arrival finds a closed client and fills a complete driver tree again.
    attached.client->attachToDriver();
    // A fresh attachToDriver resets the version to "0.0.0" until a device answers. After
    // re-adding, the version is the simulator's default firmware for model 11.
    EXPECT_EQ (juce::String ("0.0.0"), attached.client->getDriverTree()[Vornel::Slugs::version].toString());
    EXPECT_EQ (juce::String ("Tarvex Studio 10"), attached.client->getDriverTree()[Tags::inputDeviceName].toString());
    ASSERT_TRUE (attached.client->addUsbDevice (interface));
    EXPECT_EQ (1, attached.devices().getNumChildren());
    EXPECT_EQ (juce::String ("1.4.0.11"), attached.client->getDriverTree()[Vornel::Slugs::version].toString());
}

TEST (TarvexUsbDriverClient, TwoInterfacesOfOneModel)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0,name=first", "--device", "0,name=second" }))
        return;

    AttachedInterfaces interfaces;
    // The second argument picks which interface of model 0 to take, counting from 0.
    auto* first = interfaces.find (0, 0);
    auto* second = interfaces.find (0, 1);
    ASSERT_NE (nullptr, second);

    // The bridge reports them in bus order: find out which is which from the serial.
    AttachedClient attached (0, first);
    ASSERT_TRUE (attached.client->addUsbDevice (second));
    ASSERT_EQ (2, attached.devices().getNumChildren());

    const auto serialOf = [] (const char* name)
    { return SimulatedUsb::getState (name)["serial"].toString(); };
    // Tree serials are dot-separated upper-case hex. Removing the dots and comparing without
    // regard to case matches a tree serial to the simulator's raw serial, which shows which named
    // device was attached first.
    const auto firstName = attached.device (0)[Tags::serialNumber].toString().removeCharacters (".").equalsIgnoreCase (serialOf ("first")) ? "first" : "second";
    const auto secondName = juce::String (firstName) == "first" ? "second" : "first";
    EXPECT_TRUE (attached.device (1)[Tags::serialNumber].toString().removeCharacters (".").equalsIgnoreCase (serialOf (secondName)))
        << "each device model is read from its own interface";

    // The mixer goes to the interface attached first, whichever device model changed.
    attached.client->updateMatrix (Device (attached.device (1), false));
    EXPECT_EQ (1, requestsTo (firstName, TarvexModels::Requests::mixerGainBlock).size());
    EXPECT_EQ (0, requestsTo (secondName, TarvexModels::Requests::mixerGainBlock).size());
    // terminateDevice also goes to the first interface.
    EXPECT_TRUE (attached.client->terminateDevice());
    EXPECT_EQ (1, (int) SimulatedUsb::getState (firstName)["terminateRequests"]);

    // Removing the first leaves the second interface and its device model in charge.
    const auto secondsDevice = attached.device (1);
    // This returns false because a device still remains.
    EXPECT_FALSE (attached.client->deviceRemoved (first));
    ASSERT_EQ (1, attached.devices().getNumChildren());
    // The second device's tree is now at index 0; it is the same ValueTree, not a rebuilt one.
    EXPECT_EQ (secondsDevice, attached.device());
    // With the first interface gone, the gain block now reaches the second.
    attached.client->updateMatrix (Device (secondsDevice, false));
    EXPECT_EQ (1, requestsTo (secondName, TarvexModels::Requests::mixerGainBlock).size());

    EXPECT_TRUE (attached.client->deviceRemoved (second));
    EXPECT_EQ (0, attached.devices().getNumChildren());
}
