/*
 * Lists a node's plug-in programs as rows, reading the row count and each row's name from the
 * plug-in every time they are asked for, so nothing is cached here and a node without a plug-in
 * shows an empty list.
 */
#include "gui/host/AudioPluginPresetsListBox.h"

#include "gui/look/ViewHelpers.h"

AudioPluginPresetsListBox::AudioPluginPresetsListBox (GraphNode::Ptr n)
    : juce::ListBox ("presets")
    , node (std::move (n))
{
    // The list box is its own model; the destructor clears it again before the model part goes
    // away.
    setModel (this);
    setRowHeight (18);
}

AudioPluginPresetsListBox::~AudioPluginPresetsListBox() { setModel (nullptr); }

juce::AudioProcessor* AudioPluginPresetsListBox::getPlugin() const noexcept
{
    return node != nullptr ? node->getAudioPluginInstance() : nullptr;
}

int AudioPluginPresetsListBox::getNumRows()
{
    auto* plugin = getPlugin();
    // jmax keeps a negative program count from becoming a negative row count.
    return plugin != nullptr ? juce::jmax (0, plugin->getNumPrograms()) : 0;
}

juce::String AudioPluginPresetsListBox::getRowText (int row) const
{
    auto* plugin = getPlugin();

    if (plugin == nullptr || ! juce::isPositiveAndBelow (row, plugin->getNumPrograms()))
        return {};

    return plugin->getProgramName (row);
}

void AudioPluginPresetsListBox::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    ViewHelpers::drawBasicTextRow (getRowText (rowNumber), g, width, height, rowIsSelected);
}

void AudioPluginPresetsListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    auto* plugin = getPlugin();

    // Checked against the live program count, since the row came from an earlier listing.
    if (plugin != nullptr && juce::isPositiveAndBelow (row, plugin->getNumPrograms()))
        plugin->setCurrentProgram (row);
}
