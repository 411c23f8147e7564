/*
 * Ties the project's drivers model to the interfaces' driver clients and to the audio device
 * manager. activate makes the clients and keeps the first one that opens. It folds each saved copy
 * of that client's driver tree from the project into the live one, starts the USB watcher, sets up
 * the audio device for the current driver and starts listening to the drivers tree. deactivate
 * stops listening and detaches the trees but keeps the clients. While listening, property changes
 * in driver, device, pin and arc trees go to the client owning that tree, with listening off while
 * the client writes back.
 */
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
// Title of every warning that import shows.
const juce::String importTitle ("Settings Import");

// Two bytes, low first: {0x34, 0x12} gives 0x1234. The USB device descriptor holds the vendor id
// at offset 8 and the product id at offset 10.
int readLittleEndian16 (const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

/** The driver tree a tree of the drivers' subtree belongs to, or an invalid tree. */
juce::ValueTree findDriverTree (const juce::ValueTree& tree)
{
    if (tree.hasType (Tags::driver))
        return tree;

    // A device sits two levels under its driver and pins and arcs four. getParent of a tree
    // without a parent gives an invalid tree, so a detached tree ends in an invalid result.
    if (tree.hasType (Tags::device))
        return tree.getParent().getParent();

    if (tree.hasType (Tags::pin) || tree.hasType (Tags::arc))
        return tree.getParent().getParent().getParent().getParent();

    return {};
}

/** Whether a value from the model is a number within the range; text that only starts
    with a number is none. */
bool isNumberIn (const juce::var& value, double low, double high)
{
    // NaN fails both comparisons, so a value that is no number lies outside every range, while
    // "48000" within 1000..1e6 passes.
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
    // The bridge was handed this watcher as userData in activate, so usbTerm runs while the
    // watcher still exists.
    usbTerm();
}

void DevicesController::Watcher::usbBridgeEvent (void* userData, UsbDevice* device, UsbBridgeEvent event)
{
    auto* watcher = static_cast<Watcher*> (userData);

    // Callbacks arrive through a plain function pointer, with userData carrying the watcher.
    // Products outside the supported list are dropped before either handler runs.
    if (watcher == nullptr || device == nullptr)
        return;

    const auto* descriptor = device->getDeviceDescriptor();

    if (! isSupportedProduct (readLittleEndian16 (descriptor + 8), readLittleEndian16 (descriptor + 10)))
        return;

    // Events other than added and removed are ignored.
    if (event == usbDeviceRemoved)
        watcher->deviceRemoved (device);
    else if (event == usbDeviceAdded)
        watcher->deviceAdded (device);
}

// Both handlers pass the device on to the owner's arrivals.
void DevicesController::Watcher::deviceAdded (UsbDevice* device) { owner.arrivals.interfaceAdded (device); }
void DevicesController::Watcher::deviceRemoved (UsbDevice* device) { owner.arrivals.interfaceRemoved (device); }

//==============================================================================
DevicesController::DevicesController (ApplicationController& o)
    : BaseController (o)
    , project (o.getCurrentProject())
    , projectTree (project.node())
    , devices (o.getWorld().getDevices())
{
    // Kept in a std::function member, so activate makes its clients through whatever this member
    // holds.
    createClients = [] (DriverClient::Array& clients)
    { DriverClient::createSupportedTarvexClients (clients); };

    // Asynchronous, so the warning does not block its caller.
    showWarning = [] (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "Ok");
    };
}

DevicesController::~DevicesController()
{
    // The watcher goes first, its destructor calling usbTerm. Listening then stops, so emptying
    // the drivers tree reaches no handler of this controller.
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
    // The vendor must match, the product id must be positive and the models table must list it.
    return vendorId == TarvexModels::vendorId && productId > 0 && TarvexModels::findModelByProductId ((std::uint16_t) productId) != nullptr;
}

void DevicesController::moveDriverTree (juce::ValueTree tree, juce::ValueTree driversTree)
{
    // A client's tree lives in one drivers tree at a time.
    if (driversTree.indexOf (tree) >= 0)
        return;

    // A ValueTree has at most one parent, so the tree is detached before it is appended.
    if (auto parent = tree.getParent(); parent.isValid())
        parent.removeChild (tree, nullptr);

    driversTree.appendChild (tree, nullptr);
}

int DevicesController::getProductId (UsbDevice& device)
{
    // Offset 10 of the device descriptor.
    return readLittleEndian16 (device.getDeviceDescriptor() + 10);
}

void DevicesController::initialize()
{
    // The constructor copied the project too; it is read again here in case the owner replaced it
    // since.
    project = getOwner().getCurrentProject();
    projectTree = project.node();

    // Only the first available device type is scanned and watched; with no type at all, nothing is
    // watched.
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
    // Guarded so that addListener and removeListener are each called once per change of state,
    // however the callers nest.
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
    // Arrivals are reset at both ends of an activation.
    arrivals.restart();
    project = getOwner().getCurrentProject();
    projectTree = project.node();
    pointDriversAt (project.getDriversValueTree());

    // Clients are made only when none is active. deactivate keeps the active ones, so a later
    // activate reuses them and skips this block.
    if (activeClients.isEmpty())
    {
        project.getDriversValueTree().removeAllChildren (nullptr);
        activeClients.clear();
        availableClients.clear();
        createClients (availableClients);

        // Only the first client that is open after attaching becomes active; the rest stay
        // available for takeClientForProduct. The loop stops right after removing from the array
        // it walks.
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

    // The interface that came last is the current one.
    for (auto* client : activeClients)
    {
        settings.setCurrentDevice (Driver (client->getDriverTree(), false).getUuid());
        auto driversTree = project.getDriversValueTree();
        // mergeSavedDriver runs before the live tree is moved in, so it sees only saved copies.
        // Example: copies at 1 and 3 of four children are both removed and savedAt is 1; the live
        // tree is appended at index 2 and then moved to 1.
        const auto savedAt = mergeSavedDriver (*client, driversTree);
        moveDriverTree (client->getDriverTree(), driversTree);

        if (savedAt >= 0)
            driversTree.moveChild (driversTree.indexOf (client->getDriverTree()), savedAt, nullptr);
    }

    const auto driver = getOwner().getCurrentDriver();

    // Must be set before listening starts, because valueTreePropertyChanged restores listening to
    // this flag.
    active = true;
    // The old watcher is destroyed first, so its usbTerm runs before usbInit registers the new
    // one.
    watcher.reset();
    watcher = std::make_unique<Watcher> (*this);
    usbInit (&Watcher::usbBridgeEvent, watcher.get());

    // Only a driver whose tree sits in a parent is selected and has its state sent to its client.
    if (driver.node().getParent().isValid())
    {
        selectDriver (driver);
        sendDeviceState (driver.getStreamingDevice());
    }

    // Listening starts last, so the setup above triggers none of the handlers.
    listenToDrivers (true);
    devices.addChangeListener (this);
}

void DevicesController::deactivate()
{
    // The clients stay in activeClients; only their trees leave the project.
    arrivals.restart();
    active = false;
    watcher.reset();
    listenToDrivers (false);

    if (auto driversChild = project.getDriversValueTree(); driversChild.isValid())
        driversChild.removeAllChildren (nullptr);

    devices.removeChangeListener (this);

    // Client trees parented anywhere else are detached too.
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
    // Matching is by uuid, not tree identity, so any tree carrying a driver's uuid maps to the
    // active client with that uuid. Available clients are never returned.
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
    // An active client is returned as it is; activateIt only matters for an available one.
    for (auto* client : activeClients)
        if (client->getHardwareProductId() == productId)
            return client;

    for (auto* client : availableClients)
    {
        if (client->getHardwareProductId() == productId)
        {
            DriverClient::Ptr found (client);

            // The client is added to activeClients before it is removed from availableClients, and
            // found holds it, so its reference count never drops to zero in between.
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
    // Replays the matrix and pins children as if just added, so the client gets the whole mixer
    // matrix and every pin's volume.
    auto tree = device.node();
    auto matrix = tree.getChildWithName (Tags::matrix);
    auto pins = tree.getChildWithName (Tags::pins);

    if (matrix.isValid())
        valueTreeChildAdded (tree, matrix);

    if (pins.isValid())
        valueTreeChildAdded (tree, pins);
}

void DevicesController::releaseClient (DriverClient& client)
{
    auto tree = client.getDriverTree();

    if (auto parent = tree.getParent(); parent.isValid())
        parent.removeChild (tree, nullptr);

    // keep holds a reference so that removeObject cannot destroy the client before it moves to
    // availableClients and is closed.
    DriverClient::Ptr keep (&client);
    activeClients.removeObject (&client);
    availableClients.addIfNotAlreadyThere (&client);
    client.close();
}

int DevicesController::mergeSavedDriver (DriverClient& client, juce::ValueTree driversTree)
{
    // Walks the drivers tree backwards, skipping the live tree itself, trees of other types and
    // other uuids. Every saved copy with the live uuid is removed, and the returned index is the
    // lowest one, or -1 when there is none.
    auto live = Driver (client.getDriverTree(), false);
    auto liveDevice = live.getStreamingDevice();
    int savedAt = -1;

    for (int i = driversTree.getNumChildren(); --i >= 0;)
    {
        auto saved = driversTree.getChild (i);

        if (saved == live.node() || ! saved.hasType (Tags::driver) || Driver (saved, false).getUuid() != live.getUuid())
            continue;

        // The first saved copy is the one the project meant; its settings go to the interface when
        // they fit it (a damaged or hand-edited project keeps the interface as it is).
        if (savedAt < 0 && liveDevice.isValid())
        {
            // The export tree holds the saved driver without its children, followed by a copy of
            // its streaming device when there is one.
            juce::ValueTree exported ("export");
            auto driverCopy = saved.createCopy();
            const auto savedDevice = Driver (saved, false).getStreamingDevice();
            driverCopy.removeAllChildren (nullptr);
            exported.appendChild (driverCopy, nullptr);

            if (savedDevice.isValid())
                exported.appendChild (savedDevice.node().createCopy(), nullptr);

            const ImportedSettings imported (exported);

            if (imported.findProblem (live, liveDevice).isEmpty())
                imported.applyTo (live, liveDevice);
        }

        // Copies after the first are removed without being applied.
        savedAt = i;
        driversTree.removeChild (i, nullptr);
    }

    return savedAt;
}

void DevicesController::reportAudioDeviceProblem (const Driver& driver, const juce::String& problem)
{
    const auto text = "The audio device of \"" + driver.getName() + "\" does not play: " + problem + "\n\nThe interface's mixer still works; effects and meters need its audio device.";

    // Goes through the owner's showWarning, and only when the owner has one; this controller's own
    // showWarning is not used here.
    if (getOwner().showWarning != nullptr)
        getOwner().showWarning ("Audio Device", text);
}

//==============================================================================
void DevicesController::selectDriver (const Driver& driver)
{
    // A driver without a name selects nothing and leaves the current device unchanged.
    if (driver.getName().isEmpty())
        return;

    getWorld().getSettings().setCurrentDevice (driver.getUuid());

    // The interface's device is listed by one of the types (ALSA, where its driver lists it, but
    // JACK when a server holds it): that type must be the current one, or the name means nothing.
    if (auto* type = devices.findTypeListing (driver.getOutputDeviceName()); type != nullptr && type->getTypeName() != devices.getCurrentAudioDeviceType())
        devices.setCurrentAudioDeviceType (type->getTypeName(), true);

    // Starts from the current setup. The client fills in its device names, and the driver's own
    // positive rate and buffer size override the setup's.
    auto setup = devices.getAudioDeviceSetup();
    auto* client = findClientFor (driver.node());

    if (client != nullptr)
    {
        client->fillAudioDeviceSetup (setup);

        // The interface's own rate and buffer size, as its settings kept them.
        if (driver.getSampleRate() > 0)
            setup.sampleRate = driver.getSampleRate();

        if (driver.getBufferSize() > 0)
            setup.bufferSize = driver.getBufferSize();
    }

    // The first error wins: initialise's error counts only when setAudioDeviceSetup reported none.
    // Sixteen inputs and sixteen outputs are asked for, with the setup as the preferred one.
    auto problem = devices.setAudioDeviceSetup (setup, true);

    if (const auto error = devices.initialise (16, 16, nullptr, false, {}, &setup); problem.isEmpty())
        problem = error;

    // Without a client, no problem is reported.
    if (client == nullptr)
        return;

    auto* audio = devices.getCurrentAudioDevice();

    // No error but another device open, or none at all, still counts as a failure. The message
    // depends on whether any type lists the driver's output name.
    if (problem.isEmpty() && (audio == nullptr || audio->getName() != driver.getOutputDeviceName()))
        problem = devices.findTypeListing (driver.getOutputDeviceName()) == nullptr
                      ? juce::String ("the system lists no audio device of that name.")
                      : juce::String ("it could not be opened.");

    if (problem.isNotEmpty())
        reportAudioDeviceProblem (driver, problem);
}

void DevicesController::applyToAudioDevice (const Driver& driver, double sampleRate, int bufferSize)
{
    auto setup = devices.getAudioDeviceSetup();

    // When the input name differs, the device names are switched first in their own call, and then
    // the rate and buffer size are applied; 0 keeps the current value. Example: (driver, 48000, 0)
    // changes only the rate.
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
    // The action always runs; the engine restarts only if it was active before.
    const auto wasActive = engine != nullptr && engine->isActive();

    if (wasActive)
        engine->deactivate();

    action();

    if (wasActive)
        engine->activate();
}

void DevicesController::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Trees of any other type reach no handler.
    if (! (tree.hasType (Tags::device) || tree.hasType (Tags::driver) || tree.hasType (Tags::pin) || tree.hasType (Tags::arc)))
        return;

    // What the client writes into the model while it handles the change is its own doing.
    listenToDrivers (false);
    handlePropertyChange (tree, property);
    // Restored to active, not to the earlier state, so a change handled after deactivate leaves
    // listening off.
    listenToDrivers (active);
}

void DevicesController::handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The Ptr keeps the client alive while the change is handled.
    DriverClient::Ptr client (findClientFor (tree));

    if (client == nullptr)
        return;

    const auto value = tree[property];
    const auto isDriver = tree.hasType (Tags::driver);
    const auto isDevice = tree.hasType (Tags::device);

    // Each handled property of each tree type goes to one client call, and unhandled properties
    // are ignored. A pin's device is found two levels up, and forbidSampleRateChange runs inside
    // an engine restart.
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
        // Whichever of the three buffer sizes changed, all three are sent together as the driver
        // holds them.
        client->switchBufferSize ((DriverClient::StreamingBufferSize) driver.getStreamingBufferSize(),
                                  (DriverClient::AsioBufferSize) driver.getAsioBufferSize(),
                                  (DriverClient::KsBufferSize) driver.getKsBufferSize());
    }
    else if (isDriver && property == Tags::bufferSize)
    {
        // A client that can change buffer sizes itself gets the raw value without a range check;
        // otherwise only a value from 1 to 65536 reaches the audio device.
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
    // A new matrix goes to the client with listening off, and listening then returns to its
    // earlier state.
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
        // Each pin is replayed as a gain change, which sends its volume to the client once.
        for (auto pin : child)
            valueTreePropertyChanged (pin, Tags::gain);
    }
    else if (parent.hasType (Tags::driver) && child.hasType (Tags::devices))
    {
        // A new devices list under a driver restarts an active engine, and then the windows are
        // stabilized.
        if (auto* engine = getOwner().getEngineController(); engine != nullptr && engine->isActive())
            restartEngineAround ([] {});

        getOwner().stabilizeWindows();
    }
}

void DevicesController::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the device manager's own broadcasts count.
    if (source != &devices)
        return;

    // Unregistered while the settings are saved, so a change broadcast during saving does not call
    // this again.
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

    // A problem shows a warning and nothing is applied.
    if (const auto problem = imported.findProblem (driver, device); problem.isNotEmpty())
    {
        showWarning (importTitle, problem);
        return;
    }

    // Without a client for the current driver, the import is dropped silently.
    if (findClientFor (driver.node()) == nullptr)
        return;

    // The settings are laid down unheard and then sent once, complete: one mixer block and one
    // volume per output with the final values, never a value on the way there.
    const auto rate = driver.getSampleRate();
    const auto bufferSize = driver.getBufferSize();
    // Snapshots of both trees taken before applying, used to find which properties changed.
    const juce::ValueTree before[] = { driver.node().createCopy(), device.node().createCopy() };
    const auto wasListening = listeningToDrivers;
    listenToDrivers (false);
    imported.applyTo (driver, device);

    // A setting of its own that changed (the volume bypass, say) goes as any change of it does;
    // the rate and the buffer size go together below, with one restart of the audio device.
    for (auto tree : { driver.node(), device.node() })
    {
        // Picks the snapshot of the tree being walked.
        const auto& old = before[tree == driver.node() ? 0 : 1];

        // Only properties still present are compared, so one that applyTo removed is not sent.
        // Example: if only bypassVolume differs, the device's bypassVolume reaches
        // updateMixerBypassVolume once.
        for (int i = 0; i < tree.getNumProperties(); ++i)
            if (const auto name = tree.getPropertyName (i); name != Tags::sampleRate && name != Tags::bufferSize && ! (old[name] == tree[name]))
                handlePropertyChange (tree, name);
    }

    // Listening returns to its earlier state, and the matrix and pins go out once.
    listenToDrivers (wasListening);
    sendDeviceState (device);

    // Rate and buffer size go in one applyToAudioDevice call when either of them changed.
    if (driver.getSampleRate() != rate || driver.getBufferSize() != bufferSize)
        applyToAudioDevice (driver, driver.getSampleRate(), driver.getBufferSize());
}
