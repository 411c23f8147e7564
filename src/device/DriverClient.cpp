/*
 * Base for the interface-model clients: nearly every virtual does nothing and gives a neutral
 * answer, so a subclass overrides only what its hardware supports. The constructor gives each
 * client an empty driver tree and its name. fillAudioDeviceSetup reads that tree back through
 * Driver to configure a device manager. createSupportedTarvexClients builds one
 * TarvexUsbDriverClient per model id.
 */
#include "device/DriverClient.h"
#include "device/TarvexUsbDriverClient.h"
#include "model/Driver.h"
#include "model/Tags.h"

DriverClient::DriverClient (const juce::String& clientName)
    : driverTree (Tags::driver)
    , name (clientName)
{
}

DriverClient::~DriverClient() = default;

// The neutral answers are false for terminating and opening, true for the capability checks and
// for adding or removing a USB device, and -1 for the product id.
bool DriverClient::terminateDevice() { return false; }
bool DriverClient::openWith (juce::AudioDeviceManager&) { return false; }
void DriverClient::updateDeviceList() {}
void DriverClient::updateSampleRates() {}
void DriverClient::updateForbidSampleRate (bool) {}
void DriverClient::updateSpdifPassThru (const Device&, bool) {}
bool DriverClient::addUsbDevice (void*) { return true; }
bool DriverClient::canChangeBufferSize() const { return true; }
bool DriverClient::canChangeSampleRate() const { return true; }
bool DriverClient::deviceRemoved (void*) { return true; }
void DriverClient::getPatchMatrix (Vornel::MatrixState&) {}
int DriverClient::getHardwareProductId() const { return -1; }
void DriverClient::selectStreamingDevice (const Device&) {}
void DriverClient::setSampleRate (double) {}
void DriverClient::setStreamAll (bool) {}
void DriverClient::switchBufferSize (StreamingBufferSize, AsioBufferSize, KsBufferSize) {}
void DriverClient::switchBufferSize (int) {}
void DriverClient::updateMatrix (const Device&) {}
void DriverClient::updateConnectionWeight (const juce::ValueTree&) {}
void DriverClient::updateMixerBypassMute (const Device&) {}
void DriverClient::updateMixerBypassVolume (const Device&) {}
void DriverClient::updateOutputVolume (const Device&, const juce::ValueTree&) {}

void DriverClient::fillAudioDeviceSetup (juce::AudioDeviceManager::AudioDeviceSetup& setup) const
{
    const Driver driver (driverTree, false);
    setup.inputDeviceName = driver.getInputDeviceName();
    setup.outputDeviceName = driver.getOutputDeviceName();
    setup.useDefaultInputChannels = false;
    setup.useDefaultOutputChannels = false;
    setup.inputChannels.clear();
    // setRange (0, 32, true) enables channels 0 to 31 in both directions, whatever the device
    // reports.
    setup.inputChannels.setRange (0, 32, true);
    setup.outputChannels.clear();
    setup.outputChannels.setRange (0, 32, true);

    // A negative value means the caller left it open, and only then does the driver tree's value
    // fill it; a caller's own 48000 or 256 is kept.
    if (setup.sampleRate < 0)
        setup.sampleRate = driver.getSampleRate();

    if (setup.bufferSize < 0)
        setup.bufferSize = driver.getBufferSize();
}

void DriverClient::createSupportedTarvexClients (Array& clients)
{
    // The ids run from 0 to totalDevices - 1, so the array's order is the model order and an index
    // equals its DeviceId.
    for (int id = 0; id < TarvexDriverClient::totalDevices; ++id)
        clients.add (new TarvexUsbDriverClient ((TarvexDriverClient::DeviceId) id));
}
