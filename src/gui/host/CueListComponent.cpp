/*
 * Lays out the cue list editor's toolbar over its list box and turns the toolbar's "+" clicks into
 * new cues in the list box; the factory sends every button's clicks to this component.
 */
#include "gui/host/CueListComponent.h"

#include "model/CueSlugs.h"

CueListComponent::CueListComponent()
{
    addAndMakeVisible (toolbar);
    addAndMakeVisible (listBox);
    toolbar.addDefaultItems (factory);
    setSize (400, 300);
}

CueListComponent::~CueListComponent() = default;

void CueListComponent::setProject (const Project& project)
{
    // A project without a cues child leaves the list box on the list it already had.
    if (const auto cues = project.node().getChildWithName (CueSlugs::cues); cues.isValid())
        listBox.setCueList (CueList (cues));
}

void CueListComponent::resized()
{
    auto area = getLocalBounds();
    // The toolbar is at most 24 pixels tall, and less if the component is shorter.
    toolbar.setBounds (area.removeFromTop (juce::jmin (getHeight(), 24)));
    listBox.setBounds (area);
}

void CueListComponent::buttonClicked (juce::Button* button)
{
    if (auto* item = button->findParentComponentOfClass<juce::ToolbarItemComponent>())
        if (item->getItemId() == CueListToolbarItemFactory::AddCueItem)
            listBox.addCue();
}
