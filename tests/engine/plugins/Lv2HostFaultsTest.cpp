// What LV2 plug-ins nobody here wrote do to the host: the project's fixtures in C
// (tools/testplugins/lv2) and Debian's mda plug-ins with enumerated controls, loaded through the
// plug-in manager, played and unloaded. The sanitizers of the test build watch every case, so
// a leak, a null buffer or a sanitizer report fails it as surely as a wrong sample.

#include "PluginTestSupport.h"

#include "engine/plugins/PluginWrapper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
const juce::String fixturePrefix ("https://quenwave.invalid/testplugins/lv2/");

class Lv2HostFaults : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The LV2 format loads ~/.lv2 (the tests' throw-away home) when it is made.
        const auto bundle = plugintest::testPluginsFolder().getChildFile ("LV2/QuenwaveLv2Fixtures.lv2");
        const auto userFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".lv2");
        userFolder.createDirectory();
        const auto link = userFolder.getChildFile (bundle.getFileName());

        if (! link.exists())
            bundle.createSymbolicLink (link, false);

        plugins = std::make_unique<PluginManager>();
    }

    static void TearDownTestSuite() { plugins.reset(); }

    static std::unique_ptr<PluginWrapper> load (const juce::String& uri)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        auto* lv2 = plugintest::findFormat (*plugins, "LV2");

        if (lv2 != nullptr)
            lv2->findAllTypesForFile (found, uri);

        if (found.isEmpty())
        {
            ADD_FAILURE() << "no LV2 plug-in " << uri;
            return nullptr;
        }

        juce::String error;
        auto processor = plugins->createProcessor (*found.getFirst(), error);
        EXPECT_NE (processor, nullptr) << uri << ": " << error;
        auto* wrapper = dynamic_cast<PluginWrapper*> (processor.get());

        if (wrapper != nullptr)
            processor.release();

        return std::unique_ptr<PluginWrapper> (wrapper);
    }

    static int numChannels (const juce::AudioProcessor& plugin)
    {
        return juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    }

    /** Plays that many blocks of noise through the plug-in; false at the first sample of the
        output that is not finite.
    */
    static bool playNoise (juce::AudioProcessor& plugin, int blockSize, int numBlocks)
    {
        juce::AudioBuffer<float> buffer (numChannels (plugin), blockSize);
        juce::MidiBuffer midi;
        juce::Random random (blockSize);

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            plugin.processBlock (buffer, midi);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        return false;
        }

        return true;
    }

    static void setParameter (juce::AudioProcessor& plugin, const juce::String& name, float normalisedValue)
    {
        auto* parameter = plugintest::findParameter (plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValue (normalisedValue);
    }

    static juce::MemoryBlock stateOf (juce::AudioProcessor& plugin)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        return state;
    }

    static inline std::unique_ptr<PluginManager> plugins;
};

struct PlayCase
{
    const char* name;
    const char* uri;
    const char* why;
};

void PrintTo (const PlayCase& c, std::ostream* os)
{
    *os << c.uri;
}

std::string nameOf (const ::testing::TestParamInfo<PlayCase>& info)
{
    return info.param.name;
}

class Lv2HostFaultsPlay : public Lv2HostFaults,
                          public ::testing::WithParamInterface<PlayCase>
{
};
} // namespace

// Each case is loaded (scale points read, ports mapped), prepared (its state saved and restored
// when the settings change), played at two block sizes and unloaded.
TEST_P (Lv2HostFaultsPlay, LoadsPlaysNoiseAtTwoBlockSizesAndUnloads)
{
    SCOPED_TRACE (GetParam().why);
    auto plugin = load (GetParam().uri);
    ASSERT_NE (plugin, nullptr);

    for (const int blockSize : { 256, 1024 })
    {
        plugin->prepareToPlay (sampleRate, blockSize);
        EXPECT_TRUE (playNoise (*plugin, blockSize, 200)) << blockSize << " samples";
    }

    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (
    Cases, Lv2HostFaultsPlay,
    ::testing::Values (PlayCase{ "Mixer", "https://quenwave.invalid/testplugins/lv2/mixer", "four ungrouped inputs, an enumerated control, an empty state" },
                       PlayCase{ "BigState", "https://quenwave.invalid/testplugins/lv2/bigstate", "a state interface, an empty state by default" },
                       PlayCase{ "MdaLimiter", "http://drobilla.net/plugins/mda/Limiter", "an enumerated control" },
                       PlayCase{ "MdaCombo", "http://drobilla.net/plugins/mda/Combo", "an enumerated control" },
                       PlayCase{ "MdaDither", "http://drobilla.net/plugins/mda/Dither", "an enumerated control" },
                       PlayCase{ "MdaBandisto", "http://drobilla.net/plugins/mda/Bandisto", "two enumerated controls" }),
    nameOf);

// Two stereo pairs on four ports labelled left, right, left, right: each port gets a channel of
// its own, and the enumerated control picks the pairs by its scale points.
TEST_F (Lv2HostFaults, FourUngroupedInputsWithTwoDesignationsGetFourChannels)
{
    auto plugin = load (fixturePrefix + "mixer");
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getTotalNumInputChannels(), 4);
    ASSERT_EQ (plugin->getTotalNumOutputChannels(), 2);
    plugin->prepareToPlay (sampleRate, 64);

    auto* source = plugintest::findParameter (*plugin, "Source");
    ASSERT_NE (source, nullptr);
    EXPECT_EQ (source->getNumSteps(), 3);

    struct Case
    {
        const char* label;
        float left, right; // the inputs carry 1, 2, 3 and 4
    };

    for (const auto& c : { Case{ "Both pairs", 4.0f, 6.0f }, Case{ "First pair", 1.0f, 2.0f }, Case{ "Second pair", 3.0f, 4.0f } })
    {
        SCOPED_TRACE (c.label);
        source->setValue (source->getValueForText (c.label));
        EXPECT_EQ (source->getCurrentValueAsText(), c.label);

        juce::AudioBuffer<float> buffer (4, 64);
        juce::MidiBuffer midi;

        // The first block carries the change to the plug-in.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int ch = 0; ch < 4; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), (float) (ch + 1), 64);

            plugin->processBlock (buffer, midi);
        }

        EXPECT_EQ (buffer.getSample (0, 63), c.left);
        EXPECT_EQ (buffer.getSample (1, 63), c.right);
    }
}

// Preparing keeps the plug-in's state whether the settings change (a new instance is made and
// the state carried over) or not (the instance stays).
TEST_F (Lv2HostFaults, PreparingKeepsALargeState)
{
    auto plugin = load (fixturePrefix + "bigstate");
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (sampleRate, 64);
    setParameter (*plugin, "State size", 64.0f / 65536.0f);
    EXPECT_TRUE (playNoise (*plugin, 64, 1)) << "a block carries the control's value to the plug-in";

    const auto state = stateOf (*plugin);
    EXPECT_GT (state.getSize(), (size_t) 64 * 1024) << "the state holds 64 KiB as text";

    struct Settings
    {
        double rate;
        int blockSize;
    };

    for (const auto& s : { Settings{ sampleRate, 256 }, Settings{ sampleRate, 256 }, Settings{ 96000.0, 1024 }, Settings{ 96000.0, 1024 } })
    {
        SCOPED_TRACE (juce::String (s.rate) + " Hz, " + juce::String (s.blockSize));
        plugin->prepareToPlay (s.rate, s.blockSize);
        EXPECT_TRUE (stateOf (*plugin) == state);
    }

    // A state of another instance comes in whole.
    auto other = load (fixturePrefix + "bigstate");
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());
    other->prepareToPlay (sampleRate, 512);
    EXPECT_TRUE (stateOf (*other) == state);
}

TEST_F (Lv2HostFaults, NamesAndAuthorsAreReadAsUtf8)
{
    juce::OwnedArray<juce::PluginDescription> found;
    auto* lv2 = plugintest::findFormat (*plugins, "LV2");
    ASSERT_NE (lv2, nullptr);
    lv2->findAllTypesForFile (found, "http://plugin.org.uk/swh-plugins/ulaw");
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, juce::String (juce::CharPointer_UTF8 ("\xce\xbc-Law Compressor")));
    EXPECT_EQ (found[0]->descriptiveName, found[0]->name);
}
