/*
 * Runs the control-panel window: a driver selector and picture tabs on top, one page below them,
 * and a status bar at the bottom. Tab clicks go through updateToggleStates to setPage, which swaps
 * the page and moves its settings through the shared viewState tree. Changes to the project tree
 * and to the selector call stabilizeComponents. It refills the selector and either brings a real
 * page back or shows the device-not-available page, holding the wanted page name in
 * rememberedPageName meanwhile. The stabilizing counter keeps restoreState and stabilizeComponents
 * from calling each other without end.
 */
#include "gui/controlpanel/ControlPanelView.h"

#include "app/ApplicationController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "gui/controlpanel/AsioControlPanelPage.h"
#include "gui/controlpanel/DeviceNotAvailableControlPanelPage.h"
#include "gui/controlpanel/DevicesControlPanelPage.h"
#include "gui/controlpanel/HamburgerMenu.h"
#include "gui/controlpanel/InfoControlPanelPage.h"
#include "gui/controlpanel/SettingsControlPanelPage.h"
#include "gui/look/Resources.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "model/Tags.h"

namespace
{
// The type of every state tree this view makes, and the only type restoreState accepts.
const juce::Identifier controlPanelViewType ("controlPanelView");
const juce::Identifier currentPageProperty ("currentPage");

constexpr int statusBarHeight = 18;
} // namespace

ControlPanelView::ControlPanelView (ApplicationController* c)
    : BaseViewComponent (c)
    , viewState (controlPanelViewType)
{
    // A placeholder until the first stabilization fills the selector with the drivers; the
    // window stabilizes only once a device is there, so it says what an empty selector says.
    driversCombobox.addItem ("(disconnected)", 1);
    driversCombobox.setItemEnabled (1, false);
    driversCombobox.addListener (this);
    addAndMakeVisible (driversCombobox);

    struct Tab
    {
        const char* name;
        int id;
        const char* text;
    };

    // This order is the order of tabButtons, which restoreState searches from the end and
    // getToggledButtonName from the start.
    for (const auto& tab : { Tab{ "mixerButton", ControlPanelPage::mixer, "Mixer" },
                             Tab{ "devicesButton", ControlPanelPage::devices, "Devices" },
                             Tab{ "asioButton", ControlPanelPage::asio, "ASIO" },
                             Tab{ "settingsButton", ControlPanelPage::settings, "Settings" },
                             Tab{ "infoButton", ControlPanelPage::info, "Info" },
                             Tab{ "menuButton", ControlPanelPage::menu, "=" } })
    {
        auto* button = tabButtons.add (std::make_unique<ControlPanelTabButton> (tab.name, tab.id, tab.text));
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // The ASIO tab is built but kept out of tabRow, so resized never places it.
    auto* asioButton = getTabButton ("asioButton");
    asioButton->setVisible (showsAsioTab);

    // tabRow holds the placed tabs from left to right; the mixer tab comes first, and resized and
    // paint take its height for the top bar.
    for (const auto* name : { "mixerButton", "devicesButton", "settingsButton", "infoButton", "menuButton" })
        tabRow.add (getTabButton (name));

    background = Resources::createBackgroundDrawable();
    topbar = Resources::createTopbarDrawable();
    logo = Resources::getImage ("orvisk_logo");

    addAndMakeVisible (statusBar);
    setSize (484, 514);

    getTabButton ("mixerButton")->setToggleState (true, juce::dontSendNotification);
    // With no drivers yet, or with no controller, this shows the device-not-available page under
    // the name "mixer".
    setPage ("mixer");

    if (auto* controller = getApplicationController())
    {
        driver = controller->getCurrentDriver().node();

        // Until the first stabilization the bar shows the driver the panel starts with.
        statusBar.setDevice (Driver (driver, false));
    }

    followCurrentProject();
}

ControlPanelView::~ControlPanelView()
{
    project.removeListener (this);
    driversCombobox.removeListener (this);

    for (auto* button : tabButtons)
        button->removeListener (this);
}

// A linear search by component name that returns null for a name no tab has.
ControlPanelTabButton* ControlPanelView::getTabButton (const juce::String& name) const
{
    for (auto* button : tabButtons)
        if (button->getName() == name)
            return button;

    return nullptr;
}

bool ControlPanelView::projectHasDrivers() const
{
    auto* controller = getApplicationController();
    // True only when there is a controller whose current project has at least one child under its
    // drivers tree.
    return controller != nullptr && controller->getCurrentProject().getDriversValueTree().getNumChildren() > 0;
}

void ControlPanelView::followCurrentProject()
{
    auto* controller = getApplicationController();

    if (controller == nullptr)
        return;

    // Only the project tree is listened to: it hears its "drivers" subtree too, and a second
    // listener there would hear every change twice. A replaced project is followed here.
    const auto newProject = controller->getCurrentProject().node();

    // Comparing the nodes avoids removing and adding the same listener on every stabilization.
    if (newProject != project)
    {
        project.removeListener (this);
        project = newProject;
        project.addListener (this);
    }

    // Read again on every call, since the drivers subtree may be added after the project was first
    // seen. Until then the tree is invalid and reports no children.
    drivers = project.getChildWithName (Tags::drivers);
}

//==============================================================================
std::unique_ptr<ControlPanelPage> ControlPanelView::createPage (const juce::String& pageName)
{
    // A page is chosen by the first of "mixer", "devices", "settings", "asio" and "info" its
    // name contains; any other name gets none.
    if (pageName.contains ("mixer"))
        return std::make_unique<MixerControlPanelPage>();

    // Tab names such as "devicesButton" land here, since the match is by substring.
    if (pageName.contains ("devices"))
        return std::make_unique<DevicesControlPanelPage>();

    if (pageName.contains ("settings"))
        return std::make_unique<SettingsControlPanelPage>();

    if (pageName.contains ("asio"))
        return std::make_unique<AsioControlPanelPage>();

    if (pageName.contains ("info"))
        return std::make_unique<InfoControlPanelPage>();

    return nullptr;
}

void ControlPanelView::showMenu()
{
    // The menu lives while it is shown; its choice comes back after this returns.
    auto menu = std::make_shared<HamburgerMenu> (getApplicationController());
    menu->showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [menu] (int result)
                         { menu->handleResult (result); });
}

void ControlPanelView::setPage (const juce::String& pageName)
{
    // Checked first, so "menuButton" never reaches createPage and never replaces the shown page.
    if (pageName.contains ("menu"))
    {
        showMenu();
        return;
    }

    std::unique_ptr<ControlPanelPage> page;

    if (! projectHasDrivers())
        page = std::make_unique<DeviceNotAvailableControlPanelPage>();
    else
        page = createPage (pageName);

    // An unknown name returns before the old page is touched, so that page stays shown and its
    // state is not saved.
    if (page == nullptr)
        return;

    page->setName (pageName);

    // Taking the old page out first lets it save into viewState and leave the component tree
    // before the new page restores from that same tree.
    auto oldPage = std::move (currentPage);

    if (oldPage != nullptr)
    {
        oldPage->saveState (viewState);
        oldPage->aboutToHide();
        removeChildComponent (oldPage.get());
    }

    currentPage = std::move (page);
    addAndMakeVisible (*currentPage);
    // aboutToShow runs before restoreState, so a page builds its contents before its saved
    // settings are applied.
    currentPage->aboutToShow();
    currentPage->restoreState (viewState);
    resized();
    // The old page is destroyed only after the new one is in place and laid out.
    oldPage.reset();
}

void ControlPanelView::showDeviceNotAvailablePage (const juce::String& pageName)
{
    auto oldPage = std::move (currentPage);

    if (oldPage != nullptr)
    {
        // The page it replaces keeps its state for when it comes back.
        if (dynamic_cast<DeviceNotAvailableControlPanelPage*> (oldPage.get()) == nullptr)
        {
            oldPage->saveState (viewState);
            oldPage->aboutToHide();
        }

        removeChildComponent (oldPage.get());
    }

    currentPage = std::make_unique<DeviceNotAvailableControlPanelPage>();
    currentPage->setName (pageName);
    addAndMakeVisible (*currentPage);
    currentPage->aboutToShow();
    resized();
}

void ControlPanelView::updateToggleStates (ControlPanelTabButton* button)
{
    // A clicked button that is not a ControlPanelTabButton arrives here as null from the
    // dynamic_cast and is ignored.
    if (button == nullptr)
        return;

    // The menu tab opens a menu and lights nothing, so the tab of the shown page stays lit.
    if (! button->getName().contains ("menu"))
    {
        for (auto* b : tabButtons)
            b->setToggleState (false, juce::dontSendNotification);

        button->setToggleState (true, juce::dontSendNotification);
    }

    setPage (button->getName());
}

// Gives the first lit tab in constructor order, or an empty string when none is lit.
juce::String ControlPanelView::getToggledButtonName() const
{
    for (auto* button : tabButtons)
        if (button->getToggleState())
            return button->getName();

    return {};
}

//==============================================================================
juce::ValueTree ControlPanelView::createState()
{
    juce::ValueTree state (controlPanelViewType);

    if (currentPage != nullptr)
        currentPage->saveState (state);

    // Stores the button name, such as "devicesButton", which restoreState later matches by
    // substring.
    if (const auto toggled = getToggledButtonName(); toggled.isNotEmpty())
        state.setProperty (currentPageProperty, toggled, nullptr);

    // The view keeps its own copy: the tree handed out goes into the window manager's state.
    viewState = state.createCopy();
    return state;
}

void ControlPanelView::restoreState (const juce::ValueTree& state)
{
    // A tree of any other type is ignored entirely, and viewState is left as it was.
    if (! state.hasType (controlPanelViewType))
        return;

    // An empty name would match every tab, the menu's first.
    if (const auto page = state[currentPageProperty].toString(); page.isNotEmpty())
    {
        // Searched from the last tab to the first. A saved "asioButton" lights and shows the ASIO
        // page even though its tab is hidden.
        for (int i = tabButtons.size(); --i >= 0;)
        {
            if (tabButtons[i]->getName().contains (page))
            {
                // The page is switched before viewState takes the incoming tree, so setPage
                // restores it from the old tree; the incoming settings reach it in the
                // stabilization below.
                updateToggleStates (tabButtons[i]);
                break;
            }
        }
    }

    viewState = state.createCopy();

    // Stabilizing may come back here when no page is shown; it must not go round again.
    if (stabilizing == 0)
        stabilizeComponents();
}

void ControlPanelView::stabilizeComponents()
{
    auto* controller = getApplicationController();

    if (controller == nullptr)
        return;

    // The counter goes up for the length of this call and back down when it returns, so a
    // restoreState reached from inside sees it above zero.
    const juce::ScopedValueSetter<int> nesting (stabilizing, stabilizing + 1);

    followCurrentProject();
    // Read again each time, since the selector may just have switched the controller's current
    // driver.
    driver = controller->getCurrentDriver().node();
    statusBar.setDevice (Driver (driver, false));
    // Cleared without notification, so refilling the selector does not call comboBoxChanged and
    // come back into this method.
    driversCombobox.clear (juce::dontSendNotification);

    if (drivers.getNumChildren() > 0)
    {
        driversCombobox.addDevices (drivers);
        // The selection is also made without notification, for the same reason.
        driversCombobox.selectDriver (controller->getWorld().getSettings().getCurrentDevice(), juce::dontSendNotification);

        // The name is taken and then cleared, so it is used only once.
        auto pageName = rememberedPageName;
        rememberedPageName.clear();

        // The stand-in never stays once a driver is there, whether or not a page was remembered.
        if (dynamic_cast<DeviceNotAvailableControlPanelPage*> (currentPage.get()) != nullptr)
        {
            if (pageName.isEmpty())
                pageName = currentPage->getName();

            removeChildComponent (currentPage.get());
            currentPage.reset();
        }

        // A real page that stayed is shown again with viewState, so it picks up a tree that
        // restoreState has just set.
        if (currentPage != nullptr)
        {
            currentPage->aboutToShow();
            currentPage->restoreState (viewState);
        }
        else if (pageName.isNotEmpty())
        {
            setPage (pageName);
        }
        else
        {
            // With no page and no name, restoreState lights the saved tab and shows its page; the
            // counter stops it from calling back here.
            restoreState (viewState);
        }
    }
    else
    {
        if (currentPage != nullptr)
            rememberedPageName = currentPage->getName();
        else if (rememberedPageName.isEmpty())
            rememberedPageName = getToggledButtonName();

        showDeviceNotAvailablePage (rememberedPageName);
    }

    resized();
    repaint();
}

//==============================================================================
void ControlPanelView::comboBoxChanged (juce::ComboBox*)
{
    // The controller switches drivers first, so stabilizeComponents reads the new one.
    if (auto* controller = getApplicationController())
        controller->selectDriver (driversCombobox.getSelectedDriver());

    stabilizeComponents();
}

void ControlPanelView::buttonClicked (juce::Button* button)
{
    updateToggleStates (dynamic_cast<ControlPanelTabButton*> (button));
}

void ControlPanelView::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only the driver's streaming-state name and a device's streaming flag trigger a rebuild. The
    // sample rate and the streaming-state text reach the status bar through its own Values.
    if ((property == Tags::streamingStateName && tree.hasType (Tags::driver)) || (property == Tags::streaming && tree.hasType (Tags::device)))
        stabilizeComponents();
}

void ControlPanelView::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (child.hasType (Tags::drivers) && parent == project)
    {
        if (currentPage != nullptr)
            setPage (rememberedPageName.isNotEmpty() ? rememberedPageName : juce::String ("mixer"));

        stabilizeComponents();
    }
    else if (child.hasType (Tags::devices) && parent.hasType (Tags::driver))
    {
        // The page is made again for the new devices.
        if (currentPage != nullptr)
            setPage (juce::String (currentPage->getName()));
    }
    else if ((child.hasType (Tags::driver) && parent.hasType (Tags::drivers)) || (child.hasType (Tags::pins) && parent.hasType (Tags::device)))
    {
        // A driver added under drivers, or pins added under a device, only needs the selector and
        // the page state redone.
        stabilizeComponents();
    }
}

void ControlPanelView::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (child.hasType (Tags::driver) && parent.hasType (Tags::drivers))
        stabilizeComponents();
}

//==============================================================================
void ControlPanelView::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The tabs from the right edge leftwards, as many as fit.
    auto x = w;

    // Example: at width 484 with four tabs 100 wide and a menu tab 30 wide, the menu goes to x 454
    // and the tabs to 354, 254, 154 and 54. A tab that would start left of 0, and every tab before
    // it, keeps its old place.
    for (int i = tabRow.size(); --i >= 0;)
    {
        auto* button = tabRow[i];
        x -= button->getWidth();

        if (x < 0)
            break;

        button->setBounds (x, 1, button->getWidth(), button->getHeight());
    }

    auto* mixerButton = tabRow.getFirst();
    // The mixer tab's height plus 2, the same top-bar height that paint uses.
    const auto topHeight = mixerButton->getHeight() + 2;
    // The selector fills the space left of the mixer tab, up to 180 wide; in the example above it
    // gets 54.
    driversCombobox.setBounds (0, 1, juce::jmin (mixerButton->getX(), 180), driversCombobox.getHeight());

    // The status bar keeps its place even when no page is shown.
    auto area = juce::Rectangle<int> (0, topHeight, w, juce::jmax (0, h - topHeight)).reduced (4, 0);
    statusBar.setBounds (area.removeFromBottom (statusBarHeight));

    if (currentPage != nullptr)
        currentPage->setBounds (area);
}

void ControlPanelView::paint (juce::Graphics& g)
{
    const auto topHeight = (float) (tabRow.getFirst()->getHeight() + 2);
    const auto w = (float) getWidth();

    // The background stretches over everything below the top bar, and the top-bar drawable over
    // the bar; either is skipped when it is null.
    if (background != nullptr)
        background->drawWithin (g, { 0.0f, topHeight, w, (float) getHeight() }, juce::RectanglePlacement::stretchToFit, 1.0f);

    if (topbar != nullptr)
        topbar->drawWithin (g, { 0.0f, 0.0f, w, topHeight }, juce::RectanglePlacement::stretchToFit, 1.0f);
}

void ControlPanelView::paintOverChildren (juce::Graphics& g)
{
    if (! logo.isValid())
        return;

    // Drawn at half the picture's size, 12 px from the left, with its bottom 24 px above the
    // view's. Because it is drawn over the children, it sits above the page and the status bar.
    const auto lw = logo.getWidth() / 2;
    const auto lh = logo.getHeight() / 2;
    g.setOpacity (0.9f);
    g.drawImage (logo, 12, getHeight() - lh - 24, lw, lh, 0, 0, logo.getWidth(), logo.getHeight());
}
