#pragma once

#include "device/DriverClient.h"
#include "device/TarvexModels.h"
#include "device/mixer/TarvexMixer.h"

/** The driver client of one model of the Tarvex family: what the client knows of its model, how
    it names channels and mixer strips, how it builds the device model of an attached interface,
    the driver tree it shows, and the hardware mixer it drives.

    Reaching the interface is the platform's business: a subclass sends the requests and reads the
    interface's information.
*/
class TarvexDriverClient : public DriverClient
{
public:
    /** A model of the family, 0 to totalDevices - 1; other values read as an unknown model. */
    enum DeviceId : int
    {
    };

    static constexpr int totalDevices = TarvexModels::totalModels;

    explicit TarvexDriverClient (DeviceId id);
    ~TarvexDriverClient() override;

    //==============================================================================
    virtual int getNumHardwareInputs() const;
    virtual int getNumHardwareOutputs() const;
    virtual int getNumSoftwareInputs() const;
    virtual int getNumSoftwareOutputs() const;
    virtual bool hasSPDIF() const;

    /** Writes the SPDIF state onto a device tree. */
    virtual void updateSpdifInfo (juce::ValueTree& device);

    /** Reads the firmware version and serial number of the interface behind a device model.
        Leaves both strings unchanged and returns false when the interface does not answer. */
    virtual bool getDeviceSerialNumber (const Device& device, juce::String& serialNumber, juce::String& version, bool longSerial) = 0;

    virtual bool writeCodecRegisterAkm (unsigned char registerIndex, unsigned char value, unsigned char codecAddress, unsigned char highByte);
    virtual bool writeHardwareMixerToDevice();

    //==============================================================================
    bool canChangeBufferSize() const override;
    bool canChangeSampleRate() const override;
    int getHardwareProductId() const override;
    void updateMatrix (const Device& device) override;
    void updateConnectionWeight (const juce::ValueTree& arc) override;
    void updateOutputVolume (const Device& device, const juce::ValueTree& pin) override;
    void updateMixerBypassVolume (const Device& device) override;

    //==============================================================================
    /** The display name of a model, which is also the name of its audio device. */
    static juce::String getDeviceName (int deviceId);

    /** Where a model's software channels start: its hardware output count. */
    static int getVirtualChannelOffset (DeviceId deviceId);

    /** "<short code> In 3" or "<short code> Out 3" for index 2. */
    juce::String getChannelName (int index, bool isInput) const;

    /** "SPDIF" for the last two hardware inputs of a model with SPDIF, "HW" otherwise. */
    juce::String mixerNameForHardwareChannel (int channel) const;

    DeviceId getDeviceId() const noexcept { return deviceId; }
    const TarvexModels::Model& getModel() const noexcept { return model; }

    //==============================================================================
    void updateChannelInfo (const Device& device);
    void createArcs (const Device& device);
    void updatePins (const Device& device);
    void updatePinLabels (Device& device);

    /** Fills a new device model from the interface and the saved settings of the device, and
        appends it to the driver's devices last, complete. */
    void updateDeviceModel (Device& device);

    /** Puts the rate and buffer size the interface's file kept onto the driver. */
    void restoreStreamSettings (const juce::ValueTree& stored);

    /** The latency the settings page shows, from the driver's rate and buffer size. */
    void updateStreamingMillis();

    /** Writes the driver tree's description of the driver; with true, the driver's defaults first. */
    void updateDriverInfo (bool initialize);
    void updateAsioErrors();
    void updateSerialNumber (juce::ValueTree& device);
    void updateStreamingState (Device& device);

    bool writeOutputVolume (int channel, unsigned char code);

protected:
    /** Sends one request to the interface the mixer writes to; false when there is none or it
        did not take the request. */
    virtual bool sendMixerRequest (UsbDeviceRequest& request) = 0;

    /** The routing matrix as the client last read it from a device model. */
    Vornel::MatrixState state;

private:
    /** One mixer strip of the model: its kind (hardware input, software input, hardware output,
        software output) and its number within the kind. */
    struct PinSlot
    {
        int kind;
        int number;
    };

    /** The model's strips in the order of the "pins" child. */
    std::vector<PinSlot> getPinLayout() const;

    void readState (const Device& device);
    bool pinsHaveTheModelsShape (const Device& device) const;
    bool arcsFitTheMatrix (const Device& device) const;

    const DeviceId deviceId;
    const TarvexModels::Model& model;
    TarvexMixer mixer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvexDriverClient)
};
