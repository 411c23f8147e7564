#pragma once

#include <juce_core/juce_core.h>

/** What a snapshot holds: the whole rack, or one plug-in. */
struct SnapshotType
{
    enum Type
    {
        global = 0,
        plugin = 1
    };

    static juce::String toSlug (Type type) { return type == plugin ? "plugin" : "global"; }
};
