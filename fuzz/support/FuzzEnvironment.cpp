#include "FuzzEnvironment.h"

#include "model/DataPath.h"

#include <cstdio>
#include <cstdlib>

FuzzEnvironment::FuzzEnvironment()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quenwave-fuzz", "", false))
{
    folder.createDirectory();
    DataPath::useRootPath (folder.getChildFile ("Music/Quenwave"));
}

FuzzEnvironment::~FuzzEnvironment()
{
    DataPath::useRootPath ({});
    folder.deleteRecursively();
}

FuzzEnvironment& FuzzEnvironment::get()
{
    // Lives to the end of the process (libFuzzer exits without unwinding the stack); its folder
    // goes when the process exits normally.
    static auto* environment = []
    {
        auto* made = new FuzzEnvironment();
        std::atexit ([]
                     { get().getFolder().deleteRecursively(); });
        return made;
    }();

    return *environment;
}

void FuzzEnvironment::check (bool condition, const char* what)
{
    if (condition)
        return;

    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
