/*
 * Lists the nodes of a snapshot's graph. setSnapshot keeps only the graph's nodes tree and
 * refreshes the list, and each row looks up its node's plug-in name while it paints.
 */
#include "gui/host/SnapshotPluginsList.h"

#include "gui/look/ViewHelpers.h"
#include "model/Slugs.h"
#include "model/Tags.h"

SnapshotPluginsList::SnapshotPluginsList()
    : juce::ListBox ("Filters")
{
    // The model part of this object exists only once the list box is built.
    setModel (this);
}

SnapshotPluginsList::~SnapshotPluginsList()
{
    setModel (nullptr);
}

void SnapshotPluginsList::setSnapshot (const juce::ValueTree& snapshot)
{
    // A missing graph or nodes child yields an invalid tree with no children, so the list shows no
    // rows.
    nodes = snapshot.getChildWithName (Vornel::Slugs::graph).getChildWithName (Tags::nodes);
    updateContent();
    repaint();
}

juce::String SnapshotPluginsList::getPluginName (int row) const
{
    // An out-of-range row gives an invalid tree, whose property reads as empty.
    return nodes.getChild (row).getChildWithName (Tags::plugin)[Vornel::Slugs::name].toString();
}

int SnapshotPluginsList::getNumRows()
{
    return nodes.getNumChildren();
}

void SnapshotPluginsList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    ViewHelpers::drawBasicTextRow (getPluginName (row), g, width, height, selected);
}
