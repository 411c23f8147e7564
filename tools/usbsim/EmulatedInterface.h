#pragma once

#include "device/TarvexModels.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

/** The USB setup packet of one control request (USB 2.0, 9.3). */
struct SetupPacket
{
    std::uint8_t bmRequestType = 0;
    std::uint8_t bRequest = 0;
    std::uint16_t wValue = 0;
    std::uint16_t wIndex = 0;
    std::uint16_t wLength = 0;

    bool isDeviceToHost() const noexcept { return (bmRequestType & 0x80) != 0; }

    static SetupPacket fromBytes (const std::uint8_t* bytes) noexcept;
};

/** One emulated interface of the family: its identity, the way it answers control requests
    and the state those requests leave behind.

    Everything here is independent of how requests reach it. Called from the testbed's worker
    thread (requests) and the simulator's main thread (commands), hence the lock.
*/
class EmulatedInterface
{
public:
    struct Identity
    {
        std::string name;
        int model = 0;
        std::array<std::uint8_t, 4> firmware{};
        std::vector<std::uint8_t> serial; // the model's serial length
        std::string usbSerial;            // the serial-number string descriptor
        std::uint16_t vendorId = TarvexModels::vendorId;
        std::uint16_t productId = 0; // the model's, unless an interface must not be taken for it
    };

    /** What happens to the next request, set by the control commands. */
    enum class Behaviour
    {
        answer,
        failNextRequest,
        stopAnswering,
        unplugDuringNextRequest
    };

    struct Reply
    {
        bool stalled = false;
        std::vector<std::uint8_t> data; // device to host only
    };

    explicit EmulatedInterface (Identity identity);

    const Identity& getIdentity() const noexcept { return identity; }
    const TarvexModels::Model& getModel() const noexcept { return TarvexModels::getModel (identity.model); }

    /** The sysfs "descriptors" file: device descriptor followed by the configuration. */
    std::vector<std::uint8_t> getDescriptorsFile() const;
    std::uint16_t getBcdDevice() const noexcept;

    /** A fresh power-on: empty mixer, no codec register written, answering again. */
    void powerOn();

    void setBehaviour (Behaviour newBehaviour);

    /** Takes a one-shot behaviour for a request that just arrived (stopAnswering stays). */
    Behaviour takeBehaviourForRequest();

    /** Answers one request as the hardware would; a request it does not understand stalls.
        outData holds setup.wLength bytes for host-to-device requests. */
    Reply handleRequest (const SetupPacket& setup, const std::uint8_t* outData);

    /** The state as one JSON object: identity, where it sits on the bus, how many programs have
        it open, the last gain block, the codec registers and counters. */
    std::string getStateAsJson (bool plugged, int bus, int address, int openHandles) const;

private:
    Reply answerStandardRequest (const SetupPacket& setup) const;
    Reply answerVendorRequest (const SetupPacket& setup, const std::uint8_t* outData);
    std::vector<std::uint8_t> getDeviceDescriptor() const;
    std::vector<std::uint8_t> getConfigurationDescriptor() const;
    std::vector<std::uint8_t> getStringDescriptor (int index) const;

    const Identity identity;

    mutable std::mutex lock;
    Behaviour behaviour = Behaviour::answer;
    std::vector<std::uint8_t> gainBlock;
    std::map<int, std::map<int, int>> codecRegisters; // codec address -> register -> value
    int terminateRequests = 0;
    int requestsAnswered = 0;
};
