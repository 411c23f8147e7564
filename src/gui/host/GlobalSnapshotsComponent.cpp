/*
 * Lays out the global snapshots panel: the list on the left with the action buttons under it and,
 * while the options show, the filter toggles and the plug-ins of the selected snapshot. Every
 * button click lands in buttonClicked, which passes it to the list or to the create, update and
 * rename helpers. optionsVisible decides which children show and how wide the component is, and
 * stabilizeComponents applies it. The toggles reach a recall through getToggledFilters, and
 * filterToggles maps each filter type to its toggle.
 */
#include "gui/host/GlobalSnapshotsComponent.h"

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/EngineController.h"
#include "app/WindowManager.h"
#include "gui/host/GlobalSnapshotRenameBox.h"
#include "gui/look/Resources.h"
#include "gui/look/ViewHelpers.h"
#include "model/Slugs.h"

GlobalSnapshotsComponent::GlobalSnapshotsComponent()
{
    // Both labels start hidden; stabilizeComponents shows them only with the options.
    for (auto* label : { &pluginsLabel, &filterLabel })
    {
        label->setFont (juce::Font (18.0f));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        addChildComponent (label);
    }

    addAndMakeVisible (snapshotsList);
    addChildComponent (pluginsList);

    // Each button gets its translated caption and this component as listener.
    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &createButton, "Create" }, { &updateButton, "Update" }, { &renameButton, "Rename" }, { &deleteButton, "Delete" }, { &optionsButton, "Options" }
    };

    for (const auto& [button, text] : buttons)
    {
        button->setButtonText (TRANS (text));
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // Its toggle state mirrors optionsVisible. setOptionsVisible sets it without notification, so
    // this does not lead back into buttonClicked.
    optionsButton.setClickingTogglesState (true);

    const std::pair<juce::ToggleButton*, const char*> toggles[] = {
        { &pluginSettingsToggle, "Plugin settings" }, { &bypassToggle, "Bypass state" }, { &pluginGainToggle, "Plugin gain" }, { &audioPatchToggle, "Audio patch" }, { &windowLayoutToggle, "Window layout" }
    };

    for (const auto& [toggle, text] : toggles)
    {
        toggle->setButtonText (TRANS (text));
        addChildComponent (toggle);
    }

    // The array is indexed by filter type, so a filter finds its toggle directly; any slot not set
    // here stays null.
    filterToggles[Snapshot::filterAudioPatch] = &audioPatchToggle;
    filterToggles[Snapshot::filterBypassState] = &bypassToggle;
    filterToggles[Snapshot::filterPluginGain] = &pluginGainToggle;
    filterToggles[Snapshot::filterPluginSettings] = &pluginSettingsToggle;
    filterToggles[Snapshot::filterWindowLayout] = &windowLayoutToggle;

    ViewHelpers::setLabelColorsFor (this, false);

    // setSize runs resized, which gives the list its 235 pixel width. stabilizeComponents then
    // narrows the component to 251 while the options are hidden.
    setSize (600, 300);
    stabilizeComponents();
}

GlobalSnapshotsComponent::~GlobalSnapshotsComponent() = default;

void GlobalSnapshotsComponent::setProject (const Project& project)
{
    snapshotsList.setProject (project);
    stabilizeComponents();
}

// The caller's array is appended to and never cleared, so the caller passes an empty one.
void GlobalSnapshotsComponent::getToggledFilters (juce::Array<Snapshot::FilterType>& filters) const
{
    if (! pluginSettingsToggle.getToggleState())
        filters.add (Snapshot::filterPluginSettings);

    if (! bypassToggle.getToggleState())
        filters.add (Snapshot::filterBypassState);

    if (! windowLayoutToggle.getToggleState())
        filters.add (Snapshot::filterWindowLayout);
}

juce::Button* GlobalSnapshotsComponent::getFilterToggle (Snapshot::FilterType filter) const
{
    // The cast to int rejects any value below zero or at numFilterTypes and above before the array
    // is indexed.
    return juce::isPositiveAndBelow ((int) filter, (int) Snapshot::numFilterTypes) ? filterToggles[(size_t) filter] : nullptr;
}

bool GlobalSnapshotsComponent::isFilterToggled (Snapshot::FilterType filter) const
{
    auto* toggle = getFilterToggle (filter);
    return toggle != nullptr && toggle->getToggleState();
}

void GlobalSnapshotsComponent::setFilterToggled (Snapshot::FilterType filter, bool on)
{
    if (auto* toggle = getFilterToggle (filter))
        toggle->setToggleState (on, juce::dontSendNotification);
}

void GlobalSnapshotsComponent::setOptionsVisible (bool visible)
{
    // An unchanged value returns early, with no resize.
    if (visible == optionsVisible)
        return;

    optionsVisible = visible;
    optionsButton.setToggleState (visible, juce::dontSendNotification);
    stabilizeComponents();
}

void GlobalSnapshotsComponent::stabilizeComponents()
{
    for (auto* c : std::initializer_list<juce::Component*>{ &pluginsList, &pluginsLabel, &filterLabel, &pluginSettingsToggle, &bypassToggle,
                                                            &pluginGainToggle, &audioPatchToggle, &windowLayoutToggle })
        c->setVisible (optionsVisible);

    // With the options hidden, the width is the list's width plus 16, for example 235 + 16 = 251.
    // The height is kept as it is.
    setSize (optionsVisible ? 600 : snapshotsList.getWidth() + 16, getHeight());
}

void GlobalSnapshotsComponent::showPluginsOf (const juce::ValueTree& snapshot)
{
    pluginsList.setSnapshot (snapshot);
}

void GlobalSnapshotsComponent::resized()
{
    const auto h = getHeight();
    // Positions are fixed pixels and only the vertical sizes follow the height. With h = 300 the
    // list is 248 tall, the create button starts at y 263, and rename and delete stack at 262 and
    // 279.
    snapshotsList.setBounds (8, 8, 235, h - 52);
    pluginsList.setBounds (386, 32, 198, h - 36);
    pluginsLabel.setBounds (383, 5, 72, 24);
    filterLabel.setBounds (274, 5, 112, 24);
    createButton.setBounds (8, h - 37, 48, 32);
    updateButton.setBounds (61, h - 38, 48, 32);
    renameButton.setBounds (114, h - 38, 53, 16);
    deleteButton.setBounds (114, h - 21, 53, 16);
    optionsButton.setBounds (172, h - 38, 68, 32);

    // The toggles form one column at x 251, 24 pixels apart, each as tall as the normal font size
    // plus 4.
    const auto toggleHeight = juce::roundToInt (Resources::normalFontSize) + 4;
    const std::pair<juce::Component*, int> toggles[] = {
        { &pluginSettingsToggle, 40 }, { &bypassToggle, 64 }, { &windowLayoutToggle, 88 }, { &pluginGainToggle, 112 }, { &audioPatchToggle, 136 }
    };

    for (const auto& [toggle, y] : toggles)
        toggle->setBounds (251, y, 128, toggleHeight);
}

void GlobalSnapshotsComponent::buttonClicked (juce::Button* button)
{
    // The delete branch passes the selected row, which is -1 with no selection; deleteRow ignores
    // that.
    if (button == &createButton)
        createSnapshot();
    else if (button == &updateButton)
        updateSelectedSnapshot();
    else if (button == &renameButton)
        renameSelectedSnapshot();
    else if (button == &deleteButton)
        snapshotsList.deleteRow (snapshotsList.getSelectedRow());
    else if (button == &optionsButton)
        setOptionsVisible (! optionsVisible);
}

void GlobalSnapshotsComponent::createSnapshot()
{
    // invokeDirectly runs the command now and not asynchronously. The list is rebuilt only when
    // the command reports that it ran.
    if (auto* commands = ViewHelpers::findCommandManagerFor (this))
        if (commands->invokeDirectly (Commands::captureGlobalSnapshot, false))
            snapshotsList.buildList();
}

void GlobalSnapshotsComponent::updateSelectedSnapshot()
{
    auto selected = snapshotsList.getSelectedSnapshot();
    auto* controller = ViewHelpers::findApplicationController (this);

    if (! selected.isValid() || controller == nullptr || controller->getEngineController() == nullptr)
        return;

    // A complete new capture is made, but only its graph child and the window layout below reach
    // the selected snapshot. The snapshot's own properties, such as its name, stay.
    const auto fresh = controller->getEngineController()->createGlobalSnapshot();
    const auto freshGraph = fresh.node().getChildWithName (Vornel::Slugs::graph);

    // A rack that cannot be written (a node without its processor) leaves the snapshot as it was.
    if (! freshGraph.isValid())
        return;

    // The layout is refreshed only when the panel sits in the plug-in host window; elsewhere the
    // old layout child stays.
    if (auto* window = findParentComponentOfClass<WindowManager::Window>();
        window != nullptr && window->getWindowType() == WindowManager::pluginHostWindow)
        if (const auto layout = window->createState(); layout.isValid())
            Snapshot (selected, false).replaceChildWith (layout);

    // The fresh graph is copied because it is still a child of the capture, and a ValueTree with a
    // parent cannot be added elsewhere.
    selected.removeChild (selected.getChildWithName (Vornel::Slugs::graph), nullptr);
    selected.addChild (freshGraph.createCopy(), 0, nullptr);

    // The selection did not change, so the plug-ins view is refreshed by hand.
    showPluginsOf (selected);
    snapshotsList.buildList();

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::InfoIcon)
                                      .withTitle (TRANS ("Global Snapshot"))
                                      .withMessage (TRANS ("Snapshot updated..."))
                                      .withButton (TRANS ("Ok"))
                                      .withAssociatedComponent (this),
                                  nullptr);
}

void GlobalSnapshotsComponent::renameSelectedSnapshot()
{
    const auto selected = snapshotsList.getSelectedSnapshot();

    // The dialog is asynchronous and edits the tree directly; the list follows the change through
    // its tree listener.
    if (selected.isValid())
        GlobalSnapshotRenameBox::launch (selected, TRANS ("Rename Snapshot"), *this);
}
