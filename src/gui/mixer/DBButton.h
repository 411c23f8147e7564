#pragma once

#include "gui/look/ResourceButton.h"

/** A strip's 0 dB button: both faders back to 0 dB. */
class DBButton : public ResourceButton
{
public:
    explicit DBButton (const juce::String& name = "dbButton");
    ~DBButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DBButton)
};
