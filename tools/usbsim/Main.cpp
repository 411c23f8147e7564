// usbsim: runs a command with emulated interfaces of the family on a umockdev testbed, so that
// the program sees them through libusb as it would see the hardware. See docs/usb.md.

#include "Simulator.h"

#include "device/TarvexModels.h"

#include <cstdio>
#include <cstdlib>
#include <link.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* umockdevPreload = "libumockdev-preload.so.0";
constexpr const char* reexecMarker = "QUENWAVE_USBSIM_PRELOADING";

bool isUmockdevPreloaded()
{
    auto found = false;
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* result)
                     {
                             if (info->dlpi_name != nullptr && std::string (info->dlpi_name).find ("libumockdev-preload") != std::string::npos)
                                 *static_cast<bool*> (result) = true;

                             return 0; },
                     &found);
    return found;
}

std::string getOwnFolder()
{
    char path[4096];
    const auto length = readlink ("/proc/self/exe", path, sizeof (path) - 1);

    if (length <= 0)
        return ".";

    std::string executable (path, (std::size_t) length);
    return executable.substr (0, executable.rfind ('/'));
}

void appendToVariable (const char* name, const std::string& value, const char* separator)
{
    const auto* current = std::getenv (name);
    const auto combined = current != nullptr && *current != 0 ? value + separator + current : value;
    setenv (name, combined.c_str(), 1);
}

/** The testbed's uevents need umockdev's library in this process as well: start again with it,
    and with the guard ahead of it (the simulator is a JACK client too). */
int restartWithUmockdev (char** argv, const std::string& guard)
{
    if (std::getenv (reexecMarker) != nullptr)
    {
        std::fprintf (stderr, "usbsim: %s could not be preloaded (is umockdev installed?)\n", umockdevPreload);
        return 1;
    }

    setenv (reexecMarker, "1", 1);
    appendToVariable ("LD_PRELOAD", umockdevPreload, ":");

    if (! guard.empty())
        appendToVariable ("LD_PRELOAD", guard, ":");

    // With AddressSanitizer its runtime must otherwise come first in the library list.
    const auto* asan = std::getenv ("ASAN_OPTIONS");
    setenv ("ASAN_OPTIONS", (std::string (asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);

    execv ("/proc/self/exe", argv);
    std::perror ("usbsim: cannot restart itself");
    return 1;
}

int sendCommand (const std::vector<std::string>& words)
{
    const auto* socketPath = std::getenv ("QUENWAVE_USBSIM_CONTROL");

    if (socketPath == nullptr || words.empty())
    {
        std::fprintf (stderr, "usbsim send: needs a command, and $QUENWAVE_USBSIM_CONTROL (set inside the simulator)\n");
        return 2;
    }

    std::string command;

    for (const auto& word : words)
        command += (command.empty() ? "" : " ") + word;

    std::string reply;
    ControlServer::send (socketPath, command, reply);
    std::printf ("%s\n", reply.c_str());
    return reply.rfind ("ok", 0) == 0 ? 0 : 1;
}

void listModels()
{
    std::printf ("vendor id %04x\n", TarvexModels::vendorId);
    std::printf ("%-3s %-7s %-26s %-7s %-6s %-7s %-6s %-6s\n", "id", "product", "name", "code", "in/out", "mixer", "spdif", "serial");

    for (const auto& model : TarvexModels::models)
        std::printf ("%-3d %04x    %-26s %-7s %2d/%-3d %d x %-3d %-6s %d\n", model.deviceId, model.productId, model.displayName,
                     model.shortCode, model.hardwareInputs, model.hardwareOutputs, model.mixerInputs, model.mixerOutputs,
                     model.hasSpdif ? "yes" : "no", model.serialBytes);
}
} // namespace

// JACK's metadata store (Berkeley DB) keeps what it allocated after its client has closed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdb-5.3.so\n";
}

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);

    if (! arguments.empty() && arguments.front() == "send")
        return sendCommand ({ arguments.begin() + 1, arguments.end() });

    std::string error;
    const auto options = SimulatorOptions::parse (arguments, error);

    if (! options)
    {
        std::fprintf (stderr, "usbsim: %s\n\n%s", error.c_str(), SimulatorOptions::getUsage());
        return 2;
    }

    if (options->help)
    {
        std::printf ("%s", SimulatorOptions::getUsage());
        return 0;
    }

    if (options->listModels)
    {
        listModels();
        return 0;
    }

    const auto toolFolder = getOwnFolder();
    auto guard = toolFolder + "/libusbsim_devguard.so";

    if (access (guard.c_str(), R_OK) != 0)
    {
        if (! isUmockdevPreloaded())
            std::fprintf (stderr, "usbsim: %s is missing; the command may fail after many opens of absent devices\n", guard.c_str());

        guard.clear();
    }

    if (! isUmockdevPreloaded())
        return restartWithUmockdev (argv, guard);

    // The command must not inherit the marker: it may be another usbsim.
    unsetenv (reexecMarker);

    Simulator simulator;

    if (! simulator.start (*options, toolFolder, error))
    {
        std::fprintf (stderr, "usbsim: %s\n", error.c_str());
        return 1;
    }

    return simulator.run (options->command, guard);
}
