#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** A small file that names the stored plug-in being created while it is created. A process that
    a plug-in takes down while loading leaves the file behind, so that the next start knows which
    plug-in to leave out instead of crashing the same way again.
*/
class PluginLoadMarker
{
public:
    explicit PluginLoadMarker (const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }

    /** Names the plug-in of a node tree in the file, before the plug-in is created. */
    void loading (const juce::ValueTree& nodeTree) const;

    /** Removes the file once the plug-in was created, or failed without taking the process down. */
    void loaded() const;

    /** The "plugin" tree the file names when an earlier process left it behind, and the file gone;
        an invalid tree when there was none or it named nothing readable.
    */
    juce::ValueTree takeLeftOver() const;

private:
    const juce::File file;
};
