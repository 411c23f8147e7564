#include "SimulatedUsb.h"
#include "TestSupport.h"

#include "device/TarvexModels.h"

#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>

// The audio device of an emulated model, as the framework's ALSA type sees it: listed under the
// model's display name while an interface of the model is plugged in, timed by the simulator's
// JACK server, with a tone of its own on every input and a recorder on the outputs.

namespace
{
const juce::String studio10 (TarvexModels::getModel (11).displayName);
/** Counts what the device asks for, keeps a stretch of its inputs and plays a sine on one output. */
class Probe : public juce::AudioIODeviceCallback
{
public:
    static constexpr int keptFrames = 9600;
    // Skipped before every stretch: the converters settle before the first, and a callback
    // still in flight finishes with the last stretch before the next begins.
    static constexpr int skippedFrames = 9600;

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        rate = device->getCurrentSampleRate();
    }

    void audioDeviceStopped() override {}

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int frames, const juce::AudioIODeviceCallbackContext&) override
    {
        const auto seen = framesSeen.load();
        const auto start = keptFrom.load();
        const auto keepFrom = (int) juce::jlimit<juce::int64> (0, frames, start - seen);
        const auto keepTo = (int) juce::jlimit<juce::int64> (0, frames, start + keptFrames - seen);

        for (int channel = 0; channel < juce::jmin (numInputs, kept.getNumChannels()); ++channel)
            for (int i = keepFrom; i < keepTo; ++i)
                kept.setSample (channel, (int) (seen + i - start), inputs[channel][i]);

        for (int channel = 0; channel < numOutputs; ++channel)
            juce::FloatVectorOperations::clear (outputs[channel], frames);

        if (juce::isPositiveAndBelow (playedOutput, numOutputs))
        {
            for (int i = 0; i < frames; ++i)
            {
                outputs[playedOutput][i] = 0.5f * (float) std::sin (phase);
                phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / rate;
            }

            phase = std::fmod (phase, 2.0 * juce::MathConstants<double>::pi);
        }

        framesSeen += frames;
    }

    bool hasKeptInputs() const { return framesSeen >= keptFrom + keptFrames; }

    /** Keeps another stretch, skippedFrames after the frames seen so far; call it once the
        last one is kept.
    */
    void keepAnotherStretch() { keptFrom = framesSeen + skippedFrames; }

    juce::AudioBuffer<float> kept{ 10, keptFrames };
    std::atomic<juce::int64> framesSeen{ 0 };
    std::atomic<juce::int64> keptFrom{ skippedFrames };
    int playedOutput = -1;
    double rate = 0.0, phase = 0.0;
};

/** Timed like the JACK server, give or take what a loaded machine does to a second of it. */
void expectTimedAt (double rate, double measured)
{
    EXPECT_GT (measured, rate * 0.8);
    EXPECT_LT (measured, rate * 1.2);
}

} // namespace

TEST (SimulatedAudioDevice, ListedUnderTheModelsNameWithItsChannelsAndTimedAt48k)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    std::unique_ptr<juce::AudioIODeviceType> alsa (juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
    alsa->scanForDevices();
    ASSERT_TRUE (alsa->getDeviceNames (true).contains (studio10)) << alsa->getDeviceNames (true).joinIntoString (", ");
    ASSERT_TRUE (alsa->getDeviceNames (false).contains (studio10));

    std::unique_ptr<juce::AudioIODevice> device (alsa->createDevice (studio10, studio10));
    ASSERT_NE (nullptr, device);
    EXPECT_EQ (10, device->getInputChannelNames().size());
    EXPECT_EQ (10, device->getOutputChannelNames().size());

    juce::BigInteger channels;
    channels.setRange (0, 32, true);
    ASSERT_EQ (juce::String(), device->open (channels, channels, 48000.0, 256));
    EXPECT_EQ (10, device->getActiveInputChannels().countNumberOfSetBits());
    EXPECT_EQ (10, device->getActiveOutputChannels().countNumberOfSetBits());

    Probe probe;
    probe.playedOutput = 2;
    device->start (&probe);
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return probe.hasKeptInputs(); },
                                              10000));
    EXPECT_DOUBLE_EQ (48000.0, device->getCurrentSampleRate());
    expectTimedAt (48000.0, qwtest::measureFrameRate (probe.framesSeen, 48000.0));

    // Every input carries its own tone and nothing of the others'. Blocks dropped under load
    // break a tone: a stretch where they broke it everywhere is taken again, up to twice.
    const auto ownTone = [&] (int input)
    {
        return SimulatedUsb::loudestAmplitudeAt (probe.kept.getReadPointer (input), Probe::keptFrames, SimulatedUsb::toneFrequency (input), 48000.0);
    };

    const auto inputsCarryTheirTones = [&]
    {
        for (int input = 0; input < 10; ++input)
            if (std::abs (ownTone (input) - SimulatedUsb::toneAmplitude) > 0.01)
                return false;

        return true;
    };

    for (int retake = 0; retake < 2 && ! inputsCarryTheirTones(); ++retake)
    {
        probe.keepAnotherStretch();
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return probe.hasKeptInputs(); },
                                                  10000));
    }

    for (int input = 0; input < 10; ++input)
    {
        EXPECT_NEAR (SimulatedUsb::toneAmplitude, ownTone (input), 0.01) << input;
        EXPECT_LT (SimulatedUsb::amplitudeAt (probe.kept.getReadPointer (input), Probe::keptFrames, SimulatedUsb::toneFrequency ((input + 1) % 10), 48000.0), 0.01) << input;
    }

    // What is played to output 3 reaches the recorder there, and only there; a take with a
    // broken tone is recorded again, as above.
    qwtest::TemporaryFolder folder;
    double recordedRate = 0.0;
    std::unique_ptr<juce::AudioBuffer<float>> recording;
    const auto outputAmplitude = [&] (int output)
    {
        const auto measure = output == 2 ? SimulatedUsb::loudestAmplitudeAt : SimulatedUsb::amplitudeAt;
        return measure (recording->getReadPointer (output), recording->getNumSamples(), 1000.0, 48000.0);
    };

    for (int take = 1; take <= 3; ++take)
    {
        const auto file = folder.getChildFile ("take" + juce::String (take) + ".wav");
        SimulatedUsb::send ("record 11 9600 " + file.getFullPathName());
        recording = SimulatedUsb::readRecording (file, recordedRate);

        if (recording == nullptr || recording->getNumChannels() < 3 || std::abs (outputAmplitude (2) - 0.5) <= 0.02)
            break;
    }

    device->stop();
    device->close();

    ASSERT_NE (nullptr, recording);
    EXPECT_EQ (10, recording->getNumChannels());
    EXPECT_EQ (9600, recording->getNumSamples());
    EXPECT_DOUBLE_EQ (48000.0, recordedRate);

    for (int output = 0; output < recording->getNumChannels(); ++output)
        EXPECT_NEAR (output == 2 ? 0.5 : 0.0, outputAmplitude (output), 0.02) << output;

    // The device goes with the last interface of its model, and comes back with the next. The
    // framework's ALSA type lists devices once: each look needs a new one.
    const auto isListed = []
    {
        std::unique_ptr<juce::AudioIODeviceType> type (juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
        type->scanForDevices();
        return type->getDeviceNames (false).contains (studio10);
    };

    SimulatedUsb::send ("unplug 11");
    EXPECT_FALSE (isListed());
    SimulatedUsb::send ("plug 11");
    EXPECT_TRUE (isListed());
}

TEST (SimulatedAudioDevice, RateAndBufferSizeChangesTakeEffect)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "14" }))
        return;

    const juce::String compact (TarvexModels::getModel (14).displayName);
    juce::AudioDeviceManager manager;
    manager.getAvailableDeviceTypes();
    manager.setCurrentAudioDeviceType ("ALSA", false);
    ASSERT_EQ (juce::String ("ALSA"), manager.getCurrentAudioDeviceType());

    Probe probe;
    probe.playedOutput = 0;
    manager.addAudioCallback (&probe);

    struct Case
    {
        double rate;
        int bufferSize;
    };

    // The interface runs at the rate asked for, whatever its JACK server's: the frames come at that rate.
    for (const auto& c : { Case{ 44100.0, 512 }, Case{ 96000.0, 128 }, Case{ 48000.0, 1024 }, Case{ 88200.0, 480 } })
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.bufferSize) + " frames");
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.inputDeviceName = setup.outputDeviceName = compact;
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = false;
        setup.inputChannels.setRange (0, 32, true);
        setup.outputChannels.setRange (0, 32, true);
        setup.sampleRate = c.rate;
        setup.bufferSize = c.bufferSize;
        ASSERT_EQ (juce::String(), manager.setAudioDeviceSetup (setup, true));

        auto* device = manager.getCurrentAudioDevice();
        ASSERT_NE (nullptr, device);
        EXPECT_EQ (compact, device->getName());
        EXPECT_DOUBLE_EQ (c.rate, device->getCurrentSampleRate());
        EXPECT_EQ (c.bufferSize, device->getCurrentBufferSizeSamples());
        EXPECT_DOUBLE_EQ (c.rate, manager.getAudioDeviceSetup().sampleRate);
        EXPECT_EQ (c.bufferSize, manager.getAudioDeviceSetup().bufferSize);
        EXPECT_EQ (10, device->getActiveInputChannels().countNumberOfSetBits());
        EXPECT_EQ (8, device->getActiveOutputChannels().countNumberOfSetBits());

        expectTimedAt (c.rate, qwtest::measureFrameRate (probe.framesSeen, c.rate));
    }

    manager.removeAudioCallback (&probe);
    manager.closeAudioDevice();
}
