/*
 * Keeps the attached USB interfaces of one model, each paired with the device-model tree built for
 * it, and holds one reference on each UsbDevice until it is removed, closed or the client is
 * destroyed. addUsbDevice records the pair before updateDeviceModel runs, so
 * getDeviceSerialNumber, through findInterfaceOf, can reach the new interface. deviceRemoved takes
 * the tree out of its parent and drops the reference. Mixer requests and terminate go to the first
 * interface in the list.
 */
#include "device/TarvexUsbDriverClient.h"
#include "device/usb/UsbDevice.h"
#include "model/Tags.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr int serialStringIndexOffset = 16; // iSerialNumber in the device descriptor
// Sized for the longer 16-byte serial: 4 + 16 = 20 bytes, so the one buffer also fits a 12-byte
// short reply.
constexpr int longestInformationReply = TarvexModels::Requests::firmwareVersionBytes + 16;
} // namespace

TarvexUsbDriverClient::TarvexUsbDriverClient (DeviceId id)
    : TarvexDriverClient (id)
{
}

TarvexUsbDriverClient::~TarvexUsbDriverClient()
{
    // Drops the reference each held interface got in addUsbDevice.
    releaseAll();
}

bool TarvexUsbDriverClient::isOpen() const { return ! interfaces.empty(); }
int TarvexUsbDriverClient::getNumSoftwareInputs() const { return 0; }
int TarvexUsbDriverClient::getNumSoftwareOutputs() const { return 0; }

void TarvexUsbDriverClient::attachToDriver()
{
    // The driver's description is rewritten with defaults only while no interface is held.
    if (! isOpen())
        updateDriverInfo (true);
}

bool TarvexUsbDriverClient::holds (const UsbDevice* device) const
{
    return std::any_of (interfaces.begin(), interfaces.end(), [device] (const Interface& i)
                        { return i.device == device; });
}

UsbDevice* TarvexUsbDriverClient::findInterfaceOf (const juce::ValueTree& deviceModel) const
{
    for (const auto& i : interfaces)
        if (i.deviceModel == deviceModel)
            return i.device;

    // Returns null only when no interface is held.
    return interfaces.empty() ? nullptr : interfaces.front().device;
}

bool TarvexUsbDriverClient::addUsbDevice (void* handle)
{
    auto* usbDevice = static_cast<UsbDevice*> (handle);

    // The bridge reports every interface again when it restarts: one interface, one device model.
    if (usbDevice == nullptr || holds (usbDevice))
        return false;

    // Paired with the release in deviceRemoved or releaseAll.
    usbDevice->retain();
    // juce::ValueTree copies share one tree, so the copy stored in the list sees what
    // updateDeviceModel fills in.
    Device device;

    // Registered before the model is filled, so that the information request asks this interface.
    interfaces.push_back ({ usbDevice, device.node() });

    const auto* descriptor = usbDevice->getDeviceDescriptor();
    updateDeviceModel (device);
    device.node().setProperty (Tags::iSerialNumber, (int) descriptor[serialStringIndexOffset], nullptr);
    return isOpen();
}

bool TarvexUsbDriverClient::deviceRemoved (void* handle)
{
    // Matches the stored UsbDevice pointer against the opaque handle directly.
    const auto found = std::find_if (interfaces.begin(), interfaces.end(), [handle] (const Interface& i)
                                     { return i.device == handle; });

    if (found != interfaces.end())
    {
        auto deviceModel = found->deviceModel;

        if (auto parent = deviceModel.getParent(); parent.isValid())
            parent.removeChild (deviceModel, nullptr);

        // The pointer is saved before erase, which invalidates found; release comes last because
        // it may delete the device when its count reaches zero.
        auto* usbDevice = found->device;
        interfaces.erase (found);
        usbDevice->release();
    }

    return interfaces.empty();
}

void TarvexUsbDriverClient::releaseAll()
{
    // The list is emptied before any release, so each device is released exactly once and the
    // client already reads as closed meanwhile.
    for (auto& i : std::exchange (interfaces, {}))
        i.device->release();
}

void TarvexUsbDriverClient::close()
{
    // Whoever still holds the old tree keeps an empty driver; the next attach fills a new one.
    driverTree.removeAllChildren (nullptr);
    driverTree = juce::ValueTree (Tags::driver);
    releaseAll();
}

bool TarvexUsbDriverClient::terminateDevice()
{
    if (interfaces.empty())
        return false;

    UsbDeviceRequest request;
    request.bmRequestType = TarvexModels::Requests::vendorOut;
    request.bRequest = TarvexModels::Requests::terminate;
    return interfaces.front().device->deviceRequest (request);
}

bool TarvexUsbDriverClient::sendMixerRequest (UsbDeviceRequest& request)
{
    return ! interfaces.empty() && interfaces.front().device->deviceRequest (request);
}

bool TarvexUsbDriverClient::getDeviceSerialNumber (const Device& device, juce::String& serialNumber, juce::String& version, bool longSerial)
{
    auto* usbDevice = findInterfaceOf (device.node());

    if (usbDevice == nullptr)
        return false;

    // Example: a long serial asks for 4 + 16 = 20 bytes, a short one for 4 + 8 = 12.
    const auto serialBytes = longSerial ? 16 : 8;
    const auto replyBytes = TarvexModels::Requests::firmwareVersionBytes + serialBytes;
    unsigned char reply[longestInformationReply] = {};

    UsbDeviceRequest request;
    request.bmRequestType = TarvexModels::Requests::vendorIn;
    request.bRequest = TarvexModels::Requests::information;
    request.wLength = (std::uint16_t) replyBytes;
    request.pData = reply;

    // A reply cut short would show zeros the interface never sent as its serial and version.
    if (! usbDevice->deviceRequest (request) || (int) request.wLenDone < replyBytes)
        return false;

    juce::StringArray serialGroups, versionNumbers;

    for (int i = 0; i < serialBytes; ++i)
        serialGroups.add (juce::String::toHexString (reply[TarvexModels::Requests::firmwareVersionBytes + i]).paddedLeft ('0', 2).toUpperCase());

    for (int i = 0; i < TarvexModels::Requests::firmwareVersionBytes; ++i)
        versionNumbers.add (juce::String (reply[i]));

    // Written only after a full reply, so both strings stay unchanged on every failure path.
    serialNumber = serialGroups.joinIntoString (".");
    version = versionNumbers.joinIntoString (".");
    return true;
}
