#pragma once

#include "model/Snapshot.h"

class ApplicationController;
class World;

/** What the global snapshots window recalls through: the application controller's recall, which
    reaches the engine, the rack and the windows at once.
*/
class SnapshotsController
{
public:
    explicit SnapshotsController (ApplicationController& owner);
    ~SnapshotsController();

    void initialize (World& world);

    void loadSnapshot (const Snapshot& snapshot, const juce::Array<Snapshot::FilterType>& filters);
    void loadSnapshotFile (const juce::File& file, const juce::Array<Snapshot::FilterType>& filters);

    ApplicationController& getOwner() const noexcept { return owner; }

private:
    ApplicationController& owner;

    JUCE_DECLARE_NON_COPYABLE (SnapshotsController)
};
