/*
 * Writes a marker naming the plug-in about to be created, removes it after creation, and on the
 * next start reads back any marker a crash left behind. Each creation is bracketed by loading and
 * then loaded; takeLeftOver is for startup.
 */
#include "control/PluginLoadMarker.h"
#include "control/EngineHelpers.h"
#include "model/DataModel.h"

PluginLoadMarker::PluginLoadMarker (const juce::File& f)
    : file (f)
{
}

void PluginLoadMarker::loading (const juce::ValueTree& nodeTree) const
{
    // What finds the plug-in again, not its state: the file is written before every load.
    auto plugin = nodeTree.getChildWithName (EngineHelpers::plugin).createCopy();
    plugin.removeProperty (EngineHelpers::state, nullptr);

    if (const auto xml = plugin.createXml())
        xml->writeTo (file);
}

void PluginLoadMarker::loaded() const
{
    file.deleteFile();
}

juce::ValueTree PluginLoadMarker::takeLeftOver() const
{
    if (! file.existsAsFile())
        return {};

    const auto xml = DataModel::parseXmlFile (file);
    // Deleted before the tag is checked, so an unreadable or foreign file is dropped as well and
    // cannot block the next start.
    file.deleteFile();

    if (xml == nullptr || xml->getTagName() != EngineHelpers::plugin.toString())
        return {};

    return juce::ValueTree::fromXml (*xml);
}
