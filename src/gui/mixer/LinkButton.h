#pragma once

#include "gui/look/ResourceButton.h"

/** A strip's stereo link, tinted green while on. The strip flips it itself. */
class LinkButton : public ResourceButton
{
public:
    explicit LinkButton (const juce::String& name = "linkButton");
    ~LinkButton() override;

protected:
    void postPaint (juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkButton)
};
