#pragma once

#include "gui/look/ResourceButton.h"

/** A strip's mute button, tinted red while on. The strip flips it itself. */
class MuteButton : public ResourceButton
{
public:
    explicit MuteButton (const juce::String& name = "muteButton");
    ~MuteButton() override;

protected:
    void postPaint (juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuteButton)
};
