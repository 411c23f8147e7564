#include "model/Project.h"
#include "model/CueSlugs.h"
#include "model/Tags.h"

Project::Project()
    : DataModel (identifier)
{
    initializeModel();
}

Project::Project (const juce::ValueTree& data)
    : DataModel (data)
{
}

bool Project::canAcceptData (const juce::ValueTree& data)
{
    return data.hasType (identifier);
}

juce::ValueTree Project::getDriversValueTree() const
{
    return objectData.getChildWithName (Tags::drivers);
}

void Project::initializeModel()
{
    for (const auto& type : { Tags::drivers, Tags::engine, Tags::snapshots, CueSlugs::cues })
        objectData.getOrCreateChildWithName (type, nullptr);
}
