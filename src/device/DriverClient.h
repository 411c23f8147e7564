#pragma once

#include "model/Device.h"
#include "model/MatrixState.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** The system's representative of one supported interface model. It owns the model's driver tree,
    receives the USB devices of that model, fills the tree with what it learns from the interface
    and turns changes of the model into actions on the interface. The base class does nothing.
*/
class DriverClient : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<DriverClient>;
    using Array = juce::ReferenceCountedArray<DriverClient>;

    /** The driver's own buffer-size selectors; carried as the integers the driver tree holds. */
    enum StreamingBufferSize : int
    {
    };
    enum AsioBufferSize : int
    {
    };
    enum KsBufferSize : int
    {
    };

    explicit DriverClient (const juce::String& name);
    ~DriverClient() override;

    virtual bool terminateDevice();
    virtual bool isOpen() const = 0;
    virtual bool openWith (juce::AudioDeviceManager& devices);
    virtual void attachToDriver() = 0;
    virtual void close() = 0;
    virtual void updateDeviceList();
    virtual void updateSampleRates();
    virtual void updateForbidSampleRate (bool forbid);
    virtual void updateSpdifPassThru (const Device& device, bool passThru);
    virtual bool addUsbDevice (void* usbDevice);
    virtual bool canChangeBufferSize() const;
    virtual bool canChangeSampleRate() const;
    virtual bool deviceRemoved (void* usbDevice);
    virtual void getPatchMatrix (Vornel::MatrixState& matrix);
    virtual int getHardwareProductId() const;
    virtual void selectStreamingDevice (const Device& device);
    virtual void setSampleRate (double rate);
    virtual void setStreamAll (bool streamAll);
    virtual void switchBufferSize (StreamingBufferSize streaming, AsioBufferSize asio, KsBufferSize ks);
    virtual void switchBufferSize (int samples);
    virtual void updateMatrix (const Device& device);
    virtual void updateConnectionWeight (const juce::ValueTree& arc);
    virtual void updateMixerBypassMute (const Device& device);
    virtual void updateMixerBypassVolume (const Device& device);
    virtual void updateOutputVolume (const Device& device, const juce::ValueTree& pin);

    /** Device names, all 32 channels each way, and the driver's rate and buffer size where the
        set-up leaves them open (negative).
    */
    void fillAudioDeviceSetup (juce::AudioDeviceManager::AudioDeviceSetup& setup) const;

    /** Appends one client per model of the family, in model order. */
    static void createSupportedTarvexClients (Array& clients);

    juce::ValueTree getDriverTree() const noexcept { return driverTree; }
    const juce::String& getName() const noexcept { return name; }
    const juce::Array<double>& getSupportedSampleRates() const noexcept { return sampleRates; }

protected:
    juce::Array<double> sampleRates;
    juce::ValueTree driverTree;
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriverClient)
};
