/*
 * Builds the settings dialog's content: a PageList of three rows beside a group that frames the
 * current page. Choosing a row, by click or by keys, calls setPage. setPage builds a fresh page
 * for the address, gives it the old page's bounds, replaces the old page with it, and has the list
 * select the matching row. The first page is a placeholder named "new component", so the
 * constructor's setPage always builds the Application page.
 */
#include "gui/host/SettingsComponent.h"

#include "gui/host/DeviceSettingsPage.h"
#include "gui/host/PluginSettingsPage.h"

SettingsComponent::SettingsComponent (World& w)
    : world (w)
    , pageList (std::make_unique<PageList> (*this))
    , page (std::make_unique<juce::Component> ("new component"))
{
    setName ("Preferences"); // the dialog's title

    addAndMakeVisible (*pageList);
    group.setText ("group");
    group.setColour (juce::GroupComponent::outlineColourId, juce::Colour (0x66666666));
    group.setColour (juce::GroupComponent::textColourId, juce::Colour (0xffeeeeee));
    addAndMakeVisible (group);
    addAndMakeVisible (*page);

    // Growing from zero size runs resized, so the placeholder has its layout bounds before setPage
    // copies them.
    setSize (600, 500);

    pageList->addPage ("Application", applicationPage);
    pageList->addPage ("Devices", devicesPage);
    pageList->addPage ("Plugins", pluginsPage);
    setPage (applicationPage);
}

SettingsComponent::~SettingsComponent() = default;

void SettingsComponent::setPage (const juce::String& address)
{
    // Choosing the shown address again rebuilds nothing, so the page keeps its edits. When
    // selecting the row leads back here through selectedRowsChanged, the address matches and the
    // call ends.
    if (page->getName() != address)
    {
        // resized does not run for the swap, so the new page takes the old page's bounds.
        const auto bounds = page->getBounds();
        std::unique_ptr<juce::Component> next;

        if (address == applicationPage)
        {
            group.setText ("Application");
            next = std::make_unique<juce::Component> (address);
        }
        else if (address == devicesPage)
        {
            group.setText ("Audio");
            next = std::make_unique<DeviceSettingsPage> (world);
            next->setName (address);
        }
        else if (address == pluginsPage)
        {
            group.setText ("Audio");
            next = std::make_unique<PluginSettingsPage> (world);
            next->setName (address);
        }
        else
        {
            group.setText ("None");
            next = std::make_unique<juce::Component> ("nil");
        }

        // Deleting the old page also takes it out of this component.
        page = std::move (next);
        page->setBounds (bounds);
        addAndMakeVisible (*page);
    }

    // The list marks the page shown, however it was chosen, so that choosing another row
    // always shows that row's page.
    pageList->showSelected (address);
}

void SettingsComponent::resized()
{
    // Fixed layout for 600 by 500: an 8-pixel margin, the list 184 wide, the group from x 200 to
    // 592, and the page inset 8 inside the group and 24 below its top, leaving room for the title.
    pageList->setBounds (8, 8, 184, 480);
    group.setBounds (200, 8, 392, 480);
    page->setBounds (208, 32, 376, 448);
}

SettingsComponent::PageList::PageList (SettingsComponent& o)
    : juce::ListBox ("Page List")
    , owner (o)
{
    // The list is its own model.
    setModel (this);
}

// The model is unset before it is destroyed, so the list box cannot call into it.
SettingsComponent::PageList::~PageList() { setModel (nullptr); }

void SettingsComponent::PageList::addPage (const juce::String& name, const juce::String& address)
{
    names.addIfNotAlreadyThere (name);
    addresses.addIfNotAlreadyThere (address);
    updateContent();
}

void SettingsComponent::PageList::showSelected (const juce::String& address)
{
    // An unknown address clears the selection.
    if (const auto row = addresses.indexOf (address); row >= 0)
        selectRow (row);
    else
        deselectAllRows();
}

int SettingsComponent::PageList::getNumRows() { return names.size(); }

void SettingsComponent::PageList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colour (0xff444444));

    g.setColour (juce::Colours::whitesmoke);
    g.setFont (font);
    g.drawText (names[row], 10, 0, width - 10, height, juce::Justification::centredLeft, true);
}

void SettingsComponent::PageList::listBoxItemClicked (int row, const juce::MouseEvent&) { choose (row); }

// Rows picked with the keys show their page as clicked rows do.
void SettingsComponent::PageList::selectedRowsChanged (int lastRowSelected) { choose (lastRowSelected); }

void SettingsComponent::PageList::choose (int row)
{
    // A cleared selection reports row -1, which is ignored here.
    if (juce::isPositiveAndBelow (row, addresses.size()))
        owner.setPage (addresses[row]);
}

// For example, "Devices settings".
juce::String SettingsComponent::PageList::getTooltipForRow (int row) { return names[row] + " settings"; }
