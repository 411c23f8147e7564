#pragma once

#include "AppFixture.h"
#include "app/Commands.h"
#include "gui/controlpanel/ControlPanelView.h"
#include "gui/controlpanel/ControlPanelWindowFactory.h"
#include "gui/controlpanel/DeviceNotAvailableControlPanelPage.h"
#include "gui/controlpanel/MainWindow.h"

/** The program's controller with its real windows on the (virtual) display, on temporary
    properties. Start-up and shutdown run as the program runs them.
*/
class WindowedProgramFixture : public AppFixture
{
protected:
    static bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    void TearDown() override
    {
        if (controller != nullptr)
            stop();

        AppFixture::TearDown();
    }

    void startWithWindows()
    {
        world = std::make_unique<World> (settingsOptions());
        controller = std::make_unique<ApplicationController> (*world, std::make_unique<ControlPanelWindowFactory>());
        controller->initialize();

        // An interface whose audio device cannot play (the simulator without audio) is told to
        // the user in an alert; here it is kept for the test instead of covering the windows.
        controller->showWarning = [this, shown = controller->showWarning] (const juce::String& title, const juce::String& message)
        {
            if (title == "Audio Device")
                audioDeviceWarnings.add (message);
            else if (shown != nullptr)
                shown (title, message);
        };

        controller->run();
    }

    juce::StringArray audioDeviceWarnings;

    MainWindow* mainWindow() const
    {
        return dynamic_cast<MainWindow*> (controller->getWindowManager()->getWindowOfType (WindowManager::controlPanelWindow));
    }

    ControlPanelView* view() const
    {
        auto* window = mainWindow();
        return window != nullptr ? window->getView() : nullptr;
    }

    DeviceNotAvailableControlPanelPage* standInPage() const
    {
        auto* v = view();
        return v != nullptr ? dynamic_cast<DeviceNotAvailableControlPanelPage*> (v->getCurrentPage()) : nullptr;
    }

    /** A picture of the whole screen, saved with the test's artifacts in the build tree; the
        window's own rendering when the screen cannot be read.
    */
    juce::File saveScreenshot (const juce::String& name) const
    {
        auto folder = qwtest::getBinaryFolder().getChildFile ("test-artifacts/controlpanel");
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();

        // Let the window paint what it shows now.
        qwtest::runMessageLoopFor (300);

        const auto command = "xwd -root -silent 2>/dev/null | /usr/bin/convert xwd:- \"" + file.getFullPathName() + "\" 2>/dev/null";

        if (std::system (command.toRawUTF8()) != 0 || ! file.existsAsFile())
        {
            if (auto* window = mainWindow())
            {
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), out);
            }
        }

        return file;
    }
};
