#pragma once

#include <glib.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

/** The command the simulator runs inside its testbed.

    The child dies with the simulator (a parent-death signal), so nothing is left running when
    the simulator is killed; its exit is reported on the main loop.
*/
class ChildProcess
{
public:
    using ExitCallback = std::function<void (int exitStatus)>;

    ChildProcess() = default;
    ~ChildProcess();

    /** Starts the command with the simulator's environment plus these variables. exitStatus is
        the command's exit code, or 128 + the signal that killed it. */
    bool start (const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
                ExitCallback onExit, std::string& error);

    void sendSignal (int signal);

private:
    static void childSetup (gpointer parentPid);
    static void exitedThunk (GPid pid, gint waitStatus, gpointer self);

    GPid pid = 0;
    guint watch = 0;
    ExitCallback exitCallback;

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;
};
