#include "gui/host/PluginSettingsPage.h"

#include "app/World.h"
#include "engine/plugins/PluginManager.h"

namespace
{
std::unique_ptr<juce::PluginListComponent> createList (World& world)
{
    auto* properties = world.getPropertiesFile();

    // The host's plug-in manager's pedal: a scan started here that takes the program down is
    // named at the next opening of either. The scanner writes the file when it needs it.
    const auto pedal = world.getFileBesideSettings ("deadman.pedal");

    // Files are scanned by the list's own scanner, which the program installs at start-up. It
    // waits for a child process per file: off the message thread, so that a hung plug-in does not
    // freeze the dialog until its time-out, and "Cancel" still answers.
    auto list = std::make_unique<juce::PluginListComponent> (world.getPlugins().formats(), world.getPlugins().availablePlugins(),
                                                             pedal, properties, false);
    list->setNumberOfThreadsForScanning (1);
    return list;
}
} // namespace

PluginSettingsPage::PluginSettingsPage (World& world)
    : list (createList (world))
{
    addAndMakeVisible (*list);
    setSize (300, 400);
}

PluginSettingsPage::~PluginSettingsPage() = default;

void PluginSettingsPage::resized() { list->setBounds (getLocalBounds()); }
