/*
 * Wraps a driver's tree: initializeModel fills in defaults and the "matrix" and "devices"
 * children, getters read properties with fallbacks, and getStreamingDevice picks a device child as
 * a Device sharing that child's tree.
 */
#include "model/Driver.h"
#include "model/Device.h"
#include "model/NumberText.h"
#include "model/Slugs.h"
#include "model/Tags.h"

// QUENWAVE_VERSION comes from the build; it becomes the "interfaceVersion" of a driver tree that
// has none.
const juce::String Driver::applicationVersion (QUENWAVE_VERSION);

Driver::Driver()
    : DataModel (Tags::driver)
{
    initializeModel();
}

Driver::Driver (const juce::ValueTree& data, bool initialize)
    : DataModel (data)
{
    if (initialize)
        initializeModel();
}

void Driver::initializeModel()
{
    stabilizePropertyPOD (Tags::volumeBypass, false);
    stabilizePropertyPOD (Tags::sampleRate, 44100.0);
    stabilizePropertyString (Tags::serialNumber, {});
    stabilizePropertyPOD (Tags::spdifPassThru, false);
    stabilizePropertyPOD (Tags::streaming, false);
    stabilizePropertyString (Tags::interfaceVersion, applicationVersion);

    if (objectData.isValid())
    {
        objectData.getOrCreateChildWithName (Tags::matrix, nullptr);
        objectData.getOrCreateChildWithName (Tags::devices, nullptr);
    }
}

juce::Uuid Driver::getUuid() const { return parseUuid (objectData.getProperty (Tags::uuid).toString()); }
// Goes through NumberText because a rate read from a file is text: "48000" gives 48000, while
// "48000.0.1", "inf" or a missing rate give 44100.
double Driver::getSampleRate() const { return NumberText::toDouble (objectData.getProperty (Tags::sampleRate), 44100.0); }
int Driver::getBufferSize() const { return objectData.getProperty (Tags::bufferSize, 0); }
int Driver::getStreamingBufferSize() const { return objectData.getProperty (Tags::streamingBufferSize, 0); }
int Driver::getAsioBufferSize() const { return objectData.getProperty (Tags::asioBufferSize, 0); }
int Driver::getKsBufferSize() const { return objectData.getProperty (Tags::ksBufferSize, 0); }
bool Driver::streamAll() const { return objectData.getProperty (Tags::streamAll, false); }
juce::String Driver::getVersion() const { return objectData.getProperty (Vornel::Slugs::version, "0.0.0").toString(); }
juce::String Driver::getBuildType() const { return objectData.getProperty (Tags::buildType, "stable").toString(); }
juce::String Driver::getInterfaceVersion() const { return objectData.getProperty (Tags::interfaceVersion).toString(); }
juce::String Driver::getInputDeviceName() const { return objectData.getProperty (Tags::inputDeviceName).toString(); }
juce::String Driver::getOutputDeviceName() const { return objectData.getProperty (Tags::outputDeviceName).toString(); }
juce::ValueTree Driver::getDevicesValueTree() const { return objectData.getChildWithName (Tags::devices); }

void Driver::setSampleRate (double rate)
{
    objectData.setProperty (Tags::sampleRate, rate, nullptr);
}

void Driver::setBufferSizeSamples (int samples)
{
    objectData.setProperty (Tags::bufferSize, samples, nullptr);
}

Device Driver::getStreamingDevice() const
{
    const auto devices = getDevicesValueTree();

    // With streamAll set, the first device is chosen even when its own streaming flag is off.
    if (streamAll() && devices.getNumChildren() > 0)
        return Device (devices.getChild (0), false);

    for (const auto& device : devices)
        if (Device (device, false).isStreaming())
            return Device (device, false);

    // The fallback is a new tree of its own with defaults, attached to no driver, so writes to it
    // reach no project.
    return Device();
}
