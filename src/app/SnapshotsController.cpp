#include "app/SnapshotsController.h"

SnapshotsController::SnapshotsController() = default;
SnapshotsController::~SnapshotsController() = default;

void SnapshotsController::initialize (World& w)
{
    world = &w;
}

void SnapshotsController::loadSnapshot (const juce::ValueTree&)
{
}
