/*
 * Checks TarvexMixer's encoding without hardware. The fixture gives the mixer a send callback that
 * records each request it would make and returns whether an interface is attached, so tests can
 * inspect the gain block (request 0x4d) and output-volume requests (0x41) byte by byte.
 * MixerFixture builds a device in a model's shape: a patch matrix of hardware inputs by outputs, a
 * zero-weight arc per cell in input-major order, and one hardware-output pin per output. Tests
 * connect crosspoints or set gain, mute and bypass, call an update method, then read back what was
 * recorded.
 */
#include "device/mixer/TarvexMixer.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <gtest/gtest.h>

namespace
{
// data holds a copy of the wLength bytes at pData, or is empty when pData is null.
struct SentRequest
{
    int request, value, index;
    std::vector<unsigned char> data;
};

/** A device model of a given model's shape and a mixer that records what it would send. */
struct MixerFixture
{
    // sent is declared before mixer, so it is already constructed when the callback is handed to
    // the mixer. With attached set to false, every send is still recorded but reports failure.
    explicit MixerFixture (int modelId, bool attached = true)
        : model (TarvexModels::getModel (modelId))
        , mixer (model, [this, attached] (UsbDeviceRequest& r)
                 {
                         const auto* bytes = static_cast<const unsigned char*> (r.pData);
                         sent.push_back ({ r.bRequest, r.wValue, r.wIndex, bytes != nullptr ? std::vector<unsigned char> (bytes, bytes + r.wLength) : std::vector<unsigned char>() });
                         // Every mixer request must be a vendor request from host to device.
                         EXPECT_EQ (0x40, r.bmRequestType);
                         return attached; })
    {
        const auto rows = model.hardwareInputs, columns = model.hardwareOutputs;
        device.setPatchMatrix (Vornel::MatrixState (rows, columns));

        juce::ValueTree arcs (Tags::arcs), pins (Tags::pins);
        // Arcs are stored in input-major order, matching arc(): for model 0 with two outputs, arc
        // (1, 1) is child 3.
        for (int i = 0; i < rows * columns; ++i)
            arcs.appendChild (juce::ValueTree (Tags::arc).setProperty (Tags::weight, 0, nullptr), nullptr);

        // Only output pins are created, so pin (n) is output n.
        for (int n = 0; n < model.hardwareOutputs; ++n)
            pins.appendChild (juce::ValueTree (Tags::pin)
                                  .setProperty (Tags::pinNumber, n, nullptr)
                                  .setProperty (Vornel::Slugs::type, "hardwareOutput", nullptr)
                                  .setProperty (Tags::gain, 0, nullptr),
                              nullptr);

        device.node().appendChild (arcs, nullptr);
        device.node().appendChild (pins, nullptr);
    }

    // The matrix is read back from the tree before connecting, so earlier connections build up
    // instead of being replaced.
    void connect (int input, int output, int weight)
    {
        Vornel::MatrixState state;
        state.restoreFromValueTree (device.node().getChildWithName (Tags::matrix));
        state.connect (input, output);
        device.setPatchMatrix (state);
        arc (input, output).setProperty (Tags::weight, weight, nullptr);
    }

    juce::ValueTree arc (int input, int output) const
    {
        return device.node().getChildWithName (Tags::arcs).getChild (input * model.hardwareOutputs + output);
    }

    juce::ValueTree pin (int n) const { return device.node().getChildWithName (Tags::pins).getChild (n); }

    // Reads four bytes as a little-endian signed value. The block must hold at least 4 * (cell +
    // 1) bytes.
    std::int32_t cellAt (const SentRequest& block, int cell) const
    {
        const auto* b = block.data.data() + 4 * cell;
        return (std::int32_t) ((std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16) | ((std::uint32_t) b[3] << 24));
    }

    const TarvexModels::Model& model;
    Device device;
    std::vector<SentRequest> sent;
    TarvexMixer mixer;
};
} // namespace

TEST (TarvexMixer, CrosspointValues)
{
    // A weight of -600 gives 8408526, about 0.501 of the unity value 0x01000000. -6000 and -9000
    // both give 0, 500 is capped at unity, a missing weight gives 0, and numeric text is read as a
    // number.
    const std::pair<juce::var, int> cases[] = {
        { 0, 0x01000000 },
        { -600, 8408526 },
        { -6000, 0 },
        { -9000, 0 },
        { 500, 0x01000000 },
        { juce::var(), 0 },
        { "-600", 8408526 },
        // damaged text: not all number, an exponent of many digits, no finite value
        { "-600 dB", 0 },
        { "1e" + juce::String::repeatedString ("9", 40), 0 },
        { "nan", 0 },
        { "inf", 0 },
    };

    for (const auto& [weight, expected] : cases)
    {
        juce::ValueTree arc (Tags::arc);
        if (! weight.isVoid())
            arc.setProperty (Tags::weight, weight, nullptr);

        EXPECT_EQ (expected, TarvexMixer::hardwareMixerValueForArc (arc)) << weight.toString();
    }
}

TEST (TarvexMixer, BlockLayoutByModel)
{
    struct Case
    {
        int model, input, output, expectedCell, expectedBytes;
    };

    // The cell index depends on the model. For models 0 and 9, it is output * 4 + input in a
    // 16-cell, 64-byte block, so input 3 and output 2 give cell 11. For model 11, it is input * 10
    // + output in a 100-cell, 400-byte block, so input 1 and output 0 give cell 10.
    for (const auto& c : { Case{ 0, 1, 0, 1, 64 }, Case{ 0, 0, 1, 4, 64 }, Case{ 11, 1, 0, 10, 400 }, Case{ 9, 3, 2, 11, 64 } })
    {
        MixerFixture f (c.model);
        f.connect (c.input, c.output, 0);
        ASSERT_TRUE (f.mixer.updateMatrix (f.device));
        ASSERT_EQ (1u, f.sent.size());
        EXPECT_EQ (0x4d, f.sent[0].request);
        ASSERT_EQ ((size_t) c.expectedBytes, f.sent[0].data.size());

        for (int cell = 0; cell < c.expectedBytes / 4; ++cell)
            EXPECT_EQ (cell == c.expectedCell ? 0x01000000 : 0, f.cellAt (f.sent[0], cell)) << "model " << c.model << " cell " << cell;

        // The high byte of the unity value is at offset 4 * cell + 3.
        EXPECT_EQ (0x01, f.sent[0].data[(size_t) (4 * c.expectedCell + 3)]) << "little-endian on the wire";
    }
}

TEST (TarvexMixer, FullUpdateFillsOnlyTheMixersInputsAndConnectedCells)
{
    MixerFixture f (11);
    f.connect (8, 0, 0); // input 8 lies outside the model's 8 mixer inputs
    f.connect (2, 3, -600);
    f.arc (4, 4).setProperty (Tags::weight, 0, nullptr); // an arc whose crosspoint is off
    f.mixer.updateMatrix (f.device);

    // Cell 80 is input 8, output 0, and stays 0. Cell 23 is input 2, output 3. Cell 44 is arc (4,
    // 4), which stays 0 even though weight 0 means unity, because its crosspoint is not connected.
    EXPECT_EQ (0, f.cellAt (f.sent.back(), 80));
    EXPECT_EQ (8408526, f.cellAt (f.sent.back(), 23));
    EXPECT_EQ (0, f.cellAt (f.sent.back(), 44));
}

TEST (TarvexMixer, SingleCrosspointSendsTheBlockOnlyWhenConnected)
{
    MixerFixture f (0);
    f.arc (1, 1).setProperty (Tags::weight, -600, nullptr);
    // An unconnected crosspoint sends nothing and returns false, even though its arc has a weight.
    EXPECT_FALSE (f.mixer.updateConnectionWeight (f.arc (1, 1)));
    EXPECT_TRUE (f.sent.empty());

    f.connect (1, 1, -600);
    EXPECT_TRUE (f.mixer.updateConnectionWeight (f.arc (1, 1)));
    ASSERT_EQ (1u, f.sent.size());
    // On model 0, cell 5 is output 1 * 4 + input 1.
    EXPECT_EQ (8408526, f.cellAt (f.sent[0], 5));
}

TEST (TarvexMixer, OutputVolumeCodes)
{
    struct Case
    {
        int model, output;
        double gain;
        bool muted, bypass;
        int expectedValue, expectedIndex;
    };

    // The index is 0x010c for models 0, 4 and 5, and 0x011c for model 9. Taking only the low eight
    // bits, -25700 is 257 dB, which gives 257 & 0xff = 1, so the value is 0x0401.
    const Case cases[] = {
        { 4, 0, -1050, false, false, 0x23ea, 0x010c },
        { 9, 3, -1250, false, false, 0x050c, 0x011c },
        { 9, 2, -600, false, false, 0x0406, 0x011c },
        { 0, 1, -600, true, false, 0x0580, 0x010c },
        { 4, 1, -600, true, true, 0x2480, 0x010c },
        { 0, 0, -600, false, true, 0x0400, 0x010c },
        { 5, 0, -600, false, true, 0x23ff, 0x010c },
        { 4, 0, -20000, false, false, 0x2300, 0x010c },
        // attenuation keeps its low eight bits, even far outside the fader's range
        { 0, 0, -25700, false, false, 0x0401, 0x010c },
        { 0, 0, -1.0e25, false, false, 0x0400, 0x010c },
    };

    for (const auto& c : cases)
    {
        MixerFixture f (c.model);
        f.device.node().setProperty (Tags::bypassVolume, c.bypass, nullptr);
        f.pin (c.output).setProperty (Tags::gain, c.gain, nullptr);
        f.pin (c.output).setProperty (Tags::muted, c.muted, nullptr);

        EXPECT_TRUE (f.mixer.updateOutputVolume (f.device, f.pin (c.output)));
        ASSERT_EQ (1u, f.sent.size());
        EXPECT_EQ (0x41, f.sent[0].request);
        EXPECT_EQ (c.expectedValue, f.sent[0].value) << "model " << c.model << " gain " << c.gain;
        EXPECT_EQ (c.expectedIndex, f.sent[0].index) << "model " << c.model;
        // There is no data stage: value and index carry the whole setting.
        EXPECT_TRUE (f.sent[0].data.empty());
    }
}

TEST (TarvexMixer, PinsThatAreNoMixerOutputSendNothing)
{
    MixerFixture f (1);
    f.pin (2).setProperty (Tags::pinNumber, 2, nullptr); // model 1 mixes to outputs 0 and 1 only
    // A pin that is not one of the model's mixer outputs sends nothing and returns false, and so
    // does a pin of another type.
    EXPECT_FALSE (f.mixer.updateOutputVolume (f.device, f.pin (2)));

    f.pin (0).setProperty (Vornel::Slugs::type, "softwareOutput", nullptr);
    EXPECT_FALSE (f.mixer.updateOutputVolume (f.device, f.pin (0)));
    EXPECT_TRUE (f.sent.empty());
}

TEST (TarvexMixer, BypassSwitch)
{
    MixerFixture f (1);
    f.pin (2).setProperty (Tags::muted, true, nullptr);
    f.device.node().setProperty (Tags::bypassVolume, true, nullptr);
    // One request is sent per output, and the muted pin is skipped, so model 1 sends three.
    f.mixer.updateMixerBypassVolume (f.device);

    std::vector<int> values;
    for (const auto& r : f.sent)
        values.push_back (r.value);
    EXPECT_EQ ((std::vector<int>{ 0x0406, 0x0506, 0x0506 }), values) << "outputs 0, 1 and 3; 2 is muted";

    f.sent.clear();
    f.device.node().setProperty (Tags::bypassVolume, false, nullptr);
    f.pin (0).setProperty (Tags::gain, -300, nullptr);
    f.mixer.updateMixerBypassVolume (f.device);
    // Bypass is off and the gain is -300: 3 dB plus the 6 dB below gives 9, so the value is
    // 0x0409.
    EXPECT_EQ (0x0409, f.sent.at (0).value) << "6 dB below the pin's own gain";

    MixerFixture studio (11);
    studio.device.node().setProperty (Tags::bypassVolume, true, nullptr);
    studio.mixer.updateMixerBypassVolume (studio.device);
    EXPECT_EQ (8u, studio.sent.size()) << "outputs 8 and 9 share the codec of 0 and 1 and are left alone";
}

TEST (TarvexMixer, NoInterfaceMeansNothingSent)
{
    // The callback returns false, so each update reports failure.
    MixerFixture f (0, false);
    f.connect (0, 0, 0);
    EXPECT_FALSE (f.mixer.updateMatrix (f.device));
    EXPECT_FALSE (f.mixer.updateOutputVolume (f.device, f.pin (0)));
}
