/*
 * Wraps cue and action ValueTrees. A cue holds a name and an actions child, and each action stores
 * its kind as slug text in its type property. Conversions between ActionType, slug and display
 * name fall back to recallGlobalSnapshot for anything unknown.
 */
#include "model/Cue.h"
#include "model/CueSlugs.h"
#include "model/Slugs.h"

namespace
{
bool isActionType (int value)
{
    // True for 0 to 4, the five real kinds; numActionTypes itself and negative values fail.
    return juce::isPositiveAndBelow (value, (int) Cue::numActionTypes);
}
} // namespace

Cue::Action::Action()
    : DataModel (CueSlugs::action)
{
}

Cue::Action::Action (const juce::ValueTree& tree)
    : DataModel (tree)
{
}

juce::Identifier Cue::Action::getTypeSlug (ActionType type)
{
    static const juce::Identifier slugs[] = { CueSlugs::recallGlobalSnapshot, CueSlugs::recallPluginSnapshot, CueSlugs::changePluginGain,
                                              CueSlugs::changeAudioGraph, CueSlugs::sendMidiMessage };
    // Both tables follow the enum's order, so a valid type indexes them directly; type 7 yields
    // the recallGlobalSnapshot entry.
    return slugs[isActionType (type) ? type : recallGlobalSnapshot];
}

juce::String Cue::Action::getDisplayName (ActionType type)
{
    static const char* const names[] = { "Recall Global Snapshot", "Recall Plugin Snapshot", "Change Plugin Gain",
                                         "Change Audio Graph", "Send MIDI Message" };
    return names[isActionType (type) ? type : recallGlobalSnapshot];
}

Cue::ActionType Cue::Action::getType() const
{
    const auto text = objectData[Vornel::Slugs::type].toString();

    for (int i = 0; i < numActionTypes; ++i)
        if (text == getTypeSlug (static_cast<ActionType> (i)).toString())
            return static_cast<ActionType> (i);

    return recallGlobalSnapshot;
}

juce::String Cue::Action::getName() const
{
    return getDisplayName (getType());
}

juce::Uuid Cue::Action::getSnapshotId() const
{
    const auto text = objectData[CueSlugs::snapshotId].toString();
    // Empty text gives the null UUID; anything else goes through parseUuid.
    return text.isEmpty() ? juce::Uuid::null() : DataModel::parseUuid (text);
}

void Cue::Action::setSnapshotId (const juce::Uuid& uuid)
{
    // Stored as dashed text, which getSnapshotId reads back through parseUuid.
    objectData.setProperty (CueSlugs::snapshotId, uuid.toDashedString(), nullptr);
}

//==============================================================================
Cue::Cue()
    : DataModel (CueSlugs::cue)
{
    initializeModel();
}

Cue::Cue (const juce::ValueTree& tree)
    : DataModel (tree)
{
}

void Cue::initializeModel()
{
    // A model built on an invalid tree is left as it is.
    if (! objectData.isValid())
        return;

    stabilizePropertyString (Vornel::Slugs::name, "Cue");
    objectData.getOrCreateChildWithName (CueSlugs::actions, nullptr);
}

Cue::Action Cue::createAction (ActionType type, const juce::ValueTree& data)
{
    Action action;
    auto tree = action.node();
    tree.setProperty (Vornel::Slugs::type, Action::getTypeSlug (type).toString(), nullptr);

    // A data tree that already has a parent is copied, so it stays where it is rather than being
    // moved here.
    if (data.isValid())
        tree.appendChild (data.getParent().isValid() ? data.createCopy() : data, nullptr);

    if (auto actions = objectData.getChildWithName (CueSlugs::actions); actions.isValid())
        actions.appendChild (tree, nullptr);

    return action;
}

int Cue::getNumActions() const
{
    // Without an actions child, the invalid tree reports zero children.
    return objectData.getChildWithName (CueSlugs::actions).getNumChildren();
}

juce::ValueTree Cue::getActionValueTree (int index) const
{
    return objectData.getChildWithName (CueSlugs::actions).getChild (index);
}
