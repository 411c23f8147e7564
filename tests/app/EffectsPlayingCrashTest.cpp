// An effect that takes the program down while it plays: the next start comes up with effects
// processing off and says so once; the user turns it back on by opening the plug-in host.

#include "AppFixture.h"
#include "RackTestSupport.h"
#include "TestAudioDevice.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/EngineController.h"

class EffectsPlayingCrashTest : public AppFixture
{
protected:
    void startKeepingWarnings()
    {
        build();
        controller->showWarning = [this] (const juce::String& title, const juce::String&)
        { warnings.add (title); };
        controller->run();
    }

    EngineController& engine() const { return *controller->getEngineController(); }
    juce::File marker() const { return folder.getChildFile ("effects.playing"); }

    static juce::String crashOnPlayFile()
    {
        return qwtest::getBinaryFolder().getChildFile ("testplugins/VST3/QuenwaveTestCrashOnPlay.vst3").getFullPathName();
    }

    juce::StringArray warnings;
};

TEST_F (EffectsPlayingCrashTest, TheStartAfterACrashWhilePlayingKeepsEffectsOffAndSaysSoOnce)
{
    // Effects on and a clean exit: nothing left behind.
    start();
    ASSERT_TRUE (controller->getCommandManager()->invokeDirectly (Commands::showPluginHost, false));
    EXPECT_TRUE (marker().existsAsFile()) << "on the disk while effects are on";
    stop();
    EXPECT_FALSE (marker().existsAsFile());

    // The program goes down with the effect's first block, in a process of its own.
    EXPECT_NE (runOnThisFolderElsewhere ("EffectsPlayingCrashTest.DISABLED_PlayAnEffectThatCrashes"), 0);
    ASSERT_TRUE (marker().existsAsFile());

    struct Start
    {
        const char* what;
        bool openTheHost;
        juce::StringArray warningsAfter;
    };

    const Start starts[] = {
        { "after the crash", true, { "Effects turned off" } },
        { "after a clean exit", false, {} },
    };

    for (const auto& s : starts)
    {
        SCOPED_TRACE (s.what);
        warnings.clear();
        startKeepingWarnings();
        EXPECT_FALSE (engine().isEffectsProcessingEnabled());
        EXPECT_FALSE (marker().existsAsFile());
        EXPECT_EQ (s.warningsAfter, warnings);

        if (s.openTheHost)
        {
            controller->getCommandManager()->invokeDirectly (Commands::showPluginHost, false);
            EXPECT_TRUE (engine().isEffectsProcessingEnabled()) << "the user turns them back on";
        }

        stop();
    }
}

// Run by the test above only, in a process of its own.
TEST_F (EffectsPlayingCrashTest, DISABLED_PlayAnEffectThatCrashes)
{
    juce::PropertiesFile::Options options;

    if (! useFolderOfTheRunningTest (options))
        GTEST_SKIP() << "started by another test";

    world = std::make_unique<World> (options);
    controller = std::make_unique<ApplicationController> (*world);
    controller->initialize();
    controller->run();
    controller->getCommandManager()->invokeDirectly (Commands::showPluginHost, false);
    ASSERT_TRUE (engine().insertEffect (qwtest::describePlugin (*world, "VST3", crashOnPlayFile()), -1) != nullptr);

    qwtest::TestAudioDevice device (2, 2);
    auto* callback = world->audioEngine()->callback();
    callback->audioDeviceAboutToStart (&device);
    qwtest::runMessageLoopFor (100);

    for (int i = 0; i < 10; ++i)
        qwtest::playBlock (*callback, qwtest::constantInputs (2, device.bufferSize), 2);
}
