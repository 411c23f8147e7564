/*
 * Tests for the picture buttons. Drawing is checked by comparing pixels with resource images
 * stretched or scaled to the button size. Clicks are checked through a listener that counts them
 * and records the toggle state it sees. ShowGuiButton runs against a fake window handler installed
 * as the static handler for that object's lifetime, and BypassButton against the suspended flag of
 * a graph node's audio I/O processor.
 */
#include "engine/graph/AudioGraphIOProcessor.h"
#include "gui/look/BypassButton.h"
#include "gui/look/GridToggleButton.h"
#include "gui/look/MediumButton.h"
#include "gui/look/Resources.h"
#include "gui/look/ShowGuiButton.h"
#include "gui/look/SmallButton.h"
#include "LookTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct ClickCounter : juce::Button::Listener
{
    // Records the toggle state at notification time, so a test can tell whether the state flipped
    // before listeners were called.
    void buttonClicked (juce::Button* b) override
    {
        ++clicks;
        stateSeen = b->getToggleState();
    }

    int clicks = 0;
    bool stateSeen = false;
};

// triggerClick posts the click, so this pumps messages until the count grows and fails after 2000
// ms. An ASSERT inside a void helper returns only from the helper, not from the test.
void click (juce::Button& button, ClickCounter& counter)
{
    const auto before = counter.clicks;
    button.triggerClick();
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return counter.clicks > before; },
                                              2000));
}

GraphNode::Ptr makeNode()
{
    // A node with id 1 wrapping an audio-input I/O processor, handed back as a ref-counted pointer
    // that keeps it alive for the test.
    return new GraphNode (1, new GraphProcessor::AudioGraphIOProcessor (GraphProcessor::AudioGraphIOProcessor::AudioInput));
}
} // namespace

TEST (PictureButtons, DrawTheirPictureForTheirState)
{
    MediumButton button;
    button.setSize (84, 20);
    // The reference images are the resource pictures stretched to the button's 84 by 20 size.
    const auto in = looktest::stretched (Resources::getImage ("button_med_in"), 84, 20);
    const auto out = looktest::stretched (Resources::getImage ("button_med_out"), 84, 20);

    // Without text only the picture shows.
    EXPECT_TRUE (looktest::samePixels (out, looktest::snapshot (button)));

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (looktest::samePixels (in, looktest::snapshot (button))) << "a toggled button shows its in picture while not pressed";

    button.setButtonText ("Check for updates");
    // Once text is drawn over the picture, the pixels no longer match the bare in picture.
    EXPECT_FALSE (looktest::samePixels (in, looktest::snapshot (button)));
    EXPECT_EQ (juce::String ("Check for updates"), MediumButton ("Check for updates").getButtonText());

    SmallButton small ("removePluginButton");
    EXPECT_EQ (juce::String ("removePluginButton"), small.getName());
    EXPECT_TRUE (small.getButtonText().isEmpty()) << "the name is not drawn as text";
    small.setSize (22, 22);
    EXPECT_TRUE (looktest::samePixels (looktest::stretched (Resources::getImage ("button_no_text_out"), 22, 22), looktest::snapshot (small)));
}

TEST (PictureButtons, AClickDoesNotToggle)
{
    MediumButton button ("Plugin Host");
    ClickCounter counter;
    button.addListener (&counter);
    click (button, counter);
    EXPECT_FALSE (button.getToggleState());
    button.removeListener (&counter);
}

TEST (GridToggleButton, FlipsBeforeListenersHearTheClick)
{
    GridToggleButton toggle ("patchedToggle");
    const auto out = Resources::getImage ("grid_button_out");
    // The toggle starts at half the size of its out picture, matching how it draws in the next
    // test.
    EXPECT_EQ (out.getWidth() / 2, toggle.getWidth());
    EXPECT_EQ (out.getHeight() / 2, toggle.getHeight());

    ClickCounter counter;
    toggle.addListener (&counter);

    click (toggle, counter);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (counter.stateSeen);
    // Extra pumping lets any late second notification arrive before the count is checked.
    qwtest::runMessageLoopFor (20);
    EXPECT_EQ (1, counter.clicks) << "the flip itself sends no notification";

    click (toggle, counter);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FALSE (counter.stateSeen);
    toggle.removeListener (&counter);
}

TEST (GridToggleButton, DrawsOnOrOutAtHalfSizeFromTheCorner)
{
    GridToggleButton toggle;
    toggle.setSize (60, 40);

    // Builds the expected image: the named picture drawn from its full source size into a
    // half-width, half-height area at the top-left corner of a 60 by 40 image.
    auto expected = [] (const char* name)
    {
        const auto picture = Resources::getImage (name);
        return looktest::paintInto (60, 40, [&] (juce::Graphics& g)
                                    { g.drawImage (picture, 0, 0, picture.getWidth() / 2, picture.getHeight() / 2, 0, 0, picture.getWidth(), picture.getHeight()); });
    };

    EXPECT_TRUE (looktest::samePixels (expected ("grid_button_out"), looktest::snapshot (toggle)));
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (looktest::samePixels (expected ("grid_button_on"), looktest::snapshot (toggle)));
}

namespace
{
/** Plug-in windows as a set of nodes that have one open. */
struct FakeWindows : ShowGuiButton::WindowHandler
{
    // Installs itself as the single static handler and clears it on destruction, so only one
    // FakeWindows may exist at a time.
    FakeWindows() { ShowGuiButton::setWindowHandler (this); }
    ~FakeWindows() override { ShowGuiButton::setWindowHandler (nullptr); }

    // Windows are tracked by node address in a set, so opening twice still leaves one entry.
    bool isWindowOpenFor (GraphNode& node) override { return open.count (&node) > 0; }
    void openWindowFor (GraphNode& node) override { open.insert (&node); }
    void closeWindowsFor (GraphNode& node) override { open.erase (&node); }

    std::set<GraphNode*> open;
};
} // namespace

TEST (ShowGuiButton, OpensAndClosesTheNodesWindow)
{
    FakeWindows windows;
    auto node = makeNode();

    ShowGuiButton button;
    EXPECT_EQ (juce::String ("GUI"), button.getButtonText());
    EXPECT_EQ (juce::String ("Show this plugin's GUI interface"), button.getTooltip());
    // No window is open for the node, so binding it leaves the button untoggled.
    button.setNode (node);
    EXPECT_FALSE (button.getToggleState());

    ClickCounter counter;
    button.addListener (&counter);

    click (button, counter);
    // The first click opened the window through the handler; the second click below closes it
    // again.
    EXPECT_EQ (1u, windows.open.count (node.get()));
    EXPECT_TRUE (button.getToggleState());

    click (button, counter);
    EXPECT_TRUE (windows.open.empty());
    EXPECT_FALSE (button.getToggleState());
    button.removeListener (&counter);
}

TEST (ShowGuiButton, FollowsWindowsClosedElsewhereWhileVisible)
{
    FakeWindows windows;
    auto node = makeNode();
    // The window is open before the buttons are bound, so setNode must pick up the open state.
    windows.open.insert (node.get());

    juce::Component view;
    view.setBounds (0, 0, 200, 100);
    ShowGuiButton shown, hidden;
    shown.setBounds (0, 0, 84, 20);
    view.addAndMakeVisible (shown);
    view.addChildComponent (hidden);
    // hidden is a child that is never made visible, so only shown is on screen and expected to
    // follow changes.
    view.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    view.setVisible (true);

    shown.setNode (node);
    hidden.setNode (node);
    ASSERT_TRUE (shown.getToggleState());

    // A lit button shows the green overlay over its in picture.
    const auto lit = looktest::snapshot (shown);
    const auto plain = looktest::stretched (Resources::getImage ("button_med_in"), 84, 20);
    // The check samples one pixel and asks for clearly more green than the plain in picture has,
    // by a margin of 40.
    EXPECT_GT (lit.getPixelAt (3, 10).getGreen(), plain.getPixelAt (3, 10).getGreen() + 40);

    windows.open.clear();
    // Clearing the set stands for a window closed by other means; the shown button must notice
    // within 2000 ms without being clicked.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return ! shown.getToggleState(); },
                                              2000));
    EXPECT_TRUE (hidden.getToggleState()) << "buttons that are not showing are left alone";
}

TEST (BypassButton, SuspendsAndResumesThePlugin)
{
    auto node = makeNode();
    // The I/O processor is the plugin instance whose suspended flag the button drives.
    auto* plugin = node->getAudioPluginInstance();
    ASSERT_NE (nullptr, plugin);

    BypassButton button (node);
    EXPECT_EQ (juce::String ("B"), button.getButtonText());
    EXPECT_FALSE (button.getToggleState());

    ClickCounter counter;
    button.addListener (&counter);

    click (button, counter);
    EXPECT_TRUE (plugin->isSuspended());
    EXPECT_TRUE (button.getToggleState());

    click (button, counter);
    EXPECT_FALSE (plugin->isSuspended());
    EXPECT_FALSE (button.getToggleState());

    // Suspended elsewhere: the button shows it at its next refresh.
    plugin->suspendProcessing (true);
    // refresh copies the processor's suspended flag into the toggle state.
    button.refresh();
    EXPECT_TRUE (button.getToggleState());
    button.removeListener (&counter);

    // Built with no node at all.
    BypassButton unbound;
    ClickCounter unboundCounter;
    unbound.addListener (&unboundCounter);
    click (unbound, unboundCounter);
    EXPECT_FALSE (unbound.getToggleState()) << "without a node a click changes nothing";
    unbound.removeListener (&unboundCounter);
}
