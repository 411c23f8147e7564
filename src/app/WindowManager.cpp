#include "app/WindowManager.h"
#include "model/Tags.h"

namespace
{
    const juce::String guiKey ("gui");
} // namespace

WindowManager::WindowManager (ApplicationController& o)
    : owner (o)
    , guiState (Tags::guiState)
{
    juce::ignoreUnused (owner);
}

WindowManager::~WindowManager() = default;

void WindowManager::restoreSettings (juce::PropertiesFile& settings)
{
    if (const auto xml = settings.getXmlValue (guiKey))
    {
        const auto tree = juce::ValueTree::fromXml (*xml);

        if (tree.hasType (Tags::guiState))
            guiState = tree;
    }
}

void WindowManager::saveSettings (juce::PropertiesFile& settings)
{
    if (const auto xml = createState().createXml())
        settings.setValue (guiKey, xml.get());
}

juce::ValueTree WindowManager::createState() const
{
    return guiState.createCopy();
}

void WindowManager::closeAll()
{
}

void WindowManager::stabilizeVisible()
{
}
