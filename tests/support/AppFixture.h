#pragma once

#include "app/ApplicationController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "model/DataPath.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** A world and an application controller whose properties file and data folders live in a temporary folder. */
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override { DataPath::useRootPath (folder.getChildFile ("Music/Quenwave")); }

    void TearDown() override
    {
        controller.reset();
        world.reset();
        DataPath::useRootPath ({});
    }

    juce::PropertiesFile::Options settingsOptions() const
    {
        auto options = Settings::defaultOptions();
        options.folderName = folder.getFolder().getFullPathName();
        return options;
    }

    juce::File propertiesFile() const { return folder.getChildFile ("Quenwave.conf"); }

    /** Builds the world and an initialized controller, as start-up does (without the audio device). */
    void build()
    {
        world = std::make_unique<World> (settingsOptions());
        controller = std::make_unique<ApplicationController> (*world);
        controller->initialize();
    }

    void start()
    {
        build();
        controller->run();
    }

    /** Runs the shut-down path and forgets the world. */
    void stop()
    {
        controller->shutdown();
        controller.reset();
        world->writePersistentSettings();
        world.reset();
    }

    /** The stored value of a key, read back from the file as the next start would. */
    std::unique_ptr<juce::XmlElement> storedXml (const juce::String& key) const
    {
        juce::PropertiesFile file (propertiesFile(), settingsOptions());
        return file.getXmlValue (key);
    }

    void storeXml (const juce::String& key, const juce::String& xmlText)
    {
        juce::PropertiesFile file (propertiesFile(), settingsOptions());
        file.setValue (key, xmlText);
        ASSERT_TRUE (file.save());
    }

    /** The environment variable that tells a test run by runOnThisFolderElsewhere which
        settings folder to use.
    */
    static constexpr const char* elsewhereFolderVariable = "QUENWAVE_TEST_START_FOLDER";

    /** Runs one (disabled) test of this program in a process of its own, on this test's folder,
        for steps that may take the process down; its exit code, -1 if it did not end.
    */
    int runOnThisFolderElsewhere (const juce::String& testName) const
    {
        setenv (elsewhereFolderVariable, folder.getFolder().getFullPathName().toRawUTF8(), 1);
        juce::ChildProcess child;
        const auto started = child.start (juce::StringArray{ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                             "--gtest_filter=" + testName, "--gtest_also_run_disabled_tests" });
        unsetenv (elsewhereFolderVariable);

        if (! started)
            return -1;

        child.readAllProcessOutput();
        return child.waitForProcessToFinish (120000) ? (int) child.getExitCode() : -1;
    }

    /** In a test run by runOnThisFolderElsewhere: the settings of the test that runs it. */
    static bool useFolderOfTheRunningTest (juce::PropertiesFile::Options& options)
    {
        const auto* path = std::getenv (elsewhereFolderVariable);

        if (path == nullptr)
            return false;

        options = Settings::defaultOptions();
        options.folderName = path;
        return true;
    }

    qwtest::TemporaryFolder folder;
    std::unique_ptr<World> world;
    std::unique_ptr<ApplicationController> controller;
};
