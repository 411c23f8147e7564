#include "app/World.h"
#include "app/Settings.h"
#include "control/DeviceManager.h"
#include "control/EngineGraph.h"
#include "engine/plugins/PluginManager.h"
#include "model/SettingsKeys.h"

namespace
{
const juce::String pluginLoadMarkerName ("loading.pedal");
} // namespace

class World::Impl
{
public:
    explicit Impl (const juce::PropertiesFile::Options& options)
        : settings (std::make_unique<Settings> (options))
        , plugins (std::make_unique<PluginManager>())
        , devices (std::make_unique<DeviceManager>())
        , engine (new AudioEngine())
    {
        devices->attach (engine);

        // Beside the properties file, as the scanner's crash marker is.
        if (auto* props = settings->getUserSettings())
            engine->setPluginLoadMarker (props->getFile().getSiblingFile (pluginLoadMarkerName));
    }

    ~Impl()
    {
        // The device manager goes first: it lets go of the engine and closes the device, so
        // nothing plays any more. The plug-ins in the root graph were made by the plug-in
        // manager's formats and go before them, then the manager, the engine and the settings.
        devices.reset();

        if (engine != nullptr)
            engine->getRootGraphProcessor().clear();

        plugins.reset();
        engine = nullptr;
        settings.reset();
    }

    // Declared in reverse order of destruction, which ~Impl spells out.
    std::unique_ptr<Settings> settings;
    std::unique_ptr<PluginManager> plugins;
    std::unique_ptr<DeviceManager> devices;
    AudioEngine::Ptr engine;
};

World::World()
    : World (Settings::defaultOptions())
{
}

World::World (const juce::PropertiesFile::Options& settingsOptions)
    : impl (std::make_unique<Impl> (settingsOptions))
{
}

World::~World() = default;

AudioEngine::Ptr World::audioEngine() const { return impl->engine; }
DeviceManager& World::getDevices() { return *impl->devices; }
PluginManager& World::getPlugins() { return *impl->plugins; }
Settings& World::getSettings() { return *impl->settings; }

juce::File World::getFileBesideSettings (const juce::String& fileName)
{
    auto* props = getPropertiesFile();
    return props != nullptr ? props->getFile().getSiblingFile (fileName) : juce::File();
}

juce::PropertiesFile* World::getPropertiesFile() { return impl->settings->getUserSettings(); }

void World::setEngine (AudioEngine::Ptr engine)
{
    impl->engine = engine;
    impl->devices->attach (engine);
}

void World::restorePersistentSettings()
{
    auto* props = getPropertiesFile();

    if (props == nullptr)
        return;

    if (const auto known = props->getXmlValue (SettingsKeys::knownPlugins))
        impl->plugins->availablePlugins().recreateFromXml (*known);

    const auto deviceState = props->getXmlValue (SettingsKeys::deviceManagerState);
    impl->devices->initialise (2, 2, deviceState.get(), true);
}

void World::writePersistentSettings()
{
    auto* props = getPropertiesFile();

    if (props == nullptr)
        return;

    if (const auto known = impl->plugins->availablePlugins().createXml())
        props->setValue (SettingsKeys::knownPlugins, known.get());

    if (const auto deviceState = impl->devices->createStateXml())
        props->setValue (SettingsKeys::deviceManagerState, deviceState.get());

    props->saveIfNeeded();
}
