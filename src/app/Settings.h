#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The properties file: every setting and every piece of state kept for the next start. */
class Settings
{
public:
    /** The options the program runs with: "Quenwave.conf" in "Orvisk/Quenwave", for all users
        when that file can be written, else for the current user.
    */
    static juce::PropertiesFile::Options defaultOptions();

    Settings();
    explicit Settings (const juce::PropertiesFile::Options& options);
    ~Settings();

    /** The file every key lives in: the all-users file, or the user's when that one is read-only. */
    juce::PropertiesFile* getUserSettings();

    juce::ApplicationProperties& getProperties() noexcept { return properties; }

    bool checkForUpdates();
    void setCheckForUpdates (bool shouldCheck);

    juce::Uuid getCurrentDevice();
    void setCurrentDevice (const juce::Uuid& uuid);

private:
    static void setAsideIfDamaged (const juce::File& file);

    juce::ApplicationProperties properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Settings)
};
