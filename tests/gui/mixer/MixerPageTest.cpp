/*
 * Tests the mixer page on its own and inside a control panel view. The MixerPage fixture gives a
 * 476 x 456 page strip lists built from a test device's hardware and software pins, and fills the
 * routing grid from the same device tree. Its tests check the layout numbers, the grid following
 * the strip viewports, quadrant bounds at any size, and the per-strip state saved into a view
 * state tree. MixerPageInAView puts a streaming device into the current project before it builds a
 * ControlPanelView. It then checks that the engine controller has level viewers only while the
 * page is on the screen.
 */
#include "AppFixture.h"
#include "MixerTestSupport.h"
#include "TestSupport.h"
#include "app/EngineController.h"
#include "gui/controlpanel/ControlPanelView.h"
#include "gui/mixer/HardwareInputsQuadrant.h"
#include "gui/mixer/HardwareOutputsQuadrant.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "gui/mixer/VerticalMixerStrip.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// The page outside a view: its layout, the state it keeps for the view, and the grid scrolling
// with the strip lists. In a view on the screen: when it tells the engine controller that it
// shows levels. With the program around it, see MixerEndToEndTest.

namespace
{
/** Does to a window what a window manager does when the user minimises it (its state becomes
    iconic and it is unmapped) or restores it: the virtual display has none. Xlib is opened at
    run time, as the framework opens it; false when that fails.
*/
bool setIconic (juce::Component& window, bool iconic)
{
    using Display = void;
    using XId = unsigned long;

    // The library is opened on each call and closed before returning; RTLD_LOCAL keeps its symbols
    // out of the global lookup scope.
    auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

    // A window handle exists only once the component is on the desktop, so a view that was never
    // added gives false here.
    if (library == nullptr || window.getWindowHandle() == nullptr)
        return false;

    // Each function is found by name and cast to its Xlib signature, with Display and XIDs kept
    // opaque; a symbol that is not found leaves its pointer null, and done becomes false.
    const auto openDisplay = reinterpret_cast<Display* (*) (const char*)> (dlsym (library, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<int (*) (Display*)> (dlsym (library, "XCloseDisplay"));
    const auto internAtom = reinterpret_cast<XId (*) (Display*, const char*, int)> (dlsym (library, "XInternAtom"));
    const auto changeProperty = reinterpret_cast<int (*) (Display*, XId, XId, XId, int, int, const unsigned char*, int)> (dlsym (library, "XChangeProperty"));
    const auto unmapWindow = reinterpret_cast<int (*) (Display*, XId)> (dlsym (library, "XUnmapWindow"));
    const auto mapWindow = reinterpret_cast<int (*) (Display*, XId)> (dlsym (library, "XMapWindow"));
    const auto sync = reinterpret_cast<int (*) (Display*, int)> (dlsym (library, "XSync"));
    // A null name makes XOpenDisplay use the display named by the DISPLAY environment variable.
    auto* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;
    const auto done = display != nullptr && closeDisplay != nullptr && internAtom != nullptr && changeProperty != nullptr && unmapWindow != nullptr && mapWindow != nullptr && sync != nullptr;

    if (done)
    {
        // These are the ICCCM WM_STATE values, NormalState 1 and IconicState 3, and Xlib's
        // PropModeReplace 0.
        constexpr long normalState = 1, iconicState = 3;
        constexpr int propModeReplace = 0;
        // On X11 the JUCE window handle is the window id held in a pointer, so it goes back to an
        // XID through an integer of pointer size.
        const auto handle = static_cast<XId> (reinterpret_cast<juce::pointer_sized_uint> (window.getWindowHandle()));
        const auto wmState = internAtom (display, "WM_STATE", 0);
        // WM_STATE holds two 32-bit items: the state and an icon window, 0 for none. With format
        // 32, Xlib reads each item as a long, which is why the array is of long.
        const long state[] = { iconic ? iconicState : normalState, 0 };
        changeProperty (display, handle, wmState, wmState, 32, propModeReplace, reinterpret_cast<const unsigned char*> (state), 2);
        // The property alone does not hide anything; unmapping or mapping the window is what takes
        // it off the screen or puts it back.
        iconic ? unmapWindow (display, handle) : mapWindow (display, handle);
        // XSync flushes the requests and waits until the server has handled them, so the change
        // has already happened when the test runs the message loop.
        sync (display, 0);
    }

    // The display is closed whenever it was opened, even when a missing function made done false.
    if (display != nullptr && closeDisplay != nullptr)
        closeDisplay (display);

    dlclose (library);
    return done;
}
} // namespace

class MixerPage : public ::testing::Test
{
protected:
    // Both lists put hardware pins before software ones, and the grid is updated from the same
    // device tree, so its rows and columns follow the strips' pin order.
    void SetUp() override
    {
        auto inputs = mixertest::pinsOf (device, "hardwareInput");
        inputs.addArray (mixertest::pinsOf (device, "softwareInput"));
        auto outputs = mixertest::pinsOf (device, "hardwareOutput");
        outputs.addArray (mixertest::pinsOf (device, "softwareOutput"));

        page.setSize (476, 456);
        page.getInputs()->getStripContainer().setPins (inputs);
        page.getOutputs()->getStripContainer().setPins (outputs);
        page.getRoutes()->update (Device (device, false), false);
    }

    MixerStripContainer& outputStrips() { return page.getOutputs()->getStripContainer(); }
    MixerStripContainer& inputStrips() { return page.getInputs()->getStripContainer(); }

    // Declared before page, so members initialise in this order; SetUp reads it.
    juce::ValueTree device = mixertest::device (8, 2, 8, 2);
    MixerControlPanelPage page;
};

TEST_F (MixerPage, LinesTheStripsUpWithTheGrid)
{
    // The layout is inset 8 on the left and right, 22 at the top and 2 at the bottom: 476 - 16 =
    // 460 and 456 - 24 = 432.
    EXPECT_EQ (juce::Rectangle<int> (8, 22, 460, 432), page.getLayout().getBounds());
    // The grid fills the top-right quadrant, from the centre at x 230 to the layout's right edge:
    // 460 - 230 = 230.
    EXPECT_EQ (juce::Rectangle<int> (230, 0, 230, 194), page.getMatrix()->getBounds());
    EXPECT_EQ (42, page.getMatrix()->getCellWidth());
    EXPECT_EQ (31, page.getMatrix()->getCellHeight());

    // Each strip holds a left and a right pin, so one strip spans two grid rows: 2 x 31 = 62, and
    // five strips make 310.
    ASSERT_EQ (5, inputStrips().getNumStrips());
    EXPECT_EQ (62, inputStrips().getViewarea().getStripLength());
    EXPECT_EQ (5 * 62, inputStrips().getViewarea().getHeight());
    ASSERT_EQ (5, outputStrips().getNumStrips());
    // Vertical strips stand side by side, two cells wide (2 x 42 = 84), so strip 1 starts at x 84.
    EXPECT_EQ (juce::Rectangle<int> (84, 0, 84, outputStrips().getViewarea().getHeight()),
               outputStrips().getStrip<VerticalMixerStrip> (1)->getBounds());
}

TEST_F (MixerPage, TheGridScrollsWithTheStrips)
{
    // Scrolling each list by one strip should move the grid the same distance, which shows as
    // negative offsets.
    inputStrips().getViewport().setViewPosition (0, 62);
    outputStrips().getViewport().setViewPosition (84, 0);
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return page.getMatrix()->getVerticalOffset() == -62 && page.getMatrix()->getHorizontalOffset() == -84; },
                                              2000));

    // After the scroll, the point (1, 1) falls in row 2 and column 2: 62 is two 31-pixel rows, and
    // 84 is two 42-pixel columns.
    int row = -1, column = -1;
    ASSERT_TRUE (page.getMatrix()->getCellAt ({ 1, 1 }, row, column));
    EXPECT_EQ (2, row) << "two rows of cells scrolled away";
    EXPECT_EQ (2, column);
}

TEST_F (MixerPage, AnySizeKeepsEveryQuadrantInside)
{
    // The sizes go from above the layout's minimum down to 4 x 4.
    for (const auto size : { juce::Point<int> (476, 261), juce::Point<int> (476, 100), juce::Point<int> (100, 30), juce::Point<int> (4, 4) })
    {
        page.setSize (size.x, size.y);

        for (int q = 0; q < 4; ++q)
        {
            // At every size, each quadrant needs a width and height of at least zero and must lie
            // inside the layout unless it is empty.
            const auto bounds = page.getLayout().getQauadrantComponent ((Vornel::QuadrantLayout::Quadrant) q)->getBounds();
            EXPECT_GE (bounds.getWidth(), 0) << size.toString() << " quadrant " << q;
            EXPECT_GE (bounds.getHeight(), 0) << size.toString() << " quadrant " << q;
            EXPECT_TRUE (page.getLayout().getLocalBounds().contains (bounds) || bounds.isEmpty()) << size.toString() << " quadrant " << q;
        }

        EXPECT_TRUE (page.getLocalBounds().contains (page.getLayout().getBounds()) || page.getLayout().getBounds().isEmpty()) << size.toString();
    }
}

TEST_F (MixerPage, SavesOneStripStatePerStripAndRestoresThemByIndex)
{
    juce::ValueTree viewState ("controlPanelView");
    outputStrips().getStrip<VerticalMixerStrip> (1)->getLinkButton().setToggleState (false, juce::dontSendNotification);

    // Saving twice must replace the mixer state, not add to it; the count of 5, one per output
    // strip, checks this.
    page.saveState (viewState);
    page.saveState (viewState);
    const auto strips = viewState.getChildWithName ("mixer").getChildWithName ("strips");
    ASSERT_EQ (5, strips.getNumChildren());
    EXPECT_FALSE ((bool) viewState.getChildWithName ("mixer")["showSoftwareOutputs"]);
    EXPECT_FALSE ((bool) strips.getChild (1)["linked"]);
    EXPECT_TRUE ((bool) strips.getChild (4)["linked"]);

    // A rebuilt list starts linked; the saved states come back by index, extra ones are ignored.
    outputStrips().setPins (mixertest::pinsOf (device, "hardwareOutput"));
    // This edits the saved tree after the pins were set again, so strip 2 is unlinked only through
    // the restored state, and strip 1 keeps its earlier unlinked state.
    strips.getChild (2).setProperty ("linked", false, nullptr);
    page.restoreState (viewState);
    EXPECT_FALSE (outputStrips().getStrip<VerticalMixerStrip> (1)->getLinkButton().getToggleState());
    EXPECT_FALSE (outputStrips().getStrip<VerticalMixerStrip> (2)->getLinkButton().getToggleState());
    EXPECT_TRUE (outputStrips().getStrip<VerticalMixerStrip> (3)->getLinkButton().getToggleState());

    // A default ValueTree is invalid, and saving into it must leave it invalid.
    juce::ValueTree invalid;
    page.saveState (invalid);
    EXPECT_FALSE (invalid.isValid());
}

class MixerPageInAView : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        build();

        // The device is marked streaming and placed under a devices node of a driver in the
        // project's drivers tree before the view is built.
        auto device = mixertest::device (2, 0, 2, 0);
        device.setProperty (Tags::streaming, true, nullptr);
        juce::ValueTree driver (Tags::driver), devices (Tags::devices);
        devices.appendChild (device, nullptr);
        driver.appendChild (devices, nullptr);
        controller->getCurrentProject().getDriversValueTree().appendChild (driver, nullptr);

        view = std::make_unique<ControlPanelView> (controller.get());
    }

    void TearDown() override
    {
        // The view was given the controller's raw pointer, so it goes before the fixture tears
        // down.
        view.reset();
        AppFixture::TearDown();
    }

    // With no display there is no primary display, as on a headless machine.
    static bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    bool showsLevels() const { return controller->getEngineController()->hasLevelViewers(); }

    // Waits with runMessageLoopUntil's default timeout; true once levels are registered or
    // unregistered as asked.
    bool untilShowsLevels (bool shows)
    {
        return qwtest::runMessageLoopUntil ([&]
                                            { return showsLevels() == shows; });
    }

    std::unique_ptr<ControlPanelView> view;
};

TEST_F (MixerPageInAView, ShowsLevelsOnlyWhileOnTheScreen)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    ASSERT_NE (nullptr, dynamic_cast<MixerControlPanelPage*> (view->getCurrentPage()));
    // Before addToDesktop the view has no window, so the page must not register for levels.
    EXPECT_TRUE (untilShowsLevels (false)) << "a view that is not on the screen";

    view->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    view->setVisible (true);
    EXPECT_TRUE (untilShowsLevels (true));

    struct Case
    {
        const char* what;
        std::function<bool()> hide, show;
    };

    // Each case has a hide and a show step that return false when they cannot act, for example
    // when Xlib cannot be loaded, so the ASSERTs below stop the test.
    const Case cases[] = {
        { "hidden", [&]
          { view->setVisible (false); return true; },
          [&]
          { view->setVisible (true); return true; } },
        { "minimised", [&]
          { return setIconic (*view, true); },
          [&]
          { return setIconic (*view, false); } },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.hide()) << c.what;
        EXPECT_TRUE (untilShowsLevels (false)) << c.what;
        ASSERT_TRUE (c.show()) << c.what;
        EXPECT_TRUE (untilShowsLevels (true)) << c.what;
    }

    // Another tab: the page goes, and its registration with it.
    view->updateToggleStates (view->getTabButton ("infoButton"));
    // No message loop runs between the tab switch and this check, so the registration must change
    // inside updateToggleStates.
    EXPECT_FALSE (showsLevels());
    view->updateToggleStates (view->getTabButton ("mixerButton"));
    EXPECT_TRUE (showsLevels());

    // Destroying the view must drop the registration too.
    view.reset();
    EXPECT_FALSE (showsLevels());
}
