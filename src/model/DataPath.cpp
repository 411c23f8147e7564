/*
 * Works out the data folders from one root kept in a function-local static, which useRootPath
 * overwrites; each getter creates its folder when missing, on every call.
 */
#include "model/DataPath.h"

namespace
{
juce::File& cachedRoot()
{
    static juce::File root;
    return root;
}

juce::File created (const juce::File& folder)
{
    if (! folder.isDirectory())
        folder.createDirectory();

    return folder;
}
} // namespace

juce::File DataPath::getDefaultRootPath()
{
    auto& root = cachedRoot();

    // An empty File means no root has been chosen, so the music-folder default is set once and
    // kept; passing an empty File to useRootPath brings the default back.
    if (root == juce::File())
        root = juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Quenwave");

    return created (root);
}

juce::File DataPath::getDefaultProjectPath() { return created (getDefaultRootPath().getChildFile ("Projects")); }
juce::File DataPath::getDefaultGlobalSnapshotsPath() { return created (getDefaultRootPath().getChildFile ("Snapshots/Global")); }
juce::File DataPath::getDefaultDevicesPath() { return created (getDefaultRootPath().getChildFile ("Devices")); }

void DataPath::useRootPath (const juce::File& root)
{
    cachedRoot() = root;
}
