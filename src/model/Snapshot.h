#pragma once

#include "model/DataModel.h"
#include "model/SnapshotType.h"

/** A stored state of the effects rack (global) or of one plug-in node, recalled later with filters. */
class Snapshot : public DataModel
{
public:
    static inline const juce::Identifier identifier{ "snapshot" };
    static inline const juce::String fileExtension{ ".snapshot" };

    /** The aspects a recall can leave out. */
    enum FilterType
    {
        filterAudioPatch = 0,
        filterBypassState,
        filterPluginGain,
        filterPluginSettings,
        filterWindowLayout,
        numFilterTypes
    };

    explicit Snapshot (SnapshotType::Type type);

    /** Shares a "snapshot" tree; any other tree is ignored and a new empty snapshot made instead. */
    Snapshot (const juce::ValueTree& tree, bool initialize);

    void initializeModel();

    SnapshotType::Type getType() const;

    /** Puts a tree where the child of the same type is, or appends it; the tree is not copied. */
    void setSnapshotData (const juce::ValueTree& tree);

    static juce::Identifier getSnapshotSlug (FilterType filter);
};
