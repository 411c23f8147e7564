/*
 * Checks that a JACK device scan with no reachable server writes nothing to standard error unless
 * the terminal variable asks for it, and never prints a "Cannot connect" line. The helper points
 * file descriptor 2 at a temporary file for the length of one call and then puts the original
 * back. The test sets JACK_DEFAULT_SERVER and restores it at the end.
 */
#include "TestSupport.h"
#include "control/DeviceManager.h"
#include "control/JackMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
/** What the process writes to its standard error while the function runs. */
template <typename Function>
juce::String standardErrorOf (Function&& function)
{
    qwtest::TemporaryFolder folder;
    const auto file = folder.getChildFile ("stderr.txt");
    // The flush before redirecting keeps output buffered earlier from landing in the file. The
    // flush after the call makes the function's own output reach the file before the descriptor is
    // restored.
    std::fflush (stderr);
    // A duplicate of the original descriptor is kept so that dup2 can put it back once the capture
    // ends.
    const int saved = dup (STDERR_FILENO);
    auto* captured = std::fopen (file.getFullPathName().toRawUTF8(), "w");
    dup2 (fileno (captured), STDERR_FILENO);

    function();

    std::fflush (stderr);
    dup2 (saved, STDERR_FILENO);
    close (saved);
    std::fclose (captured);
    return file.loadFileAsString();
}
} // namespace

TEST (JackMessages, AScanWithoutAServerSaysNothingUnlessAskedTo)
{
    // A server that cannot be there, whatever runs on the machine.
    const juce::String server (std::getenv ("JACK_DEFAULT_SERVER") != nullptr ? std::getenv ("JACK_DEFAULT_SERVER") : "");
    // Appending the process id gives a server name that no running JACK server is expected to use.
    setenv ("JACK_DEFAULT_SERVER", ("quenwave-no-server-" + juce::String (getpid())).toRawUTF8(), 1);

    struct Case
    {
        bool asked;
        bool saysSomething;
    };

    for (const auto& c : { Case{ false, false }, Case{ true, true } })
    {
        if (c.asked)
            setenv (JackMessages::terminalVariable, "1", 1);

        const auto said = standardErrorOf ([]
                                           {
                                               DeviceManager devices;
                                               juce::OwnedArray<juce::AudioIODeviceType> types;
                                               devices.createAudioDeviceTypes (types);

                                               for (auto* type : types)
                                                   if (type->getTypeName() == "JACK")
                                                       type->scanForDevices(); });

        EXPECT_EQ (c.saysSomething, said.contains ("JACK: ")) << (c.asked ? "asked: " : "not asked: ") << said;
        EXPECT_FALSE (said.contains ("\nCannot connect") || said.startsWith ("Cannot connect")) << said;
        // Unsetting after each case means only the case that asks for messages runs with the
        // variable set.
        unsetenv (JackMessages::terminalVariable);
    }

    if (server.isNotEmpty())
        setenv ("JACK_DEFAULT_SERVER", server.toRawUTF8(), 1);
    else
        unsetenv ("JACK_DEFAULT_SERVER");
}
