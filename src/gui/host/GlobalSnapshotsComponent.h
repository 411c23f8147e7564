#pragma once

#include "gui/host/GlobalSnapshotsList.h"
#include "gui/host/SnapshotPluginsList.h"
#include "model/Snapshot.h"

#include <array>

/** Where the user manages the project's global snapshots: create one from the rack, update,
    rename or delete the selected one, recall one with a double-click, and choose, under
    "Options", which aspects a recall brings back. It is the drag container of its list, whose
    rows can be dropped on a cue list.
*/
class GlobalSnapshotsComponent : public juce::Component,
                                 public juce::DragAndDropContainer,
                                 private juce::Button::Listener
{
public:
    GlobalSnapshotsComponent();
    ~GlobalSnapshotsComponent() override;

    void setProject (const Project& project);

    /** The filters a recall passes on: one per toggle that is off among "Plugin settings",
        "Bypass state" and "Window layout".
    */
    void getToggledFilters (juce::Array<Snapshot::FilterType>& filters) const;

    bool isFilterToggled (Snapshot::FilterType filter) const;

    /** Sets the toggle without notifying. */
    void setFilterToggled (Snapshot::FilterType filter, bool on);

    void setOptionsVisible (bool visible);
    bool areOptionsVisible() const noexcept { return optionsVisible; }

    /** Shows or hides the options and sizes the component to match; the height stays. */
    void stabilizeComponents();

    /** Fills the plug-ins list from the snapshot (empty for an invalid tree). */
    void showPluginsOf (const juce::ValueTree& snapshot);

    GlobalSnapshotsList& getSnapshotsList() noexcept { return snapshotsList; }
    SnapshotPluginsList& getPluginsList() noexcept { return pluginsList; }
    juce::Button& getCreateButton() noexcept { return createButton; }
    juce::Button& getUpdateButton() noexcept { return updateButton; }
    juce::Button& getRenameButton() noexcept { return renameButton; }
    juce::Button& getDeleteButton() noexcept { return deleteButton; }
    juce::Button& getOptionsButton() noexcept { return optionsButton; }
    /** The toggle of a filter type; null for a value that names none. */
    juce::Button* getFilterToggle (Snapshot::FilterType filter) const;

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void createSnapshot();
    void updateSelectedSnapshot();
    void renameSelectedSnapshot();

    GlobalSnapshotsList snapshotsList{ *this };
    SnapshotPluginsList pluginsList;
    juce::Label pluginsLabel{ "PluginsLabel", "Plugins:" };
    juce::Label filterLabel{ {}, "Filter:" };
    juce::TextButton createButton{ "createButton" };
    juce::TextButton updateButton{ "updateButton" };
    juce::TextButton renameButton{ "renameButton" };
    juce::TextButton deleteButton{ "deleteButton" };
    juce::TextButton optionsButton{ "optionsButton" };
    juce::ToggleButton pluginSettingsToggle{ "pluginSettingsToggle" };
    juce::ToggleButton bypassToggle{ "bypassToggle" };
    juce::ToggleButton pluginGainToggle{ "pluginGainToggle" };
    juce::ToggleButton audioPatchToggle{ "audioPatchToggle" };
    juce::ToggleButton windowLayoutToggle{ "windowLayoutToggle" };
    std::array<juce::ToggleButton*, Snapshot::numFilterTypes> filterToggles{};
    bool optionsVisible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSnapshotsComponent)
};
