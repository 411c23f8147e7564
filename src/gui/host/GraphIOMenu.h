#pragma once

#include "engine/graph/GraphProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The menu that connects a channel of one node to a channel of another: one submenu per other
    node of the graph, holding its input channels, its output channels, or both.

    Item ids count from 1 across all submenus in the order the items were added, so that a chosen
    id leads back to one (node, port) pair.
*/
class GraphIOMenu : public juce::PopupMenu
{
public:
    enum Flags
    {
        showBoth = 0,
        showInputs = 1,
        showOutputs = 2
    };

    /** One item of the menu: a port of a node. */
    struct Entry
    {
        juce::uint32 nodeId = 0;
        juce::uint32 port = 0;
    };

    /** Builds the menu at once for every node of the graph except the given one. */
    GraphIOMenu (const GraphProcessor& graph, GraphNode::Ptr node, int flags);
    ~GraphIOMenu();

    /** The (node, port) of a chosen item id; false for 0 (dismissed) or an id the menu lacks. */
    bool getEntryForItem (int itemId, Entry& entry) const noexcept;

    int getNumEntries() const noexcept { return entries.size(); }

private:
    void buildFor (const GraphProcessor& graph);

    GraphNode::Ptr node;
    int flags = showBoth;
    juce::Array<Entry> entries;

    JUCE_LEAK_DETECTOR (GraphIOMenu)
};
