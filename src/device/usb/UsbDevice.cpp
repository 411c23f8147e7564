/*
 * Reads the standard device descriptor once through the subclass's control request and caches it
 * in the handle.
 */
#include "device/usb/UsbDevice.h"

#include <algorithm>
#include <iterator>

const unsigned char* UsbDevice::getDeviceDescriptor()
{
    if (! descriptorRead)
    {
        // The flag is set before the request, so a failed read stays zero-filled and is not tried
        // again.
        descriptorRead = true;
        std::fill (std::begin (deviceDescriptor), std::end (deviceDescriptor), (unsigned char) 0);

        constexpr std::uint16_t deviceDescriptorType = 1;
        UsbDeviceRequest request;
        request.bmRequestType = 0x80;
        request.bRequest = 6; // GET_DESCRIPTOR
        request.wValue = deviceDescriptorType << 8;
        request.wLength = deviceDescriptorSize;
        request.pData = deviceDescriptor;
        deviceRequest (request);
    }

    return deviceDescriptor;
}
