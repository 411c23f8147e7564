#pragma once

#include "gui/host/EffectsRackTree.h"
#include "gui/look/MediumButton.h"
#include "gui/look/SmallButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The rack panel: the effects tree and the buttons that insert plug-ins, add groups and remove
    what is selected. Rows are dragged within the panel, so it is their drag container.
*/
class EffectsRackComponent : public juce::Component,
                             public juce::DragAndDropContainer
{
public:
    /** Without a controller the panel uses the one of the view it is shown in. */
    explicit EffectsRackComponent (ApplicationController* controller = nullptr);
    ~EffectsRackComponent() override;

    EffectsRackTree& getTree() noexcept { return tree; }

    /** The workspace shown, with its openness saved into it; invalid when none is shown. */
    juce::ValueTree getWorkspace();

    /** Shows this workspace (shared, not copied) with its openness. Never reorders the engine. */
    void restoreWorkspace (const juce::ValueTree& workspace);

    /** The "+" button: a menu of the known plug-ins by manufacturer; the choice is inserted. */
    void launchPluginsMenu();

    /** The menu launchPluginsMenu shows, and what a result of it inserts. */
    juce::PopupMenu createPluginsMenu();
    void pluginsMenuFinished (int result);

    /** Adds the plug-in to the engine and an entry for it to the closest group; instruments are
        refused with a warning. The new node, or null.
    */
    GraphNode::Ptr insertPlugin (const juce::PluginDescription& description);

    /** The "Add Group" button: a "New Group" after the selected plug-in, else at the group's end. */
    void addGroup();

    /** The "-" button: the selected entries and every plug-in inside the selected groups leave
        the rack and the engine, their windows closed first.
    */
    void removeSelected();

    void resized() override;

private:
    SmallButton removeButton{ "removePluginButton" };
    SmallButton insertButton{ "insertPluginButton" };
    EffectsRackTree tree;
    MediumButton groupButton{ "Add Group" };
    juce::Array<juce::PluginDescription> menuTypes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsRackComponent)
};
