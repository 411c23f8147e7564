/*
 * Tests the USB bridge against interfaces emulated by the simulator. A Receiver registers its
 * callback with usbInit and records each event with its device and whether it came on the message
 * thread. It reads every device's descriptor, retains the added devices it is told to keep, and
 * releases them on removal or at its own end. Each test first enters the simulator and drives the
 * bus with text commands through SimulatedUsb::send. It then checks the events, the descriptors
 * and requests of the reported devices, and the simulator's request log and state, such as the
 * number of handles open on a device.
 */
#include "SimulatedUsb.h"
#include "TestSupport.h"

#include "device/TarvexModels.h"
#include "device/usb/UsbBridge.h"
#include "device/usb/UsbDevice.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <set>
#include <vector>

// Every test here runs inside the USB simulator (tools/usbsim): the bridge goes through the real
// libusb to emulated interfaces at the usbfs level.

namespace
{
// The device descriptor holds idProduct little-endian in bytes 10 and 11; << binds tighter than |,
// so bytes 0x34 and 0x12 give 0x1234.
int readProductId (UsbDevice& device)
{
    const auto* descriptor = device.getDeviceDescriptor();
    return descriptor[10] | descriptor[11] << 8;
}

/** Receives the bridge's callback as the devices controller does: reads the descriptor of
    every device that arrives, records every event and keeps the devices it is told to. */
class Receiver
{
public:
    // One callback as it arrived; device is the pointer the bridge passed, which the tests compare
    // across events.
    struct Event
    {
        UsbDevice* device;
        UsbBridgeEvent type;
        bool onMessageThread;
    };

    // untilTheEnd holds kept devices until the Receiver is destroyed; untilRemoved gives each one
    // up in the callback that reports its removal.
    enum class Keep
    {
        untilTheEnd,
        untilRemoved
    };

    // A null shouldKeep keeps every added device; otherwise only those it returns true for are
    // retained.
    explicit Receiver (Keep keepDevices = Keep::untilTheEnd, std::function<bool (UsbDevice&)> shouldKeep = nullptr)
        : keep (keepDevices)
        , keepDevice (std::move (shouldKeep))
    {
    }

    ~Receiver()
    {
        // usbTerm comes first, so the bridge stops calling back before the kept references are
        // given up.
        usbTerm();

        for (auto* device : kept)
            device->release();
    }

    // Passes this as userData. Devices already present are reported from within usbInit, so events
    // can be filled before start returns.
    bool start() { return usbInit (callback, this); }

    int count (UsbBridgeEvent type) const
    {
        return (int) std::count_if (events.begin(), events.end(), [type] (const Event& event)
                                    { return event.type == type; });
    }

    // Runs the message loop until at least expected events of the type have arrived; false if
    // runMessageLoopUntil gives up first.
    bool waitFor (UsbBridgeEvent type, int expected)
    {
        return qwtest::runMessageLoopUntil ([&]
                                            { return count (type) >= expected; });
    }

    std::vector<Event> events;

private:
    // Runs for every bridge event: it records the event first, then reads the descriptor, then
    // adjusts the kept list.
    static void callback (void* userData, UsbDevice* device, UsbBridgeEvent type)
    {
        auto& receiver = *static_cast<Receiver*> (userData);
        receiver.events.push_back ({ device, type, juce::MessageManager::getInstance()->isThisTheMessageThread() });
        // The result is dropped: the read is made on every event, and the read on arrival is the
        // one the descriptor-read tests count in the simulator's log.
        device->getDeviceDescriptor();

        // Only a retain made inside the added callback keeps the device; one not retained here has
        // its handle closed and is never reported removed.
        if (type == usbDeviceAdded && (receiver.keepDevice == nullptr || receiver.keepDevice (*device)))
        {
            device->retain();
            receiver.kept.push_back (device);
        }

        // Looked up for every event, but used only on removal, and only for devices this receiver
        // retained.
        const auto found = std::find (receiver.kept.begin(), receiver.kept.end(), device);

        if (type == usbDeviceRemoved && receiver.keep == Keep::untilRemoved && found != receiver.kept.end())
        {
            receiver.kept.erase (found);
            device->release();
        }
    }

    // Set once at construction and read by the callback on each event.
    Keep keep;
    std::function<bool (UsbDevice&)> keepDevice;
    // Devices this receiver holds one reference to each; released in the destructor or on removal
    // with Keep::untilRemoved.
    std::vector<UsbDevice*> kept;
};

/** wLenDone starts at a value that every outcome must replace. */
UsbDeviceRequest makeRequest (std::uint8_t type, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                              std::uint16_t length, void* data)
{
    // Fields in order: bmRequestType, bRequest, wValue, wIndex, wLength, data, wLenDone.
    return { type, request, value, index, length, data, 12345 };
}

// The reply buffer is always 20 bytes; length may ask for less, as the tests' 12 bytes that hold
// the firmware version and serial.
UsbDeviceRequest makeInformationRequest (std::uint8_t (&reply)[20], std::uint16_t length)
{
    return makeRequest (TarvexModels::Requests::vendorIn, TarvexModels::Requests::information, 0, 0, length, reply);
}

/** Sends an information request that must fail, and checks how the simulator logged it. */
void expectInformationRequestFails (UsbDevice& device, const char* loggedResult)
{
    // Zeroed, so nothing left from earlier reaches the request.
    std::uint8_t reply[20]{};
    auto request = makeInformationRequest (reply, 20);
    EXPECT_FALSE (device.deviceRequest (request));
    EXPECT_EQ (0u, request.wLenDone);

    const auto logged = SimulatedUsb::readLog (TarvexModels::Requests::information);
    // Exactly one logged information request: the failure is reported, not retried.
    ASSERT_EQ (1, logged.size());
    EXPECT_EQ (loggedResult, logged[0]["result"].toString().toStdString());
}

int getOpenHandles (const char* deviceName)
{
    // The simulator's count of handles open on the named emulated device.
    return (int) SimulatedUsb::getState (deviceName)["openHandles"];
}

bool waitForOpenHandles (const char* deviceName, int expected)
{
    // Handles close asynchronously, so the count is polled with the message loop running.
    return qwtest::runMessageLoopUntil ([&]
                                        { return getOpenHandles (deviceName) == expected; });
}
} // namespace

TEST (UsbBridge, ReportsTheDevicesPresentBeforeInitReturns)
{
    // When enterSimulator returns false the test returns at once and asserts nothing; every test
    // here starts this way.
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0", "--device", "11" }))
        return;

    // Keeps every device until the end, so none is closed while the events are checked.
    Receiver receiver;
    ASSERT_TRUE (receiver.start());

    // No message loop has run: both came during usbInit.
    ASSERT_EQ (2u, receiver.events.size());
    std::set<int> productIds;

    for (const auto& event : receiver.events)
    {
        EXPECT_EQ (usbDeviceAdded, event.type);
        // Events reported during usbInit arrive on the calling thread, here the message thread.
        EXPECT_TRUE (event.onMessageThread);

        const auto* descriptor = event.device->getDeviceDescriptor();
        // idVendor sits little-endian in descriptor bytes 8 and 9.
        EXPECT_EQ (TarvexModels::vendorId, descriptor[8] | descriptor[9] << 8);
        // Byte 16 of the device descriptor is the string index of the serial number.
        EXPECT_EQ (3, descriptor[16]) << "iSerialNumber";
        productIds.insert (readProductId (*event.device));
    }

    // A set, since the two devices may be reported in either order.
    EXPECT_EQ ((std::set<int>{ TarvexModels::getModel (0).productId, TarvexModels::getModel (11).productId }), productIds);
}

TEST (UsbBridge, AnUnretainedDeviceIsClosedAtOnceAndNeverReportedRemoved)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0,name=dropped", "--device", "1,name=kept" }))
        return;

    UsbDevice* kept = nullptr;
    // Keeps only model 1's device and notes its pointer; model 0's, named "dropped", is not
    // retained.
    Receiver receiver (Receiver::Keep::untilTheEnd, [&kept] (UsbDevice& device)
                       {
                           if (readProductId (device) != TarvexModels::getModel (1).productId)
                               return false;

                           kept = &device;
                           return true; });
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (2, receiver.count (usbDeviceAdded));

    // The unretained device's handle closes by itself, while the retained one stays open.
    EXPECT_TRUE (waitForOpenHandles ("dropped", 0));
    EXPECT_EQ (1, getOpenHandles ("kept"));

    SimulatedUsb::send ("unplug dropped");
    SimulatedUsb::send ("unplug kept");
    ASSERT_TRUE (receiver.waitFor (usbDeviceRemoved, 1));
    // The extra 200 ms leaves time for a removal of the dropped device, which must not come.
    qwtest::runMessageLoopFor (200);

    ASSERT_EQ (1, receiver.count (usbDeviceRemoved));
    // The one removal carries the same pointer the kept device was added with.
    EXPECT_EQ (kept, receiver.events.back().device);
    EXPECT_TRUE (receiver.events.back().onMessageThread);
}

TEST (UsbBridge, ARetainedDeviceIsRemovedOnceAndItsRequestsFailAtOnce)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "11" }))
        return;

    Receiver receiver;
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (1u, receiver.events.size());
    // With one device present, the first event is its arrival.
    auto* device = receiver.events.front().device;
    ASSERT_EQ (TarvexModels::getModel (11).productId, readProductId (*device));

    SimulatedUsb::send ("unplug 11");
    ASSERT_TRUE (receiver.waitFor (usbDeviceRemoved, 1));
    // Waits for any duplicate removal; there must be exactly two events, added then removed.
    qwtest::runMessageLoopFor (200);
    ASSERT_EQ (2u, receiver.events.size());
    EXPECT_EQ (device, receiver.events.back().device);

    // The handle outlives the device: its requests fail without reaching the bus, its
    // descriptor stays cached, and the node is closed although the handle is still held.
    std::uint8_t reply[20]{};
    auto request = makeInformationRequest (reply, 12);
    EXPECT_FALSE (device->deviceRequest (request));
    // A failed request must still replace the 12345 that makeRequest put in wLenDone.
    EXPECT_EQ (0u, request.wLenDone);
    // An empty log shows the request never reached the bus.
    EXPECT_TRUE (SimulatedUsb::readLog (TarvexModels::Requests::information).isEmpty());
    EXPECT_EQ (TarvexModels::getModel (11).productId, readProductId (*device));
    // Only the bridge closes the node here: the receiver still holds its reference to the device.
    EXPECT_TRUE (waitForOpenHandles ("11", 0));

    // Plugged in again, it is a new device with a handle of its own.
    SimulatedUsb::send ("plug 11");
    ASSERT_TRUE (receiver.waitFor (usbDeviceAdded, 2));
    // The replugged interface comes with a new pointer, while the old one stays held.
    EXPECT_NE (device, receiver.events.back().device);
}

TEST (UsbBridge, AFailedDescriptorReadIsNotRetried)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0", "--device", "1" }))
        return;

    // Opening sends nothing: the first request to device 0 is its descriptor read on arrival.
    SimulatedUsb::send ("fail-next-request 0");
    Receiver receiver;
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (2u, receiver.events.size());

    // A descriptor whose read failed is left as all zeros in its cache.
    const auto isZero = [] (const unsigned char* descriptor)
    {
        return std::all_of (descriptor, descriptor + UsbDevice::deviceDescriptorSize, [] (auto byte)
                            { return byte == 0; });
    };

    auto* failed = receiver.events[0].device;
    auto* answered = receiver.events[1].device;

    // Arrival order is not fixed; the swap puts the failed device first.
    if (! isZero (failed->getDeviceDescriptor()))
        std::swap (failed, answered);

    // Each descriptor is asked for twice, checking that the cached answer stays the same and no
    // second read is made.
    EXPECT_TRUE (isZero (failed->getDeviceDescriptor()));
    EXPECT_TRUE (isZero (failed->getDeviceDescriptor()));
    EXPECT_EQ (TarvexModels::getModel (1).productId, readProductId (*answered));
    EXPECT_EQ (TarvexModels::getModel (1).productId, readProductId (*answered));

    // 6 is the standard GET_DESCRIPTOR request number, so this is the log of descriptor reads.
    const auto descriptorReads = SimulatedUsb::readLog (6);
    std::multiset<std::string> results;

    for (const auto& read : descriptorReads)
        results.insert ((read["device"].toString() + ":" + read["result"].toString()).toStdString());

    // A multiset, so a second read of either device would show as an extra entry.
    EXPECT_EQ ((std::multiset<std::string>{ "0:failed", "1:ok" }), results) << "one read per handle, the failed one included";
}

TEST (UsbBridge, ControlRequestsReachTheInterface)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "4,firmware=2.1.0.15,serial=00010203040506ff", "--device", "11" }))
        return;

    Receiver receiver;
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (2u, receiver.events.size());
    auto* mini = receiver.events[0].device;
    auto* studio = receiver.events[1].device;

    // Arrival order is not fixed, so the two are told apart by product id.
    if (readProductId (*mini) != TarvexModels::getModel (4).productId)
        std::swap (mini, studio);

    // The information reply: firmware version, then the 8-byte serial.
    std::uint8_t reply[20]{};
    auto information = makeInformationRequest (reply, 12);
    ASSERT_TRUE (mini->deviceRequest (information));
    EXPECT_EQ (12u, information.wLenDone);
    EXPECT_EQ ("0201000f00010203040506ff", juce::String::toHexString (reply, 12, 0).toStdString());

    // A request with a data pointer but no length goes without data stage.
    std::uint8_t unused[4]{ 1, 2, 3, 4 };
    // wValue 0x23ea carries register 0x23 in its high byte and value 0xea in its low; wIndex
    // 0x010c has codec 0x0c in its low byte, as the state check below reads.
    auto codecWrite = makeRequest (TarvexModels::Requests::vendorOut, TarvexModels::Requests::codecRegisterWrite, 0x23ea, 0x010c, 0, unused);
    ASSERT_TRUE (mini->deviceRequest (codecWrite));
    EXPECT_EQ (0u, codecWrite.wLenDone);
    const auto logged = SimulatedUsb::readLog (TarvexModels::Requests::codecRegisterWrite);
    ASSERT_EQ (1, logged.size());
    EXPECT_EQ (0, (int) logged[0]["wLength"]);
    // No bytes of the unused buffer were sent: the log holds an empty data stage.
    EXPECT_EQ ("", logged[0]["data"].toString().toStdString());
    const auto registers = SimulatedUsb::getState ("4")["codecRegisters"];
    ASSERT_EQ (1, registers.size());
    EXPECT_EQ (0x0c, (int) registers[0]["codec"]);
    EXPECT_EQ (0x23, (int) registers[0]["register"]);
    EXPECT_EQ (0xea, (int) registers[0]["value"]);

    // The gain block, at each model's size; a block of another size and an unknown request stall.
    struct Case
    {
        UsbDevice* device;
        const char* name;
        std::uint8_t request;
        std::uint16_t length;
        bool accepted;
    };

    // Model 4 takes a 64-byte gain block and model 11 a 400-byte one; 64 bytes to model 11 and the
    // unknown request 0x99 must be refused.
    const Case cases[] = {
        { mini, "4", TarvexModels::Requests::mixerGainBlock, 64, true },
        { studio, "11", TarvexModels::Requests::mixerGainBlock, 400, true },
        { studio, "11", TarvexModels::Requests::mixerGainBlock, 64, false },
        { mini, "4", 0x99, 0, false },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE ((juce::String (testCase.name) + " request " + juce::String (testCase.request) + " length " + juce::String (testCase.length)).toStdString());
        std::vector<std::uint8_t> block (testCase.length);

        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = (std::uint8_t) (i * 7 + testCase.length);

        // Taken before the request, so a refused one can be shown to leave the stored block as it
        // was.
        const auto before = SimulatedUsb::getState (testCase.name)["gainBlock"].toString();
        auto request = makeRequest (TarvexModels::Requests::vendorOut, testCase.request, 0, 0, testCase.length, block.data());

        EXPECT_EQ (testCase.accepted, testCase.device->deviceRequest (request));
        // An accepted write reports its full length, a refused one zero.
        EXPECT_EQ (testCase.accepted ? testCase.length : 0u, request.wLenDone);
        EXPECT_EQ ((testCase.accepted ? juce::String::toHexString (block.data(), (int) block.size(), 0) : before).toStdString(),
                   SimulatedUsb::getState (testCase.name)["gainBlock"].toString().toStdString());
    }

    // The terminate request goes through as well.
    auto terminate = makeRequest (TarvexModels::Requests::vendorOut, TarvexModels::Requests::terminate, 0, 0, 0, nullptr);
    // A request with no data stage and a null data pointer.
    EXPECT_TRUE (studio->deviceRequest (terminate));
    EXPECT_EQ (1, (int) SimulatedUsb::getState ("11")["terminateRequests"]);
}

TEST (UsbBridge, ARequestFailsWhenTheDeviceIsPulledDuringIt)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "9" }))
        return;

    Receiver receiver;
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (1u, receiver.events.size());
    auto* device = receiver.events.front().device;

    // The simulator pulls device 9 while the next request is in flight and logs that request as
    // "unplugged".
    SimulatedUsb::send ("unplug-during-next-request 9");
    expectInformationRequestFails (*device, "unplugged");

    ASSERT_TRUE (receiver.waitFor (usbDeviceRemoved, 1));
    // The removal still follows, with the same pointer.
    EXPECT_EQ (device, receiver.events.back().device);
}

TEST (UsbBridge, ARequestToADeviceThatStopsAnsweringFailsAndTheNextOneWorks)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "12" }))
        return;

    Receiver receiver;
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (1u, receiver.events.size());
    auto* device = receiver.events.front().device;

    // Given up by the bridge's timeout, not answered.
    SimulatedUsb::send ("stop-answering 12");
    // The simulator logs the request as "discarded" once the bridge's timeout gives up on it.
    expectInformationRequestFails (*device, "discarded");

    SimulatedUsb::send ("answer 12");
    std::uint8_t reply[20]{};
    auto request = makeInformationRequest (reply, 12);
    // Once the device answers again, the same handle works with no reopening.
    EXPECT_TRUE (device->deviceRequest (request));
    EXPECT_EQ (12u, request.wLenDone);
}

TEST (UsbBridge, TwoHundredPlugAndPullCyclesLeaveNothingBehind)
{
    // Model 3 starts unplugged, so nothing is reported during usbInit.
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "3,unplugged" }))
        return;

    constexpr int cycles = 200;
    // Each device is released on its removal, so every handle can close within the cycle.
    Receiver receiver (Receiver::Keep::untilRemoved);
    ASSERT_TRUE (receiver.start());
    ASSERT_TRUE (receiver.events.empty());

    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        SimulatedUsb::send ("plug 3");
        // waitFor counts all events so far, so cycle n waits for the nth arrival.
        ASSERT_TRUE (receiver.waitFor (usbDeviceAdded, cycle)) << "cycle " << cycle;
        EXPECT_EQ (TarvexModels::getModel (3).productId, readProductId (*receiver.events.back().device));

        SimulatedUsb::send ("unplug 3");
        ASSERT_TRUE (receiver.waitFor (usbDeviceRemoved, cycle)) << "cycle " << cycle;
    }

    ASSERT_EQ ((std::size_t) cycles * 2, receiver.events.size());

    // Events must alternate added and removed, each pair with the same device pointer.
    for (std::size_t i = 0; i < receiver.events.size(); i += 2)
    {
        EXPECT_EQ (usbDeviceAdded, receiver.events[i].type);
        EXPECT_EQ (usbDeviceRemoved, receiver.events[i + 1].type);
        EXPECT_EQ (receiver.events[i].device, receiver.events[i + 1].device);
    }

    EXPECT_TRUE (waitForOpenHandles ("3", 0));

    // After usbTerm nothing arrives, whatever happens on the bus.
    usbTerm();
    SimulatedUsb::send ("plug 3");
    qwtest::runMessageLoopFor (300);
    EXPECT_EQ ((std::size_t) cycles * 2, receiver.events.size());
    // The plug after usbTerm opens no handle.
    EXPECT_EQ (0, getOpenHandles ("3"));
}

TEST (UsbBridge, EachStartReportsThePresentDevicesAndLeavesOneNotification)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "5" }))
        return;

    // The receiver keeps the handle, which every later session reports again.
    constexpr int starts = 20;
    Receiver receiver;

    // Every start reports device 5 again, so after start n there are n arrival events.
    for (int start = 1; start <= starts; ++start)
    {
        ASSERT_TRUE (receiver.start());
        EXPECT_EQ (start, receiver.count (usbDeviceAdded));
    }

    SimulatedUsb::send ("plug 7");
    // Twenty starts leave one hotplug notification: a plug yields one arrival event, not one per
    // start.
    ASSERT_TRUE (receiver.waitFor (usbDeviceAdded, starts + 1));
    SimulatedUsb::send ("unplug 7");
    ASSERT_TRUE (receiver.waitFor (usbDeviceRemoved, 1));
    qwtest::runMessageLoopFor (200);

    EXPECT_EQ (starts + 1, receiver.count (usbDeviceAdded));
    EXPECT_EQ (1, receiver.count (usbDeviceRemoved));
    EXPECT_EQ (TarvexModels::getModel (7).productId, readProductId (*receiver.events.back().device));
}

TEST (UsbBridge, ARestartedBridgeReportsAHeldDeviceWithItsHandleToTheEnd)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "5", "--device", "7" }))
        return;

    UsbDevice* held = nullptr;
    // Holds model 5's device until its removal; model 7's is not retained and gets closed.
    Receiver receiver (Receiver::Keep::untilRemoved, [&held] (UsbDevice& device)
                       {
                           if (readProductId (device) != TarvexModels::getModel (5).productId)
                               return false;

                           held = &device;
                           return true; });
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (2u, receiver.events.size());
    ASSERT_NE (nullptr, held);
    // The second start reports both devices again, making four events.
    ASSERT_TRUE (receiver.start());
    ASSERT_EQ (4u, receiver.events.size());
    std::vector<UsbDevice*> reportedAgain{ receiver.events[2].device, receiver.events[3].device };
    // The held device comes back with the same pointer; model 7's comes with a new one.
    EXPECT_EQ (1, std::count (reportedAgain.begin(), reportedAgain.end(), held)) << "the held device keeps its handle";

    std::multiset<std::string> descriptorReads;

    for (const auto& read : SimulatedUsb::readLog (6))
        descriptorReads.insert (read["device"].toString().toStdString());

    // Model 7's new handle reads its descriptor again; the held model 5's does not.
    EXPECT_EQ ((std::multiset<std::string>{ "5", "7", "7" }), descriptorReads) << "a device nobody held gets a new handle, which reads it again";
    // The held handle stays the only one open on model 5.
    EXPECT_TRUE (waitForOpenHandles ("5", 1));

    SimulatedUsb::send ("unplug 5");
    ASSERT_TRUE (receiver.waitFor (usbDeviceRemoved, 1));
    EXPECT_EQ (held, receiver.events.back().device) << "the removal comes with the handle its holder knows";
    std::uint8_t reply[20]{};
    auto request = makeInformationRequest (reply, 20);
    // After removal the held handle's requests fail.
    EXPECT_FALSE (held->deviceRequest (request));
}
