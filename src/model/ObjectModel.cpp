/*
 * Holds the tree a model wraps; setNodeData repoints the handle without copying, and the
 * stabilizers write the property back so it exists with a fixed type.
 */
#include "model/ObjectModel.h"

namespace Vornel
{
ObjectModel::ObjectModel (const juce::ValueTree& data)
    : objectData (data)
{
}

ObjectModel::ObjectModel (const juce::Identifier& type)
    : objectData (type)
{
}

ObjectModel::~ObjectModel() = default;

bool ObjectModel::canAcceptData (const juce::ValueTree& data)
{
    return data.hasType (objectData.getType());
}

void ObjectModel::setNodeData (const juce::ValueTree& data)
{
    objectData = data;
}

juce::Value ObjectModel::getPropertyAsValue (const juce::Identifier& property)
{
    return objectData.getPropertyAsValue (property, nullptr);
}

void ObjectModel::stabilizePropertyString (const juce::Identifier& property, const juce::String& defaultValue)
{
    if (! objectData.isValid())
        return;

    // A missing property takes the default; any other value, such as the number 5, is stored as
    // the text "5".
    const auto value = objectData.getProperty (property, defaultValue).toString();
    objectData.setProperty (property, value, nullptr);
}
} // namespace Vornel
