#pragma once

#include "control/AudioEngine.h"

#include <juce_data_structures/juce_data_structures.h>

class DeviceManager;
class PluginManager;
class Settings;

/** The long-lived services of the process: settings, plug-ins, the audio device manager and the engine. */
class World
{
public:
    World();

    /** A world whose properties file is chosen by the caller (tests keep away from the user's file). */
    explicit World (const juce::PropertiesFile::Options& settingsOptions);
    ~World();

    AudioEngine::Ptr audioEngine() const;
    DeviceManager& getDevices();
    PluginManager& getPlugins();
    Settings& getSettings();

    /** The one file every persisted key lives in. */
    juce::PropertiesFile* getPropertiesFile();

    /** A file in the folder of the properties file, where the crash markers live ("loading.pedal",
        "effects.playing", the scanner's "deadman.pedal"); none without a properties file.
    */
    juce::File getFileBesideSettings (const juce::String& fileName);

    /** Known plug-ins and the audio device state. Called once, right after construction. The
        stored engine graph comes back with the engine controller's activation, which follows at
        once: its plug-ins are created once per start.
    */
    void restorePersistentSettings();

    /** Known plug-ins and the audio device state, then the file is saved. Called once at exit. */
    void writePersistentSettings();

    /** Plays the given engine through the device manager from now on. */
    void setEngine (AudioEngine::Ptr engine);

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (World)
};
