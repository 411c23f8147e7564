#pragma once

#include "model/Cue.h"

/** The project's cues, in the order they are played. */
class CueList : public DataModel
{
public:
    /** A new, empty "cues" tree. */
    CueList();

    /** Shares the tree. */
    explicit CueList (const juce::ValueTree& tree);

    /** A new cue named "Cue", appended; the model shares the appended tree. */
    Cue createCue();

    /** The cue at that index, as stored (an invalid tree out of range). */
    Cue getCue (int index) const;
    int getNumCues() const;
};
