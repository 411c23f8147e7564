/*
 * Forwards each snapshot recall to the owning application controller; it keeps no state of its
 * own, and initialize does nothing.
 */
#include "app/SnapshotsController.h"
#include "app/ApplicationController.h"

SnapshotsController::SnapshotsController (ApplicationController& o)
    : owner (o)
{
}

SnapshotsController::~SnapshotsController() = default;

void SnapshotsController::initialize (World&) {}

void SnapshotsController::loadSnapshot (const Snapshot& snapshot, const juce::Array<Snapshot::FilterType>& filters)
{
    owner.loadSnapshot (snapshot, filters);
}

void SnapshotsController::loadSnapshotFile (const juce::File& file, const juce::Array<Snapshot::FilterType>& filters)
{
    owner.loadSnapshotFile (file, filters);
}
