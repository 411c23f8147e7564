#include "gui/controlpanel/HamburgerMenu.h"

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/DevicesController.h"
#include "model/DataPath.h"
#include "model/Tags.h"

namespace
{
juce::File& lastFolder()
{
    static juce::File folder;
    return folder;
}

/** The dialog on screen; the menu that opened it is gone by the time the user chooses. It goes
    with the framework's other windows at shutdown, not after them. */
class OpenFileChooser : private juce::DeletedAtShutdown
{
public:
    ~OpenFileChooser() override { clearSingletonInstance(); }

    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_SINGLETON (OpenFileChooser, false)
};

JUCE_IMPLEMENT_SINGLETON (OpenFileChooser)

std::unique_ptr<juce::FileChooser>& openChooser()
{
    return OpenFileChooser::getInstance()->chooser;
}
} // namespace

HamburgerMenu::HamburgerMenu (ApplicationController* c)
    : controller (c)
{
    if (controller != nullptr && controller->getCurrentProject().getDriversValueTree().getNumChildren() > 0)
    {
        addItem (exportSettingsItem, "Export Settings");
        addItem (importSettingsItem, "Import Settings");
        addSeparator();
    }

    addItem (quitItem, "Quit");
}

HamburgerMenu::~HamburgerMenu() = default;

juce::File HamburgerMenu::getLastFolder()
{
    return lastFolder();
}

juce::File HamburgerMenu::getStartFolder()
{
    const auto last = lastFolder();
    const auto devices = DataPath::getDefaultDevicesPath();

    // The devices folder holds a file per interface named after it; an export saved there under
    // that name would replace what the interface gets back at the next plug-in.
    if (last.isDirectory() && last != devices && ! last.isAChildOf (devices))
        return last;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void HamburgerMenu::handleResult (int result)
{
    if (controller == nullptr)
        return;

    switch (result)
    {
        case exportSettingsItem:
            chooseFile (true);
            break;
        case importSettingsItem:
            chooseFile (false);
            break;
        case quitItem:
            if (auto* commands = controller->getCommandManager())
                commands->invokeDirectly (Commands::quit, true);
            break;
        default:
            break;
    }
}

void HamburgerMenu::chooseFile (bool forExport)
{
    auto& chooser = openChooser();
    chooser = std::make_unique<juce::FileChooser> (forExport ? "Export Settings" : "Import Settings", getStartFolder(), "*.xml");

    const auto flags = forExport ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                 : juce::FileBrowserComponent::openMode;

    chooser->launchAsync (flags | juce::FileBrowserComponent::canSelectFiles, [target = controller, forExport] (const juce::FileChooser& c)
                          {
                              const auto file = c.getResult();

                              // The dialog is done with; it cannot delete itself from here.
                              juce::MessageManager::callAsync ([done = &c]
                                                              {
                                                                  if (openChooser().get() == done)
                                                                      openChooser().reset();
                                                              });

                              if (file != juce::File())
                              {
                                  if (forExport)
                                      exportTo (*target, file);
                                  else
                                      importFrom (*target, file);
                              } });
}

bool HamburgerMenu::exportTo (ApplicationController& c, const juce::File& file)
{
    lastFolder() = file.getParentDirectory();

    const auto driver = c.getCurrentDriver();
    juce::ValueTree exported ("export");
    exported.appendChild (driver.node().createCopy(), nullptr);
    exported.appendChild (driver.getStreamingDevice().node().createCopy(), nullptr);
    return DataModel (exported).writeToFile (file);
}

bool HamburgerMenu::importFrom (ApplicationController& c, const juce::File& file)
{
    lastFolder() = file.getParentDirectory();

    const auto xml = DataModel::parseXmlFile (file);
    auto* devices = c.findChild<DevicesController>();

    if (xml == nullptr)
    {
        // To the user a picture and a foreign XML file are the same mistake: one message for both.
        if (devices != nullptr && devices->showWarning != nullptr)
            devices->showWarning ("Settings Import", "Exported data is not valid");

        return false;
    }

    if (devices != nullptr)
        devices->import (juce::ValueTree::fromXml (*xml));

    return true;
}
