/*
 * Checks what the Tarvex driver clients do with no interface attached, plus one simulated
 * interface whose information reply is cut short. Covered: names and product ids for every model
 * id and for unknown ids, channel and mixer strip names, the driver tree written on attach and
 * dropped on close, latency derived from the sample rate, filling a JUCE audio device set-up,
 * building the client list, and refusing a short reply. Each test builds its own client by model
 * id, so no state is shared between tests.
 */
#include "TestSupport.h"
#include "device/TarvexUsbDriverClient.h"
#include "device/usb/UsbDevice.h"
#include "model/Driver.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <gtest/gtest.h>

#include <set>

// What the clients know without an interface: the model table, names, the driver tree, the audio
// device set-up. What they do with an interface is in TarvexUsbDriverClientTest (simulated USB).

namespace
{
using Id = TarvexDriverClient::DeviceId;

// Casts the plain int straight to the device id, so out-of-range ids such as -1 or 1000 reach the
// client unchanged and show its handling of unknown models.
TarvexUsbDriverClient makeClient (int model)
{
    return TarvexUsbDriverClient ((Id) model);
}

/** An interface that answers the information request with a reply of the given length. */
class ShortReplyDevice : public UsbDevice
{
public:
    // The reply length is fixed per object, and each test builds a new object for each length it
    // tries.
    explicit ShortReplyDevice (int bytes)
        : replyBytes (bytes)
    {
        // Takes one reference of its own for this stack object; the last test expects the count to
        // be back at exactly this one after the client closes.
        retain();
    }

    bool deviceRequest (UsbDeviceRequest& request) override
    {
        if (request.bRequest != TarvexModels::Requests::information)
            return false;

        auto* data = static_cast<unsigned char*> (request.pData);

        for (int i = 0; i < replyBytes; ++i)
            data[i] = (unsigned char) (i + 1);

        // The client can only learn that the reply was cut short from this reported length, since
        // the buffer beyond it is left untouched.
        request.wLenDone = (std::uint32_t) replyBytes;
        return true;
    }

    void term() override {}

    const int replyBytes;
};
} // namespace

TEST (TarvexDriverClient, EveryModelHasItsOwnNamesAndAnUnknownIdHasNone)
{
    // The short code is taken as the part of the first input channel name before its first space,
    // for example "S10" from "S10 In 1".
    std::set<juce::String> names, codes;

    for (int id = 0; id < TarvexDriverClient::totalDevices; ++id)
    {
        const auto client = makeClient (id);
        EXPECT_EQ (TarvexDriverClient::getDeviceName (id), client.getName());
        EXPECT_EQ (TarvexModels::getModel (id).productId, client.getHardwareProductId());
        names.insert (client.getName());
        codes.insert (client.getChannelName (0, true).upToFirstOccurrenceOf (" ", false, false));
    }

    // Eighteen distinct names and eighteen distinct codes mean no two models share either one, and
    // no name is empty.
    EXPECT_EQ (18u, names.size());
    EXPECT_EQ (18u, codes.size());
    EXPECT_EQ (0u, names.count ({}));

    // Id 18 is the first one past the model table, so it is checked along with a negative id and a
    // far-out one.
    for (const auto id : { -1, 18, 1000 })
    {
        const auto unknown = makeClient (id);
        EXPECT_EQ (juce::String ("Unknown Tarvex Device"), TarvexDriverClient::getDeviceName (id));
        EXPECT_EQ (0, unknown.getHardwareProductId());
        // An unknown model still gets a channel name, but with an empty code, which is why it
        // starts with a space.
        EXPECT_EQ (juce::String (" In 1"), unknown.getChannelName (0, true)) << "no short code";
        EXPECT_EQ (0, unknown.getNumHardwareInputs());
        EXPECT_EQ (2, TarvexDriverClient::getVirtualChannelOffset ((Id) id));
    }
}

TEST (TarvexDriverClient, ChannelAndStripNames)
{
    const auto studio = makeClient (11);
    EXPECT_EQ (juce::String ("S10 In 1"), studio.getChannelName (0, true));
    EXPECT_EQ (juce::String ("S10 Out 10"), studio.getChannelName (9, false));

    struct Case
    {
        int model;
        std::vector<int> spdifChannels;
    };

    // Only the last two hardware inputs of a model with SPDIF; the same test serves the outputs.
    const Case cases[] = { { 0, {} }, { 1, { 2, 3 } }, { 11, { 8, 9 } }, { 14, { 8, 9 } }, { 16, {} } };

    for (const auto& c : cases)
    {
        const auto client = makeClient (c.model);

        // The loop runs from -1 to 11, past both ends of every model's channel count, so
        // out-of-range channels must also come back as "HW".
        for (int channel = -1; channel <= 11; ++channel)
        {
            const auto isSpdif = std::find (c.spdifChannels.begin(), c.spdifChannels.end(), channel) != c.spdifChannels.end();
            EXPECT_EQ (juce::String (isSpdif ? "SPDIF" : "HW"), client.mixerNameForHardwareChannel (channel))
                << "model " << c.model << ", channel " << channel;
        }
    }

    EXPECT_EQ (8, TarvexDriverClient::getVirtualChannelOffset ((Id) 14));
    EXPECT_EQ (2, TarvexDriverClient::getVirtualChannelOffset ((Id) 16));
    EXPECT_EQ (0, studio.getNumSoftwareInputs()) << "no software channels on this platform";
    EXPECT_EQ (0, studio.getNumSoftwareOutputs());
    EXPECT_FALSE (studio.canChangeBufferSize());
    EXPECT_FALSE (studio.canChangeSampleRate());
}

TEST (TarvexDriverClient, AttachingWritesTheWholeDriverTreeAndClosingStartsAfresh)
{
    auto client = makeClient (11);
    EXPECT_FALSE (client.isOpen());
    client.attachToDriver();

    const auto tree = client.getDriverTree();
    const Driver driver (tree, false);
    EXPECT_EQ (juce::String ("bba27f5e756241b9a53374f8bcb4b36c"), tree[Tags::uuid].toString());
    EXPECT_EQ (juce::String ("Tarvex Studio 10"), driver.getName());
    EXPECT_EQ (juce::String ("0.0.0"), tree[Vornel::Slugs::version].toString());
    EXPECT_EQ (juce::String ("Tarvex Studio 10"), driver.getInputDeviceName());
    EXPECT_EQ (juce::String ("Tarvex Studio 10"), driver.getOutputDeviceName());
    EXPECT_EQ (1024, driver.getBufferSize());
    EXPECT_DOUBLE_EQ (44100.0, driver.getSampleRate());
    EXPECT_EQ (23, (int) tree[Tags::streamingMillis]);
    EXPECT_EQ (juce::String ("Running"), tree[Tags::streamingStateName].toString());

    // The three buffer-size fields must hold an integer zero, not merely a value that compares
    // equal to zero.
    for (const auto& id : { Tags::asioBufferSize, Tags::streamingBufferSize, Tags::ksBufferSize })
        EXPECT_TRUE (tree[id].isInt() && (int) tree[id] == 0) << id.toString();

    EXPECT_TRUE (tree.getChildWithName (Tags::matrix).isValid());
    EXPECT_TRUE (tree.getChildWithName (Tags::devices).isValid());

    const auto errors = tree.getChildWithName (Tags::errors);
    const char* types[] = { "streaming", "fifo", "asio", "wdmAudio", "wdmMidi" };
    ASSERT_EQ (5, errors.getNumChildren());

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (juce::Identifier (types[i]), errors.getChild (i).getType());
        EXPECT_EQ (0, (int) errors.getChild (i)[Tags::value]);
    }

    EXPECT_EQ (juce::String ("Streaming Error Count"), errors.getChild (0)[Tags::label].toString());
    EXPECT_EQ (juce::String ("MIDI data was lost"), errors.getChild (4)[Tags::description].toString());

    // Closing empties the tree handle held above and gives the client a new tree with no
    // properties. Attaching again has to rebuild the version and all five error entries.
    client.close();
    EXPECT_EQ (0, tree.getNumChildren()) << "the old tree is emptied";
    EXPECT_NE (tree, client.getDriverTree());
    EXPECT_EQ (0, client.getDriverTree().getNumProperties());

    client.attachToDriver();
    EXPECT_EQ (juce::String ("0.0.0"), client.getDriverTree()[Vornel::Slugs::version].toString());
    EXPECT_EQ (5, client.getDriverTree().getChildWithName (Tags::errors).getNumChildren());
}

TEST (TarvexDriverClient, LatencyOfTheDriversRate)
{
    struct Case
    {
        double rate;
        int millis;
    };

    // The driver information sets 1024 frames. A rate that no file should hold shows no latency
    // (or a bounded one) rather than an undefined one.
    const Case cases[] = { { 44100.0, 23 }, { 48000.0, 21 }, { 0.0, 0 }, { -1.0, 0 }, { 1.0e-30, 1000000 } };

    for (const auto& c : cases)
    {
        auto client = makeClient (0);
        auto tree = client.getDriverTree();
        client.attachToDriver();
        // The rate is set on the tree after attaching, and updateDriverInfo then recomputes the
        // latency from it.
        tree.setProperty (Tags::sampleRate, c.rate, nullptr);
        client.updateDriverInfo (false);
        EXPECT_EQ (c.millis, (int) tree[Tags::streamingMillis]) << c.rate;
    }
}

TEST (TarvexDriverClient, FillsTheAudioDeviceSetUp)
{
    struct Case
    {
        const char* what;
        bool attached;
        double rate;
        int bufferSize;
        const char* expectedName;
        double expectedRate;
        int expectedBufferSize;
    };

    // A rate or buffer size of -1 means not chosen, so the driver's 44100 and 1024 are filled in.
    // With no attach, the tree is empty and the expected results are an empty name, 44100 and 0.
    // Zeros that were chosen are kept as they are.
    const Case cases[] = {
        { "empty driver tree", false, -1.0, -1, "", 44100.0, 0 },
        { "rate and buffer left open", true, -1.0, -1, "Tarvex Q4", 44100.0, 1024 },
        { "rate and buffer chosen", true, 96000.0, 128, "Tarvex Q4", 96000.0, 128 },
        { "zero stays zero", true, 0.0, 0, "Tarvex Q4", 0.0, 0 },
    };

    for (const auto& c : cases)
    {
        auto client = makeClient (1);

        if (c.attached)
            client.attachToDriver();

        juce::AudioDeviceManager::AudioDeviceSetup setup;
        // The set-up starts with a wrong name, default-channel flags and input bits 40 to 42 set.
        // This shows that the client replaces the name and flags and leaves exactly bits 0 to 31
        // set.
        setup.inputDeviceName = setup.outputDeviceName = "something else";
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
        setup.inputChannels.setRange (40, 3, true);
        setup.sampleRate = c.rate;
        setup.bufferSize = c.bufferSize;
        client.fillAudioDeviceSetup (setup);

        EXPECT_EQ (juce::String (c.expectedName), setup.inputDeviceName) << c.what;
        EXPECT_EQ (juce::String (c.expectedName), setup.outputDeviceName) << c.what;
        EXPECT_FALSE (setup.useDefaultInputChannels || setup.useDefaultOutputChannels) << c.what;
        EXPECT_EQ (32, setup.inputChannels.countNumberOfSetBits()) << c.what;
        EXPECT_EQ (31, setup.inputChannels.getHighestBit()) << c.what;
        EXPECT_EQ (32, setup.outputChannels.countNumberOfSetBits()) << c.what;
        EXPECT_EQ (31, setup.outputChannels.getHighestBit()) << c.what;
        EXPECT_DOUBLE_EQ (c.expectedRate, setup.sampleRate) << c.what;
        EXPECT_EQ (c.expectedBufferSize, setup.bufferSize) << c.what;
    }
}

TEST (TarvexDriverClient, SupportedClientsAreAppendedOnePerModel)
{
    // The client already in the array stays at index 0, and one client per model id is appended
    // after it, so model id n ends up at index n + 1.
    DriverClient::Array clients;
    clients.add (new TarvexUsbDriverClient ((Id) 5));
    DriverClient::createSupportedTarvexClients (clients);

    ASSERT_EQ (19, clients.size());

    for (int id = 0; id < TarvexDriverClient::totalDevices; ++id)
    {
        auto* client = dynamic_cast<TarvexUsbDriverClient*> (clients[id + 1].get());
        ASSERT_NE (nullptr, client);
        EXPECT_EQ (id, (int) client->getDeviceId());
        EXPECT_EQ (TarvexModels::getModel (id).productId, client->getHardwareProductId());
        EXPECT_FALSE (client->isOpen());
    }
}

TEST (TarvexDriverClient, WithoutAnInterfaceNothingIsSentAndNothingChanges)
{
    auto client = makeClient (11);
    client.attachToDriver();
    Device device;
    // The serial and version strings start out non-empty, so the test can show that a failed query
    // leaves them as they were.
    juce::String serial ("kept"), version ("kept too");

    client.updateMatrix (device);
    client.updateMixerBypassVolume (device);
    EXPECT_FALSE (client.writeHardwareMixerToDevice());
    EXPECT_FALSE (client.writeCodecRegisterAkm (4, 0, 0x0c, 1));
    EXPECT_FALSE (client.writeOutputVolume (0, 6));
    EXPECT_FALSE (client.terminateDevice());
    EXPECT_FALSE (client.getDeviceSerialNumber (device, serial, version, false));
    EXPECT_EQ (juce::String ("kept"), serial);
    EXPECT_EQ (juce::String ("kept too"), version);
    EXPECT_FALSE (client.addUsbDevice (nullptr));
    EXPECT_TRUE (client.deviceRemoved (&device)) << "it holds nothing";
    EXPECT_FALSE (client.isOpen());
}

TEST (TarvexDriverClient, AnInformationReplyCutShortIsNotTaken)
{
    // An 8-byte serial needs 12 bytes; with fewer the zeros of the buffer would pass for the
    // interface's serial.
    for (const auto bytes : { 4, 11, 12 })
    {
        auto client = makeClient (4);
        client.attachToDriver();
        ShortReplyDevice interface (bytes);
        ASSERT_TRUE (client.addUsbDevice (&interface));

        // The interface just added is the first and only child of the devices node.
        const auto device = client.getDriverTree().getChildWithName (Tags::devices).getChild (0);
        EXPECT_EQ (bytes == 12, device.hasProperty (Tags::serialNumber)) << bytes;
        EXPECT_EQ (juce::String (bytes == 12 ? "1.2.3.4" : "0.0.0"), client.getDriverTree()[Vornel::Slugs::version].toString()) << bytes;

        if (bytes == 12)
        {
            EXPECT_EQ (juce::String ("05.06.07.08.09.0A.0B.0C"), device[Tags::serialNumber].toString());
        }

        client.close();
        EXPECT_EQ (1, interface.getReferenceCount()) << "the client let go of it";
    }
}
