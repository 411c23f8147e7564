#include "control/JackMessages.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

void JackMessages::routeToLog()
{
    static const bool routed = []
    {
        // The same library the framework opens later: the handlers are the library's, global.
        // It stays loaded for the life of the process, as the framework's handle does.
        auto* library = dlopen ("libjack.so.0", RTLD_LAZY);

        if (library == nullptr)
            library = dlopen ("libjack.so", RTLD_LAZY);

        if (library == nullptr)
            return false;

        using SetHandler = void (*) (void (*) (const char*));

        for (const auto* name : { "jack_set_error_function", "jack_set_info_function" })
            if (auto* set = reinterpret_cast<SetHandler> (dlsym (library, name)))
                set (&JackMessages::write);

        return true;
    }();

    juce::ignoreUnused (routed);
}

void JackMessages::write (const char* message)
{
    // May come from libjack's own threads as well as from the caller's.
    if (std::getenv (terminalVariable) != nullptr)
        std::fprintf (stderr, "JACK: %s\n", message);

    // Without a logger of its own, the framework would write it to the terminal after all.
    if (juce::Logger::getCurrentLogger() != nullptr)
        juce::Logger::writeToLog ("JACK: " + juce::String (message));
}
