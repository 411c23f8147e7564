/*
 * Extends the device manager with a fixed list of device types and one attached engine whose
 * player is registered for audio and all MIDI input. The engine is kept in the private part so
 * that the next attach, or destruction, can unregister exactly those callbacks. Device lists are
 * rescanned on demand, and listeners hear only of a change.
 */
#include "control/DeviceManager.h"

#include "control/JackMessages.h"

struct DeviceManager::Private
{
    // The counted pointer keeps the engine alive while its callbacks stay registered.
    AudioEngine::Ptr engine;
};

juce::AudioIODeviceType* quenwaveCreateAsioDeviceType()
{
    return nullptr;
}

DeviceManager::DeviceManager()
    : impl (std::make_unique<Private>())
{
}

DeviceManager::~DeviceManager()
{
    // Unregisters the callbacks and closes the device before the base manager is torn down.
    attach (nullptr);
}

void DeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    // A null result, as here, adds no driver type, so ALSA is listed first.
    if (auto* driverType = quenwaveCreateAsioDeviceType())
        types.add (driverType);

    // The operating system's devices: ALSA first (the interfaces' driver lists its devices there),
    // then JACK.
    if (auto* alsa = juce::AudioIODeviceType::createAudioIODeviceType_ALSA())
        types.add (alsa);

    // Without a JACK server its library would talk to the terminal at every scan.
    JackMessages::routeToLog();

    if (auto* jack = juce::AudioIODeviceType::createAudioIODeviceType_JACK())
        types.add (jack);
}

void DeviceManager::attach (AudioEngine::Ptr engine)
{
    // Old callbacks go first, so attaching the same engine twice registers it once.
    if (impl->engine != nullptr)
    {
        if (auto* audio = impl->engine->callback())
            removeAudioCallback (audio);

        if (auto* midi = impl->engine->getMidiInputCallback())
            removeMidiInputDeviceCallback ({}, midi);
    }

    impl->engine = engine;

    if (engine == nullptr)
    {
        closeAudioDevice();
        return;
    }

    if (auto* audio = engine->callback())
        addAudioCallback (audio);

    if (auto* midi = engine->getMidiInputCallback())
        addMidiInputDeviceCallback ({}, midi);
}

void DeviceManager::rescanDevices()
{
    bool changed = false;

    for (auto* type : getAvailableDeviceTypes())
    {
        const auto inputs = type->getDeviceNames (true);
        const auto outputs = type->getDeviceNames (false);
        type->scanForDevices();
        // Names are read before and after each scan; once one type differs, later types are still
        // scanned.
        changed = changed || inputs != type->getDeviceNames (true) || outputs != type->getDeviceNames (false);
    }

    // Only a list that changed is news: the selectors then read it again.
    if (changed)
        sendChangeMessage();
}

juce::AudioIODeviceType* DeviceManager::findTypeListing (const juce::String& deviceName)
{
    if (deviceName.isEmpty())
        return nullptr;

    for (auto* type : getAvailableDeviceTypes())
        if (type->getDeviceNames (false).contains (deviceName) || type->getDeviceNames (true).contains (deviceName))
            return type;

    return nullptr;
}
