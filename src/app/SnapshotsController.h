#pragma once

#include <juce_data_structures/juce_data_structures.h>

class World;

/** Recalls global snapshots into the rack. */
class SnapshotsController
{
public:
    SnapshotsController();
    ~SnapshotsController();

    void initialize (World& world);

    /** Rebuilds the rack from a snapshot tree. */
    void loadSnapshot (const juce::ValueTree& snapshot);

private:
    World* world = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SnapshotsController)
};
