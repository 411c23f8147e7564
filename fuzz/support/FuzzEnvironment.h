#pragma once

#include <juce_events/juce_events.h>

/** What every fuzz target needs once per process: the framework's message loop, and a temporary
    folder that the data folders and the properties file point into, so nothing of the user's is read
    or written.
*/
class FuzzEnvironment
{
public:
    FuzzEnvironment();
    ~FuzzEnvironment();

    /** The one environment of the process, made at the first call. */
    static FuzzEnvironment& get();

    juce::File getFolder() const { return folder; }

    /** Stops the process with the reason on standard error: libFuzzer keeps the input that did it. */
    static void check (bool condition, const char* what);

private:
    juce::ScopedJuceInitialiser_GUI framework;
    juce::File folder;
};
