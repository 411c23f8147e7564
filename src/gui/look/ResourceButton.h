#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A button drawn from two pictures: "in" while it is held down or toggled on, "out" otherwise,
    stretched over the whole button, with its text (if any) centred on top. A click does not
    change the toggle state by itself.
*/
class ResourceButton : public juce::Button
{
public:
    /** The name is the component's name; the button starts without text. */
    ResourceButton (const juce::String& name, const juce::Image& inPicture, const juce::Image& outPicture);
    ~ResourceButton() override;

    void setResources (const juce::Image& inPicture, const juce::Image& outPicture);

    const juce::Image& getInPicture() const noexcept { return in; }
    const juce::Image& getOutPicture() const noexcept { return out; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    /** Drawn last, in a saved graphics state (overlays of the toggled state). Default: nothing. */
    virtual void postPaint (juce::Graphics& g, bool isMouseOver, bool isMouseDown);

    /** The overlay of a lit button: the colour as a rounded rectangle over the whole button at
        opacity 0.4.
    */
    void paintLitOverlay (juce::Graphics& g, juce::Colour colour) const;

private:
    juce::Image in, out;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResourceButton)
};
