/*
 * Builds a popup menu once, at construction, that lists every other node's audio channels as
 * items. An array filled in step with the items maps a chosen item id back to that node and port.
 */
#include "gui/host/GraphIOMenu.h"

GraphIOMenu::GraphIOMenu (const GraphProcessor& graph, GraphNode::Ptr forNode, int menuFlags)
    : node (std::move (forNode))
    , flags (menuFlags)
{
    buildFor (graph);
}

GraphIOMenu::~GraphIOMenu() = default;

void GraphIOMenu::buildFor (const GraphProcessor& graph)
{
    // No flag means both directions.
    const bool offerInputs = flags == showBoth || (flags & showInputs) != 0;
    const bool offerOutputs = flags == showBoth || (flags & showOutputs) != 0;

    for (int i = 0; i < graph.getNumNodes(); ++i)
    {
        auto* other = graph.getNode (i);

        // Skips the node the menu is for and any node without a processor.
        if (other == nullptr || other == node.get() || other->getProcessor() == nullptr)
            continue;

        auto& processor = *other->getProcessor();
        juce::PopupMenu submenu;

        const auto addItems = [&] (bool inputs)
        {
            const auto count = inputs ? other->getNumAudioInputs() : other->getNumAudioOutputs();

            for (int channel = 0; channel < count; ++channel)
            {
                // The entry's index plus one is the id of the item just added. For example, the
                // third channel added anywhere in the menu gets id 3, which getEntryForItem turns
                // back into index 2.
                entries.add ({ other->nodeId, Vornel::Processor::getPortForAudioChannel (processor, channel, inputs) });
                submenu.addItem (entries.size(), (inputs ? "Input " : "Output ") + juce::String (channel + 1));
            }
        };

        if (offerInputs)
            addItems (true);

        if (offerOutputs)
            addItems (false);

        addSubMenu (processor.getName(), submenu);
    }
}

bool GraphIOMenu::getEntryForItem (int itemId, Entry& entry) const noexcept
{
    if (itemId < 1 || itemId > entries.size())
        return false;

    entry = entries.getReference (itemId - 1);
    return true;
}
