#include "AppFixture.h"
#include "app/DevicesController.h"
#include "gui/controlpanel/HamburgerMenu.h"

// The settings export and import as the menu's dialogs hand files to them, without the dialogs:
// what is said about a file that cannot be imported, and where the next dialog opens.

class HamburgerMenuTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        build();
        devices = controller->findChild<DevicesController>();
        ASSERT_NE (devices, nullptr);
        devices->showWarning = [this] (const juce::String& title, const juce::String& message)
        { warnings.add (title + ": " + message); };
    }

    juce::File writePng (const juce::String& relativePath) const
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::Image image (juce::Image::RGB, 4, 4, true);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out) ? file : juce::File();
    }

    juce::File writeText (const juce::String& relativePath, const juce::String& text) const
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        return file.replaceWithText (text) ? file : juce::File();
    }

    DevicesController* devices = nullptr;
    juce::StringArray warnings;
};

TEST_F (HamburgerMenuTest, AFileThatIsNotAnExportIsRefusedWithOneWarning)
{
    struct Case
    {
        const char* what;
        juce::File file;
        bool parsed;
    };

    const Case cases[] = {
        { "a picture", writePng ("in/picture.png"), false },
        { "an empty file", writeText ("in/empty.xml", {}), false },
        { "XML of something else", writeText ("in/other.xml", "<cpanel><drivers/></cpanel>"), true },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.file.existsAsFile()) << c.what;
        warnings.clear();
        EXPECT_EQ (HamburgerMenu::importFrom (*controller, c.file), c.parsed) << c.what;
        EXPECT_EQ (warnings.joinIntoString ("|"), "Settings Import: Exported data is not valid") << c.what;
    }
}

TEST_F (HamburgerMenuTest, DialogsOpenInTheLastFolderButNeverInTheDevicesFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    // An import after an export opens where the export went, and the other way round.
    const auto exported = folder.getChildFile ("exports/settings.xml");
    ASSERT_TRUE (exported.getParentDirectory().createDirectory());
    ASSERT_TRUE (HamburgerMenu::exportTo (*controller, exported));
    EXPECT_EQ (HamburgerMenu::getStartFolder(), exported.getParentDirectory());

    const auto picture = writePng ("pictures/picture.png");
    HamburgerMenu::importFrom (*controller, picture);
    EXPECT_EQ (HamburgerMenu::getStartFolder(), picture.getParentDirectory());

    // A folder that has gone since is no place to start.
    ASSERT_TRUE (picture.getParentDirectory().deleteRecursively());
    EXPECT_EQ (HamburgerMenu::getStartFolder(), home);

    // Nor is the devices folder, where an export named after an interface replaces its file.
    const auto devicesFolder = folder.getChildFile ("Music/Quenwave/Devices");
    for (const auto* path : { "stored.xml", "older/stored.xml" })
    {
        const auto stored = writeText ("Music/Quenwave/Devices/" + juce::String (path), "<export/>");
        ASSERT_TRUE (stored.isAChildOf (devicesFolder)) << path;
        HamburgerMenu::importFrom (*controller, stored);
        EXPECT_EQ (HamburgerMenu::getLastFolder(), stored.getParentDirectory()) << path;
        EXPECT_EQ (HamburgerMenu::getStartFolder(), home) << path;
    }
}
