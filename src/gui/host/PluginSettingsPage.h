#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class World;

/** The settings window's plug-in page: the framework's list of known plug-ins with its scanning,
    on the world's formats and list, so that what is found here is known to the whole program.
*/
class PluginSettingsPage : public juce::Component
{
public:
    explicit PluginSettingsPage (World& world);
    ~PluginSettingsPage() override;

    juce::PluginListComponent& getList() noexcept { return *list; }

    void resized() override;

private:
    std::unique_ptr<juce::PluginListComponent> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSettingsPage)
};
