// Plug-in windows as the rack opens them: own or generic editors, the target window, bringing a
// window forward, closing and reopening where it was, and the hooks the controllers call.

#include "PluginWindowFixture.h"

#include "control/EngineGraph.h"
#include "gui/look/BypassButton.h"
#include "gui/look/ShowGuiButton.h"

namespace
{
// A short alias for the node property key that records whether a node's window is shown.
const auto& windowVisible = PluginWindow::windowVisible;

bool isFrontmost (juce::Component* window)
{
    auto& desktop = juce::Desktop::getInstance();
    // The desktop's last component is taken as the frontmost one; with an empty desktop the answer
    // is false.
    return desktop.getNumComponents() > 0 && desktop.getComponent (desktop.getNumComponents() - 1) == window;
}

class PluginWindows : public PluginWindowFixture
{
protected:
    void SetUp() override
    {
        PluginWindowFixture::SetUp();

        // The skip comes after the base SetUp has installed the hooks, and TearDown still runs
        // after a skip, so the hooks are removed either way.
        if (! hasDisplay())
            GTEST_SKIP() << "no display";
    }
};
} // namespace

TEST_F (PluginWindows, AnInsertedEffectOpensWithItsOwnEditorOrTheGenericOne)
{
    struct Case
    {
        const char* what;
        bool vst3;
        bool generic;
    };

    // One plug-in with an editor of its own and one that has to be shown through the generic
    // editor; both go through the same checks.
    for (const auto& c : { Case{ "VST3 gain, own editor", true, false }, Case{ "mda LV2 Delay, no editor of its own", false, true } })
    {
        SCOPED_TRACE (c.what);
        // With the hooks installed, inserting an effect is expected to open its window at once.
        const auto node = c.vst3 ? insertTestGain() : insertMda ("Delay");
        ASSERT_NE (node, nullptr);

        auto* window = PluginWindow::getWindowFor (node.get());
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (window->isOnDesktop() && window->isVisible());
        EXPECT_EQ (window->getName(), node->getProcessor()->getName());
        // Whether the window is shown is mirrored in the node's properties.
        EXPECT_TRUE ((bool) node->properties[windowVisible]);

        auto* component = componentOf (window);
        ASSERT_NE (component, nullptr);
        auto* editor = component->getEditor();
        ASSERT_NE (editor, nullptr);
        // The editor is generic exactly when the plug-in has no editor of its own.
        EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor) != nullptr, c.generic);
        EXPECT_GT (editor->getHeight(), 0);

        // The toolbar across the top with the default items, the editor right below it.
        juce::Array<int> ids;

        for (int i = 0; i < component->getToolbar().getNumItems(); ++i)
            ids.add (component->getToolbar().getItemId (i));

        // The default toolbar item ids, in order.
        EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 4, 7 }));
        // The 24-pixel toolbar spans the top and the editor starts at y 24, so the component is as
        // tall as the editor plus 24.
        EXPECT_EQ (component->getToolbar().getBounds(), juce::Rectangle<int> (0, 0, component->getWidth(), 24));
        EXPECT_EQ (editor->getPosition(), juce::Point<int> (0, 24));
        EXPECT_EQ (component->getHeight(), editor->getHeight() + 24);
        EXPECT_EQ (window->getContentComponent(), component);

        // The window follows the editor's size.
        editor->setSize (editor->getWidth() + 30, editor->getHeight() + 10);
        // After the editor grows by 30 x 10 the component follows it: an editor of 400 x 300 would
        // give a bottom-right of (400, 324).
        EXPECT_EQ (component->getLocalBounds().getBottomRight(), juce::Point<int> (editor->getWidth(), editor->getHeight() + 24));
        // The window's height is the content's height plus the top and bottom of the window's
        // border.
        EXPECT_EQ (window->getHeight(), component->getHeight() + window->getContentComponentBorder().getTopAndBottom());

        // Each case closes its windows, so the next case starts with none.
        PluginWindow::closeAllCurrentlyOpenWindows();
        EXPECT_EQ (PluginWindow::getNumWindows(), 0);
    }
}

TEST_F (PluginWindows, ATargetedWindowTakesTheNextPluginAndAnUntargetedOneStays)
{
    // The test runs twice: once with the new window left as the target, once with the target
    // switched off.
    for (const bool targetOn : { true, false })
    {
        SCOPED_TRACE (targetOn ? "Target on" : "Target off");
        const auto a = insertTestGain();
        ASSERT_NE (a, nullptr);
        auto* window = PluginWindow::getWindowFor (a.get());
        ASSERT_NE (window, nullptr);
        auto* target = componentOf (window)->getToolbarItem (AudioPluginComponent::targetItem);
        ASSERT_NE (target, nullptr);
        EXPECT_TRUE (target->getToggleState()) << "windows start as the target";

        if (! targetOn)
        {
            // The click switches the target off and also clears the node's targeted property.
            click (*target);
            EXPECT_FALSE (target->getToggleState());
            EXPECT_FALSE ((bool) a->properties[PluginWindow::windowTargeted]);
        }

        const auto b = insertMda ("Delay");
        ASSERT_NE (b, nullptr);

        if (targetOn)
        {
            // With the target on, inserting B reuses A's window: A loses both its window and its
            // editor, and the visible flags swap.
            EXPECT_EQ (PluginWindow::getNumWindows(), 1);
            EXPECT_EQ (PluginWindow::getWindowFor (b.get()), window) << "B replaces A in the same window";
            EXPECT_EQ (componentOf (window)->getGraphNode(), b);
            EXPECT_EQ (window->getName(), b->getProcessor()->getName());
            EXPECT_EQ (PluginWindow::getWindowFor (a.get()), nullptr);
            EXPECT_FALSE ((bool) a->properties[windowVisible]);
            EXPECT_TRUE ((bool) b->properties[windowVisible]);
            EXPECT_EQ (a->getProcessor()->getActiveEditor(), nullptr) << "A's editor went with A's content";
        }
        else
        {
            // With the target off, A keeps its window and B gets a second one.
            EXPECT_EQ (PluginWindow::getNumWindows(), 2);
            EXPECT_EQ (PluginWindow::getWindowFor (a.get()), window);
            EXPECT_NE (PluginWindow::getWindowFor (b.get()), nullptr);
            EXPECT_NE (PluginWindow::getWindowFor (b.get()), window);
        }

        // Windows are closed and effects cleared so the second pass starts from an empty rack.
        PluginWindow::closeAllCurrentlyOpenWindows();
        rack().clearEffects();
    }
}

TEST_F (PluginWindows, PresentingAnOpenPluginBringsItsWindowForwardAndNeverGivesItsEditorTwoWindows)
{
    const auto a = insertTestGain();
    ASSERT_NE (a, nullptr);
    auto* windowA = PluginWindow::getWindowFor (a.get());
    ASSERT_NE (windowA, nullptr);
    // Switching off A's target makes B open in a window of its own, and that window becomes the
    // target.
    click (*componentOf (windowA)->getToolbarItem (AudioPluginComponent::targetItem));

    const auto b = insertMda ("Delay");
    auto* windowB = PluginWindow::getWindowFor (b.get());
    ASSERT_NE (windowB, nullptr);
    ASSERT_NE (windowB, windowA);
    ASSERT_TRUE (windowB->isTargeted());
    windowB->toFront (false);
    ASSERT_FALSE (isFrontmost (windowA));

    // B's window is the target, yet A has a window of its own: that one comes forward, and the
    // target keeps B (handing it A's editor would give that editor two owners).
    for (const bool forced : { false, true })
    {
        SCOPED_TRACE (forced ? "forced" : "not forced");
        windowB->toFront (false);
        // Forced or not, presenting A brings A's own window forward and leaves B in the target
        // window.
        ViewHelpers::presentPluginWindow (a, forced);
        EXPECT_TRUE (isFrontmost (windowA));
        EXPECT_EQ (PluginWindow::getNumWindows(), 2);
        EXPECT_EQ (componentOf (windowB)->getGraphNode(), b);
    }

    // Asked directly, a plug-in whose editor is shown gets no second window.
    EXPECT_EQ (PluginWindow::createWindowFor (a), nullptr);
    EXPECT_EQ (PluginWindow::getNumWindows(), 2);
}

TEST_F (PluginWindows, ClosingClearsWindowVisibleAndReopeningPutsTheWindowWhereItWasMoved)
{
    const auto a = insertTestGain();
    ASSERT_NE (a, nullptr);
    auto* window = PluginWindow::getWindowFor (a.get());
    ASSERT_NE (window, nullptr);

    // Moving the window records its position in the node's properties at once.
    window->setTopLeftPosition (123, 77);
    EXPECT_EQ ((int) a->properties[PluginWindow::windowLastX], 123);
    EXPECT_EQ ((int) a->properties[PluginWindow::windowLastY], 77);

    // The close button destroys the window and clears the node's visible flag.
    window->closeButtonPressed();
    EXPECT_EQ (PluginWindow::getNumWindows(), 0);
    EXPECT_EQ (PluginWindow::getWindowFor (a.get()), nullptr);
    EXPECT_FALSE ((bool) a->properties[windowVisible]);

    // Reopening uses the recorded position (123, 77).
    ViewHelpers::presentPluginWindow (a, false);
    window = PluginWindow::getWindowFor (a.get());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getPosition(), juce::Point<int> (123, 77));
    EXPECT_TRUE ((bool) a->properties[windowVisible]);

    // A node that was never shown opens where a window was last moved; its own position wins
    // once it has one.
    click (*componentOf (window)->getToolbarItem (AudioPluginComponent::targetItem));
    window->setTopLeftPosition (200, 150);
    const auto b = insertMda ("Delay");
    auto* windowB = PluginWindow::getWindowFor (b.get());
    ASSERT_NE (windowB, nullptr);
    EXPECT_EQ (windowB->getPosition(), juce::Point<int> (200, 150));
}

TEST_F (PluginWindows, ClickingBypassTwiceReturnsThePluginToProcessing)
{
    const auto node = insertTestGain();
    ASSERT_NE (node, nullptr);
    auto* component = componentOf (PluginWindow::getWindowFor (node.get()));
    ASSERT_NE (component, nullptr);
    // The plug-in instance is kept so its suspended state can be read as the buttons change it.
    auto* plugin = node->getAudioPluginInstance();

    // Bypass and process are two buttons over one state: clicking either one toggles suspension,
    // and both show the result.
    for (const int id : { AudioPluginComponent::bypassItem, AudioPluginComponent::processItem })
    {
        SCOPED_TRACE (id);
        auto& button = item (*component, id);
        auto& other = item (*component, id == AudioPluginComponent::bypassItem ? AudioPluginComponent::processItem : AudioPluginComponent::bypassItem);

        click (button);
        EXPECT_TRUE (plugin->isSuspended());
        EXPECT_TRUE (button.getToggleState());
        EXPECT_TRUE (other.getToggleState()) << "both show the one state";

        click (button);
        EXPECT_FALSE (plugin->isSuspended());
        EXPECT_FALSE (button.getToggleState());
    }

    // A plug-in bypassed elsewhere (the rack's "B") opens with both buttons lit, and one click
    // brings it back.
    PluginWindow::closeAllCurrentlyOpenWindows();
    // The plug-in is suspended before its window opens, to check that the buttons take the state
    // when they are created.
    plugin->suspendProcessing (true);
    ViewHelpers::presentPluginWindow (node, false);
    component = componentOf (PluginWindow::getWindowFor (node.get()));
    ASSERT_NE (component, nullptr);
    EXPECT_TRUE (item (*component, AudioPluginComponent::bypassItem).getToggleState());
    click (item (*component, AudioPluginComponent::bypassItem));
    EXPECT_FALSE (plugin->isSuspended());

    // ... and follows the rack's "B" while it is open.
    BypassButton rackBypass (node);
    // The rack's bypass button works on the same node; its change reaches the open window only
    // through messages, so the test waits up to 2 s.
    click (rackBypass);
    ASSERT_TRUE (plugin->isSuspended());
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return item (*component, AudioPluginComponent::bypassItem).getToggleState(); },
                                              2000));
}

TEST_F (PluginWindows, TheGuiButtonsAndTheControllersReachTheWindowsThroughTheHooks)
{
    // All three hook points are set while the hooks are installed.
    ASSERT_NE (ShowGuiButton::getWindowHandler(), nullptr);
    ASSERT_TRUE (rack().presentEditor != nullptr);
    ASSERT_TRUE (controller->closeAllPluginWindows != nullptr);

    const auto node = insertTestGain();
    ASSERT_NE (node, nullptr);
    // The test starts with no window open, so the GUI button starts off.
    PluginWindow::closeAllCurrentlyOpenWindows();

    ShowGuiButton button;
    button.setNode (node);
    EXPECT_FALSE (button.getToggleState());

    // The GUI button toggles the window: the first click opens it, the second closes it, and a
    // close by the button clears the visible flag.
    click (button);
    EXPECT_NE (PluginWindow::getWindowFor (node.get()), nullptr);
    EXPECT_TRUE (button.getToggleState());

    click (button);
    EXPECT_EQ (PluginWindow::getWindowFor (node.get()), nullptr);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE ((bool) node->properties[windowVisible]) << "closed by the user";

    // A recall closes every window through the controller's hook (not by the close button).
    click (button);
    // A close through the controller's hook empties the windows but keeps the visible flag set,
    // unlike a close by the user.
    controller->closeAllPluginWindows();
    EXPECT_EQ (PluginWindow::getNumWindows(), 0);
    EXPECT_TRUE ((bool) node->properties[windowVisible]);

    // Taken out of the graph, the node lives on in its window until the window goes.
    ViewHelpers::presentPluginWindow (node, false);
    auto* plugin = node->getAudioPluginInstance();
    juce::ReferenceCountedArray<GraphNode> none;
    // Swapping in an empty effects list takes the node out of the rack while its window stays
    // open.
    rack().swapEffectsList (none);
    qwtest::runMessageLoopFor (50);
    EXPECT_EQ (rack().getNumEffects(), 0);

    auto* window = PluginWindow::getWindowFor (node.get());
    ASSERT_NE (window, nullptr);
    // The window still holds the node with the same plug-in instance.
    EXPECT_EQ (componentOf (window)->getGraphNode()->getAudioPluginInstance(), plugin);
    window->closeButtonPressed();

    // Removing the hooks clears all three hook points.
    PluginWindow::removeHooks (*controller);
    EXPECT_EQ (ShowGuiButton::getWindowHandler(), nullptr);
    EXPECT_TRUE (rack().presentEditor == nullptr);
    EXPECT_TRUE (controller->closeAllPluginWindows == nullptr);
}

TEST_F (PluginWindows, RemovingTheHooksClosesEveryWindowAndTheirPausesNeverNest)
{
    insertTestGain();
    PluginWindow::closeAllCurrentlyOpenWindows();

    // Windows that close while another close-all pauses: the inner call does not run a loop of
    // its own inside the outer one.
    int nestedCalls = 0;
    // This call is queued before the outer close-all; the test expects it to run while that
    // close-all is pausing, then to open a window and close all windows again.
    juce::MessageManager::callAsync ([&]
                                     {
                                         ++nestedCalls;
                                         ViewHelpers::presentPluginWindow (rack().getEffectsNode (0), true);
                                         PluginWindow::closeAllCurrentlyOpenWindows(); });
    ViewHelpers::presentPluginWindow (rack().getEffectsNode (0), true);
    PluginWindow::closeAllCurrentlyOpenWindows();
    // The queued call ran exactly once, and no window is left.
    qwtest::runMessageLoopUntil ([&]
                                 { return nestedCalls == 1; });
    EXPECT_EQ (nestedCalls, 1);
    EXPECT_EQ (PluginWindow::getNumWindows(), 0);

    // On top together; a minimised window keeps its state.
    insertMda ("Delay");
    ASSERT_EQ (PluginWindow::getNumWindows(), 1);
    auto* first = PluginWindow::getWindow (0);
    // The first window's target is switched off so that Detune opens a second window.
    click (*componentOf (first)->getToolbarItem (AudioPluginComponent::targetItem));
    insertMda ("Detune");
    ASSERT_EQ (PluginWindow::getNumWindows(), 2);
    auto* second = PluginWindow::getWindow (1);
    // The second window is minimised, and the loop lets that take effect before the on-top change.
    second->setMinimised (true);
    qwtest::runMessageLoopFor (50);

    PluginWindow::setAllOnTop (true);
    EXPECT_TRUE (first->isAlwaysOnTop());
    // The second window's on-top state is expected to be the opposite of its minimised state.
    EXPECT_EQ (second->isAlwaysOnTop(), ! second->isMinimised());
    PluginWindow::setAllOnTop (false);
    EXPECT_FALSE (first->isAlwaysOnTop());

    // Removing the hooks also closes every window.
    PluginWindow::removeHooks (*controller);
    EXPECT_EQ (PluginWindow::getNumWindows(), 0);
}
