#include "app/EngineController.h"
#include "app/World.h"
#include "control/DeviceManager.h"

EngineController::EngineController (ApplicationController& o, PluginManager& p)
    : owner (o)
    , plugins (p)
{
    juce::ignoreUnused (owner, plugins);
}

EngineController::~EngineController()
{
    engine = nullptr;
    world = nullptr;
}

void EngineController::initialize (World& w)
{
    world = &w;
    engine = w.audioEngine();
    devices = &w.getDevices();
}

void EngineController::activate()
{
    active = true;
}

void EngineController::deactivate()
{
    active = false;
}

void EngineController::saveSettings()
{
    if (world == nullptr || devices == nullptr || engine == nullptr)
        return;

    auto* props = world->getPropertiesFile();

    if (props == nullptr)
        return;

    engine->writeSettings (*props);

    if (const auto state = devices->createStateXml())
        props->setValue ("deviceManagerState", state.get());
}

void EngineController::setEffectsProcessingEnabled (bool shouldBeEnabled)
{
    effectsEnabled = shouldBeEnabled;
}
