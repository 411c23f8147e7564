#pragma once

#include "AlsaConfiguration.h"
#include "ChildProcess.h"
#include "ControlServer.h"
#include "EmulatedInterface.h"
#include "JackServer.h"
#include "RequestLog.h"
#include "SimulatedAudio.h"
#include "SimulatorOptions.h"
#include "UsbfsDevice.h"

#include <umockdev.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** Emulated interfaces on a umockdev testbed, a command running inside it, and the control
    socket through which the command (or anyone) plugs and pulls them while it runs.

    Everything but the ioctl handlers runs on the main loop.
*/
class Simulator
{
public:
    Simulator();
    ~Simulator();

    /** Creates the testbed, the session folder, the log and the control socket, the audio side
        unless it is turned off, and plugs in the devices that start plugged. toolFolder holds
        the simulator's libraries. */
    bool start (const SimulatorOptions& options, const std::string& toolFolder, std::string& error);

    /** Runs the command inside the testbed until it exits and returns its exit status.
        guardLibrary is preloaded before umockdev's library when it is not empty. */
    int run (const std::vector<std::string>& command, const std::string& guardLibrary);

    /** One control command; returns the one-line answer. */
    std::string execute (const std::string& commandLine);

private:
    /** An interface for the whole session and its node on the bus while it is plugged in. */
    struct Slot
    {
        std::unique_ptr<EmulatedInterface> interface;
        std::unique_ptr<UsbfsDevice> node;
        int port = 0;
    };

    Slot* findSlot (const std::string& name);
    Slot& defineDevice (const DeviceOptions& options);
    std::string plug (Slot& slot);
    std::string unplug (Slot& slot);
    std::string describe (Slot& slot);
    bool allocateAddress (int& bus, int& address);
    std::map<std::string, std::string> getChildEnvironment (const std::string& guardLibrary) const;
    void postToMainLoop (std::function<void()> function);
    bool startAudio (const std::string& toolFolder, std::string& error);
    /** Lists the audio device of every model with an interface plugged in. */
    void updateAudioDevices();
    std::string record (const std::vector<std::string>& words);
    std::string tone (const std::vector<std::string>& words);
    /** Deletes the unplugged nodes nobody holds; true while some remain. */
    bool collectIdleNodes();

    UMockdevTestbed* testbed = nullptr;
    std::string sessionFolder;
    RequestLog log;
    std::unique_ptr<ControlServer> control;
    std::string controlPath;
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<std::unique_ptr<UsbfsDevice>> unpluggedNodes; // until nobody has them open
    int nextAddress = 2;
    guint collectTimer = 0;

    std::unique_ptr<JackServer> jackServer;
    std::unique_ptr<SimulatedAudio> audio;
    std::unique_ptr<AlsaConfiguration> alsaConfiguration;

    Simulator (const Simulator&) = delete;
    Simulator& operator= (const Simulator&) = delete;
};
