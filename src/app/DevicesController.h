#pragma once

#include "app/BaseController.h"
#include "app/InterfaceArrivals.h"
#include "device/DriverClient.h"
#include "device/usb/UsbBridgeEvent.h"
#include "model/Driver.h"
#include "model/Project.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

class DeviceManager;
class UsbDevice;

/** Ties the interfaces to the project. It owns one driver client per model (the registry: which
    clients have an interface attached), hands USB arrivals and removals to InterfaceArrivals,
    selects the current interface's audio device, and hands every change of the drivers' trees
    that matters to the interface to the right client or to the audio device manager.
*/
class DevicesController : public BaseController, private juce::ValueTree::Listener, private juce::AudioIODeviceType::Listener, private juce::ChangeListener
{
public:
    /** Receives the USB bridge's events for the controller while it is active. */
    class Watcher
    {
    public:
        explicit Watcher (DevicesController& owner);
        virtual ~Watcher();

        static void usbBridgeEvent (void* userData, UsbDevice* device, UsbBridgeEvent event);

        void deviceAdded (UsbDevice* device);
        void deviceRemoved (UsbDevice* device);

    private:
        DevicesController& owner;

        JUCE_DECLARE_NON_COPYABLE (Watcher)
    };

    explicit DevicesController (ApplicationController& owner);
    ~DevicesController() override;

    void initialize() override;
    void activate() override;
    void deactivate() override;

    void selectDriver (const Driver& driver);
    DriverClient* findClientFor (const juce::ValueTree& tree) const;

    /** Applies an exported settings file (an "export" tree holding a driver and a device). */
    void import (const juce::ValueTree& exported);

    /** How warnings reach the user; an asynchronous alert window unless replaced (tests listen here). */
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;

    /** Makes the clients at the first activation: one per model of the family unless replaced. */
    std::function<void (DriverClient::Array&)> createClients;

    Watcher* getWatcher() const noexcept { return watcher.get(); }
    const DriverClient::Array& getActiveClients() const noexcept { return activeClients; }
    const DriverClient::Array& getAvailableClients() const noexcept { return availableClients; }

    /** Is the product id one of the family's models? */
    static bool isSupportedProduct (int vendorId, int productId);

    /** The product id in a USB device's descriptor. */
    static int getProductId (UsbDevice& device);

private:
    friend class InterfaceArrivals;

    DriverClient::Ptr takeClientForProduct (int productId, bool activate);
    static void moveDriverTree (juce::ValueTree driverTree, juce::ValueTree driversTree);
    void releaseClient (DriverClient& client);
    void sendDeviceState (const Device& device);

    /** Lays the settings of a driver the project brought for the client's interface (a saved
        project's, with the same identifier) onto the client's live driver, and takes the saved
        one out: the project then holds one driver per interface. The index it had, or -1.
    */
    int mergeSavedDriver (DriverClient& client, juce::ValueTree driversTree);

    /** Tells the user, in words, why the interface's audio device does not play. */
    void reportAudioDeviceProblem (const Driver& driver, const juce::String& problem);

    void applyToAudioDevice (const Driver& driver, double sampleRate, int bufferSize);
    void handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property);
    void restartEngineAround (const std::function<void()>& action);
    void listenToDrivers (bool shouldListen);
    void pointDriversAt (const juce::ValueTree& drivers);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void audioDeviceListChanged() override;

    Project project;
    juce::ValueTree projectTree;
    juce::ValueTree drivers;
    DriverClient::Array activeClients, availableClients;
    DeviceManager& devices;
    std::unique_ptr<Watcher> watcher;
    juce::AudioIODeviceType* watchedDeviceType = nullptr;
    bool active = false;
    bool listeningToDrivers = false;

    InterfaceArrivals arrivals{ *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (DevicesController)
    JUCE_DECLARE_NON_COPYABLE (DevicesController)
};
