/*
 * Loads the embedded symbol paths once into the singleton and hands them out by Id, with an empty
 * path for any Id the data did not supply.
 */
#include "gui/look/Icons.h"

#include "resources/BinaryData.h"

JUCE_IMPLEMENT_SINGLETON (Icons)

Icons::Icons()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("icon_paths_bin", size);

    if (data == nullptr)
        return;

    juce::MemoryInputStream stream (data, (size_t) size, false);

    // Reading stops at numIcons, so extra trailing data is ignored, while short data leaves the
    // later Ids unloaded.
    while (! stream.isExhausted() && paths.size() < numIcons)
    {
        juce::Path path;
        path.loadPathFromStream (stream);
        paths.add (path);
    }
}

Icons::~Icons()
{
    clearSingletonInstance();
}

const juce::Path& Icons::getPath (Id id) const
{
    return juce::isPositiveAndBelow ((int) id, paths.size()) ? paths.getReference ((int) id) : empty;
}

Icons& getIcons()
{
    return *Icons::getInstance();
}
