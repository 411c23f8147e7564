// contactsheet: renders the whole look into one PNG for review.
//   contactsheet OUTPUT.png [--scale 2]

#include "Sections.h"

#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

#include <iostream>

namespace
{
// Returns 2 when the output is missing or looks like an option, 1 when the PNG cannot be written,
// and 0 on success.
int run (const juce::StringArray& args)
{
    if (args.isEmpty() || args[0].startsWith ("-"))
    {
        std::cerr << "usage: contactsheet OUTPUT.png [--scale 2]\n";
        return 2;
    }

    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
    const auto scaleIndex = args.indexOf ("--scale");
    // The value after --scale is clamped to 1..4: "--scale 8" gives 4, and a missing or
    // non-numeric value reads as 0 and gives 1.
    const float scale = scaleIndex > 0 ? juce::jlimit (1.0f, 4.0f, args[scaleIndex + 1].getFloatValue()) : 1.0f;

    Resources::initializeFonts();
    Quenwave::LookAndFeel look;
    // Fonts and the default look are set before any section is built, because the drawings use the
    // default look.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    juce::Image image;
    {
        Sheet sheet (1180, scale);
        addMockViews (sheet);
        addButtons (sheet);
        addLookAndFeel (sheet);
        addPictures (sheet);
        // createCopy gives the image pixel data of its own before the sheet is destroyed.
        image = sheet.finish().createCopy();
    }

    // The default look points at the local look, so it is cleared before that object goes away.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    output.getParentDirectory().createDirectory();
    // A FileOutputStream appends to an existing file, so any earlier output is deleted first.
    output.deleteFile();
    juce::FileOutputStream out (output);
    juce::PNGImageFormat png;

    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "contactsheet: cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI framework;
    return run (juce::StringArray (argv + 1, argc - 1));
}
