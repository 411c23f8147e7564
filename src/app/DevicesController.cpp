#include "app/DevicesController.h"
#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "app/ImportedSettings.h"
#include "app/Settings.h"
#include "app/World.h"
#include "control/DeviceManager.h"
#include "device/TarvexModels.h"
#include "device/usb/UsbBridge.h"
#include "device/usb/UsbDevice.h"
#include "model/NumberText.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <cmath>
#include <limits>

namespace
{
const juce::String importTitle ("Settings Import");

int readLittleEndian16 (const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

/** The driver tree a tree of the drivers' subtree belongs to, or an invalid tree. */
juce::ValueTree findDriverTree (const juce::ValueTree& tree)
{
    if (tree.hasType (Tags::driver))
        return tree;

    if (tree.hasType (Tags::device))
        return tree.getParent().getParent();

    if (tree.hasType (Tags::pin) || tree.hasType (Tags::arc))
        return tree.getParent().getParent().getParent().getParent();

    return {};
}

/** A client's tree lives in one drivers tree at a time. */
void appendDriverTree (juce::ValueTree driversTree, DriverClient& client)
{
    auto tree = client.getDriverTree();

    if (driversTree.indexOf (tree) >= 0)
        return;

    if (auto parent = tree.getParent(); parent.isValid())
        parent.removeChild (tree, nullptr);

    driversTree.appendChild (tree, nullptr);
}

/** Whether a value from the model is a number within the range; text that only starts
    with a number is none. */
bool isNumberIn (const juce::var& value, double low, double high)
{
    const auto number = NumberText::toDouble (value, std::numeric_limits<double>::quiet_NaN());
    return number >= low && number <= high;
}
} // namespace

//==============================================================================
DevicesController::Watcher::Watcher (DevicesController& o)
    : owner (o)
{
}

DevicesController::Watcher::~Watcher()
{
    usbTerm();
}

void DevicesController::Watcher::usbBridgeEvent (void* userData, UsbDevice* device, UsbBridgeEvent event)
{
    auto* watcher = static_cast<Watcher*> (userData);

    if (watcher == nullptr || device == nullptr)
        return;

    const auto* descriptor = device->getDeviceDescriptor();

    if (! isSupportedProduct (readLittleEndian16 (descriptor + 8), readLittleEndian16 (descriptor + 10)))
        return;

    if (event == usbDeviceRemoved)
        watcher->deviceRemoved (device);
    else if (event == usbDeviceAdded)
        watcher->deviceAdded (device);
}

void DevicesController::Watcher::deviceAdded (UsbDevice* device) { owner.deviceAdded (device); }
void DevicesController::Watcher::deviceRemoved (UsbDevice* device) { owner.deviceRemoved (device); }

//==============================================================================
DevicesController::DevicesController (ApplicationController& o)
    : BaseController (o)
    , project (o.getCurrentProject())
    , projectTree (project.node())
    , devices (o.getWorld().getDevices())
{
    createClients = [] (DriverClient::Array& clients)
    { DriverClient::createSupportedTarvexClients (clients); };

    showWarning = [] (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "Ok");
    };
}

DevicesController::~DevicesController()
{
    watcher.reset();
    listenToDrivers (false);

    if (auto driversChild = project.getDriversValueTree(); driversChild.isValid())
        driversChild.removeAllChildren (nullptr);

    if (watchedDeviceType != nullptr)
        watchedDeviceType->removeListener (this);

    devices.removeChangeListener (this);
    activeClients.clear();
    availableClients.clear();
}

bool DevicesController::isSupportedProduct (int vendorId, int productId)
{
    return vendorId == TarvexModels::vendorId && productId > 0 && TarvexModels::findModelByProductId ((std::uint16_t) productId) != nullptr;
}

void DevicesController::initialize()
{
    project = getOwner().getCurrentProject();
    projectTree = project.node();

    if (auto* type = devices.getAvailableDeviceTypes().getFirst())
    {
        type->scanForDevices();
        type->addListener (this);
        watchedDeviceType = type;
    }
}

void DevicesController::audioDeviceListChanged()
{
    if (watchedDeviceType != nullptr)
        watchedDeviceType->getDeviceNames();
}

//==============================================================================
void DevicesController::listenToDrivers (bool shouldListen)
{
    if (shouldListen == listeningToDrivers)
        return;

    if (shouldListen)
        drivers.addListener (this);
    else
        drivers.removeListener (this);

    listeningToDrivers = shouldListen;
}

void DevicesController::pointDriversAt (const juce::ValueTree& newDrivers)
{
    // The listener is registered on the handle and follows it to the new tree.
    drivers = newDrivers;
}

void DevicesController::activate()
{
    ++activationGeneration;
    project = getOwner().getCurrentProject();
    projectTree = project.node();
    pointDriversAt (project.getDriversValueTree());

    if (activeClients.isEmpty())
    {
        project.getDriversValueTree().removeAllChildren (nullptr);
        activeClients.clear();
        availableClients.clear();
        createClients (availableClients);

        for (auto* client : availableClients)
        {
            client->attachToDriver();

            if (client->isOpen())
            {
                activeClients.add (client);
                availableClients.removeObject (client);
                break;
            }
        }
    }

    auto& settings = getWorld().getSettings();

    for (auto* client : activeClients)
    {
        settings.setCurrentDevice (Driver (client->getDriverTree(), false).getUuid());
        appendDriverTree (project.getDriversValueTree(), *client);
    }

    const auto driver = getOwner().getCurrentDriver();

    active = true;
    watcher.reset();
    watcher = std::make_unique<Watcher> (*this);
    usbInit (&Watcher::usbBridgeEvent, watcher.get());

    if (driver.node().getParent().isValid())
    {
        selectDriver (driver);
        sendDeviceState (driver.getStreamingDevice());
    }

    listenToDrivers (true);
    devices.addChangeListener (this);
}

void DevicesController::deactivate()
{
    ++activationGeneration;
    active = false;
    watcher.reset();
    listenToDrivers (false);

    if (auto driversChild = project.getDriversValueTree(); driversChild.isValid())
        driversChild.removeAllChildren (nullptr);

    devices.removeChangeListener (this);

    for (auto* client : activeClients)
    {
        auto tree = client->getDriverTree();

        if (auto parent = tree.getParent(); parent.isValid())
            parent.removeChild (tree, nullptr);
    }
}

//==============================================================================
DriverClient* DevicesController::findClientFor (const juce::ValueTree& tree) const
{
    const auto driver = findDriverTree (tree);

    if (! driver.isValid())
        return nullptr;

    const auto uuid = Driver (driver, false).getUuid();

    for (auto* client : activeClients)
        if (Driver (client->getDriverTree(), false).getUuid() == uuid)
            return client;

    return nullptr;
}

DriverClient::Ptr DevicesController::takeClientForProduct (int productId, bool activateIt)
{
    for (auto* client : activeClients)
        if (client->getHardwareProductId() == productId)
            return client;

    for (auto* client : availableClients)
    {
        if (client->getHardwareProductId() == productId)
        {
            DriverClient::Ptr found (client);

            if (activateIt)
            {
                activeClients.add (found);
                availableClients.removeObject (client);
            }

            return found;
        }
    }

    return nullptr;
}

void DevicesController::sendDeviceState (const Device& device)
{
    auto tree = device.node();
    auto matrix = tree.getChildWithName (Tags::matrix);
    auto pins = tree.getChildWithName (Tags::pins);

    if (matrix.isValid())
        valueTreeChildAdded (tree, matrix);

    if (pins.isValid())
        valueTreeChildAdded (tree, pins);
}

void DevicesController::deviceAdded (UsbDevice* device)
{
    device->retain();
    const auto productId = readLittleEndian16 (device->getDeviceDescriptor() + 10);
    const auto generation = activationGeneration;

    auto newDrivers = project.getDriversValueTree().createCopy();
    newDrivers.removeAllChildren (nullptr);

    const auto client = takeClientForProduct (productId, true);
    bool stillStands = false;

    if (client != nullptr)
    {
        client->attachToDriver();

        // A client refuses an interface it already holds (the bridge reports every interface
        // again when it restarts): the project already has that driver, so nothing changes.
        if (client->addUsbDevice (device))
        {
            appendDriverTree (newDrivers, *client);

            // Give the interface's audio driver time to publish its audio device. The message
            // loop runs meanwhile, so the interface may be pulled, the project replaced or the
            // controller deactivated before the wait is over.
            arrivalsInProgress.add (device);
            const juce::WeakReference<DevicesController> self (this);

            for (int i = 0; i < 50 && self != nullptr && arrivalsInProgress.contains (device) && generation == activationGeneration; ++i)
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                juce::Thread::sleep (20);
            }

            if (self == nullptr)
            {
                device->release();
                return;
            }

            stillStands = arrivalsInProgress.contains (device) && generation == activationGeneration && active;
            arrivalsInProgress.removeFirstMatchingValue (device);

            if (stillStands)
                selectDriver (Driver (client->getDriverTree(), false));
        }
    }

    if (! stillStands)
    {
        // The driver tree went back into the project with the activation that replaced this
        // one, or its interface is gone: nothing of this arrival may reach the project now.
        if (active && generation != activationGeneration && client != nullptr && activeClients.contains (client.get()) && ! client->getDriverTree().getParent().isValid())
            appendDriverTree (project.getDriversValueTree(), *client);

        device->release();
        return;
    }

    project.replaceChildWith (newDrivers);
    sendDeviceState (getOwner().getCurrentDevice());
    pointDriversAt (project.getDriversValueTree());
    device->release();
}

void DevicesController::deviceRemoved (UsbDevice* device)
{
    device->retain();
    getOwner().getCurrentDevice().saveSettings();
    arrivalsInProgress.removeFirstMatchingValue (device);

    const auto productId = readLittleEndian16 (device->getDeviceDescriptor() + 10);

    if (const auto client = takeClientForProduct (productId, false); client != nullptr)
    {
        if (client->deviceRemoved (device))
        {
            auto tree = client->getDriverTree();

            if (auto parent = tree.getParent(); parent.isValid())
                parent.removeChild (tree, nullptr);

            activeClients.removeObject (client.get());
            availableClients.addIfNotAlreadyThere (client.get());
            client->close();
        }
    }

    if (active)
        pointDriversAt (project.getDriversValueTree());

    device->release();
}

//==============================================================================
void DevicesController::selectDriver (const Driver& driver)
{
    if (driver.getName().isEmpty())
        return;

    getWorld().getSettings().setCurrentDevice (driver.getUuid());

    auto setup = devices.getAudioDeviceSetup();

    if (auto* client = findClientFor (driver.node()))
        client->fillAudioDeviceSetup (setup);

    devices.setAudioDeviceSetup (setup, true);
    devices.initialise (16, 16, nullptr, false, {}, &setup);
}

void DevicesController::applyToAudioDevice (const Driver& driver, double sampleRate, int bufferSize)
{
    auto setup = devices.getAudioDeviceSetup();

    if (setup.inputDeviceName != driver.getInputDeviceName())
    {
        setup.inputDeviceName = driver.getInputDeviceName();
        setup.outputDeviceName = driver.getOutputDeviceName();
        devices.setAudioDeviceSetup (setup, true);
    }

    if (sampleRate > 0)
        setup.sampleRate = sampleRate;

    if (bufferSize > 0)
        setup.bufferSize = bufferSize;

    devices.setAudioDeviceSetup (setup, true);
}

void DevicesController::restartEngineAround (const std::function<void()>& action)
{
    auto* engine = getOwner().getEngineController();
    const auto wasActive = engine != nullptr && engine->isActive();

    if (wasActive)
        engine->deactivate();

    action();

    if (wasActive)
        engine->activate();
}

void DevicesController::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (! (tree.hasType (Tags::device) || tree.hasType (Tags::driver) || tree.hasType (Tags::pin) || tree.hasType (Tags::arc)))
        return;

    // What the client writes into the model while it handles the change is its own doing.
    listenToDrivers (false);
    handlePropertyChange (tree, property);
    listenToDrivers (active);
}

void DevicesController::handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property)
{
    DriverClient::Ptr client (findClientFor (tree));

    if (client == nullptr)
        return;

    const auto value = tree[property];
    const auto isDriver = tree.hasType (Tags::driver);
    const auto isDevice = tree.hasType (Tags::device);

    if (isDevice && property == Tags::streaming)
        client->selectStreamingDevice (Device (tree, false));
    else if (isDriver && property == Tags::streamAll)
        client->setStreamAll ((bool) value);
    else if (isDriver && property == Tags::sampleRate)
    {
        // A rate that is no rate never reaches the audio device.
        if (isNumberIn (value, 1000.0, 1.0e6))
            applyToAudioDevice (Driver (tree, false), (double) value, 0);
    }
    else if (isDriver && (property == Tags::streamingBufferSize || property == Tags::asioBufferSize || property == Tags::ksBufferSize))
    {
        const Driver driver (tree, false);
        client->switchBufferSize ((DriverClient::StreamingBufferSize) driver.getStreamingBufferSize(),
                                  (DriverClient::AsioBufferSize) driver.getAsioBufferSize(),
                                  (DriverClient::KsBufferSize) driver.getKsBufferSize());
    }
    else if (isDriver && property == Tags::bufferSize)
    {
        if (client->canChangeBufferSize())
            client->switchBufferSize ((int) value);
        else if (isNumberIn (value, 1.0, 65536.0))
            applyToAudioDevice (Driver (tree, false), 0, (int) value);
    }
    else if (isDevice && property == Tags::bypassVolume)
        client->updateMixerBypassVolume (Device (tree, false));
    else if (tree.hasType (Tags::pin) && (property == Tags::gain || property == Tags::muted))
        client->updateOutputVolume (Device (tree.getParent().getParent(), false), tree);
    else if (tree.hasType (Tags::arc) && property == Tags::weight)
        client->updateConnectionWeight (tree);
    else if (isDriver && property == Tags::forbidSampleRateChange)
        restartEngineAround ([&]
                             { client->updateForbidSampleRate ((bool) value); });
    else if (isDevice && property == Tags::spdifPassThru)
        client->updateSpdifPassThru (Device (tree, false), (bool) value);
}

void DevicesController::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (parent.hasType (Tags::device) && child.hasType (Tags::matrix))
    {
        if (DriverClient::Ptr client = findClientFor (parent))
        {
            const auto wasListening = listeningToDrivers;
            listenToDrivers (false);
            client->updateMatrix (Device (parent, false));
            listenToDrivers (wasListening);
        }
    }
    else if (parent.hasType (Tags::device) && child.hasType (Tags::pins))
    {
        for (auto pin : child)
            valueTreePropertyChanged (pin, Tags::gain);
    }
    else if (parent.hasType (Tags::driver) && child.hasType (Tags::devices))
    {
        if (auto* engine = getOwner().getEngineController(); engine != nullptr && engine->isActive())
            restartEngineAround ([] {});

        getOwner().stabilizeWindows();
    }
}

void DevicesController::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &devices)
        return;

    devices.removeChangeListener (this);
    getOwner().getCurrentDevice().saveSettings();
    devices.addChangeListener (this);
}

//==============================================================================
void DevicesController::import (const juce::ValueTree& exported)
{
    auto driver = getOwner().getCurrentDriver();
    auto device = driver.getStreamingDevice();
    const ImportedSettings imported (exported);

    if (const auto problem = imported.findProblem (driver, device); problem.isNotEmpty())
    {
        showWarning (importTitle, problem);
        return;
    }

    if (findClientFor (driver.node()) != nullptr)
        imported.applyTo (driver, device);
}
