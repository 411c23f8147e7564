#pragma once

#include "model/DataModel.h"
#include "model/Snapshot.h"

/** The root of everything the user sets: drivers, the engine, snapshots and cues. */
class Project : public DataModel
{
public:
    static inline const juce::Identifier identifier{ "cpanel" };

    Project();
    explicit Project (const juce::ValueTree& data);
    Project (const Project&) = default;
    Project& operator= (const Project&) = default;

    bool canAcceptData (const juce::ValueTree& data) override;

    juce::ValueTree getDriversValueTree() const;

    /** Appends the snapshot (a copy when it already has a parent) to "snapshots". */
    bool addSnapshot (const Snapshot& snapshot);

    /** The first snapshot with this UUID, or a new empty one. */
    Snapshot findSnapshot (const juce::Uuid& uuid) const;

    void initializeModel();
};
