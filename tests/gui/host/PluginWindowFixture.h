#pragma once

#include "RackTestSupport.h"
#include "gui/host/AudioPluginComponent.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/PluginWindowPresenter.h"

/** An active rack whose effects open their windows as the program's do (the window hooks are
    installed), with our VST3 gain and Debian's mda LV2 effects to put in it.
*/
class PluginWindowFixture : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();
        PluginWindow::installHooks (*controller);
    }

    void TearDown() override
    {
        PluginWindow::removeHooks (*controller);
        RackFixture::TearDown();
    }

    static AudioPluginComponent* componentOf (PluginWindow* window)
    {
        return window != nullptr ? window->getAudioPluginComponent() : nullptr;
    }

    /** A click as the user makes it, and the messages it leaves behind. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        qwtest::runMessageLoopFor (20);
    }

    static juce::Button& item (AudioPluginComponent& component, int itemId)
    {
        auto* found = component.getToolbarItem (itemId);
        EXPECT_NE (found, nullptr) << "no toolbar item " << itemId;
        return *found;
    }
};
