#pragma once

#include "device/usb/PtObject.h"
#include "device/usb/UsbDeviceRequest.h"

/** The handle of one USB device, shared by reference counting.

    The descriptor is read from the device once per handle and then served from the cache.
*/
class UsbDevice : public PtObject
{
public:
    static constexpr int deviceDescriptorSize = 18;

    ~UsbDevice() override = default;

    /** Sends one control request on endpoint 0 and waits for it to complete. Returns true when it
        completed; wLenDone then holds the number of bytes transferred, otherwise it is 0. */
    virtual bool deviceRequest (UsbDeviceRequest& request) = 0;

    /** Gives back everything the handle holds of the operating system; requests fail from then on.
        May be called more than once. */
    virtual void term() = 0;

    /** The 18 bytes of the standard device descriptor, valid as long as the handle lives. A failed
        read is not retried: the bytes then stay zero. */
    const unsigned char* getDeviceDescriptor();

protected:
    UsbDevice() = default;

private:
    unsigned char deviceDescriptor[deviceDescriptorSize]{};
    bool descriptorRead = false;
};
