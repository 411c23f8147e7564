#pragma once

class UsbDevice;

enum UsbBridgeEvent
{
    usbDeviceAdded = 1,
    usbDeviceRemoved = 2
};

/** The bridge's one callback, called on the message thread with a borrowed device handle:
    a receiver that keeps the device retains it during the call.
*/
using UsbBridgeCallback = void (*) (void* userData, UsbDevice* device, UsbBridgeEvent event);
