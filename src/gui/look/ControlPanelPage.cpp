/*
 * Base behaviour for control-panel pages: the show, hide and state hooks do nothing, and paint
 * only draws the page name in light grey.
 */
#include "gui/look/ControlPanelPage.h"

ControlPanelPage::ControlPanelPage() = default;
ControlPanelPage::~ControlPanelPage() = default;

void ControlPanelPage::aboutToHide() {}
void ControlPanelPage::aboutToShow() {}
void ControlPanelPage::saveState (juce::ValueTree&) {}
void ControlPanelPage::restoreState (const juce::ValueTree&) {}

void ControlPanelPage::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffe4e4e4));
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, true);
}
