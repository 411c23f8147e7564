#pragma once

#include "device/usb/UsbBridgeEvent.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <mutex>
#include <vector>

struct libusb_context;
struct libusb_device;
class UsbDevice_Impl;

/** Starts the process-wide USB bridge: every USB device present now is reported with
    usbDeviceAdded before this returns, later arrivals and removals on the message thread.
    A running bridge is stopped first. Returns false when libusb refused a step.
    Call on the message thread.
*/
bool usbInit (UsbBridgeCallback callback, void* userData);

/** Stops the bridge: no callback runs after this returns. Handles that receivers still hold
    stay valid; their requests keep working while the device is present, and a bridge started
    again reports their devices with them. */
void usbTerm();

/** One session of the bridge on libusb (see usbInit).

    libusb's descriptors are watched by the framework's event loop, so its hot-plug events are
    handled on the message thread and nothing polls while nothing happens. libusb calls the
    hot-plug callback from inside its own event handling (also inside a synchronous control
    request), so the callback only queues; the queue is delivered at the top of the event loop.

    Device handles share the session, so the libusb context lives until the last handle goes,
    even after usbTerm.
*/
class UsbBridge final : public juce::ReferenceCountedObject, private juce::AsyncUpdater
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<UsbBridge>;

    /** How long a control request may take before it fails. */
    static constexpr unsigned int requestTimeoutMs = 1000;

    UsbBridge();
    ~UsbBridge() override;

    /** Starts watching for devices and reports those present through the callback. */
    bool init (UsbBridgeCallback callback, void* userData);

    /** Stops every notification; idempotent. */
    void stop();

    libusb_context* getContext() const noexcept { return context; }

    /** Called from libusb's hot-plug callback: queues the event for the message thread. */
    void queueEvent (libusb_device* device, bool arrived);

    /** A handle gives its device back: its removal is not reported any more. */
    void deviceTerminated (const UsbDevice_Impl& handle) noexcept;

private:
    struct PendingEvent
    {
        libusb_device* device;
        bool arrived;
    };

    /** A device reported by libusb in this session, and its handle while one is alive. */
    struct KnownDevice
    {
        libusb_device* device;
        UsbDevice_Impl* handle;
    };

    bool start();
    void handleAsyncUpdate() override;
    void handleLibusbEvents();
    void deliverPendingEvents();
    void deliverRemovalsOfKnownDevices();
    void deviceArrived (libusb_device* device);
    void deviceLeft (libusb_device* device);
    KnownDevice* findKnown (const libusb_device* device) noexcept;
    void forgetEverything();

    libusb_context* context = nullptr;
    UsbBridgeCallback callback = nullptr;
    void* userData = nullptr;
    int hotplugHandle = 0;
    bool hotplugRegistered = false;
    std::vector<int> watchedDescriptors;
    std::vector<KnownDevice> knownDevices;
    bool delivering = false;

    std::mutex pendingLock;
    std::deque<PendingEvent> pendingEvents;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UsbBridge)
    JUCE_DECLARE_NON_COPYABLE (UsbBridge)
};
