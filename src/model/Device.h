#pragma once

#include "model/DataModel.h"
#include "model/MatrixState.h"

/** One attached audio interface: its channels, mixer pins, crosspoints and routing matrix. */
class Device : public DataModel
{
public:
    Device();
    Device (const juce::ValueTree& data, bool initialize);

    void initializeModel();

    juce::int64 getIdInt64() const;
    juce::String getSerialNumber() const;
    juce::Uuid getDriverUuid() const;
    bool isStreaming() const;
    bool isMixerVolumeBypassed() const;
    int getNumHardwareMixerIns() const;
    int getNumHardwareMixerOuts() const;
    int getNumPins() const;
    int countPins (const juce::String& kind) const;
    void getPins (juce::Array<juce::ValueTree>& pins, const juce::String& kind) const;

    /** Replaces the "matrix" child in place, so listeners see the old one removed and the new one added. */
    void setPatchMatrix (const Vornel::MatrixState& matrix);

    void getSampleRates (juce::Array<double>& rates) const;
    static juce::String sampleRateName (double rate);

    /** Writes the device into its file in the devices folder, with the sample rate and buffer
        size of the driver it belongs to; a device without a name is never written.
    */
    bool saveSettings() const;

    /** Takes the saved "matrix", "arcs" and "pins" from the device's file, if it has one. */
    bool restoreSettings();

    /** The device's file as it was saved, or an invalid tree when there is none or it cannot be read.
        Its "sampleRate" and "bufferSize", where present, are the interface's last rate and buffer size.
    */
    juce::ValueTree readSettingsFile() const;

    /** The device file for a device name, or an invalid file when the name cannot name a file safely. */
    static juce::File getSettingsFile (const juce::String& fileStem);
};
