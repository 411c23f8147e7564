/*
 * Builds the USB descriptors of one emulated interface and answers its control requests as the
 * hardware would. handleRequest sorts each request by type and recipient: standard device requests
 * go to answerStandardRequest (status, configuration, descriptors), vendor device requests go to
 * answerVendorRequest (the information read, gain block, codec register writes, terminate), and
 * anything else is accepted with no data. Vendor writes change the gain block, codec registers and
 * counters under the lock, and getStateAsJson reports that state. handleRequest does not look at
 * the behaviour; the caller takes it first through takeBehaviourForRequest, and powerOn resets the
 * behaviour and all request state.
 */
#include "EmulatedInterface.h"

#include "JsonText.h"

#include <sstream>

namespace
{
enum StandardRequest : std::uint8_t
{
    getStatus = 0,
    getDescriptor = 6,
    getConfiguration = 8,
    setConfiguration = 9
};

enum DescriptorType : std::uint8_t
{
    deviceDescriptor = 1,
    configurationDescriptor = 2,
    stringDescriptor = 3
};

// Splits a 16-bit value into little-endian bytes for the descriptors; for example 0x1234 gives a
// low byte of 0x34 and a high byte of 0x12.
constexpr std::uint8_t lowByte (int value) { return (std::uint8_t) (value & 0xff); }
constexpr std::uint8_t highByte (int value) { return (std::uint8_t) ((value >> 8) & 0xff); }

// Gives the behaviour's name for the state JSON. answer breaks out of the switch to the final
// return, which is also reached by any value the switch does not list.
const char* getBehaviourName (EmulatedInterface::Behaviour behaviour)
{
    switch (behaviour)
    {
        case EmulatedInterface::Behaviour::failNextRequest:
            return "fail-next-request";
        case EmulatedInterface::Behaviour::stopAnswering:
            return "stop-answering";
        case EmulatedInterface::Behaviour::unplugDuringNextRequest:
            return "unplug-during-next-request";
        case EmulatedInterface::Behaviour::answer:
            break;
    }

    return "answer";
}
} // namespace

// bytes must hold at least eight bytes. The 16-bit fields are little-endian, so bytes 2 and 3 of
// 0x00, 0x03 give wValue 0x0300.
SetupPacket SetupPacket::fromBytes (const std::uint8_t* bytes) noexcept
{
    SetupPacket setup;
    setup.bmRequestType = bytes[0];
    setup.bRequest = bytes[1];
    setup.wValue = (std::uint16_t) (bytes[2] | bytes[3] << 8);
    setup.wIndex = (std::uint16_t) (bytes[4] | bytes[5] << 8);
    setup.wLength = (std::uint16_t) (bytes[6] | bytes[7] << 8);
    return setup;
}

EmulatedInterface::EmulatedInterface (Identity newIdentity)
    : identity (std::move (newIdentity))
{
}

// Packs the first two firmware bytes as high and low byte; firmware {1, 2, x, y} gives 0x0102, and
// the last two bytes play no part.
std::uint16_t EmulatedInterface::getBcdDevice() const noexcept
{
    return (std::uint16_t) (identity.firmware[0] << 8 | identity.firmware[1]);
}

std::vector<std::uint8_t> EmulatedInterface::getDeviceDescriptor() const
{
    const auto bcdDevice = getBcdDevice();

    // Eighteen bytes, with bcdUSB and the ids little-endian; the string indices 1, 2 and 3 are the
    // ones getStringDescriptor answers, and the final 1 is the number of configurations.
    return { 18, deviceDescriptor,
             0x00, 0x02,       // USB 2.0
             0xef, 0x02, 0x01, // composite device with interface association
             64,
             lowByte (identity.vendorId), highByte (identity.vendorId),
             lowByte (identity.productId), highByte (identity.productId),
             lowByte (bcdDevice), highByte (bcdDevice),
             1, 2, 3, // manufacturer, product, serial number strings
             1 };
}

std::vector<std::uint8_t> EmulatedInterface::getConfigurationDescriptor() const
{
    // One audio function (control and streaming interface); the streaming endpoints belong to
    // the audio driver and play no part in the control protocol.
    std::vector<std::uint8_t> descriptor{
        9, configurationDescriptor, 0, 0, 2, 1, 0, 0x80, 250,
        8, 0x0b, 0, 2, 0x01, 0x00, 0x20, 0,    // interface association
        9, 0x04, 0, 0, 0, 0x01, 0x01, 0x20, 0, // audio control
        9, 0x04, 1, 0, 0, 0x01, 0x02, 0x20, 0  // audio streaming
    };

    // The total length is patched in after the descriptor is built, so it always matches its
    // bytes: 9 + 8 + 9 + 9 = 35.
    descriptor[2] = lowByte ((int) descriptor.size());
    descriptor[3] = highByte ((int) descriptor.size());
    return descriptor;
}

std::vector<std::uint8_t> EmulatedInterface::getStringDescriptor (int index) const
{
    // Index 0 is the list of supported language ids, not a text.
    if (index == 0)
        return { 4, stringDescriptor, 0x09, 0x04 }; // English (United States)

    std::string text;

    switch (index)
    {
        case 1:
            text = "Tarvex";
            break;
        case 2:
            text = getModel().displayName;
            break;
        case 3:
            text = identity.usbSerial;
            break;
        default:
            // An unknown index gives an empty descriptor, which answerStandardRequest turns into a
            // stall.
            return {};
    }

    std::vector<std::uint8_t> descriptor{ 0, stringDescriptor };

    // Each character becomes one UTF-16LE code unit with a zero high byte; "AB" gives 2 + 4 = 6
    // bytes. The length must fit in byte 0, so a text must stay under 127 characters.
    for (const auto c : text) // the texts are ASCII
    {
        descriptor.push_back ((std::uint8_t) c);
        descriptor.push_back (0);
    }

    descriptor[0] = (std::uint8_t) descriptor.size();
    return descriptor;
}

std::vector<std::uint8_t> EmulatedInterface::getDescriptorsFile() const
{
    auto file = getDeviceDescriptor();
    const auto configuration = getConfigurationDescriptor();
    file.insert (file.end(), configuration.begin(), configuration.end());
    return file;
}

// The identity stays as it is; only the state that requests leave behind and the behaviour start
// over.
void EmulatedInterface::powerOn()
{
    const std::lock_guard<std::mutex> guard (lock);
    behaviour = Behaviour::answer;
    gainBlock.clear();
    codecRegisters.clear();
    terminateRequests = 0;
    requestsAnswered = 0;
}

void EmulatedInterface::setBehaviour (Behaviour newBehaviour)
{
    const std::lock_guard<std::mutex> guard (lock);
    behaviour = newBehaviour;
}

// A one-shot behaviour falls back to answer once it is taken, while stopAnswering stays until
// setBehaviour or powerOn replaces it.
EmulatedInterface::Behaviour EmulatedInterface::takeBehaviourForRequest()
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto result = behaviour;

    if (behaviour != Behaviour::stopAnswering)
        behaviour = Behaviour::answer;

    return result;
}

EmulatedInterface::Reply EmulatedInterface::handleRequest (const SetupPacket& setup, const std::uint8_t* outData)
{
    constexpr int standardType = 0, vendorType = 2, deviceRecipient = 0;
    // Bits 5 and 6 hold the type and bits 0 to 4 the recipient; 0xc0 gives type 2 (vendor),
    // recipient 0 (device), device to host.
    const auto type = (setup.bmRequestType >> 5) & 3;
    const auto recipient = setup.bmRequestType & 0x1f;

    // Class requests and requests for other recipients fall through to this: not stalled, and with
    // no data.
    Reply reply{ true, {} };

    if (recipient == deviceRecipient && type == standardType)
        reply = answerStandardRequest (setup);
    else if (recipient == deviceRecipient && type == vendorType)
        reply = answerVendorRequest (setup, outData);

    if (reply.stalled)
        return reply;

    // The reply is cut to the length the host asked for, so a configuration request with wLength 9
    // returns only the header carrying the total length.
    if (reply.data.size() > setup.wLength)
        reply.data.resize (setup.wLength);

    // Only requests that did not stall are counted.
    const std::lock_guard<std::mutex> guard (lock);
    ++requestsAnswered;
    return reply;
}

EmulatedInterface::Reply EmulatedInterface::answerStandardRequest (const SetupPacket& setup) const
{
    // Of the host-to-device standard requests, only SET_CONFIGURATION of configuration 1 with no
    // data stage succeeds; all others stall.
    if (! setup.isDeviceToHost())
        return { setup.bRequest != setConfiguration || setup.wValue != 1 || setup.wLength != 0, {} };

    switch (setup.bRequest)
    {
        case getStatus:
            return { false, { 0, 0 } };

        case getConfiguration:
            return { false, { 1 } };

        case getDescriptor:
        {
            // The high byte of wValue is the descriptor type, the low byte its index.
            const auto index = setup.wValue & 0xff;
            std::vector<std::uint8_t> descriptor;

            switch (setup.wValue >> 8)
            {
                case deviceDescriptor:
                    // Device and configuration descriptors exist only at index 0; any other index
                    // leaves the descriptor empty, and so stalls.
                    descriptor = index == 0 ? getDeviceDescriptor() : descriptor;
                    break;
                case configurationDescriptor:
                    descriptor = index == 0 ? getConfigurationDescriptor() : descriptor;
                    break;
                case stringDescriptor:
                    descriptor = getStringDescriptor (index);
                    break;
                default:
                    break;
            }

            // An empty descriptor, whether from an unknown type or index, stalls.
            return { descriptor.empty(), descriptor };
        }

        default:
            return { true, {} };
    }
}

EmulatedInterface::Reply EmulatedInterface::answerVendorRequest (const SetupPacket& setup, const std::uint8_t* outData)
{
    namespace Requests = TarvexModels::Requests;
    const auto& model = getModel();

    // The information read is the only vendor read: four firmware bytes followed by the serial
    // bytes.
    if (setup.isDeviceToHost())
    {
        if (setup.bRequest != Requests::information)
            return { true, {} };

        std::vector<std::uint8_t> data (identity.firmware.begin(), identity.firmware.end());
        data.insert (data.end(), identity.serial.begin(), identity.serial.end());
        return { false, data };
    }

    // The writes below change state that the main thread reads for getStateAsJson.
    const std::lock_guard<std::mutex> guard (lock);

    switch (setup.bRequest)
    {
        case Requests::mixerGainBlock:
            // The block must be exactly the model's mixer block size; a shorter or longer one
            // stalls and leaves the previous block in place.
            if (setup.wLength != TarvexModels::getMixerBlockBytes (model.mixerBlock))
                return { true, {} };

            gainBlock.assign (outData, outData + setup.wLength);
            return { false, {} };

        case Requests::codecRegisterWrite:
            // The high byte of wIndex must be 1 and its low byte is the codec address, while
            // wValue carries register and value; wIndex 0x0103 with wValue 0x2a7f sets register
            // 0x2a of codec 3 to 0x7f. A later write to the same register replaces the value.
            if (setup.wLength != 0 || (setup.wIndex >> 8) != 1)
                return { true, {} };

            codecRegisters[setup.wIndex & 0xff][setup.wValue >> 8] = setup.wValue & 0xff;
            return { false, {} };

        case Requests::terminate:
            if (setup.wLength != 0)
                return { true, {} };

            ++terminateRequests;
            return { false, {} };

        default:
            return { true, {} };
    }
}

std::string EmulatedInterface::getStateAsJson (bool plugged, int bus, int address, int openHandles) const
{
    // getModel reads only the constant identity, so it runs before the lock is taken.
    const auto& model = getModel();
    const std::lock_guard<std::mutex> guard (lock);
    std::ostringstream json;

    // Firmware is written as four dotted decimals, while the serial and gain block are written as
    // hex strings.
    json << "{\"name\":" << JsonText::quote (identity.name)
         << ",\"model\":" << identity.model
         << ",\"displayName\":" << JsonText::quote (model.displayName)
         << ",\"vendorId\":" << identity.vendorId
         << ",\"productId\":" << identity.productId
         << ",\"plugged\":" << (plugged ? "true" : "false")
         << ",\"bus\":" << bus
         << ",\"address\":" << address
         << ",\"openHandles\":" << openHandles
         << ",\"firmware\":\"" << (int) identity.firmware[0] << '.' << (int) identity.firmware[1] << '.'
         << (int) identity.firmware[2] << '.' << (int) identity.firmware[3] << '"'
         << ",\"serial\":\"" << JsonText::toHex (identity.serial) << '"'
         << ",\"usbSerial\":" << JsonText::quote (identity.usbSerial)
         << ",\"behaviour\":\"" << getBehaviourName (behaviour) << '"'
         << ",\"gainBlock\":\"" << JsonText::toHex (gainBlock) << '"'
         << ",\"codecRegisters\":[";

    auto first = true;

    // The maps are ordered, so entries come by codec address and then by register; first keeps
    // commas out of the front of the array.
    for (const auto& [codec, registers] : codecRegisters)
    {
        for (const auto& [index, value] : registers)
        {
            json << (first ? "" : ",") << "{\"codec\":" << codec << ",\"register\":" << index << ",\"value\":" << value << '}';
            first = false;
        }
    }

    json << "],\"terminateRequests\":" << terminateRequests
         << ",\"requestsAnswered\":" << requestsAnswered << '}';
    return json.str();
}
