/*
 * Plays the kernel's usbfs side for one emulated interface on a umockdev testbed. plug attaches an
 * ioctl handler to a /dev/bus/usb node and adds a sysfs record built by getDescription; the worker
 * thread then routes each program's ioctls through handleIoctl. Control URBs on endpoint 0 are
 * answered by the EmulatedInterface or failed, stalled or held according to its behaviour, queued
 * per client as completed, and handed back when the program reaps them. The per-client map and the
 * unplugged flag are shared between the worker and main threads under the mutex; unplug fails what
 * is still in flight, and the object is idle once every client has closed the node.
 */
#include "UsbfsDevice.h"

#include "JsonText.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sstream>

#include <sys/ioctl.h>
#include <linux/usbdevice_fs.h>

namespace
{
// In a usbfs control URB the buffer starts with this setup packet, followed by the data stage.
constexpr std::size_t setupPacketSize = 8;

// Zero-padded decimal, e.g. bus 1 with three digits gives "001".
std::string formatNumber (int value, int digits)
{
    char text[16];
    std::snprintf (text, sizeof (text), "%0*d", digits, value);
    return text;
}

// Zero-padded lowercase hex, e.g. 0x2f7e with four digits gives "2f7e".
std::string formatHex (int value, int digits)
{
    char text[16];
    std::snprintf (text, sizeof (text), "%0*x", digits, value);
    return text;
}

/** Takes ownership of a GError and gives its message. */
std::string takeMessage (GError* error)
{
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error (&error);
    return message;
}

// Views the resolved local copy of the program's URB as the kernel structure, so fields can be
// read and set in place.
struct usbdevfs_urb& getUrb (UMockdevIoctlData* data)
{
    return *reinterpret_cast<struct usbdevfs_urb*> (data->data);
}

/** A local copy of the program's memory that a pointer in its data points to, or nullptr. */
UMockdevIoctlData* resolve (UMockdevIoctlData* data, gsize offset, gsize length)
{
    GError* error = nullptr;
    // The error is dropped; a null result means the program's memory could not be read, which
    // callers turn into EFAULT.
    auto* resolved = umockdev_ioctl_data_resolve (data, offset, length, &error);
    g_clear_error (&error);
    return resolved;
}

/** What the ioctl's argument points to. */
UMockdevIoctlData* resolveArgument (UMockdevIoctlClient* client, gsize length)
{
    return resolve (umockdev_ioctl_client_get_arg (client), 0, length);
}

void fail (UMockdevIoctlClient* client, int error)
{
    umockdev_ioctl_client_complete (client, -1, error);
}
} // namespace

// Bus 1, address 5 and port 3 give the node /dev/bus/usb/001/005 and the sysfs path .../usb1/1-3;
// the handler exists from here on but is attached only by plug.
UsbfsDevice::UsbfsDevice (UMockdevTestbed* testbedToUse, EmulatedInterface& deviceToPlay, RequestLog& logToWrite,
                          int busNumber, int deviceAddress, int portNumber, UnplugRequest onUnplugRequest)
    : testbed (testbedToUse)
    , device (deviceToPlay)
    , log (logToWrite)
    , bus (busNumber)
    , address (deviceAddress)
    , port (portNumber)
    , devnode ("/dev/bus/usb/" + formatNumber (bus, 3) + "/" + formatNumber (address, 3))
    , syspath ("/sys/devices/pci0000:00/0000:00:14.0/usb" + std::to_string (bus) + "/" + std::to_string (bus) + "-" + std::to_string (port))
    , unplugRequested (std::move (onUnplugRequest))
    , handler (umockdev_ioctl_base_new())
{
    g_signal_connect (handler, "handle-ioctl", G_CALLBACK (handleIoctlThunk), this);
    g_signal_connect (handler, "client-connected", G_CALLBACK (clientConnectedThunk), this);
    g_signal_connect (handler, "client-vanished", G_CALLBACK (clientVanishedThunk), this);
}

UsbfsDevice::~UsbfsDevice()
{
    if (attached)
        umockdev_testbed_detach_ioctl (testbed, devnode.c_str(), nullptr);

    // Handlers are disconnected before the handler is released, so no signal reaches this object
    // once it is gone.
    g_signal_handlers_disconnect_by_data (handler, this);
    g_object_unref (handler);

    while (! clients.empty())
        forgetClient (clients.begin());
}

// Each queued URB holds one reference on its URB copy and one on its buffer, and the map holds one
// on the client; all are dropped here.
void UsbfsDevice::forgetClient (std::map<UMockdevIoctlClient*, Client>::iterator client)
{
    for (auto* urbs : { &client->second.inFlight, &client->second.completed })
    {
        for (auto& urb : *urbs)
        {
            g_object_unref (urb.buffer);
            g_object_unref (urb.data);
        }
    }

    g_object_unref (client->first);
    clients.erase (client);
}

void UsbfsDevice::forgetClosedClients()
{
    for (auto it = clients.begin(); it != clients.end();)
    {
        const auto closed = ! umockdev_ioctl_client_get_connected (it->first);
        // The next position is taken before forgetClient erases the current entry and invalidates
        // its iterator.
        auto next = std::next (it);

        if (closed)
            forgetClient (it);

        it = next;
    }
}

// Builds the umockdev record text: P is the sysfs path without its leading "/sys", E lines are
// udev properties, A lines sysfs attributes (each value ending in an escaped newline), H the
// binary descriptors in hex.
std::string UsbfsDevice::getDescription() const
{
    const auto& model = device.getModel();
    const auto& identity = device.getIdentity();
    const auto busText = formatNumber (bus, 3);
    const auto addressText = formatNumber (address, 3);
    const auto vendorText = formatHex (identity.vendorId, 4);
    const auto productText = formatHex (identity.productId, 4);
    const auto bcdText = formatHex (device.getBcdDevice(), 4);

    std::string modelText = model.displayName;

    for (auto& c : modelText)
        c = c == ' ' ? '_' : c;

    std::ostringstream text;
    text << "P: " << syspath.substr (4) << '\n'
         << "N: bus/usb/" << busText << '/' << addressText << '\n'
         << "E: SUBSYSTEM=usb\n"
         << "E: DEVTYPE=usb_device\n"
         << "E: DRIVER=usb\n"
         << "E: DEVNAME=" << devnode << '\n'
         << "E: BUSNUM=" << busText << '\n'
         << "E: DEVNUM=" << addressText << '\n'
         << "E: MAJOR=189\n"
         << "E: MINOR=" << (bus - 1) * 128 + address - 1 << '\n'
         << "E: PRODUCT=" << std::hex << identity.vendorId << '/' << identity.productId << '/' << device.getBcdDevice() << std::dec << '\n'
         << "E: ID_VENDOR_ID=" << vendorText << '\n'
         << "E: ID_MODEL_ID=" << productText << '\n'
         << "E: ID_MODEL=" << modelText << '\n'
         << "E: ID_SERIAL_SHORT=" << identity.usbSerial << '\n'
         << "A: busnum=" << bus << "\\n\n"
         << "A: devnum=" << address << "\\n\n"
         << "A: speed=480\\n\n"
         << "A: version= 2.00\\n\n"
         << "A: maxchild=0\\n\n"
         << "A: bConfigurationValue=1\\n\n"
         << "A: bNumConfigurations=1\\n\n"
         << "A: bDeviceClass=ef\\n\n"
         << "A: idVendor=" << vendorText << "\\n\n"
         << "A: idProduct=" << productText << "\\n\n"
         << "A: bcdDevice=" << bcdText << "\\n\n"
         << "A: manufacturer=Tarvex\\n\n"
         << "A: product=" << model.displayName << "\\n\n"
         << "A: serial=" << identity.usbSerial << "\\n\n"
         << "H: descriptors=" << JsonText::toHex (device.getDescriptorsFile()) << '\n';
    return text.str();
}

bool UsbfsDevice::plug (std::string& error)
{
    GError* failure = nullptr;

    // The handler first: a program that hears the "add" uevent opens the node at once.
    if (! umockdev_testbed_attach_ioctl (testbed, devnode.c_str(), handler, &failure))
    {
        error = "cannot attach " + devnode + ": " + takeMessage (failure);
        return false;
    }

    attached = true;
    device.powerOn();

    if (! umockdev_testbed_add_from_string (testbed, getDescription().c_str(), &failure))
    {
        error = "cannot add " + syspath + ": " + takeMessage (failure);
        return false;
    }

    return true;
}

void UsbfsDevice::unplug()
{
    {
        // Later calls return at once, so unplugging twice has no further effect.
        const std::lock_guard<std::mutex> guard (lock);

        if (unplugged)
            return;

        unplugged = true;

        for (auto& [client, state] : clients)
        {
            while (! state.inFlight.empty())
            {
                auto urb = state.inFlight.front();
                state.inFlight.pop_front();
                // Each held URB completes with -ESHUTDOWN; if a reaper is blocked, completeUrb
                // hands it over at once.
                completeUrb (client, state, urb, -ESHUTDOWN, nullptr, 0, "unplugged");
            }

            // A reaper still waiting here had nothing to reap, so its blocked REAPURB ends with
            // ENODEV.
            if (state.reaperWaiting)
            {
                state.reaperWaiting = false;
                fail (client, ENODEV);
            }
        }
    }

    // The uevent and removal run after the lock is released.
    umockdev_testbed_uevent (testbed, syspath.c_str(), "remove");
    umockdev_testbed_remove_device (testbed, syspath.c_str());
}

bool UsbfsDevice::isIdle()
{
    const std::lock_guard<std::mutex> guard (lock);
    forgetClosedClients();
    return unplugged && clients.empty();
}

int UsbfsDevice::getOpenCount()
{
    const std::lock_guard<std::mutex> guard (lock);
    forgetClosedClients();
    return (int) clients.size();
}

//==============================================================================
gboolean UsbfsDevice::handleIoctlThunk (UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    static_cast<UsbfsDevice*> (self)->handleIoctl (client);
    // Every ioctl on the node is claimed; handleIoctl completes it, or leaves a blocking reap
    // pending until a URB completes or the device is unplugged.
    return TRUE;
}

void UsbfsDevice::clientConnectedThunk (UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    auto& device = *static_cast<UsbfsDevice*> (self);
    const std::lock_guard<std::mutex> guard (device.lock);

    // handleIoctl may already have registered the client, so it is added only once, with one
    // reference.
    if (device.clients.find (client) == device.clients.end())
        device.clients.emplace (static_cast<UMockdevIoctlClient*> (g_object_ref (client)), Client{});
}

void UsbfsDevice::clientVanishedThunk (UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    auto& device = *static_cast<UsbfsDevice*> (self);
    const std::lock_guard<std::mutex> guard (device.lock);

    if (const auto found = device.clients.find (client); found != device.clients.end())
        device.forgetClient (found);
}

void UsbfsDevice::handleIoctl (UMockdevIoctlClient* client)
{
    const auto request = umockdev_ioctl_client_get_request (client);
    const std::lock_guard<std::mutex> guard (lock);
    auto found = clients.find (client);

    if (found == clients.end())
        found = clients.emplace (static_cast<UMockdevIoctlClient*> (g_object_ref (client)), Client{}).first;

    auto& state = found->second;

    // URB requests come before the unplugged check so that URBs completed before an unplug can
    // still be reaped; submitUrb refuses new URBs on its own.
    switch (request)
    {
        case USBDEVFS_SUBMITURB:
            submitUrb (client, state);
            return;

        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            reapUrb (client, state, request == USBDEVFS_REAPURB);
            return;

        case USBDEVFS_DISCARDURB:
            discardUrb (client, state);
            return;

        default:
            break;
    }

    if (unplugged)
        return fail (client, ENODEV);

    switch (request)
    {
        case USBDEVFS_GET_CAPABILITIES:
        {
            auto* capabilities = resolveArgument (client, sizeof (guint32));

            if (capabilities == nullptr)
                return fail (client, EFAULT);

            // Reports reap-after-disconnect, which reapUrb honours by handing out completed URBs
            // even after unplug.
            const guint32 value = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
            std::memcpy (capabilities->data, &value, sizeof (value));
            g_object_unref (capabilities);
            umockdev_ioctl_client_complete (client, 0, 0);
            return;
        }

        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE:
            // The audio driver holds both interfaces, as on a real system.
            return fail (client, EBUSY);

        case USBDEVFS_GETDRIVER:
            getDriver (client);
            return;

        default:
            return fail (client, ENOTTY);
    }
}

void UsbfsDevice::getDriver (UMockdevIoctlClient* client)
{
    auto* query = resolveArgument (client, sizeof (usbdevfs_getdriver));

    if (query == nullptr)
        return fail (client, EFAULT);

    auto& driver = *reinterpret_cast<usbdevfs_getdriver*> (query->data);
    // Interfaces 0 and 1 report the audio driver; any other number gets ENODATA.
    const auto known = driver.interface < 2;

    if (known)
        std::snprintf (driver.driver, sizeof (driver.driver), "snd-usb-audio");

    g_object_unref (query);
    umockdev_ioctl_client_complete (client, known ? 0 : -1, known ? 0 : ENODATA);
}

void UsbfsDevice::submitUrb (UMockdevIoctlClient* client, Client& state)
{
    if (unplugged)
        return fail (client, ENODEV);

    auto* data = resolveArgument (client, sizeof (usbdevfs_urb));

    if (data == nullptr)
        return fail (client, EFAULT);

    auto& urb = getUrb (data);

    // Endpoint 0 is all there is to the control protocol.
    auto* buffer = urb.type == USBDEVFS_URB_TYPE_CONTROL && (urb.endpoint & 0x7f) == 0 && urb.buffer_length >= (int) setupPacketSize
                       ? resolve (data, offsetof (usbdevfs_urb, buffer), (gsize) urb.buffer_length)
                       : nullptr;

    // The buffer must hold the setup packet plus wLength bytes: a wLength of 64 needs a
    // buffer_length of at least 72.
    if (buffer == nullptr || (std::size_t) urb.buffer_length < setupPacketSize + SetupPacket::fromBytes (buffer->data).wLength)
    {
        if (buffer != nullptr)
            g_object_unref (buffer);

        g_object_unref (data);
        return fail (client, EINVAL);
    }

    const auto setup = SetupPacket::fromBytes (buffer->data);
    // The Urb takes over the references on both copies until it is handed over on a reap or
    // dropped with its client.
    const Urb submitted{ data, buffer, setup };
    const auto* stage = buffer->data + setupPacketSize;

    // What the program sent, for the log of a request that gets no answer.
    const auto* sent = setup.isDeviceToHost() ? nullptr : stage;
    const std::size_t sentSize = setup.isDeviceToHost() ? 0 : setup.wLength;

    switch (device.takeBehaviourForRequest())
    {
        case EmulatedInterface::Behaviour::failNextRequest:
            completeUrb (client, state, submitted, -EPROTO, sent, sentSize, "failed");
            break;

        // The URB stays in flight; the unplug that follows on the main thread completes it with
        // -ESHUTDOWN.
        case EmulatedInterface::Behaviour::unplugDuringNextRequest:
            state.inFlight.push_back (submitted);
            unplugRequested();
            break;

        case EmulatedInterface::Behaviour::stopAnswering:
            // The URB is held until the program discards it or the device is unplugged.
            state.inFlight.push_back (submitted);
            break;

        case EmulatedInterface::Behaviour::answer:
        {
            const auto reply = device.handleRequest (setup, stage);

            if (reply.stalled)
                completeUrb (client, state, submitted, -EPIPE, sent, sentSize, "stall");
            else if (setup.isDeviceToHost())
                completeUrb (client, state, submitted, 0, reply.data.data(), reply.data.size(), "ok");
            else
                completeUrb (client, state, submitted, 0, sent, sentSize, "ok");

            break;
        }
    }

    // The submit ioctl itself succeeds whatever the behaviour; the outcome reaches the program
    // only through reaping.
    umockdev_ioctl_client_complete (client, 0, 0);
}

void UsbfsDevice::completeUrb (UMockdevIoctlClient* client, Client& state, Urb urb, int status,
                               const std::uint8_t* data, std::size_t dataSize, const char* result)
{
    log.write (device, bus, address, urb.setup, data, dataSize, result);

    auto& kernelUrb = getUrb (urb.data);
    kernelUrb.status = status;
    // Failed URBs report no data; on success an IN transfer's reply is copied after the setup
    // packet and its size becomes actual_length.
    kernelUrb.actual_length = 0;

    if (status == 0)
    {
        if (urb.setup.isDeviceToHost())
            std::memcpy (urb.buffer->data + setupPacketSize, data, dataSize);

        kernelUrb.actual_length = (int) dataSize;
    }

    state.completed.push_back (urb);

    if (state.reaperWaiting)
        handOverCompletedUrb (client, state);
}

void UsbfsDevice::reapUrb (UMockdevIoctlClient* client, Client& state, bool wait)
{
    // Completed URBs come first, even after unplug; only with none left does an unplugged device
    // answer ENODEV.
    if (! state.completed.empty())
        handOverCompletedUrb (client, state);
    else if (unplugged)
        fail (client, ENODEV);
    else if (wait)
        state.reaperWaiting = true;
    else
        fail (client, EAGAIN);
}

void UsbfsDevice::handOverCompletedUrb (UMockdevIoctlClient* client, Client& state)
{
    // URBs are handed out in completion order.
    auto urb = state.completed.front();
    state.completed.pop_front();
    state.reaperWaiting = false;

    // The reap argument points to the program's pointer: make it point to the program's URB,
    // which umockdev writes back with its status and data.
    if (auto* slot = resolveArgument (client, sizeof (gpointer)))
    {
        umockdev_ioctl_data_set_ptr (slot, 0, urb.data);
        g_object_unref (slot);
        umockdev_ioctl_client_complete (client, 0, 0);
    }
    else
    {
        fail (client, EFAULT);
    }

    // The URB is released even when the program's pointer could not be written, so it cannot be
    // reaped twice.
    g_object_unref (urb.buffer);
    g_object_unref (urb.data);
}

void UsbfsDevice::discardUrb (UMockdevIoctlClient* client, Client& state)
{
    // The argument is the address of the program's URB itself.
    auto* argument = umockdev_ioctl_client_get_arg (client);
    gulong urbAddress = 0;
    // The argument is the pointer value itself, so at most its size is copied from the raw
    // argument bytes.
    std::memcpy (&urbAddress, argument->data, std::min (sizeof (urbAddress), (std::size_t) argument->data_len));

    for (auto it = state.inFlight.begin(); it != state.inFlight.end(); ++it)
    {
        if (it->data->client_addr == urbAddress)
        {
            const auto urb = *it;
            state.inFlight.erase (it);
            // The discarded URB moves to the completed queue with -ENOENT, so the program still
            // reaps it; a URB that has already completed is no longer in flight and gets EINVAL.
            completeUrb (client, state, urb, -ENOENT, nullptr, 0, "discarded");
            umockdev_ioctl_client_complete (client, 0, 0);
            return;
        }
    }

    fail (client, EINVAL);
}
