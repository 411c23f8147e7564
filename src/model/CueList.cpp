/*
 * The cues are the list tree's direct children, in order; createCue appends a newly initialised
 * cue, and getCue wraps a child without initialising it.
 */
#include "model/CueList.h"
#include "model/CueSlugs.h"

CueList::CueList()
    : DataModel (CueSlugs::cues)
{
}

CueList::CueList (const juce::ValueTree& tree)
    : DataModel (tree)
{
}

Cue CueList::createCue()
{
    Cue cue;
    objectData.appendChild (cue.node(), nullptr);
    return cue;
}

Cue CueList::getCue (int index) const
{
    return Cue (objectData.getChild (index));
}

int CueList::getNumCues() const
{
    return objectData.getNumChildren();
}
