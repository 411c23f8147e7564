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
