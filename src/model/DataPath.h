#pragma once

#include <juce_core/juce_core.h>

/** The folders the application keeps its files in. Each is worked out once per process and
    created when first asked for; a folder that cannot be created is not reported (writing into it
    later fails where the write is made).
*/
struct DataPath
{
    /** "Quenwave" in the user's music folder, unless a root was chosen with useRootPath. */
    static juce::File getDefaultRootPath();
    static juce::File getDefaultProjectPath();
    static juce::File getDefaultGlobalSnapshotsPath();
    static juce::File getDefaultDevicesPath();

    /** Puts every data folder below another root (tests and tools keep away from the user's files). */
    static void useRootPath (const juce::File& root);
};
