/*
 * Collects the USB interfaces the bridge reports as added while the object lives. Each reported
 * interface is retained on arrival and released in the destructor after the bridge has stopped.
 * Lookups pick an interface by model and position, and waiting runs the message loop until enough
 * have arrived.
 */
#include "AttachedInterfaces.h"

#include "TestSupport.h"
#include "device/TarvexModels.h"
#include "device/usb/UsbBridge.h"

AttachedInterfaces::AttachedInterfaces()
{
    usbInit (callback, this);
}

AttachedInterfaces::~AttachedInterfaces()
{
    // The bridge is stopped first, so no callback can add to the list while it is being released.
    usbTerm();

    for (auto* device : arrived)
        device->release();
}

void AttachedInterfaces::callback (void* self, UsbDevice* device, UsbBridgeEvent event)
{
    // Only added interfaces are kept; removal and other events are ignored, so the list only
    // grows.
    if (event != usbDeviceAdded)
        return;

    device->retain();
    static_cast<AttachedInterfaces*> (self)->arrived.push_back (device);
}

UsbDevice* AttachedInterfaces::find (int model, int nth) const
{
    for (auto* device : arrived)
    {
        const auto* descriptor = device->getDeviceDescriptor();

        // Bytes 10 and 11 of a standard USB device descriptor hold the little-endian product id;
        // for example, 0x34 and 0x12 give 0x1234. Because of the &&, nth only counts down on
        // matching interfaces: with nth = 1, the first match moves it to 0 and the second match is
        // returned.
        if ((descriptor[10] | descriptor[11] << 8) == TarvexModels::getModel (model).productId && nth-- == 0)
            return device;
    }

    return nullptr;
}

bool AttachedInterfaces::waitForArrivals (int count) const
{
    return qwtest::runMessageLoopUntil ([this, count]
                                        { return (int) arrived.size() >= count; });
}
