// The project's own test plug-ins (tools/testplugins), hosted through the framework's VST3 and
// LV2 formats the way the application hosts real plug-ins.

#include "TestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int maximumLatency = 4096; // the latency plug-in's range is 0 to this

juce::File testPluginsFolder()
{
    return qwtest::getBinaryFolder().getChildFile ("testplugins");
}

/** Links the LV2 bundles into ~/.lv2 (the test's throw-away home), where the LV2 format looks
    when it is created. Searching the build folder instead would load a second set of paths into
    the format's lilv world, and that leaks the first.
*/
void installLv2Bundles()
{
    const auto userFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".lv2");
    userFolder.createDirectory();

    for (const auto& bundle : testPluginsFolder().getChildFile ("LV2").findChildFiles (juce::File::findDirectories, false, "*.lv2"))
    {
        const auto link = userFolder.getChildFile (bundle.getFileName());

        if (! link.exists())
            bundle.createSymbolicLink (link, false);
    }
}

std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& name)
{
    if (name == "VST3")
        return std::make_unique<juce::VST3PluginFormat>();

    installLv2Bundles();
    return std::make_unique<juce::LV2PluginFormat>();
}

/** The description of one built test plug-in, the way a scan finds it: the LV2 format reads
    the bundle's manifest, the VST3 format opens the bundle.
*/
juce::PluginDescription describe (juce::AudioPluginFormat& format, const juce::String& bundle, const juce::String& name)
{
    const auto identifier = format.getName() == "VST3"
                                ? testPluginsFolder().getChildFile ("VST3/" + bundle + ".vst3").getFullPathName()
                                : "https://quenwave.invalid/testplugins/" + bundle.toLowerCase();
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, identifier);

    for (auto* description : found)
        if (description->name == name)
            return *description;

    ADD_FAILURE() << "no " << format.getName() << " plug-in \"" << name << "\" in " << testPluginsFolder().getFullPathName();
    return {};
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (64) == name)
            return parameter;

    return nullptr;
}

void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}

void processSilence (juce::AudioPluginInstance& plugin, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        buffer.clear();
        process (plugin, buffer);
    }
}

/** Sends one impulse after a silence long enough to empty any delay line and returns the
    number of samples after which it comes out, or -1.
*/
int measureDelay (juce::AudioPluginInstance& plugin, int maximumDelay)
{
    processSilence (plugin, 2 * maximumLatency + blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);

    for (int start = 0; start <= maximumDelay; start += blockSize)
    {
        process (plugin, buffer);

        for (int i = 0; i < blockSize; ++i)
            if (std::abs (buffer.getSample (0, i)) > 0.5f && std::abs (buffer.getSample (1, i)) > 0.5f)
                return start + i;

        buffer.clear();
    }

    return -1;
}

class HostedTestPlugin : public ::testing::TestWithParam<const char*>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& bundle, const juce::String& name)
    {
        const auto description = describe (*format, bundle, name);
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);

        if (instance == nullptr)
            ADD_FAILURE() << "loading " << name << " failed: " << error;
        else
            instance->prepareToPlay (sampleRate, blockSize);

        return instance;
    }

    std::unique_ptr<juce::AudioPluginFormat> format = makeFormat (GetParam());
};

void setGain (juce::AudioPluginInstance& plugin, float gain)
{
    auto* parameter = findParameter (plugin, "Gain");
    ASSERT_NE (parameter, nullptr);
    parameter->setValue (gain / 2.0f);
}

/** The gain a block of audio went through, in decibels, after one block for the plug-in to
    pick up parameter changes.
*/
double measureGainDecibels (juce::AudioPluginInstance& plugin)
{
    processSilence (plugin, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int i = 0; i < blockSize; ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, 0.4f * (float) std::sin (0.05 * (i + 1) * (channel + 1)));

    const auto input = buffer.getRMSLevel (0, 0, blockSize) + buffer.getRMSLevel (1, 0, blockSize);
    process (plugin, buffer);
    const auto output = buffer.getRMSLevel (0, 0, blockSize) + buffer.getRMSLevel (1, 0, blockSize);

    return juce::Decibels::gainToDecibels ((double) output / input, -200.0);
}
} // namespace

TEST_P (HostedTestPlugin, GainPluginAppliesItsGainExactly)
{
    const auto plugin = load ("QuenwaveTestGain", "Quenwave Test Gain");
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    auto* gain = findParameter (*plugin, "Gain");
    ASSERT_NE (gain, nullptr);
    EXPECT_TRUE (gain->isAutomatable());
    EXPECT_FLOAT_EQ (gain->getValue(), 0.5f) << "the default gain is 1 of 0..2";
    EXPECT_NEAR (measureGainDecibels (*plugin), 0.0, 0.01);

    for (const auto value : { 0.5f, 2.0f, 1.3f, 0.01f })
    {
        SCOPED_TRACE (value);
        setGain (*plugin, value);
        EXPECT_NEAR (measureGainDecibels (*plugin), juce::Decibels::gainToDecibels (value), 0.01);
    }

    setGain (*plugin, 0.0f);
    EXPECT_LE (measureGainDecibels (*plugin), -200.0) << "a gain of 0 silences the audio";
}

TEST_P (HostedTestPlugin, GainPluginStateCarriesTheParameterAndItsOwnData)
{
    const auto source = load ("QuenwaveTestGain", "Quenwave Test Gain");
    const auto target = load ("QuenwaveTestGain", "Quenwave Test Gain");
    ASSERT_TRUE (source != nullptr && target != nullptr);

    setGain (*source, 0.5f);
    processSilence (*source, blockSize);

    juce::MemoryBlock saved, fresh, restored;
    source->getStateInformation (saved);
    target->getStateInformation (fresh);
    ASSERT_GT (saved.getSize(), 0u);
    EXPECT_NE (saved, fresh);

    target->setStateInformation (saved.getData(), (int) saved.getSize());
    target->getStateInformation (restored);

    // Byte for byte, so the tag that tells any two instances apart came back too, not only the gain.
    EXPECT_EQ (restored, saved);
    EXPECT_NEAR (measureGainDecibels (*target), juce::Decibels::gainToDecibels (0.5), 0.01);

    // An LV2 host learns the new parameter value from the block after the restore.
    EXPECT_FLOAT_EQ (findParameter (*target, "Gain")->getValue(), 0.25f);

    // The second instance's own state still restores it: nothing is kept outside the state.
    target->setStateInformation (fresh.getData(), (int) fresh.getSize());
    EXPECT_NEAR (measureGainDecibels (*target), 0.0, 0.01);
}

TEST_P (HostedTestPlugin, LatencyPluginReportsAndAppliesItsLatency)
{
    const auto plugin = load ("QuenwaveTestLatency", "Quenwave Test Latency");
    ASSERT_NE (plugin, nullptr);
    auto* latency = findParameter (*plugin, "Latency");
    ASSERT_NE (latency, nullptr);

    // LV2 reports latency through an output port, which a host reads after each block.
    processSilence (*plugin, blockSize);
    EXPECT_EQ (plugin->getLatencySamples(), 100);
    EXPECT_EQ (measureDelay (*plugin, maximumLatency), 100);

    for (const auto samples : { 0, 37, 1000, maximumLatency, 100 })
    {
        SCOPED_TRACE (samples);
        latency->setValue ((float) samples / (float) maximumLatency);
        processSilence (*plugin, blockSize);

        // VST3 announces the change through the host's message loop.
        EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return plugin->getLatencySamples() == samples; },
                                                  2000))
            << "reported " << plugin->getLatencySamples();
        EXPECT_EQ (measureDelay (*plugin, maximumLatency), samples);
    }
}

TEST_P (HostedTestPlugin, LatencyPluginStateRestoresTheReportedLatency)
{
    const auto source = load ("QuenwaveTestLatency", "Quenwave Test Latency");
    const auto target = load ("QuenwaveTestLatency", "Quenwave Test Latency");
    ASSERT_TRUE (source != nullptr && target != nullptr);

    findParameter (*source, "Latency")->setValue (250.0f / (float) maximumLatency);
    processSilence (*source, blockSize);

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    target->setStateInformation (saved.getData(), (int) saved.getSize());
    processSilence (*target, blockSize);

    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return target->getLatencySamples() == 250; },
                                              2000))
        << "reported " << target->getLatencySamples();
    EXPECT_EQ (measureDelay (*target, maximumLatency), 250);
}

INSTANTIATE_TEST_SUITE_P (TestPlugins, HostedTestPlugin, ::testing::Values ("VST3", "LV2"),
                          [] (const auto& info)
                          { return std::string (info.param); });

TEST (TestPluginsDeathTest, CrashPluginTakesItsHostDown)
{
    // Never in this process: each case runs in a fresh copy of the test program.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // Scanning a VST3 creates the plug-in; an LV2 scan only reads the manifest, loading creates it.
    EXPECT_DEATH ({
        const auto vst3 = makeFormat ("VST3");
        describe (*vst3, "QuenwaveTestCrash", "Quenwave Test Crash");
    },
                  "");

    EXPECT_DEATH ({
        const auto lv2 = makeFormat ("LV2");
        const auto description = describe (*lv2, "QuenwaveTestCrash", "Quenwave Test Crash");
        juce::String error;
        lv2->createInstanceFromDescription (description, sampleRate, blockSize, error);
    },
                  "");
}
