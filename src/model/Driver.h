#pragma once

#include "model/DataModel.h"

class Device;

/** One audio driver: the product the user picks, its sample rate and buffer size, and its devices. */
class Driver : public DataModel
{
public:
    Driver();
    Driver (const juce::ValueTree& data, bool initialize);

    void initializeModel();

    juce::Uuid getUuid() const;
    double getSampleRate() const;
    int getBufferSize() const;
    int getStreamingBufferSize() const;
    int getAsioBufferSize() const;
    int getKsBufferSize() const;
    bool streamAll() const;
    juce::String getVersion() const;
    juce::String getBuildType() const;
    juce::String getInterfaceVersion() const;
    juce::String getInputDeviceName() const;
    juce::String getOutputDeviceName() const;
    juce::ValueTree getDevicesValueTree() const;

    void setSampleRate (double rate);
    void setBufferSizeSamples (int samples);

    /** The first device when all devices stream, else the first streaming one, else a detached default device. */
    Device getStreamingDevice() const;

    /** The version of the panel that creates driver models: the program's version, as the build names it. */
    static const juce::String applicationVersion;
};
