#include "app/Settings.h"
#include "model/DataModel.h"
#include "model/SettingsKeys.h"

namespace
{
// The framework writes every stored value that is an element again, on one line, as it
// reads the file, and parses every value kept as text that it writes back: neither may
// hold XML it cannot handle.
bool hasValueTheFrameworkCannotRead (const juce::XmlElement& properties)
{
    for (auto* value : properties.getChildIterator())
    {
        if (auto* stored = value->getFirstChildElement())
        {
            if (DataModel::hasElementAfterText (*stored))
                return true;

            continue;
        }

        const auto text = value->getStringAttribute ("val");

        if (! text.trimStart().startsWithChar ('<'))
            continue;

        const auto* bytes = text.toRawUTF8();
        const auto numBytes = text.getNumBytesAsUTF8();

        if (! DataModel::isReadableXml (bytes, numBytes))
            return true;

        if (const auto xml = DataModel::parseXml (bytes, numBytes); xml != nullptr && DataModel::hasElementAfterText (*xml))
            return true;
    }

    return false;
}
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
    // The framework reads both files, whichever it hands out: the per-user one is read even
    // when the all-users file is used, and is the one used where that cannot be written.
    for (const auto allUsers : { true, false })
    {
        auto file = options;
        file.commonToAllUsers = allUsers;
        setAsideIfDamaged (file.getDefaultFile());
    }

    properties.setStorageParameters (options);
}

void Settings::setAsideIfDamaged (const juce::File& file)
{
    // The framework's reader overruns its buffer on a file that ends inside a multi-byte
    // character, as a crash during a write can leave it, never returns from some damaged files
    // and crashes on others. Such a file is kept beside the new one for whoever wants to look at
    // it, and the program starts fresh.
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return;

    if (DataModel::isReadableXml (bytes.getData(), bytes.getSize()))
        if (const auto xml = DataModel::parseXml (bytes.getData(), bytes.getSize()); xml == nullptr || ! hasValueTheFrameworkCannotRead (*xml))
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
    return file != nullptr && file->getBoolValue (SettingsKeys::checkForUpdates, false);
}

void Settings::setCheckForUpdates (bool shouldCheck)
{
    if (auto* file = getUserSettings())
        file->setValue (SettingsKeys::checkForUpdates, shouldCheck);
}

juce::Uuid Settings::getCurrentDevice()
{
    auto* file = getUserSettings();
    const auto text = file != nullptr ? file->getValue (SettingsKeys::currentDevice, {}) : juce::String();
    return text.isEmpty() ? juce::Uuid::null() : DataModel::parseUuid (text);
}

void Settings::setCurrentDevice (const juce::Uuid& uuid)
{
    if (auto* file = getUserSettings())
        file->setValue (SettingsKeys::currentDevice, uuid.toDashedString());
}
