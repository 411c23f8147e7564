#pragma once

#include "EmulatedInterface.h"
#include "RequestLog.h"

#include <umockdev.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

/** One plug-in of an emulated interface at the usbfs level: its sysfs entry and device node in
    the testbed, and the ioctl handler that plays the kernel's part for whoever opens the node
    (URBs submitted, reaped and discarded on endpoint 0).

    The handler runs on the testbed's worker thread, the plug and unplug on the main thread.
    An unplugged node stays attached until every program has closed it, as the kernel keeps a
    disconnected device's file working until then; it then becomes idle and can be deleted.
    umockdev 0.17 does not signal a closed node, so the clients are checked when asked.
*/
class UsbfsDevice
{
public:
    /** Called on the worker thread when the interface wants to be pulled out
        (unplug-during-next-request): the unplug itself must happen on the main thread. */
    using UnplugRequest = std::function<void()>;

    UsbfsDevice (UMockdevTestbed* testbed, EmulatedInterface& device, RequestLog& log,
                 int bus, int address, int port, UnplugRequest unplugRequested);
    ~UsbfsDevice();

    /** Attaches the handler and adds the device to the testbed ("add" uevent). */
    bool plug (std::string& error);

    /** Fails the requests in flight, as the kernel does on a disconnect, then removes the
        device ("remove" uevent). */
    void unplug();

    /** Unplugged, and nobody has the node open any more. */
    bool isIdle();

    /** How many programs have the node open. */
    int getOpenCount();

    /** The testbed is gone: there is nothing left to detach from. */
    void testbedClosed() noexcept { attached = false; }

    EmulatedInterface& getInterface() noexcept { return device; }
    int getBus() const noexcept { return bus; }
    int getAddress() const noexcept { return address; }

private:
    struct Urb
    {
        UMockdevIoctlData* data;   // the client's struct usbdevfs_urb, kept for reaping
        UMockdevIoctlData* buffer; // setup packet and data stage
        SetupPacket setup;
    };

    struct Client
    {
        std::deque<Urb> inFlight;
        std::deque<Urb> completed;
        bool reaperWaiting = false;
    };

    static gboolean handleIoctlThunk (UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self);
    static void clientConnectedThunk (UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self);
    static void clientVanishedThunk (UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self);

    void forgetClient (std::map<UMockdevIoctlClient*, Client>::iterator client);
    void forgetClosedClients();

    void handleIoctl (UMockdevIoctlClient* client);
    void submitUrb (UMockdevIoctlClient* client, Client& state);
    void reapUrb (UMockdevIoctlClient* client, Client& state, bool wait);
    void discardUrb (UMockdevIoctlClient* client, Client& state);
    void getDriver (UMockdevIoctlClient* client);
    void completeUrb (UMockdevIoctlClient* client, Client& state, Urb urb, int status, const std::uint8_t* data,
                      std::size_t dataSize, const char* result);
    void handOverCompletedUrb (UMockdevIoctlClient* client, Client& state);
    std::string getDescription() const;

    UMockdevTestbed* const testbed;
    EmulatedInterface& device;
    RequestLog& log;
    const int bus, address, port;
    const std::string devnode, syspath;
    const UnplugRequest unplugRequested;
    UMockdevIoctlBase* handler = nullptr;
    bool attached = false;

    std::mutex lock;
    std::map<UMockdevIoctlClient*, Client> clients;
    bool unplugged = false;

    UsbfsDevice (const UsbfsDevice&) = delete;
    UsbfsDevice& operator= (const UsbfsDevice&) = delete;
};
