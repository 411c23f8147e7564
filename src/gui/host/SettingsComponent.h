#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class World;

/** The content of the settings dialog: a list of pages on the left and the chosen page in a
    titled group on the right. A page lives only while it is shown; what it edits (the device
    manager, the known plug-ins) belongs to the world and stays.
*/
class SettingsComponent : public juce::Component
{
public:
    /** The pages' addresses. */
    static inline const juce::String applicationPage{ "settings://application" };
    static inline const juce::String devicesPage{ "settings://audioEngine" };
    static inline const juce::String pluginsPage{ "settings://midiDevices" };

    explicit SettingsComponent (World& world);
    ~SettingsComponent() override;

    /** Shows the page of that address in place of the current one, unless it already shows;
        an address without a page shows an empty page named "nil" under the title "None".
    */
    void setPage (const juce::String& address);

    class PageList;
    PageList& getPageList() noexcept { return *pageList; }
    juce::GroupComponent& getGroup() noexcept { return group; }
    juce::Component& getCurrentPage() noexcept { return *page; }

    void resized() override;

private:
    World& world;
    std::unique_ptr<PageList> pageList;
    juce::GroupComponent group;
    std::unique_ptr<juce::Component> page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsComponent)
};

/** The pages by name; choosing one shows it. */
class SettingsComponent::PageList : public juce::ListBox, private juce::ListBoxModel
{
public:
    explicit PageList (SettingsComponent& owner);
    ~PageList() override;

    /** Adds a row; a name or an address already listed is not added again. */
    void addPage (const juce::String& name, const juce::String& address);

    /** Selects the row of the address, or none when it has no row. */
    void showSelected (const juce::String& address);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::String getTooltipForRow (int row) override;

private:
    void choose (int row);

    SettingsComponent& owner;
    const juce::Font font{ 16.0f };
    juce::StringArray names, addresses;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageList)
};
