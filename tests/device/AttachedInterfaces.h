#pragma once

#include "device/usb/UsbBridgeEvent.h"
#include "device/usb/UsbDevice.h"

#include <vector>

/** The interfaces the USB bridge reports while this object lives, kept (retained) until its end:
    what the devices controller would hand to the driver clients.
*/
class AttachedInterfaces
{
public:
    /** Starts the bridge; the interfaces plugged in already are there when this returns. */
    AttachedInterfaces();
    ~AttachedInterfaces();

    /** The nth reported interface of a model, or nullptr. */
    UsbDevice* find (int model, int nth = 0) const;

    /** Runs the message loop until the bridge has reported this many interfaces in all. */
    bool waitForArrivals (int count) const;

    const std::vector<UsbDevice*>& getArrived() const noexcept { return arrived; }

private:
    static void callback (void* self, UsbDevice* device, UsbBridgeEvent event);

    std::vector<UsbDevice*> arrived;
};
