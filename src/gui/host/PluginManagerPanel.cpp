/*
 * Hosts the plug-in list under an 18-pixel header strip and folds or opens it along the bottom of
 * its parent. setOpen is the one place the fold state changes: on folding it records the list's
 * height, on opening it reuses that height raised to a minimum, and then it re-anchors the panel
 * to the parent's bottom edge. resized turns a drag of the panel's height into the same calls and
 * reports each settled layout through onLayoutChanged. saveState and restoreState carry the open
 * flag and the last height in a "plugins" child of the view tree.
 */
#include "gui/host/PluginManagerPanel.h"

#include "app/ApplicationController.h"
#include "app/World.h"
#include "engine/plugins/PluginManager.h"
#include "gui/host/PluginManagerComponent.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

namespace
{
const juce::Identifier pluginsType ("plugins");
const juce::Identifier isOpenProperty ("isOpen");
const juce::Identifier lastHeightProperty ("lastHeight");

// Builds the list on the world's formats and known-plug-in list, so whatever it finds is shared
// with the rest of the program, and hands it the pedal file and the settings properties.
std::unique_ptr<PluginManagerComponent> createManager (ApplicationController& controller)
{
    auto& world = controller.getWorld();
    auto* properties = world.getPropertiesFile();

    // A scan that crashes the process leaves the culprit named in the pedal; the list puts it
    // on its failed files the next time it opens.
    auto pedal = world.getFileBesideSettings ("deadman.pedal");

    // A default-constructed File is passed on untouched; only a real path gets an empty pedal
    // file, and only when none exists yet.
    if (pedal != juce::File() && ! pedal.existsAsFile())
        pedal.create();

    return std::make_unique<PluginManagerComponent> (world.getPlugins().formats(), world.getPlugins().availablePlugins(), pedal,
                                                     properties);
}
} // namespace

PluginManagerPanel::PluginManagerPanel (ApplicationController& controller)
    : manager (createManager (controller))
{
    setName ("Plugin Manager");
    addAndMakeVisible (*manager);
    // The panel starts open with the default 200-pixel list plus the header, so 218 pixels high.
    setSize (400, lastHeight + headerHeight);
}

PluginManagerPanel::~PluginManagerPanel() = default;

juce::Component& PluginManagerPanel::getManager() noexcept { return *manager; }

void PluginManagerPanel::scanForPlugins() { manager->scanForAllFormats(); }

void PluginManagerPanel::setOpen (bool shouldBeOpen, int minimumHeight)
{
    // The early return keeps a repeated call from measuring lastHeight again; restoreState flips
    // open first so its own call is never skipped.
    if (shouldBeOpen == open)
        return;

    open = shouldBeOpen;

    if (open)
    {
        // Opening never goes below minimumHeight: with lastHeight 120 and a minimum of 150, the
        // list opens at 150 and the panel at 168.
        lastHeight = juce::jmax (lastHeight, minimumHeight);
        manager->setSize (getWidth(), lastHeight);
        manager->setVisible (true);
        setSize (getWidth(), lastHeight + headerHeight);
    }
    else
    {
        // Folding records the list's current height, which drags may have changed since it opened,
        // so the next opening returns to it.
        lastHeight = manager->getHeight();
        manager->setVisible (false);
        setSize (getWidth(), headerHeight);
    }

    // The height just changed while the top-left corner stayed put, so the top edge is moved to
    // keep the bottom flush with the parent's.
    placeAtBottom();
    repaint();
}

void PluginManagerPanel::placeAtBottom()
{
    if (auto* parent = getParentComponent())
        setTopLeftPosition (getX(), parent->getHeight() - getHeight());
}

void PluginManagerPanel::saveState (juce::ValueTree& viewTree)
{
    // The list keeps its size while hidden, so this gives the open height whether or not the panel
    // is folded.
    lastHeight = manager->getHeight();
    auto child = viewTree.getOrCreateChildWithName (pluginsType, nullptr);
    child.setProperty (isOpenProperty, open, nullptr);
    child.setProperty (lastHeightProperty, lastHeight, nullptr);
}

void PluginManagerPanel::restoreState (const juce::ValueTree& viewTree)
{
    const auto child = viewTree.getChildWithName (pluginsType);

    if (! child.isValid())
        return;

    // A missing property falls back to the current value, so a tree without it leaves that value
    // unchanged.
    lastHeight = child.getProperty (lastHeightProperty, lastHeight);
    const bool shouldBeOpen = child.getProperty (isOpenProperty, open);
    // Inverting open first forces the setOpen below to act, so the saved height is applied even
    // when the open state already matches.
    open = ! shouldBeOpen;
    setOpen (shouldBeOpen, 0);
}

void PluginManagerPanel::paint (juce::Graphics& g)
{
    auto header = getLocalBounds().removeFromTop (headerHeight);
    g.setColour (Quenwave::LookAndFeel::backgroundColor.darker (0.3f));
    g.fillRect (header);
    g.setColour (Quenwave::LookAndFeel::textColor);
    g.setFont (Resources::getNormalFont());
    g.drawText (getName(), header.reduced (6, 0), juce::Justification::centredLeft, true);
}

void PluginManagerPanel::resized()
{
    // A height of 40 or more counts as open, anything lower as folded. Example: a folded panel
    // dragged up to 100 pixels opens with an 82-pixel list.
    if (getHeight() >= minimumOpenHeight)
    {
        // Dragged up from its folded header: open at the dragged height.
        if (! open)
        {
            lastHeight = getHeight() - headerHeight;
            setOpen (true, 0);
        }

        if (manager->isVisible())
            manager->setBounds (getLocalBounds().withTrimmedTop (headerHeight));
    }
    else if (open)
    {
        // Folding sets the size to the header, which runs this method again with open already
        // false; the return leaves the callback to that nested call.
        setOpen (false, 0);
        return;
    }

    if (onLayoutChanged != nullptr)
        onLayoutChanged();
}
