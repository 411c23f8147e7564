#pragma once

#include "device/TarvexModels.h"
#include "device/usb/UsbDeviceRequest.h"
#include "model/Device.h"

#include <functional>
#include <vector>

/** The hardware matrix mixer of one model: it turns the device model (matrix, arc weights, output
    pins' gains and mutes, volume bypass) into the interface's vendor requests: the mixer gain
    block (0x4D) and codec register writes (0x41). The requests go to a sender, which answers
    whether the interface took them; with no interface attached the sender refuses.
*/
class TarvexMixer
{
public:
    using Sender = std::function<bool (UsbDeviceRequest&)>;

    TarvexMixer (const TarvexModels::Model& model, Sender sender);

    /** Rebuilds the model's block from the matrix and the arcs and sends it. */
    bool updateMatrix (const Device& device);

    /** Sets the crosspoint of one arc in the current block and sends the block. */
    bool updateConnectionWeight (const juce::ValueTree& arc);

    /** Sends the volume of one hardware output pin. */
    bool updateOutputVolume (const Device& device, const juce::ValueTree& pin);

    /** Sends the volume of every unmuted hardware output after the bypass was switched. */
    bool updateMixerBypassVolume (const Device& device);

    bool writeHardwareMixerToDevice();
    bool writeCodecRegisterAkm (unsigned char registerIndex, unsigned char value, unsigned char codecAddress, unsigned char highByte);
    bool writeOutputVolume (int channel, unsigned char code);

    /** The crosspoint gain of an arc in unsigned Q24 (0x1000000 is 0 dB); 0 is silence. */
    static int hardwareMixerValueForArc (const juce::ValueTree& arc);

    /** The code of an output volume of g dB for the model's codecs. */
    static unsigned char volumeCodeForGain (TarvexModels::VolumeScale scale, float gainDb);

    /** The device an arc belongs to (arc -> arcs -> device). */
    static Device deviceModelForArc (const juce::ValueTree& arc);

    /** The block as it goes on the wire: 32-bit little-endian cells. */
    std::vector<unsigned char> getBlockBytes() const;
    int getCell (int index) const { return cells.at ((size_t) index); }

private:
    int cellIndex (int input, int output) const noexcept;

    const TarvexModels::Model& model;
    Sender sender;
    std::vector<std::int32_t> cells;
};
