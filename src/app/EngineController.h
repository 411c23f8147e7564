#pragma once

#include "control/AudioEngine.h"

class ApplicationController;
class DeviceManager;
class PluginManager;
class World;

/** Wires the processing graph into the interface's signal path and keeps its state. */
class EngineController
{
public:
    EngineController (ApplicationController& owner, PluginManager& plugins);
    ~EngineController();

    /** Records the world, its engine and its device manager. */
    void initialize (World& world);

    void activate();
    void deactivate();
    bool isActive() const noexcept { return active; }

    /** The engine graph, the device manager state and the engine's routing matrices go to the properties file. */
    void saveSettings();

    void setEffectsProcessingEnabled (bool shouldBeEnabled);
    bool isEffectsProcessingEnabled() const noexcept { return effectsEnabled; }

private:
    ApplicationController& owner;
    PluginManager& plugins;
    World* world = nullptr;
    AudioEngine::Ptr engine;
    DeviceManager* devices = nullptr;
    bool active = false;
    bool effectsEnabled = false;

    JUCE_DECLARE_NON_COPYABLE (EngineController)
};
