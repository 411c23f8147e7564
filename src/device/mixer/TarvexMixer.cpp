/*
 * Turns a device model into vendor requests through the sender. cells holds the model's gain block
 * as Q24 values, sized side × side and all zero at construction. updateMatrix rebuilds every cell
 * from the matrix bits and arc weights and sends the whole block. updateConnectionWeight changes
 * one cell of the kept block and resends it, so the other crosspoints keep the values the last
 * updateMatrix gave them. Output volumes go out as single codec register writes, with mute, bypass
 * and pin gain choosing the code.
 */
#include "device/mixer/TarvexMixer.h"
#include "model/NumberText.h"
#include "model/Pin.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <cmath>

namespace
{
// 0 dB in unsigned Q24: 1 << 24.
constexpr std::int32_t unity = 0x1000000;
// Code sent for a muted output, ahead of bypass and gain.
constexpr unsigned char mutedCode = 0x80;

bool isHalfDecibel (const TarvexModels::Model& model)
{
    return model.volumeScale == TarvexModels::VolumeScale::halfDecibels;
}

Vornel::MatrixState readMatrix (const Device& device)
{
    Vornel::MatrixState state;
    state.restoreFromValueTree (device.node().getChildWithName (Tags::matrix));
    return state;
}
} // namespace

TarvexMixer::TarvexMixer (const TarvexModels::Model& m, Sender s)
    : model (m)
    , sender (std::move (s))
{
    const auto side = TarvexModels::getMixerBlockSide (model.mixerBlock);
    cells.assign ((size_t) (side * side), 0);
}

// Example: input 1, output 2 is cell 4 * 2 + 1 = 9 in the small block and 10 * 1 + 2 = 12 in the
// large one.
int TarvexMixer::cellIndex (int input, int output) const noexcept
{
    return TarvexModels::getMixerCellIndex (model.mixerBlock, input, output);
}

int TarvexMixer::hardwareMixerValueForArc (const juce::ValueTree& arc)
{
    // An arc without a weight, or with one that is not a number, is treated as silence: an arc
    // is created with a weight, so such an arc is damaged, and a damaged crosspoint must not open
    // at full gain.
    const auto db = (float) (NumberText::toDouble (arc[Tags::weight], -10000.0) * 0.01);

    // Weights are hundredths of a decibel. The negated test also turns a NaN into silence, and so
    // does the -10000 default: -100 dB.
    if (! (db > -60.0f))
        return 0;

    // Example: weight -600 is -6 dB, 10^(-0.3) × 2^24 ≈ 8.41 million. A weight above 0 dB is
    // clamped to unity by the next line.
    const auto value = std::nearbyint ((double) std::pow (10.0f, db * 0.05f) * (double) unity);
    return (int) juce::jmin ((double) unity, value);
}

unsigned char TarvexMixer::volumeCodeForGain (TarvexModels::VolumeScale scale, float gainDb)
{
    if (scale == TarvexModels::VolumeScale::halfDecibels)
    {
        // Half-dB codes: -6 dB gives 255 - 12 = 243. Gains below -127.5 dB clamp to 0, and any
        // gain above 0 dB gives 255.
        const auto steps = juce::jlimit (-255.0f, 0.0f, std::trunc (2.0f * gainDb));
        return (unsigned char) (255 + (int) steps);
    }

    // The low eight bits of the attenuation, worked out in floating point so that a gain far
    // outside the fader's range, as a damaged file may hold, cannot overflow the conversion.
    const auto attenuation = std::fmod (std::nearbyint (std::abs ((double) gainDb)), 256.0);
    // Whole-dB codes: -6.4 dB rounds to 6; the sign is dropped, so +6 dB is also 6; 300 dB wraps
    // to 44. A NaN or infinite gain gives 0xff.
    return (unsigned char) (std::isfinite (attenuation) ? (int) attenuation : 0xff);
}

Device TarvexMixer::deviceModelForArc (const juce::ValueTree& arc)
{
    return Device (arc.getParent().getParent(), false);
}

std::vector<unsigned char> TarvexMixer::getBlockBytes() const
{
    std::vector<unsigned char> bytes;
    bytes.reserve (cells.size() * 4);

    // Little-endian, low byte first: unity goes out as 00 00 00 01.
    for (const auto cell : cells)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back ((unsigned char) (((std::uint32_t) cell >> shift) & 0xff));

    return bytes;
}

bool TarvexMixer::writeHardwareMixerToDevice()
{
    auto bytes = getBlockBytes();
    UsbDeviceRequest request;
    request.bmRequestType = TarvexModels::Requests::vendorOut;
    request.bRequest = TarvexModels::Requests::mixerGainBlock;
    request.wLength = (std::uint16_t) bytes.size();
    request.pData = bytes.data();
    return sender (request);
}

bool TarvexMixer::writeCodecRegisterAkm (unsigned char registerIndex, unsigned char value, unsigned char codecAddress, unsigned char highByte)
{
    UsbDeviceRequest request;
    request.bmRequestType = TarvexModels::Requests::vendorOut;
    request.bRequest = TarvexModels::Requests::codecRegisterWrite;
    // The register goes in the high byte of wValue and the value in the low byte; the high byte of
    // wIndex is highByte and the low byte is the codec address.
    request.wValue = (std::uint16_t) ((registerIndex << 8) | value);
    request.wIndex = (std::uint16_t) ((highByte << 8) | codecAddress);
    return sender (request);
}

bool TarvexMixer::writeOutputVolume (int channel, unsigned char code)
{
    const auto reg = TarvexModels::getOutputVolumeRegister (model.volumeScale, channel);
    return writeCodecRegisterAkm (reg.registerIndex, code, reg.codecAddress, 1);
}

bool TarvexMixer::updateMatrix (const Device& device)
{
    const auto state = readMatrix (device);
    const auto arcs = device.node().getChildWithName (Tags::arcs);
    const auto columns = state.getNumColumns();

    // Cells outside the mixer's inputs and outputs, and crosspoints whose arc is missing, stay
    // silent.
    std::fill (cells.begin(), cells.end(), 0);

    for (int i = 0; i < model.mixerInputs; ++i)
    {
        for (int j = 0; j < model.mixerOutputs; ++j)
        {
            // Arcs are stored row by row in the matrix's column count, which may differ from the
            // block's own layout.
            const auto index = columns * i + j;
            const auto arc = arcs.getChild (index);

            if (arc.hasType (Tags::arc))
                cells[(size_t) cellIndex (i, j)] = state.getBits()[index] ? hardwareMixerValueForArc (arc) : 0;
        }
    }

    return writeHardwareMixerToDevice();
}

bool TarvexMixer::updateConnectionWeight (const juce::ValueTree& arc)
{
    const auto index = arc.getParent().indexOf (arc);
    const auto state = readMatrix (deviceModelForArc (arc));
    const auto columns = state.getNumColumns();

    // Refuses arcs that are not in the arcs list, lie outside the matrix or are switched off,
    // without sending anything.
    if (index < 0 || columns <= 0 || index >= state.getNumRows() * columns || ! state.getBits()[index])
        return false;

    // Example: 4 columns, index 6 gives input 1, output 2.
    const auto i = index / columns, j = index % columns;
    const auto side = TarvexModels::getMixerBlockSide (model.mixerBlock);

    if (i >= side || j >= side)
        return false;

    cells[(size_t) cellIndex (i, j)] = hardwareMixerValueForArc (arc);
    return writeHardwareMixerToDevice();
}

bool TarvexMixer::updateOutputVolume (const Device& device, const juce::ValueTree& pin)
{
    const auto channel = (int) pin[Tags::pinNumber];

    // Only hardware outputs the mixer has, 0 to mixerOutputs - 1, are written.
    if (pin[Vornel::Slugs::type].toString() != "hardwareOutput" || ! juce::isPositiveAndBelow (channel, model.mixerOutputs))
        return false;

    unsigned char code;

    if ((bool) pin[Tags::muted])
        code = mutedCode;
    else if (device.isMixerVolumeBypassed())
        code = isHalfDecibel (model) ? 0xff : 0x00;
    else
        code = volumeCodeForGain (model.volumeScale, (float) Pin::gainInDecibels (pin));

    return writeOutputVolume (channel, code);
}

bool TarvexMixer::updateMixerBypassVolume (const Device& device)
{
    juce::Array<juce::ValueTree> outputs;
    device.getPins (outputs, "hardwareOutput");
    const auto bypassed = device.isMixerVolumeBypassed();
    bool allSent = true;

    // Outputs from 8 on have no codec of their own: a code written for them would land on the
    // codec of outputs 0 and 1, so the bypass stops at the last output with its own codec.
    for (int p = 0; p < juce::jmin (model.hardwareOutputs, 8); ++p)
    {
        const auto pin = outputs[p];

        // Muted outputs keep their mute code.
        if ((bool) pin[Tags::muted])
            continue;

        const auto code = bypassed ? (unsigned char) (isHalfDecibel (model) ? 243 : 6)
                                   : volumeCodeForGain (model.volumeScale, (float) (Pin::gainInDecibels (pin) - 6.0));
        // Keeps going after a failed write, so every output is tried; the result is false if any
        // one failed.
        allSent = writeOutputVolume (p, code) && allSent;
    }

    return allSent;
}
