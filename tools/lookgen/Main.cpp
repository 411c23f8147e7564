// lookgen: draws every picture of the program and writes it as a PNG file at twice its display
// size, plus the icon paths, into one folder that the resources library embeds. With --app-icons
// it draws the application's icon instead, as a hicolor icon theme tree for installing.
//   lookgen --fonts FOLDER_WITH_ROBOTO --out FOLDER
//   lookgen --app-icons FOLDER

#include "AppIcon.h"
#include "IconShapes.h"
#include "PictureCatalogue.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
juce::Typeface::Ptr loadFace (const juce::File& file)
{
    juce::MemoryBlock data;

    // A missing, unreadable or empty file gives nullptr, which run reports.
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::String argumentAfter (const juce::StringArray& args, const juce::String& option)
{
    const auto index = args.indexOf (option);
    // Empty when the option is absent; for an option given last, the out-of-range index also
    // yields an empty string.
    return index >= 0 ? args[index + 1] : juce::String();
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so the old one is deleted first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // The comma operator flushes before the status is read, so a failed final write is caught.
    return out.openedOk() && png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}

bool writeIcons (const juce::File& file)
{
    juce::MemoryOutputStream out;

    // Paths are written back to back in id order, so a reader of icon_paths.bin finds each by its
    // position.
    for (int id = 0; id < Icons::numIcons; ++id)
        createIconShape (static_cast<Icons::Id> (id)).writePathToStream (out);

    return file.replaceWithData (out.getData(), out.getDataSize());
}

/** FOLDER/hicolor/NxN/apps/quenwave.png at the sizes desktops ask for, and the scalable SVG. */
int writeAppIcons (const juce::File& folder)
{
    const auto theme = folder.getChildFile ("hicolor");

    // Stops at the first size that fails and returns 1.
    for (int pixels : { 16, 24, 32, 48, 64, 128, 256 })
    {
        const auto apps = theme.getChildFile (juce::String (pixels) + "x" + juce::String (pixels)).getChildFile ("apps");

        if (! apps.createDirectory() || ! writePng (AppIcon::render (pixels), apps.getChildFile ("quenwave.png")))
        {
            std::cerr << "lookgen: cannot write the " << pixels << " pixel icon in " << apps.getFullPathName() << "\n";
            return 1;
        }
    }

    const auto scalable = theme.getChildFile ("scalable").getChildFile ("apps");

    if (! scalable.createDirectory() || ! scalable.getChildFile ("quenwave.svg").replaceWithText (AppIcon::toSvg()))
    {
        std::cerr << "lookgen: cannot write the scalable icon in " << scalable.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}

int run (const juce::StringArray& args)
{
    // --app-icons takes precedence; when given, the other options are ignored.
    if (const auto icons = argumentAfter (args, "--app-icons"); icons.isNotEmpty())
    {
        if (! juce::File::isAbsolutePath (icons))
        {
            std::cerr << "usage: lookgen --app-icons FOLDER (an absolute path)\n";
            return 2;
        }

        return writeAppIcons (juce::File (icons));
    }

    const juce::File fonts (argumentAfter (args, "--fonts"));
    const juce::File out (argumentAfter (args, "--out"));

    // A missing option gives an empty path, which fails this check. Usage errors return 2, other
    // failures 1.
    if (! juce::File::isAbsolutePath (fonts.getFullPathName()) || ! juce::File::isAbsolutePath (out.getFullPathName()))
    {
        std::cerr << "usage: lookgen --fonts FOLDER_WITH_ROBOTO --out FOLDER (absolute paths)\n";
        return 2;
    }

    auto regular = loadFace (fonts.getChildFile ("Roboto-Regular.ttf"));
    auto medium = loadFace (fonts.getChildFile ("Roboto-Medium.ttf"));

    // Fonts are checked before the output folder is created or cleared.
    if (regular == nullptr || medium == nullptr)
    {
        std::cerr << "lookgen: cannot read Roboto-Regular.ttf and Roboto-Medium.ttf in " << fonts.getFullPathName() << "\n";
        return 1;
    }

    if (! out.createDirectory())
    {
        std::cerr << "lookgen: cannot create " << out.getFullPathName() << "\n";
        return 1;
    }

    // Whatever an earlier run left (a renamed picture) must not be embedded.
    for (const auto& old : out.findChildFiles (juce::File::findFiles, false, "*.png;*.bin"))
        old.deleteFile();

    const Painter painter (regular, medium);

    for (const auto& picture : createPictureCatalogue())
    {
        // Pictures are drawn at twice display size, so an odd side would not halve to a whole
        // display size.
        if (picture.pixelWidth % 2 != 0 || picture.pixelHeight % 2 != 0)
        {
            std::cerr << "lookgen: " << picture.name << " has an odd pixel size\n";
            return 1;
        }

        if (! writePng (picture.render (painter), out.getChildFile (picture.name + ".png")))
        {
            std::cerr << "lookgen: cannot write " << picture.name << ".png\n";
            return 1;
        }
    }

    if (! writeIcons (out.getChildFile ("icon_paths.bin")))
    {
        std::cerr << "lookgen: cannot write icon_paths.bin\n";
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Sets up the framework's message and graphics systems for the run; argv + 1 skips the program
    // name.
    juce::ScopedJuceInitialiser_GUI framework;
    return run (juce::StringArray (argv + 1, argc - 1));
}
