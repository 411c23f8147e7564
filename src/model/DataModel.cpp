#include "model/DataModel.h"
#include "model/Slugs.h"

juce::var DataModel::toJSON() const
{
    return {};
}

juce::String DataModel::getName() const
{
    return objectData.getProperty (Vornel::Slugs::name).toString();
}

bool DataModel::writeToFile (const juce::File& file) const
{
    if (! objectData.isValid())
        return false;

    const auto xml = objectData.createXml();
    if (xml == nullptr)
        return false;

    // writeTo goes through a temporary file that replaces the target only when complete.
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->writeTo (file, format);
}

void DataModel::replaceChildWith (const juce::ValueTree& tree)
{
    const auto child = tree.getParent().isValid() ? tree.createCopy() : tree;
    const auto index = objectData.indexOf (objectData.getChildWithName (child.getType()));

    if (index >= 0)
        objectData.removeChild (index, nullptr);

    objectData.addChild (child, index, nullptr);
}

juce::Uuid DataModel::parseUuid (const juce::String& text)
{
    // The framework's own parser takes every letter as a digit; only real hex digits count here,
    // and only as many as a UUID holds.
    return juce::Uuid (text.retainCharacters ("0123456789abcdefABCDEF").substring (0, 32).paddedRight ('0', 32));
}
