#pragma once

#include <cstdint>

/** What the program knows about each interface of the Tarvex family, as plain data.

    Both the product and the USB simulator (tools/usbsim) read this table, so it includes nothing
    of the framework: identity on the bus, channel counts, the size and layout of the mixer
    gain block, the length of the serial number in the information reply and the way the output
    codecs take their volume.
*/
namespace TarvexModels
{
/** The USB vendor id that every interface of the family reports. */
inline constexpr std::uint16_t vendorId = 0x2f7e;

inline constexpr int totalModels = 18;

/** Vendor control requests the interfaces understand (endpoint 0, recipient device). */
namespace Requests
{
    /** Device to host: firmware version (4 bytes) followed by the serial number. */
    inline constexpr std::uint8_t information = 0x56;
    /** Host to device: every crosspoint gain of the mixer in one block. */
    inline constexpr std::uint8_t mixerGainBlock = 0x4d;
    /** Host to device, no data: wValue = register << 8 | value, wIndex = 1 << 8 | codec address. */
    inline constexpr std::uint8_t codecRegisterWrite = 0x41;
    /** Host to device, no data. */
    inline constexpr std::uint8_t terminate = 0x4b;

    inline constexpr std::uint8_t vendorOut = 0x40;
    inline constexpr std::uint8_t vendorIn = 0xc0;

    /** Firmware version bytes at the start of the information reply. */
    inline constexpr int firmwareVersionBytes = 4;
} // namespace Requests

/** How the mixer's crosspoint gains are laid out in the 0x4D block (32-bit little-endian cells). */
enum class MixerBlock
{
    /** 4 x 4 cells, 64 bytes; the cell of input i and output j is 4 * j + i (rows are outputs). */
    small,
    /** 10 x 10 cells, 400 bytes; the cell of input i and output j is 10 * i + j (rows are inputs). */
    large
};

/** How an output codec takes a volume code. */
enum class VolumeScale
{
    /** Attenuation in whole decibels; bypass code 0x00, registers 0x04 (even) and 0x05 (odd channels). */
    wholeDecibels,
    /** 255 + twice the gain in dB; bypass code 0xFF, registers 0x23 and 0x24 for outputs 0 and 1. */
    halfDecibels
};

struct Model
{
    int deviceId;
    std::uint16_t productId;
    const char* displayName;
    /** Prefix of the model's channel names. */
    const char* shortCode;
    /** The driver's uuid, with dashes, upper case. */
    const char* driverUuid;
    int hardwareInputs;
    int hardwareOutputs;
    int mixerInputs;
    int mixerOutputs;
    bool hasSpdif;
    /** Length of the serial number in the information reply: 8 or 16. */
    int serialBytes;
    MixerBlock mixerBlock;
    VolumeScale volumeScale;
};

// clang-format off
inline constexpr Model models[totalModels] = {
    //  id  pid  display name                short code driver uuid                              hw in/out mix in/out spdif serial block               volume
    {  0, 139, "Tarvex Q2",                  "Q2",     "59454797-F0CD-439F-AE41-2F34F0B2D3CE",  2,  2,    2, 2,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    {  1, 138, "Tarvex Q4",                  "Q4",     "DF446B7C-2A3F-4B6E-998A-901625FE3055",  4,  4,    2, 2,  true,  16, MixerBlock::small, VolumeScale::wholeDecibels },
    {  2, 140, "Tarvex Q2 Mk2",              "Q2M2",   "5E873429-D813-4815-9D31-DCF48DA57A1E",  2,  2,    2, 2,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    {  3, 145, "Tarvex Duo",                 "DUO",    "0B25F580-1AC9-4444-A5E7-DB3045259BE7",  2,  2,    2, 2,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    {  4, 122, "Tarvex Mini",                "MINI",   "AF69B9C9-EEC2-46F4-9DF2-A050C18907AD",  2,  2,    2, 2,  false,  8, MixerBlock::small, VolumeScale::halfDecibels },
    {  5, 124, "Tarvex Mini Plus",           "MINIP",  "F90037E9-6889-4D98-ABD9-E17E3DCD21E2",  2,  2,    2, 2,  false,  8, MixerBlock::small, VolumeScale::halfDecibels },
    {  6, 152, "Tarvex Q4 Mk2",              "Q4M2",   "FD48BBCC-A934-4E1A-A269-0CFADF09AAB9",  4,  4,    2, 2,  true,  16, MixerBlock::small, VolumeScale::wholeDecibels },
    {  7, 146, "Tarvex Duo Mk2",             "DUOM2",  "00BA5B47-39D4-47F0-ACD8-10E61EB77758",  2,  2,    2, 2,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    {  8, 153, "Tarvex Quad",                "QUAD",   "A2F5962D-1B6A-4AAF-9427-C52602023E38",  4,  4,    2, 2,  true,  16, MixerBlock::small, VolumeScale::wholeDecibels },
    {  9, 154, "Tarvex Quad Pro",            "QUADP",  "8F28391E-04CE-4FF7-8C50-BD5C430C35F2",  4,  4,    4, 4,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    { 10, 155, "Tarvex Quad Mk2",            "QUADM2", "9923103A-80DD-4203-940E-6A3EC5C54DAD",  4,  4,    2, 2,  true,  16, MixerBlock::small, VolumeScale::wholeDecibels },
    { 11,  93, "Tarvex Studio 10",           "S10",    "BBA27F5E-7562-41B9-A533-74F8BCB4B36C", 10, 10,    8, 8,  true,   8, MixerBlock::large, VolumeScale::wholeDecibels },
    { 12, 168, "Tarvex Studio 6",            "S6",     "0817CC5D-6DD5-469A-8857-EF6D0C382087",  6,  6,    4, 4,  true,   8, MixerBlock::small, VolumeScale::wholeDecibels },
    { 13, 166, "Tarvex Solo",                "SOLO",   "D8605F74-B65F-4BD4-A965-665F7B2B214E",  2,  2,    2, 2,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    { 14, 164, "Tarvex Studio 10 Compact",   "S10C",   "FFD26756-D6A6-47CA-B448-A54E16E701C7", 10,  8,    8, 6,  true,   8, MixerBlock::large, VolumeScale::wholeDecibels },
    { 15, 165, "Tarvex Solo Mk2",            "SOLOM2", "1492E73C-DF3D-4333-8B41-FC3034259D65",  2,  2,    2, 2,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    { 16, 169, "Tarvex Field 4",             "F4",     "5064E42E-65DF-428E-928E-8A87343E97BF",  4,  2,    4, 2,  false, 16, MixerBlock::small, VolumeScale::wholeDecibels },
    { 17, 167, "Tarvex Studio 6 Mk2",        "S6M2",   "C0E9C552-A19F-420E-84EE-52CA9528859E",  6,  6,    4, 4,  true,   8, MixerBlock::small, VolumeScale::wholeDecibels },
};

/** What an id outside the table reads as. */
inline constexpr Model unknownModel =
    { -1, 0, "Unknown Tarvex Device", "", "00000000-0000-0000-0000-000000000000", 0, 0, 0, 0, false, 16, MixerBlock::small, VolumeScale::wholeDecibels };
// clang-format on

/** The row of a DeviceId, or unknownModel for an id outside 0 to 17. */
constexpr const Model& getModel (int deviceId) noexcept
{
    return deviceId >= 0 && deviceId < totalModels ? models[deviceId] : unknownModel;
}

/** The model with this product id, or nullptr when no interface of the family has it. */
constexpr const Model* findModelByProductId (std::uint16_t productId) noexcept
{
    for (const auto& model : models)
        if (model.productId == productId)
            return &model;

    return nullptr;
}

/** The number of cells on each side of a gain block: 4 or 10. */
constexpr int getMixerBlockSide (MixerBlock block) noexcept
{
    return block == MixerBlock::large ? 10 : 4;
}

/** The size of the 0x4D request's data stage: 64 or 400 bytes. */
constexpr int getMixerBlockBytes (MixerBlock block) noexcept
{
    return getMixerBlockSide (block) * getMixerBlockSide (block) * 4;
}

/** The cell of mixer input i and mixer output j in the block; the byte offset is four times this. */
constexpr int getMixerCellIndex (MixerBlock block, int input, int output) noexcept
{
    return block == MixerBlock::large ? 10 * input + output : 4 * output + input;
}

/** The information request's wLength: the firmware version followed by the serial number. */
constexpr int getInformationReplyBytes (const Model& model) noexcept
{
    return Requests::firmwareVersionBytes + model.serialBytes;
}

/** Where the volume of one output channel lives. */
struct CodecRegister
{
    std::uint8_t registerIndex;
    std::uint8_t codecAddress;
};

/** The codec register that takes the volume of output channel c (c >= 0). */
constexpr CodecRegister getOutputVolumeRegister (VolumeScale scale, int channel) noexcept
{
    constexpr std::uint8_t codecAddresses[] = { 0x0c, 0x0c, 0x1c, 0x1c, 0x2c, 0x2c, 0x3c, 0x3c };
    const auto address = channel < 8 ? codecAddresses[channel] : std::uint8_t{ 0x0c };

    if (scale == VolumeScale::halfDecibels)
        return { std::uint8_t (channel == 0 ? 0x23 : channel == 1 ? 0x24
                                                                  : 0x00),
                 address };

    return { std::uint8_t (channel % 2 == 0 ? 0x04 : 0x05), address };
}
} // namespace TarvexModels
