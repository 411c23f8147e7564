#pragma once

#include "gui/look/MediumButton.h"
#include "gui/look/ViewHelperMixin.h"

/** The mixer page's bottom left: the SPDIF input state of the streaming device, and the button
    that opens the plug-in host.
*/
class MixerDetailsComponent : public juce::Component, public ViewHelperMixin, private juce::Button::Listener
{
public:
    MixerDetailsComponent();
    ~MixerDetailsComponent() override;

    /** Shows the streaming device's SPDIF state and follows it from now on. */
    void stabilizeComponents();

    juce::Label& getSpdifInStatusLabel() noexcept { return spdifInStatusLabel; }
    juce::Label& getSpdifInStatusValueLabel() noexcept { return spdifInStatusValueLabel; }
    MediumButton& getRackButton() noexcept { return rackButton; }

    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    juce::Label spdifInStatusLabel, spdifInStatusValueLabel;
    MediumButton rackButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerDetailsComponent)
};
