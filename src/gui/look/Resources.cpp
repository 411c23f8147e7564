/*
 * Serves the embedded binary resources. Three typefaces load lazily into a single-threaded
 * singleton that is deleted at shutdown. PNG pictures are decoded through the framework's image
 * cache, and UTF-8 text resources are returned as strings, with SVG text parsed into drawables.
 * Each font getter falls back to the default face at the same height when its typeface did not
 * load, and each lookup returns an empty value for a name that is not embedded.
 */
#include "gui/look/Resources.h"

#include "resources/BinaryData.h"

namespace
{
/** The typefaces, kept from the first use until the framework shuts down. */
class Typefaces : private juce::DeletedAtShutdown
{
public:
    Typefaces()
        : light (load ("Roboto_Light_ttf"))
        , roman (load ("Roboto_Regular_ttf"))
        , medium (load ("Roboto_Medium_ttf"))
    {
    }

    // Clearing the instance lets a later getInstance build a fresh object instead of returning a
    // deleted one.
    ~Typefaces() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr light, roman, medium;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Typefaces)

private:
    static juce::Typeface::Ptr load (const char* name)
    {
        // getNamedResource writes the byte count here. It stays 0 when the name is not found.
        int size = 0;

        if (const auto* data = BinaryData::getNamedResource (name, size))
            return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

        // Without the embedded face the framework's default face still draws the text.
        jassertfalse;
        // A null face makes fontFor fall back to a plain font of the same height.
        return nullptr;
    }
};

JUCE_IMPLEMENT_SINGLETON (Typefaces)

juce::Font fontFor (const juce::Typeface::Ptr& face, float height)
{
    // A null face at 12 gives the default font 12 high. A loaded face gives that face 12 high.
    return face != nullptr ? juce::Font (face).withHeight (height) : juce::Font (height);
}
} // namespace

void Resources::initializeFonts()
{
    // Calling getInstance is enough to create the singleton and load all three faces.
    Typefaces::getInstance();
}

juce::Typeface::Ptr Resources::getLightTypeface() { return Typefaces::getInstance()->light; }
juce::Typeface::Ptr Resources::getRomanTypeface() { return Typefaces::getInstance()->roman; }
juce::Typeface::Ptr Resources::getMediumTypeface() { return Typefaces::getInstance()->medium; }

juce::Font Resources::getNormalFont() { return fontFor (getLightTypeface(), normalFontSize); }
juce::Font Resources::getBoldFont() { return fontFor (getMediumTypeface(), normalFontSize); }
juce::Font Resources::getLargeFont() { return fontFor (getLightTypeface(), 12.0f); }

juce::Image Resources::getImage (const juce::String& name)
{
    int size = 0;

    // The picture name gets the "_png" suffix, so "button_med_in" is looked up as
    // "button_med_in_png".
    if (const auto* data = BinaryData::getNamedResource ((name + "_png").toRawUTF8(), size))
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}

std::unique_ptr<juce::Drawable> Resources::createSVGDrawable (const juce::String& svgText)
{
    // Text that is not XML, including empty text from a missing resource, yields null here.
    if (auto svg = juce::parseXML (svgText))
        return juce::Drawable::createFromSVG (*svg);

    return nullptr;
}

std::unique_ptr<juce::Drawable> Resources::createBackgroundDrawable()
{
    return createSVGDrawable (getText ("background_svg"));
}

std::unique_ptr<juce::Drawable> Resources::createTopbarDrawable()
{
    return createSVGDrawable (getText ("topbar_bg_svg"));
}

juce::String Resources::getText (const juce::String& resourceName)
{
    int size = 0;

    if (const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        return juce::String::fromUTF8 (data, size);

    return {};
}
