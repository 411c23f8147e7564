#pragma once

#include "gui/look/LookAndFeel.h"

/** A tab of the control panel's top bar: a picture, lit when the tab's page is shown. */
class ControlPanelTabButton : public juce::TextButton
{
public:
    /** The tab's "on" and "off" pictures, drawn over the whole button; the text is not drawn. */
    class ButtonStyle : public Quenwave::LookAndFeel
    {
    public:
        explicit ButtonStyle (int pageId);
        ~ButtonStyle() override;

        /** The picture names of a page id ("topbar_mixer" for the mixer); empty for an unknown id. */
        static juce::String getPictureName (int pageId);

        const juce::Image& getOnImage() const noexcept { return onImage; }
        const juce::Image& getOffImage() const noexcept { return offImage; }

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown) override;

    private:
        juce::Image onImage, offImage;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonStyle)
    };

    ControlPanelTabButton (const juce::String& name, int pageId, const juce::String& text);
    ~ControlPanelTabButton() override;

    int getPageId() const noexcept { return pageId; }

private:
    const int pageId;
    ButtonStyle style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanelTabButton)
};
