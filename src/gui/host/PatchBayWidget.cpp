/*
 * Puts a plug-in matrix inside a panel widget, fills the widget with it and passes stabilization
 * on to it.
 */
#include "gui/host/PatchBayWidget.h"

#include "model/Tags.h"

PatchBayWidget::PatchBayWidget()
{
    setName (matrix.getName());
    addAndMakeVisible (matrix);
    // The widget is at least 300 by 300, and larger if the matrix already wants more.
    setSize (juce::jmax (300, matrix.getWidth()), juce::jmax (300, matrix.getHeight()));
}

PatchBayWidget::~PatchBayWidget() = default;

juce::Identifier PatchBayWidget::getType() const { return Tags::patchBay; }
void PatchBayWidget::stabilizeComponents() { matrix.stabilizeComponents(); }
void PatchBayWidget::resized() { matrix.setBounds (getLocalBounds()); }
