#include "device/usb/UsbBridge.h"

#include "device/usb/UsbDevice_Impl.h"

#include <libusb.h>

#include <algorithm>
#include <cstdio>
#include <poll.h>

namespace
{
UsbBridge::Ptr& getCurrentBridge()
{
    static UsbBridge::Ptr bridge;
    return bridge;
}

void printFailure (const char* call, int error)
{
    std::printf ("%s failed: %s\n", call, libusb_error_name (error));
    std::fflush (stdout);
}

int LIBUSB_CALL hotplugCallback (libusb_context*, libusb_device* device, libusb_hotplug_event event, void* userData)
{
    static_cast<UsbBridge*> (userData)->queueEvent (device, event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
    return 0;
}
} // namespace

bool usbInit (UsbBridgeCallback callback, void* userData)
{
    JUCE_ASSERT_MESSAGE_THREAD

    usbTerm();

    // Published before init, so that a callback that calls usbTerm during the first reports stops it.
    UsbBridge::Ptr bridge (new UsbBridge());
    getCurrentBridge() = bridge;
    return bridge->init (callback, userData);
}

void usbTerm()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto bridge = std::exchange (getCurrentBridge(), nullptr))
        bridge->stop();
}

//==============================================================================
UsbBridge::UsbBridge() = default;

UsbBridge::~UsbBridge()
{
    stop();

    if (context != nullptr)
        libusb_exit (context);
}

bool UsbBridge::init (UsbBridgeCallback newCallback, void* newUserData)
{
    callback = newCallback;
    userData = newUserData;

    if (! start())
    {
        stop();
        return false;
    }

    // The devices present were queued during the registration: report them before returning.
    cancelPendingUpdate();
    deliverPendingEvents();
    return true;
}

bool UsbBridge::start()
{
    if (const auto result = libusb_init (&context); result != LIBUSB_SUCCESS)
    {
        context = nullptr;
        printFailure ("libusb_init", result);
        return false;
    }

    if (! libusb_has_capability (LIBUSB_CAP_HAS_HOTPLUG))
    {
        printFailure ("libusb_has_capability (LIBUSB_CAP_HAS_HOTPLUG)", LIBUSB_ERROR_NOT_SUPPORTED);
        return false;
    }

    // Only libusb's own event and timer descriptors are watched. An open device's descriptor
    // matters only while a transfer is in flight, and the bridge's requests wait for their own
    // transfers; watched, it would also wake the loop for nothing where it always reports ready
    // for writing (as it does under the simulator).
    const auto pollDescriptors = std::unique_ptr<const libusb_pollfd*, void (*) (const libusb_pollfd**)> (libusb_get_pollfds (context),
                                                                                                          libusb_free_pollfds);
    if (pollDescriptors == nullptr)
    {
        printFailure ("libusb_get_pollfds", LIBUSB_ERROR_NOT_SUPPORTED);
        return false;
    }

    for (auto* descriptor = pollDescriptors.get(); *descriptor != nullptr; ++descriptor)
    {
        if (((*descriptor)->events & POLLIN) != 0)
        {
            watchedDescriptors.push_back ((*descriptor)->fd);
            juce::LinuxEventLoop::registerFdCallback ((*descriptor)->fd, [bridge = juce::WeakReference<UsbBridge> (this)] (int)
                                                      {
                                                          if (auto* target = bridge.get())
                                                              target->handleLibusbEvents(); });
        }
    }

    const auto result = libusb_hotplug_register_callback (context,
                                                          LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT,
                                                          LIBUSB_HOTPLUG_ENUMERATE,
                                                          LIBUSB_HOTPLUG_MATCH_ANY,
                                                          LIBUSB_HOTPLUG_MATCH_ANY,
                                                          LIBUSB_HOTPLUG_MATCH_ANY,
                                                          hotplugCallback,
                                                          this,
                                                          &hotplugHandle);
    if (result != LIBUSB_SUCCESS)
    {
        printFailure ("libusb_hotplug_register_callback", result);
        return false;
    }

    hotplugRegistered = true;
    return true;
}

void UsbBridge::stop()
{
    callback = nullptr;
    userData = nullptr;
    cancelPendingUpdate();

    if (hotplugRegistered)
    {
        hotplugRegistered = false;
        libusb_hotplug_deregister_callback (context, hotplugHandle);
    }

    for (const auto descriptor : watchedDescriptors)
        juce::LinuxEventLoop::unregisterFdCallback (descriptor);

    watchedDescriptors.clear();
    forgetEverything();
}

void UsbBridge::queueEvent (libusb_device* device, bool arrived)
{
    {
        const std::lock_guard<std::mutex> lock (pendingLock);
        pendingEvents.push_back ({ libusb_ref_device (device), arrived });
    }

    triggerAsyncUpdate();
}

void UsbBridge::deviceTerminated (const UsbDevice_Impl& handle) noexcept
{
    for (auto& known : knownDevices)
        if (known.handle == &handle)
            known.handle = nullptr;
}

void UsbBridge::handleAsyncUpdate()
{
    deliverPendingEvents();
}

void UsbBridge::handleLibusbEvents()
{
    // The framework may still call a descriptor's callback in the round in which we stopped.
    if (watchedDescriptors.empty())
        return;

    const Ptr keepAlive (this);
    timeval noWait{};

    if (const auto result = libusb_handle_events_timeout_completed (context, &noWait, nullptr); result < 0 && result != LIBUSB_ERROR_INTERRUPTED)
        printFailure ("libusb_handle_events_timeout_completed", result);

    cancelPendingUpdate();
    deliverPendingEvents();
}

void UsbBridge::deliverPendingEvents()
{
    // A callback that runs a modal loop must not see the next arrival before it returns. A
    // removal of a device already reported is another matter: held back, the receiver would
    // go on as if the device were still there (the devices controller would pick the audio
    // device of an interface that is gone).
    if (delivering)
    {
        deliverRemovalsOfKnownDevices();
        return;
    }

    const Ptr keepAlive (this);
    const juce::ScopedValueSetter<bool> deliveringNow (delivering, true);

    for (;;)
    {
        PendingEvent event;

        {
            const std::lock_guard<std::mutex> lock (pendingLock);

            if (pendingEvents.empty())
                break;

            event = pendingEvents.front();
            pendingEvents.pop_front();
        }

        if (callback != nullptr)
        {
            if (event.arrived)
                deviceArrived (event.device);
            else
                deviceLeft (event.device);
        }

        libusb_unref_device (event.device);
    }
}

void UsbBridge::deliverRemovalsOfKnownDevices()
{
    const Ptr keepAlive (this);

    for (;;)
    {
        PendingEvent event{};

        {
            const std::lock_guard<std::mutex> lock (pendingLock);

            // Only this thread changes the known devices, so they may be read under the lock.
            // A removal behind an arrival of the same device keeps its place after it.
            auto removal = pendingEvents.begin();

            for (; removal != pendingEvents.end(); ++removal)
            {
                const auto device = removal->device;

                if (! removal->arrived && findKnown (device) != nullptr && std::none_of (pendingEvents.begin(), removal, [device] (const PendingEvent& e)
                                                                                         { return e.arrived && e.device == device; }))
                    break;
            }

            if (removal == pendingEvents.end())
                break;

            event = *removal;
            pendingEvents.erase (removal);
        }

        if (callback != nullptr)
            deviceLeft (event.device);

        libusb_unref_device (event.device);
    }
}

void UsbBridge::deviceArrived (libusb_device* device)
{
    // libusb may report a device that arrives during registration twice.
    if (findKnown (device) != nullptr)
        return;

    knownDevices.push_back ({ libusb_ref_device (device), nullptr });

    // Somebody still holds the handle an earlier session opened: the device keeps it, so that
    // whoever holds it knows the device again, and hears of its removal with that handle.
    if (auto* open = UsbDevice_Impl::findOpenHandleFor (device))
    {
        open->retain();
        open->setReportingBridge (*this);
        knownDevices.back().handle = open;
        callback (userData, open, usbDeviceAdded);
        open->release();
        return;
    }

    auto* handle = new UsbDevice_Impl (this);

    if (handle->init (device))
    {
        if (auto* known = findKnown (device))
            known->handle = handle;

        callback (userData, handle, usbDeviceAdded);
    }

    // The creator's reference: a device that no receiver retained is destroyed here.
    handle->release();
}

void UsbBridge::deviceLeft (libusb_device* device)
{
    auto* known = findKnown (device);

    if (known == nullptr)
        return;

    auto* handle = known->handle;
    libusb_unref_device (known->device);
    knownDevices.erase (knownDevices.begin() + (known - knownDevices.data()));

    if (handle == nullptr)
        return;

    // Requests to a removed device fail at once: its descriptor is closed before anyone hears of it.
    handle->retain();
    handle->term();

    if (callback != nullptr)
        callback (userData, handle, usbDeviceRemoved);

    handle->release();
}

UsbBridge::KnownDevice* UsbBridge::findKnown (const libusb_device* device) noexcept
{
    const auto found = std::find_if (knownDevices.begin(), knownDevices.end(), [device] (const auto& known)
                                     { return known.device == device; });
    return found != knownDevices.end() ? &*found : nullptr;
}

void UsbBridge::forgetEverything()
{
    std::deque<PendingEvent> dropped;

    {
        const std::lock_guard<std::mutex> lock (pendingLock);
        dropped.swap (pendingEvents);
    }

    for (const auto& event : dropped)
        libusb_unref_device (event.device);

    for (const auto& known : knownDevices)
        libusb_unref_device (known.device);

    knownDevices.clear();
}
