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
    setAsideIfDamaged (options.getDefaultFile());
    properties.setStorageParameters (options);
}

void Settings::setAsideIfDamaged (const juce::File& file)
{
    // The framework's reader overruns its buffer on a file that ends inside a multi-byte
    // character, as a crash during a write can leave it, and never returns from some damaged
    // files. Such a file is kept beside the new one for whoever wants to look at it, and the
    // program starts fresh.
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes) || DataModel::isReadableXml (bytes.getData(), bytes.getSize()))
        return;

    file.moveFileTo (file.getSiblingFile (file.getFileName() + ".damaged"));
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
