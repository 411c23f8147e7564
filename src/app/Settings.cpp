#include "app/Settings.h"
#include "model/DataModel.h"

namespace
{
    const juce::String checkForUpdatesKey ("checkForUpdates");
    const juce::String currentDeviceKey ("currentDevice");

    // The framework hands every stored value that is an element to its one-line XML writer. That
    // writer indents an element that follows text among its siblings, and so everything below
    // it, and an indented element writes a line break, which a one-line text does not have: the
    // writer then reads through a null pointer. The program never stores text beside elements.
    bool hasElementAfterText (const juce::XmlElement& root)
    {
        juce::Array<const juce::XmlElement*> pending { &root };

        while (! pending.isEmpty())
        {
            bool afterText = false;

            for (auto* child = pending.removeAndReturn (pending.size() - 1)->getFirstChildElement(); child != nullptr; child = child->getNextElement())
            {
                if (child->isTextElement())
                {
                    afterText = true;
                    continue;
                }

                if (afterText)
                    return true;

                pending.add (child);
            }
        }

        return false;
    }

    bool hasValueTheFrameworkCannotRead (const juce::XmlElement& properties)
    {
        for (auto* value : properties.getChildIterator())
            if (auto* stored = value->getFirstChildElement(); stored != nullptr && hasElementAfterText (*stored))
                return true;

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
    setAsideIfDamaged (options.getDefaultFile());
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
