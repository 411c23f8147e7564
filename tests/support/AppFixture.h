#pragma once

#include "app/ApplicationController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "model/DataPath.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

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

    qwtest::TemporaryFolder folder;
    std::unique_ptr<World> world;
    std::unique_ptr<ApplicationController> controller;
};
