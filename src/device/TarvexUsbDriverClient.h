#pragma once

#include "device/TarvexDriverClient.h"

class UsbDevice;

/** The client of one model on this platform: it reaches the interfaces of its model directly over
    USB and exposes no software channels. Sample rate and buffer size reach the interface through
    the operating system's audio device of the model, so none of the driver's own streaming
    settings are acted on here.

    Each attached interface has its own device model, read from that interface. The mixer and the
    output volumes go to the interface that was attached first.
*/
class TarvexUsbDriverClient : public TarvexDriverClient
{
public:
    explicit TarvexUsbDriverClient (DeviceId id);
    ~TarvexUsbDriverClient() override;

    bool isOpen() const override;
    void attachToDriver() override;

    /** Takes an interface of the model (a UsbDevice*) and builds its device model. An interface
        the client holds already is ignored: false. */
    bool addUsbDevice (void* usbDevice) override;

    /** Lets go of an interface and its device model; true once the client holds no interface. */
    bool deviceRemoved (void* usbDevice) override;

    void close() override;
    bool terminateDevice() override;

    bool getDeviceSerialNumber (const Device& device, juce::String& serialNumber, juce::String& version, bool longSerial) override;

    int getNumSoftwareInputs() const override;
    int getNumSoftwareOutputs() const override;

    int getNumAttachedInterfaces() const noexcept { return (int) interfaces.size(); }

protected:
    bool sendMixerRequest (UsbDeviceRequest& request) override;

private:
    struct Interface
    {
        UsbDevice* device;
        juce::ValueTree deviceModel;
    };

    /** The interface of a device model; the first interface for a tree that is none of theirs. */
    UsbDevice* findInterfaceOf (const juce::ValueTree& deviceModel) const;
    bool holds (const UsbDevice* device) const;
    void releaseAll();

    std::vector<Interface> interfaces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvexUsbDriverClient)
};
