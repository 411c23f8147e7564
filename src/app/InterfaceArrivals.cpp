#include "app/InterfaceArrivals.h"
#include "app/ApplicationController.h"
#include "app/DevicesController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "control/DeviceManager.h"
#include "device/usb/UsbDevice.h"
#include "model/Tags.h"

InterfaceArrivals::InterfaceArrivals (DevicesController& o)
    : owner (o)
{
}

bool InterfaceArrivals::stillStands (UsbDevice* device, int startedGeneration) const
{
    return inProgress.contains (device) && startedGeneration == generation && owner.active;
}

bool InterfaceArrivals::waitForAudioDevice (const DriverClient::Ptr& client, UsbDevice* device, int startedGeneration)
{
    // The interface's audio driver publishes its audio device a moment after the interface
    // arrives. The wait ends as soon as the device is listed; the message loop runs meanwhile, so
    // the interface may be pulled, the project replaced or the controller deactivated before then.
    const juce::WeakReference<DevicesController> self (&owner);
    const auto deviceName = Driver (client->getDriverTree(), false).getOutputDeviceName();
    const auto until = juce::Time::getMillisecondCounterHiRes() + audioDeviceWaitMs;

    inProgress.add (device);

    // An interface present at start-up was listed by the first scan already: reading the lists
    // again would only cost time before the first paint.
    for (bool listed = owner.devices.findTypeListing (deviceName) != nullptr; ! listed;)
    {
        owner.devices.rescanDevices();
        listed = owner.devices.findTypeListing (deviceName) != nullptr;

        if (listed || juce::Time::getMillisecondCounterHiRes() >= until)
            break;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        if (self == nullptr || ! stillStands (device, startedGeneration))
            break;

        juce::Thread::sleep (20);
    }

    if (self == nullptr)
        return false;

    const auto stands = stillStands (device, startedGeneration);
    inProgress.removeFirstMatchingValue (device);
    return stands;
}

void InterfaceArrivals::interfaceAdded (UsbDevice* device)
{
    device->retain();
    const auto startedGeneration = generation;
    const juce::WeakReference<DevicesController> self (&owner);
    const auto client = owner.takeClientForProduct (DevicesController::getProductId (*device), true);

    if (client == nullptr)
    {
        device->release();
        return;
    }

    client->attachToDriver();

    // A client refuses an interface it already holds (the bridge reports every interface again
    // when it restarts): the project already has that driver, so nothing changes.
    if (! client->addUsbDevice (device))
    {
        if (! client->isOpen())
            owner.releaseClient (*client);

        device->release();
        return;
    }

    if (! waitForAudioDevice (client, device, startedGeneration))
    {
        // The driver tree went back into the project with the activation that replaced this one,
        // or its interface is gone: nothing of this arrival may reach the project now.
        if (self != nullptr && owner.active && startedGeneration != generation && owner.activeClients.contains (client.get()) && ! client->getDriverTree().getParent().isValid())
            owner.project.getDriversValueTree().appendChild (client->getDriverTree(), nullptr);

        device->release();
        return;
    }

    makeCurrent (*client);
    device->release();
}

void InterfaceArrivals::makeCurrent (DriverClient& client)
{
    auto& project = owner.project;
    const auto liveTree = client.getDriverTree();

    // A new drivers tree, so that everything following the project sees the drivers come anew:
    // the other interfaces' drivers and the saved ones of a project move into it, this one last.
    auto newDrivers = project.getDriversValueTree().createCopy();
    newDrivers.removeAllChildren (nullptr);
    owner.listenToDrivers (false);
    owner.mergeSavedDriver (client, project.getDriversValueTree());

    for (auto old = project.getDriversValueTree(); old.getNumChildren() > 0;)
        if (auto child = old.getChild (0); child != liveTree)
            DevicesController::moveDriverTree (child, newDrivers);
        else
            old.removeChild (child, nullptr);

    DevicesController::moveDriverTree (liveTree, newDrivers);

    owner.selectDriver (Driver (liveTree, false));
    project.replaceChildWith (newDrivers);
    owner.sendDeviceState (owner.getOwner().getCurrentDevice());
    owner.pointDriversAt (project.getDriversValueTree());
    owner.listenToDrivers (owner.active);
}

void InterfaceArrivals::interfaceRemoved (UsbDevice* device)
{
    device->retain();
    owner.getOwner().getCurrentDevice().saveSettings();
    inProgress.removeFirstMatchingValue (device);

    const auto currentUuid = owner.getWorld().getSettings().getCurrentDevice();
    bool currentWent = false;

    if (const auto client = owner.takeClientForProduct (DevicesController::getProductId (*device), false); client != nullptr)
    {
        const Driver driver (client->getDriverTree(), false);
        driver.getStreamingDevice().saveSettings();
        currentWent = driver.getUuid() == currentUuid;

        if (client->deviceRemoved (device))
            owner.releaseClient (*client);
    }

    if (owner.active)
    {
        owner.pointDriversAt (owner.project.getDriversValueTree());

        // The audio device went with the interface; the list must say so before another is chosen.
        owner.devices.rescanDevices();

        // Another interface that is still attached becomes the current one again: its driver,
        // its audio device and its settings on the interface.
        if (currentWent && ! owner.activeClients.isEmpty())
            makeCurrent (*owner.activeClients.getLast());
    }

    device->release();
}
