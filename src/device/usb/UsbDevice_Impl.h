#pragma once

#include "device/usb/UsbBridge.h"
#include "device/usb/UsbDevice.h"

struct libusb_device;
struct libusb_device_handle;

/** A USB device opened through libusb for control requests on endpoint 0.

    The device is opened without claiming an interface or detaching a kernel driver, so the
    interface's own audio driver keeps its interfaces. A new handle has one reference, owned by
    its creator.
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

    libusb_device* getLibusbDevice() const noexcept { return device; }

private:
    UsbBridge::Ptr bridge;
    libusb_device* device = nullptr;
    libusb_device_handle* handle = nullptr;
};
