/*
 * Wraps a plug-in editor for one graph node with a toolbar above it and two optional side panels,
 * the right one holding level meters. Toolbar clicks go from each item's onClick to itemClicked,
 * which suspends the plug-in, captures a snapshot, toggles a panel, flips the target flag or opens
 * the native window. Panel visibility is stored in the node's properties: it is read back in the
 * constructor and saved on each toggle and in the destructor. panelsChanged widens the component
 * so that the editor keeps its size, and a 250 ms timer keeps the bypass buttons in step with the
 * plug-in.
 */
#include "gui/host/AudioPluginComponent.h"

#include "control/AudioEngine.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/PluginWindowPresenter.h"
#include "gui/look/Resources.h"
#include "model/Snapshot.h"
#include "model/Tags.h"

//==============================================================================
/** A toolbar item that is a text button, lit in its own colour while its toggle state is on. */
class AudioPluginComponent::ToolbarItem : public juce::ToolbarItemComponent
{
public:
    ToolbarItem (int itemId, const juce::String& text, juce::Colour lit)
        : juce::ToolbarItemComponent (itemId, text, true)
        , litColour (lit)
    {
    }

    bool getToolbarItemSizes (int toolbarThickness, bool, int& preferredSize, int& minSize, int& maxSize) override
    {
        // Every item has a fixed size of three toolbar thicknesses, so on a 24-pixel toolbar each
        // item is 72 pixels wide.
        preferredSize = minSize = maxSize = 3 * toolbarThickness;
        return true;
    }

    void paintButtonArea (juce::Graphics& g, int width, int height, bool, bool isMouseDown) override
    {
        if (getToggleState())
        {
            g.setColour (isMouseDown ? litColour.darker (0.3f) : litColour);
            g.setOpacity (0.4f);
            // The lit area leaves a one-pixel margin at the top and sides and four pixels at the
            // bottom.
            g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 5.0f, 3.0f);
        }

        g.setColour (Quenwave::LookAndFeel::textBoldColor);
        g.setOpacity (0.4f);
        g.setFont (Resources::getNormalFont());
        g.drawText (getButtonText(), 0, 0, width, height, juce::Justification::centred, true);
    }

    void contentAreaChanged (const juce::Rectangle<int>&) override {}

private:
    const juce::Colour litColour;
};

//==============================================================================
class AudioPluginComponent::ToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    explicit ToolbarItemFactory (AudioPluginComponent& c)
        : owner (c)
    {
    }

    void getAllToolbarItemIds (juce::Array<int>& ids) override
    {
        // Every id from bypassItem to guiItem is offered, so the ids must run without gaps.
        for (int id = bypassItem; id <= guiItem; ++id)
            ids.add (id);
    }

    void getDefaultItemSet (juce::Array<int>& ids) override { ids.addArray ({ bypassItem, processItem, menuItem, targetItem }); }

    juce::ToolbarItemComponent* createItem (int itemId) override
    {
        // The table is indexed by itemId - 1, so its entries must stay in the order of the ids.
        static const char* const texts[] = { "Bypass", "Process", "Capture", "Menu", "mix", "R", "Target", "Remove", "G" };

        if (itemId < bypassItem || itemId > guiItem)
            return nullptr;

        // Only Process lights red; every other item lights pale green.
        const auto lit = itemId == processItem ? juce::Colours::red.brighter (0.2f) : juce::Colours::lightgreen.brighter (0.9f);
        auto item = std::make_unique<ToolbarItem> (itemId, texts[itemId - 1], lit);
        auto* raw = item.get();
        // A raw pointer is captured because the toolbar owns the item once it is returned.
        item->onClick = [this, raw]
        { owner.itemClicked (*raw); };

        // Target starts from the node's flag, which counts as on when the property is absent.
        if (itemId == targetItem && owner.node != nullptr)
            item->setToggleState (owner.node->properties.getWithDefault (PluginWindow::windowTargeted, true), juce::dontSendNotification);

        return item.release();
    }

private:
    AudioPluginComponent& owner;
};

//==============================================================================
/** Draws every toolbar item on the medium button's pictures. */
class AudioPluginComponent::ToolbarLook : public Quenwave::LookAndFeel
{
public:
    void paintToolbarButtonBackground (juce::Graphics& g, int width, int height, bool, bool isMouseDown,
                                       juce::ToolbarItemComponent& item) override
    {
        const auto picture = Resources::getImage (isMouseDown || item.getToggleState() ? "button_med_in" : "button_med_out");
        g.drawImage (picture, 1, 1, width - 2, height - 2, 0, 0, picture.getWidth(), picture.getHeight());
    }
};

//==============================================================================
AudioPluginComponent::AudioPluginComponent (std::unique_ptr<juce::Component> e, GraphNode::Ptr n)
    : node (std::move (n))
    , editor (std::move (e))
    , toolbarLook (std::make_unique<ToolbarLook>())
    , factory (std::make_unique<ToolbarItemFactory> (*this))
    , leftPanel (std::make_unique<AudioPluginComponentLeftPanel> (node))
    , rightPoller (rightPanel, node)
{
    setOpaque (true);

    if (auto* processor = node != nullptr ? node->getProcessor() : nullptr)
        setName (processor->getName());

    toolbar.setLookAndFeel (toolbarLook.get());
    toolbar.addDefaultItems (*factory);
    addAndMakeVisible (toolbar);
    // Lights Bypass and Process from the plug-in's current state; an item that is not on the
    // toolbar is skipped.
    showSuspendedState();

    // Without an editor, an empty component takes its place so that the sizing and layout code can
    // always use it.
    if (editor == nullptr)
        editor = std::make_unique<juce::Component>();

    // The component is at least 6 pixels wide, and its height adds the toolbar above the editor.
    setSize (juce::jmax (6, editor->getWidth()), editor->getHeight() + toolbarThickness);

    addChildComponent (*leftPanel);
    // These bounds are only a start; resized places each panel whenever it is shown.
    leftPanel->setBounds (0, toolbarThickness, leftPanelWidth, editor->getHeight());

    if (node != nullptr)
    {
        // One meter for the inputs and one for the outputs, each with a bar per channel.
        const auto addBlock = [this] (int numChannels, bool input)
        {
            // A node without inputs or without outputs gets no meter for that side.
            if (numChannels <= 0)
                return;

            auto meter = std::make_unique<AudioMeterComponent> (numChannels, false);
            rightPoller.addMeter (*meter, input, 0);
            rightPanel.addMeter (meter.release());
        };

        addBlock (node->getNumAudioInputs(), true);
        addBlock (node->getNumAudioOutputs(), false);
    }

    addChildComponent (rightPanel);
    rightPanel.setBounds (getWidth() - rightPanelWidth, toolbarThickness, rightPanelWidth, editor->getHeight());

    addAndMakeVisible (*editor);
    editor->addComponentListener (this);
    // Panel visibility is restored last, so that panelsChanged sizes the component with the editor
    // already added.
    readMetadataFromNode();
    // Polled every 250 ms because the suspended state can change elsewhere without this component
    // being told.
    startTimer (250);
}

AudioPluginComponent::~AudioPluginComponent()
{
    // Saves the panels' state while they still exist, then drops the editor listener and clears
    // the toolbar's look before the members are destroyed.
    saveMetadataToNode();
    editor->removeComponentListener (this);
    toolbar.setLookAndFeel (nullptr);
}

juce::ToolbarItemFactory& AudioPluginComponent::getToolbarItemFactory() noexcept { return *factory; }

juce::ToolbarItemComponent* AudioPluginComponent::getToolbarItem (int itemId) const
{
    // Searches the toolbar's current items, so an id that is not on the toolbar gives null.
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        if (toolbar.getItemId (i) == itemId)
            return toolbar.getItemComponent (i);

    return nullptr;
}

void AudioPluginComponent::itemClicked (ToolbarItem& item)
{
    switch (item.getItemId())
    {
        case bypassItem:
        case processItem:
            // From the plug-in's state rather than the button's: the rack's bypass button may
            // have changed it since.
            if (auto* plugin = node != nullptr ? node->getAudioPluginInstance() : nullptr)
                plugin->suspendProcessing (! plugin->isSuspended());

            showSuspendedState();
            break;

        case captureItem:
            captureSnapshot();
            break;

        case menuItem:
            toggleLeftPanel();
            break;

        case mixItem:
            toggleRightPanel();
            break;

        case rItem:
            // R only flips its own lit state.
            item.setToggleState (! item.getToggleState(), juce::dontSendNotification);
            break;

        case targetItem:
            if (node != nullptr)
            {
                // An absent property counts as targeted, so the first click turns targeting off.
                const bool targeted = ! (bool) node->properties.getWithDefault (PluginWindow::windowTargeted, true);
                node->properties.set (PluginWindow::windowTargeted, targeted);
                item.setToggleState (targeted, juce::dontSendNotification);
            }
            break;

        case guiItem:
            showNativePluginGui();
            break;

        default:
            break;
    }
}

void AudioPluginComponent::showSuspendedState()
{
    auto* plugin = node != nullptr ? node->getAudioPluginInstance() : nullptr;
    // A missing plug-in counts as not suspended, so both buttons go dark.
    const bool suspended = plugin != nullptr && plugin->isSuspended();

    // Bypass and Process always show the same state: both are lit while the plug-in is suspended.
    for (auto id : { bypassItem, processItem })
        if (auto* item = getToolbarItem (id))
            item->setToggleState (suspended, juce::dontSendNotification);
}

void AudioPluginComponent::timerCallback()
{
    // The check runs only while the component is on screen.
    if (isShowing())
        showSuspendedState();
}

void AudioPluginComponent::showPanelStates()
{
    // The menu and mix buttons follow the panels' visibility rather than their own clicks.
    if (auto* item = getToolbarItem (menuItem))
        item->setToggleState (leftPanel->isVisible(), juce::dontSendNotification);

    if (auto* item = getToolbarItem (mixItem))
        item->setToggleState (rightPanel.isVisible(), juce::dontSendNotification);
}

void AudioPluginComponent::panelsChanged()
{
    showPanelStates();

    // Every panel shown widens the component by its width, also one that comes back shown from
    // the node, rather than covering the editor.
    const auto size = getSizeForEditor();
    setSize (size.getWidth(), size.getHeight());
    // Called explicitly because setSize does not call resized when the size is unchanged, yet a
    // panel may have been shown or hidden.
    resized();
}

void AudioPluginComponent::captureSnapshot()
{
    if (node == nullptr)
        return;

    auto metadata = node->getMetadata();
    // The snapshots child is created on the first capture.
    auto list = metadata.getOrCreateChildWithName (Tags::snapshots, nullptr);
    const auto data = AudioEngine::createSnapshotDataForNode (*node);

    // Nothing is stored when the node yields no valid snapshot data.
    if (! data.isValid())
        return;

    Snapshot snapshot (SnapshotType::plugin);
    snapshot.setSnapshotData (data);
    list.appendChild (snapshot.node(), nullptr);
}

juce::Rectangle<int> AudioPluginComponent::getSizeForEditor() const
{
    // For a 400-pixel editor with both panels shown, the width is 400 plus both panel widths; jmax
    // keeps it at least 6 pixels.
    const auto width = editor->getWidth() + (leftPanel->isVisible() ? leftPanelWidth : 0) + (rightPanel.isVisible() ? rightPanelWidth : 0);
    return { juce::jmax (6, width), editor->getHeight() + toolbarThickness };
}

void AudioPluginComponent::toggleLeftPanel()
{
    leftPanel->setVisible (! leftPanel->isVisible());
    panelsChanged();
    // Saved at once, so that a component built later for the same node opens with the same panels.
    saveMetadataToNode();
}

void AudioPluginComponent::toggleRightPanel()
{
    rightPanel.setVisible (! rightPanel.isVisible());
    panelsChanged();
    saveMetadataToNode();
}

void AudioPluginComponent::showNativePluginGui()
{
    if (node == nullptr)
        return;

    // An open window is brought to the front instead of a second one being opened.
    if (auto* window = PluginWindow::getWindowFor (node.get()))
        window->toFront (true);
    else
        ViewHelpers::presentPluginWindow (node, false);
}

void AudioPluginComponent::readMetadataFromNode()
{
    if (node == nullptr)
        return;

    // Both panels start hidden when the node holds no stored choice.
    leftPanel->setVisible (node->properties.getWithDefault (leftPanelVisible, false));
    rightPanel.setVisible (node->properties.getWithDefault (rightPanelVisible, false));
    panelsChanged();
}

void AudioPluginComponent::saveMetadataToNode()
{
    if (node == nullptr)
        return;

    node->properties.set (leftPanelVisible, leftPanel->isVisible());
    node->properties.set (rightPanelVisible, rightPanel.isVisible());
}

void AudioPluginComponent::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Only the editor's own resizes matter here; the new size keeps the shown panels beside the
    // editor.
    if (&component == editor.get() && wasResized)
        setSize (getSizeForEditor().getWidth(), getSizeForEditor().getHeight());
}

void AudioPluginComponent::paint (juce::Graphics& g)
{
    g.fillAll (Quenwave::LookAndFeel::backgroundColor.brighter (0.056f));
}

void AudioPluginComponent::resized()
{
    auto area = getLocalBounds();
    toolbar.setBounds (area.removeFromTop (toolbarThickness));

    if (leftPanel->isVisible())
        leftPanel->setBounds (area.removeFromLeft (leftPanelWidth));

    if (rightPanel.isVisible())
        rightPanel.setBounds (area.removeFromRight (rightPanelWidth));

    // Only the editor's position is set; it keeps its own size, and the component grows to fit it
    // instead.
    editor->setTopLeftPosition (area.getPosition());
}
