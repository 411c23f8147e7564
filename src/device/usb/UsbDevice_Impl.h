#pragma once

#include "device/usb/UsbBridge.h"
#include "device/usb/UsbDevice.h"

#include <cstdint>
#include <vector>

struct libusb_device;
struct libusb_device_handle;

/** A USB device opened through libusb for control requests on endpoint 0.

    The device is opened without claiming an interface or detaching a kernel driver, so the
    interface's own audio driver keeps its interfaces. A new handle has one reference, owned by
    its creator.

    An open handle stays the one handle of its device while anybody holds it: a bridge started
    later reports the device with it again (findOpenHandleFor), so receivers know the device.
*/
class UsbDevice_Impl final : public UsbDevice
{
public:
    explicit UsbDevice_Impl (UsbBridge::Ptr owningBridge);
    ~UsbDevice_Impl() override;

    /** Opens the device; prints one line and returns false when libusb refuses. */
    bool init (libusb_device* deviceToOpen);

    bool deviceRequest (UsbDeviceRequest& request) override;
    void term() override;

    /** The open handle of the device at the same place on the bus (bus, ports and address), from
        this bridge session or an earlier one, or nullptr. Message thread. */
    static UsbDevice_Impl* findOpenHandleFor (libusb_device* device);

    /** The session that reports the handle now; it hears when the handle gives its device back. */
    void setReportingBridge (UsbBridge& reporter);

private:
    struct Place
    {
        std::uint8_t bus = 0, address = 0;
        std::vector<std::uint8_t> ports;

        static Place of (libusb_device* device);
        bool operator== (const Place& other) const { return bus == other.bus && address == other.address && ports == other.ports; }
    };

    UsbBridge::Ptr bridge; // owns the libusb context the handle was opened in
    juce::WeakReference<UsbBridge> reportingBridge;
    libusb_device* device = nullptr;
    libusb_device_handle* handle = nullptr;
    Place place;
};
