#include "app/Settings.h"
#include "model/DataModel.h"

namespace
{
    const juce::String checkForUpdatesKey ("checkForUpdates");
    const juce::String currentDeviceKey ("currentDevice");
} // namespace

juce::PropertiesFile::Options Settings::defaultOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quenwave";
    options.filenameSuffix = ".conf";
    options.folderName = "Orvisk/Quenwave";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = true;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

Settings::Settings()
    : Settings (defaultOptions())
{
}

Settings::Settings (const juce::PropertiesFile::Options& options)
{
    properties.setStorageParameters (options);
}

Settings::~Settings() = default;

juce::PropertiesFile* Settings::getUserSettings()
{
    return properties.getCommonSettings (true);
}

bool Settings::checkForUpdates()
{
    auto* file = getUserSettings();
    return file != nullptr && file->getBoolValue (checkForUpdatesKey, false);
}

void Settings::setCheckForUpdates (bool shouldCheck)
{
    if (auto* file = getUserSettings())
        file->setValue (checkForUpdatesKey, shouldCheck);
}

juce::Uuid Settings::getCurrentDevice()
{
    auto* file = getUserSettings();
    const auto text = file != nullptr ? file->getValue (currentDeviceKey, {}) : juce::String();
    return text.isEmpty() ? juce::Uuid::null() : DataModel::parseUuid (text);
}

void Settings::setCurrentDevice (const juce::Uuid& uuid)
{
    if (auto* file = getUserSettings())
        file->setValue (currentDeviceKey, uuid.toDashedString());
}
