// The bytes are the properties file. The program starts on it as it does at launch (the world
// restores its settings, the controller merges the last project and activates), then shuts down
// cleanly: whatever the file held, the file written at exit is a good one with the last project.

#include "FuzzEnvironment.h"

#include "app/ApplicationController.h"
#include "app/Settings.h"
#include "app/World.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto options = Settings::defaultOptions();
    options.folderName = FuzzEnvironment::get().getFolder().getFullPathName();
    const auto file = FuzzEnvironment::get().getFolder().getChildFile ("Quenwave.conf");
    file.replaceWithData (data, size);

    {
        World world (options);
        world.restorePersistentSettings();
        ApplicationController controller (world);
        controller.initialize();
        controller.run();
        controller.shutdown();
        world.writePersistentSettings();
    }

    const auto written = juce::parseXML (file);
    FuzzEnvironment::check (written != nullptr && written->hasTagName ("PROPERTIES"), "the file written at exit is not a properties file");

    juce::PropertiesFile reread (file, options);
    FuzzEnvironment::check (reread.getXmlValue ("lastProject") != nullptr, "the file written at exit has no last project");
    return 0;
}
