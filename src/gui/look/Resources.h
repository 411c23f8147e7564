#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The embedded typefaces, pictures and drawings.

    Pictures are stored at twice their display size: draw them at half their pixel size.
*/
class Resources
{
public:
    /** The height of the normal font, and of the text on picture buttons. */
    static constexpr float normalFontSize = 10.0f;

    /** Loads the three embedded typefaces once; later calls do nothing. The accessors below
        call it themselves, so calling it first only moves the work to start-up.
    */
    static void initializeFonts();

    static juce::Typeface::Ptr getLightTypeface();
    static juce::Typeface::Ptr getRomanTypeface();
    static juce::Typeface::Ptr getMediumTypeface();

    /** Light, 10 high. */
    static juce::Font getNormalFont();
    /** Medium, 10 high. */
    static juce::Font getBoldFont();
    /** Light, 12 high. */
    static juce::Font getLargeFont();

    /** The embedded picture name + "_png", decoded once and kept in the framework's image cache;
        a null image for a name that is not embedded.
    */
    static juce::Image getImage (const juce::String& name);

    /** A drawable from SVG text, or null if the text is not SVG. */
    static std::unique_ptr<juce::Drawable> createSVGDrawable (const juce::String& svgText);

    /** The page background (background_svg) and the top bar (topbar_bg_svg). */
    static std::unique_ptr<juce::Drawable> createBackgroundDrawable();
    static std::unique_ptr<juce::Drawable> createTopbarDrawable();

    /** The embedded text resource of that name (for example "topbar_bg_svg"), or empty. */
    static juce::String getText (const juce::String& resourceName);

private:
    Resources() = delete;
};
