/*
 * Lays out the inputs and outputs tables with their labels and framed tabs. It refills both tables
 * from the application controller's current driver each time the page is about to show.
 */
#include "gui/controlpanel/AsioControlPanelPage.h"

#include "app/ApplicationController.h"
#include "gui/look/ViewHelpers.h"

AsioControlPanelPage::AsioControlPanelPage()
{
    setName ("ASIO");
    addAndMakeVisible (inputTable);
    addAndMakeVisible (outputTable);

    inputsLabel.setText ("Inputs", juce::dontSendNotification);
    outputsLabel.setText ("Outputs", juce::dontSendNotification);

    for (auto* label : { &inputsLabel, &outputsLabel })
    {
        label->setFont (juce::Font (12.0f, juce::Font::bold));
        label->setJustificationType (juce::Justification::topLeft);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setEditable (false);
        addAndMakeVisible (label);
    }

    ViewHelpers::setLabelFontsFor (this, true);
    setSize (600, 400);
}

AsioControlPanelPage::~AsioControlPanelPage() = default;

void AsioControlPanelPage::aboutToShow()
{
    auto* controller = getApplicationController();

    // With no controller, both tables keep their previous rows.
    if (controller == nullptr)
        return;

    const auto driver = controller->getCurrentDriver();
    inputTable.update (driver, 1);
    outputTable.update (driver, 2);
    // The tables take the new driver first; updateContent then makes them re-read their rows.
    inputTable.updateContent();
    outputTable.updateContent();
}

void AsioControlPanelPage::resized()
{
    const auto w = getWidth();
    // The input table is about a third of the page's height. At the initial 400 px, h1 = 130, so
    // the outputs label sits at y 190 and its table at y 199.
    const auto h1 = juce::roundToInt (getHeight() * 0.3261f);
    inputTable.setBounds (16, 25, w - 30, h1);
    outputTable.setBounds (16, h1 + 69, w - 30, 203);
    inputsLabel.setBounds (8, 16, 150, 24);
    outputsLabel.setBounds (8, h1 + 60, 150, 24);
}

void AsioControlPanelPage::paint (juce::Graphics& g)
{
    // Each tab frames down from its label: the first ends 12 px above the outputs label, the
    // second 45 px above the page's bottom.
    ViewHelpers::drawFixedTabAround2 (g, inputsLabel, outputsLabel.getY() - 12 - inputsLabel.getY());
    ViewHelpers::drawFixedTabAround2 (g, outputsLabel, getHeight() - 45 - outputsLabel.getY());
}
