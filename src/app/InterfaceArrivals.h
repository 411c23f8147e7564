#pragma once

#include "device/DriverClient.h"

#include <juce_core/juce_core.h>

class DevicesController;
class UsbDevice;

/** What happens when an interface is plugged in or pulled out, for the devices controller that
    owns it: the client of its model takes it, its audio device is waited for and selected, and
    the project's "drivers" follow. Every attached interface keeps its driver in the project; the
    one that came last is the current one, and when the current one goes, another that is still
    attached becomes current again.
*/
class InterfaceArrivals
{
public:
    explicit InterfaceArrivals (DevicesController& owner);

    void interfaceAdded (UsbDevice* device);
    void interfaceRemoved (UsbDevice* device);

    /** An activation or deactivation came: an arrival still waiting must not reach the project. */
    void restart() noexcept { ++generation; }

    /** The longest an arrival waits for the interface's audio device to be listed. */
    static constexpr int audioDeviceWaitMs = 2000;

private:
    bool waitForAudioDevice (const DriverClient::Ptr& client, UsbDevice* device, int startedGeneration);
    bool stillStands (UsbDevice* device, int startedGeneration) const;

    /** Puts the client's driver into a new "drivers" tree with every other driver the project
        holds (a saved driver of the same interface merged into it), makes it current, selects its
        audio device and sends its settings to the interface.
    */
    void makeCurrent (DriverClient& client);

    DevicesController& owner;

    // An arrival runs the message loop while it waits for the audio driver; these tell it, when
    // the wait is over, whether the world it started in still stands.
    int generation = 0;
    juce::Array<UsbDevice*> inProgress;

    JUCE_DECLARE_NON_COPYABLE (InterfaceArrivals)
};
