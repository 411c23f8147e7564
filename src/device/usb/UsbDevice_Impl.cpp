/*
 * Opens libusb devices for control requests and keeps one process-wide list of open handles, so
 * that a device can be matched to its existing handle by bus, port path and address across bridge
 * sessions. init opens and registers a handle. term unregisters and closes it, tells the reporting
 * bridge, and releases the device reference. The destructor calls term.
 */
#include "device/usb/UsbDevice_Impl.h"

#include <libusb.h>

#include <algorithm>
#include <cstdio>

namespace
{
/** The handles that are open now, of every bridge session. */
std::vector<UsbDevice_Impl*>& getOpenHandles()
{
    static std::vector<UsbDevice_Impl*> handles;
    return handles;
}
} // namespace

UsbDevice_Impl::Place UsbDevice_Impl::Place::of (libusb_device* device)
{
    Place place;
    place.bus = libusb_get_bus_number (device);
    place.address = libusb_get_device_address (device);

    std::uint8_t ports[8];
    const auto count = libusb_get_port_numbers (device, ports, (int) sizeof (ports));
    // A negative count, which is a libusb error such as more than 8 ports, leaves the port path
    // empty.
    place.ports.assign (ports, ports + std::max (0, count));
    return place;
}

UsbDevice_Impl::UsbDevice_Impl (UsbBridge::Ptr owningBridge)
    : bridge (owningBridge)
    , reportingBridge (owningBridge.get())
{
    retain();
}

UsbDevice_Impl::~UsbDevice_Impl()
{
    term();
}

bool UsbDevice_Impl::init (libusb_device* deviceToOpen)
{
    // The reference is taken before opening, so term releases it on the failure path as well.
    device = libusb_ref_device (deviceToOpen);
    place = Place::of (device);

    if (const auto result = libusb_open (device, &handle); result != LIBUSB_SUCCESS)
    {
        std::printf ("libusb_open failed: %s\n", libusb_error_name (result));
        std::fflush (stdout);
        // Cleared so that term does not close a handle libusb never opened.
        handle = nullptr;
        term();
        return false;
    }

    getOpenHandles().push_back (this);
    return true;
}

UsbDevice_Impl* UsbDevice_Impl::findOpenHandleFor (libusb_device* candidate)
{
    const auto wanted = Place::of (candidate);

    for (auto* open : getOpenHandles())
        if (open->place == wanted)
            return open;

    return nullptr;
}

void UsbDevice_Impl::setReportingBridge (UsbBridge& reporter)
{
    reportingBridge = &reporter;
}

bool UsbDevice_Impl::deviceRequest (UsbDeviceRequest& request)
{
    request.wLenDone = 0;

    if (handle == nullptr)
        return false;

    auto* data = static_cast<unsigned char*> (request.pData);
    auto length = request.wLength;

    // A request with no buffer or a zero length is sent without a data stage.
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
    auto& open = getOpenHandles();
    // Unregistered first, so findOpenHandleFor never returns a handle that is closing.
    open.erase (std::remove (open.begin(), open.end(), this), open.end());

    if (handle != nullptr)
        libusb_close (std::exchange (handle, nullptr));

    if (device != nullptr)
    {
        // The weak reference is null once the reporting bridge is gone, and then nobody is told.
        if (auto* reporter = reportingBridge.get())
            reporter->deviceTerminated (*this);

        libusb_unref_device (std::exchange (device, nullptr));
    }
}
