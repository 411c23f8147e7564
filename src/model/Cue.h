#pragma once

#include "model/DataModel.h"

/** One cue of a cue list: a name and the actions that triggering the cue performs, in order. */
class Cue : public DataModel
{
public:
    /** What an action does; stored as its text (recallGlobalSnapshot is "recallGlobalSnapshot"). */
    enum ActionType
    {
        recallGlobalSnapshot = 0,
        recallPluginSnapshot,
        changePluginGain,
        changeAudioGraph,
        sendMidiMessage,
        numActionTypes
    };

    /** One action of a cue. Only the recall of a global snapshot does something when triggered;
        the other kinds are kept and shown.
    */
    class Action : public DataModel
    {
    public:
        /** A new, empty "action" tree. */
        Action();

        /** Shares the tree. */
        explicit Action (const juce::ValueTree& tree);

        /** The kind its "type" names; a text that names none counts as recallGlobalSnapshot. */
        ActionType getType() const;

        /** The display name of the kind ("Recall Global Snapshot"). */
        juce::String getName() const override;

        /** The snapshot a recall names, as a UUID; the null UUID when it names none. */
        juce::Uuid getSnapshotId() const;
        void setSnapshotId (const juce::Uuid& uuid);

        static juce::Identifier getTypeSlug (ActionType type);
        static juce::String getDisplayName (ActionType type);
    };

    /** A new cue named "Cue" with no actions. */
    Cue();

    /** Shares the tree, without filling in what it lacks. */
    explicit Cue (const juce::ValueTree& tree);

    void initializeModel();

    /** A new action of that kind (a value out of range counts as recallGlobalSnapshot) that holds
        the data tree as its only child when the tree is valid. It is appended to the cue's
        actions; a cue without an "actions" child keeps nothing and the action stays on its own.
    */
    Action createAction (ActionType type, const juce::ValueTree& data);

    int getNumActions() const;
    juce::ValueTree getActionValueTree (int index) const;
};
