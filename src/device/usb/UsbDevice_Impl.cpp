#include "device/usb/UsbDevice_Impl.h"

#include <libusb.h>

#include <cstdio>

UsbDevice_Impl::UsbDevice_Impl (UsbBridge::Ptr owningBridge)
    : bridge (std::move (owningBridge))
{
    retain();
}

UsbDevice_Impl::~UsbDevice_Impl()
{
    term();
}

bool UsbDevice_Impl::init (libusb_device* deviceToOpen)
{
    device = libusb_ref_device (deviceToOpen);

    if (const auto result = libusb_open (device, &handle); result != LIBUSB_SUCCESS)
    {
        std::printf ("libusb_open failed: %s\n", libusb_error_name (result));
        std::fflush (stdout);
        handle = nullptr;
        term();
        return false;
    }

    return true;
}

bool UsbDevice_Impl::deviceRequest (UsbDeviceRequest& request)
{
    request.wLenDone = 0;

    if (handle == nullptr)
        return false;

    auto* data = static_cast<unsigned char*> (request.pData);
    auto length = request.wLength;

    if (data == nullptr || length == 0)
    {
        data = nullptr;
        length = 0;
    }

    const auto result = libusb_control_transfer (handle, request.bmRequestType, request.bRequest, request.wValue, request.wIndex,
                                                 data, length, UsbBridge::requestTimeoutMs);
    if (result < 0)
        return false;

    request.wLenDone = (std::uint32_t) result;
    return true;
}

void UsbDevice_Impl::term()
{
    if (handle != nullptr)
        libusb_close (std::exchange (handle, nullptr));

    if (device != nullptr)
    {
        bridge->deviceTerminated (*this);
        libusb_unref_device (std::exchange (device, nullptr));
    }
}
