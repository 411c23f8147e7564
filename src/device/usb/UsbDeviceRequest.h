#pragma once

#include <cstdint>

/** One control request on a device's default pipe: the setup packet, the data stage and the
    number of bytes the device actually transferred.
*/
struct UsbDeviceRequest
{
    /** Bit 7 direction (1 = device to host), bits 6..5 type (2 = vendor), bits 4..0 recipient. */
    std::uint8_t bmRequestType = 0;
    std::uint8_t bRequest = 0;
    std::uint16_t wValue = 0;
    std::uint16_t wIndex = 0;
    /** Bytes in the data stage. */
    std::uint16_t wLength = 0;
    /** wLength bytes: read for host-to-device requests, written for device-to-host requests.
        May be null when wLength is 0. */
    void* pData = nullptr;
    /** Out: the number of bytes transferred. */
    std::uint32_t wLenDone = 0;
};
