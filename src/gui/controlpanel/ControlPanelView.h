#pragma once

#include "app/BaseViewComponent.h"
#include "gui/look/ControlPanelPage.h"
#include "gui/controlpanel/ControlPanelTabButton.h"
#include "gui/controlpanel/CpanelStatusBar.h"
#include "gui/controlpanel/DriversCombobox.h"

/** The content of the control-panel window: the product selector and the tabs on top, one page
    below them, the status bar at the bottom. While the project has no driver, the
    device-not-available page stands in for whatever page was asked for, and that page comes back
    when a driver arrives.
*/
class ControlPanelView : public BaseViewComponent, private juce::ComboBox::Listener, private juce::Button::Listener, private juce::ValueTree::Listener
{
public:
    /** Whether the ASIO tab is offered; not on this platform. */
    static constexpr bool showsAsioTab = false;

    explicit ControlPanelView (ApplicationController* controller);
    ~ControlPanelView() override;

    /** Shows the page the name asks for ("mixer", "devices", "settings", "asio", "info"); a name
        naming none leaves the shown page in place; "menu" opens the main menu instead.
    */
    void setPage (const juce::String& pageName);

    /** Lights this tab alone (unless it is the menu's) and shows its page. */
    void updateToggleStates (ControlPanelTabButton* button);

    /** Listens to the controller's current project from now on; a replaced project is followed
        here even when nothing else about the view needs to change.
    */
    void followCurrentProject();

    juce::ValueTree createState() override;
    void restoreState (const juce::ValueTree& state) override;
    void stabilizeComponents() override;

    ControlPanelPage* getCurrentPage() const noexcept { return currentPage.get(); }
    DriversCombobox& getDriversCombobox() noexcept { return driversCombobox; }
    CpanelStatusBar& getStatusBar() noexcept { return statusBar; }
    ControlPanelTabButton* getTabButton (const juce::String& name) const;
    const juce::ValueTree& getViewState() const noexcept { return viewState; }

    void resized() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

protected:
    /** The page for a page name other than the menu, or null when there is none for it. The
        pages are made here as they come; a name whose page does not exist yet gets none.
    */
    virtual std::unique_ptr<ControlPanelPage> createPage (const juce::String& pageName);

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int) override;

    bool projectHasDrivers() const;
    void showMenu();
    void removeCurrentPage (bool letItSaveState);
    void showDeviceNotAvailablePage (const juce::String& pageName);
    juce::String getToggledButtonName() const;

    juce::ValueTree driver, drivers, project;
    juce::String rememberedPageName;
    juce::Image logo;
    std::unique_ptr<juce::Drawable> background, topbar;
    std::unique_ptr<ControlPanelPage> currentPage;
    DriversCombobox driversCombobox;
    juce::OwnedArray<ControlPanelTabButton> tabButtons;
    juce::Array<ControlPanelTabButton*> tabRow;
    juce::ValueTree viewState;
    CpanelStatusBar statusBar;
    int stabilizing = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanelView)
};
