#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_events/juce_events.h>

/** The program's vector symbols, read once from the embedded path data ("icon_paths_bin",
    written by tools/lookgen in the framework's path data format, one path after another in the
    order of Id). Paths come in their own units: scale them into place when drawing.
*/
class Icons : private juce::DeletedAtShutdown
{
public:
    /** The symbols, in the order of the embedded data. */
    enum Id
    {
        folder = 0,
        plugin,
        power,
        window,
        plus,
        minus,
        numIcons
    };

    Icons();
    ~Icons() override;

    /** The symbol's path; an empty path when the embedded data lacks it. */
    const juce::Path& getPath (Id id) const;

    /** The paths read from the embedded data (numIcons when it is complete). */
    int getNumPaths() const noexcept { return paths.size(); }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Icons)

private:
    juce::Array<juce::Path> paths;
    juce::Path empty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Icons)
};

/** The shared symbols, created on first use and deleted at shutdown. */
Icons& getIcons();
