// From the screen to the sound: three real plug-ins (our VST3 gain and two mda LV2 effects) are
// inserted through the rack's menu and reordered by dropping a row, and a known signal through
// the engine comes out as the plug-ins produce it in the new order.

#include "EffectsRackFixture.h"
#include "TestAudioDevice.h"

#include "control/EngineGraph.h"

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

/** A stereo sine of 0.8 at 440 Hz, the right side in opposite phase, block by block. */
juce::AudioBuffer<float> sineBlock (int index)
{
    juce::AudioBuffer<float> block (2, blockSize);

    for (int i = 0; i < blockSize; ++i)
    {
        const auto t = (double) (index * blockSize + i) / sampleRate;
        const auto s = 0.8f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * t);
        block.setSample (0, i, s);
        block.setSample (1, i, -s);
    }

    return block;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

    return worst;
}

void setParameter (juce::AudioProcessor& processor, const juce::String& parameterName, float normalised)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (64) == parameterName)
            return parameter->setValueNotifyingHost (normalised);

    ADD_FAILURE() << "no parameter " << parameterName;
}
} // namespace

class EffectsRackAudioTest : public EffectsRackFixture
{
protected:
    /** The effect chosen in the "+" menu, as the rack inserts it. */
    void insertFromMenu (const juce::String& n, const juce::PluginDescription& description)
    {
        const auto menu = component().createPluginsMenu();

        for (juce::PopupMenu::MenuItemIterator item (menu, true); item.next();)
            if (item.getItem().text == description.name)
                component().pluginsMenuFinished (item.getItem().itemID);

        settle();
        ASSERT_EQ (rack().getNumEffects(), static_cast<int> (ids.size()) + 1) << n;
        name (n, rack().getEffectsNode (rack().getNumEffects() - 1));
        tree().getWorkspace().getChild (tree().getWorkspace().getNumChildren() - 1).setProperty ("name", n, nullptr);
    }

    /** Fresh instances of the same plug-ins, set as those in the rack, that play a chain in any order. */
    struct Reference
    {
        std::map<juce::String, std::unique_ptr<juce::AudioPluginInstance>> plugins;

        juce::AudioBuffer<float> play (const juce::StringArray& order, juce::AudioBuffer<float> block)
        {
            juce::MidiBuffer midi;

            for (const auto& n : order)
                plugins.at (n)->processBlock (block, midi);

            return block;
        }
    };

    Reference makeReference (const std::map<juce::String, juce::PluginDescription>& descriptions)
    {
        Reference reference;

        for (const auto& [n, description] : descriptions)
        {
            juce::String error;
            auto instance = world->getPlugins().formats().createPluginInstance (description, sampleRate, blockSize, error);
            EXPECT_NE (instance, nullptr) << error;

            if (instance == nullptr)
                continue;

            instance->enableAllBuses();
            instance->prepareToPlay (sampleRate, blockSize);
            reference.plugins[n] = std::move (instance);
        }

        if (reference.plugins.size() == 3)
            setUp (*reference.plugins.at ("Gain"), *reference.plugins.at ("Overdrive"));

        return reference;
    }

    /** A quarter of the level before the compressor or after it sounds different; the overdrive
        bends what reaches it.
    */
    static void setUp (juce::AudioProcessor& gain, juce::AudioProcessor& overdrive)
    {
        setParameter (gain, "Gain", 0.125f);
        setParameter (overdrive, "Drive", 0.7f);
    }
};

TEST_F (EffectsRackAudioTest, ADroppedRowChangesWhatTheEngineSoundsLike)
{
    const std::map<juce::String, juce::PluginDescription> descriptions{
        { "Gain", describe ("VST3", testGainFile()) },
        { "Dynamics", describe ("LV2", mdaUri ("Dynamics")) },
        { "Overdrive", describe ("LV2", mdaUri ("Overdrive")) },
    };

    for (const auto& [n, description] : descriptions)
        world->getPlugins().availablePlugins().addType (description);

    component().restoreWorkspace (juce::ValueTree ("workspace"));

    for (const auto* n : { "Gain", "Dynamics", "Overdrive" })
        insertFromMenu (n, descriptions.at (n));

    ASSERT_EQ (engineOrder(), "Gain Dynamics Overdrive");

    auto reference = makeReference (descriptions);
    ASSERT_EQ (reference.plugins.size(), 3u);

    const auto node = [this] (const juce::String& n)
    { return graph().getNodeForId (static_cast<juce::uint32> (ids[n]))->getAudioPluginInstance(); };

    qwtest::TestAudioDevice device (2, 2, sampleRate, blockSize);
    auto* callback = world->audioEngine()->callback();
    callback->audioDeviceAboutToStart (&device);
    qwtest::runMessageLoopFor (100);

    // Once prepared: preparing an LV2 plug-in again sets its controls back.
    setUp (*node ("Gain"), *node ("Overdrive"));

    const juce::StringArray before{ "Gain", "Dynamics", "Overdrive" }, after{ "Overdrive", "Gain", "Dynamics" };
    int index = 0;

    for (int i = 0; i < 4; ++i, ++index)
    {
        const auto played = qwtest::playBlock (*callback, sineBlock (index), 2);
        EXPECT_LT (maxDifference (played, reference.play (before, sineBlock (index))), 1.0e-4f) << "block " << index;
    }

    drop ("Overdrive", "Gain");
    ASSERT_EQ (layout(), "Overdrive Gain Dynamics");
    ASSERT_EQ (engineOrder(), "Overdrive Gain Dynamics");
    qwtest::runMessageLoopFor (100);

    for (int i = 0; i < 4; ++i, ++index)
    {
        const auto played = qwtest::playBlock (*callback, sineBlock (index), 2);
        const auto expected = reference.play (after, sineBlock (index));
        EXPECT_LT (maxDifference (played, expected), 1.0e-4f) << "block " << index;
        EXPECT_GT (played.getMagnitude (0, blockSize), 0.01f);
    }

    // The two orders are told apart: the old one would have sounded otherwise.
    auto old = makeReference (descriptions), fresh = makeReference (descriptions);
    EXPECT_GT (maxDifference (old.play (before, sineBlock (0)), fresh.play (after, sineBlock (0))), 0.01f);

    callback->audioDeviceStopped();
}
