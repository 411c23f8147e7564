/*
 * Keeps the project's top-level children and its snapshot list: initializeModel creates the four
 * children, addSnapshot appends under "snapshots" and findSnapshot looks there by UUID text.
 */
#include "model/Project.h"
#include "model/CueSlugs.h"
#include "model/Tags.h"

Project::Project()
    : DataModel (identifier)
{
    initializeModel();
}

Project::Project (const juce::ValueTree& data)
    : DataModel (data)
{
}

bool Project::canAcceptData (const juce::ValueTree& data)
{
    return data.hasType (identifier);
}

juce::ValueTree Project::getDriversValueTree() const
{
    return objectData.getChildWithName (Tags::drivers);
}

void Project::initializeModel()
{
    for (const auto& type : { Tags::drivers, Tags::engine, Tags::snapshots, CueSlugs::cues })
        objectData.getOrCreateChildWithName (type, nullptr);
}

bool Project::addSnapshot (const Snapshot& snapshot)
{
    auto snapshots = objectData.getChildWithName (Tags::snapshots);

    if (! snapshots.isValid())
        return false;

    // A tree can have only one parent, so a snapshot already in a tree is copied; the returned
    // check confirms the append took.
    const auto tree = snapshot.node().getParent().isValid() ? snapshot.node().createCopy() : snapshot.node();
    snapshots.appendChild (tree, nullptr);
    return tree.getParent() == snapshots;
}

Snapshot Project::findSnapshot (const juce::Uuid& uuid) const
{
    const auto wanted = uuid.toDashedString();

    for (const auto& child : objectData.getChildWithName (Tags::snapshots))
        if (child[Tags::uuid].toString() == wanted)
            return Snapshot (child, true);

    return Snapshot (SnapshotType::global);
}
