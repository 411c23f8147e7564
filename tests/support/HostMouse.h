#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace hosttest
{
/** Presses and releases the left button over a point of a component, through its window as the
    display would, `clicks` times in quick succession. Each series starts a second after the last,
    so that it never counts as part of the one before.
*/
inline void clickAt (juce::Component& component, juce::Point<int> position, int clicks = 1)
{
    auto* peer = component.getPeer();
    ASSERT_NE (nullptr, peer);

    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 1000;

    const auto at = peer->getComponent().getLocalPoint (&component, position).toFloat();
    using Source = juce::MouseInputSource;

    for (int i = 0; i < clicks; ++i)
    {
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, {}, Source::defaultPressure, Source::defaultOrientation, ++time);
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier, Source::defaultPressure,
                                Source::defaultOrientation, ++time);
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, {}, Source::defaultPressure, Source::defaultOrientation, ++time);
    }
}

/** Clicks the middle of a button and lets its messages through. */
inline void click (juce::Component& button)
{
    clickAt (button, button.getLocalBounds().getCentre());
    qwtest::runMessageLoopFor (20);
}

/** Double-clicks the middle of a list row. */
inline void doubleClickRow (juce::ListBox& list, int row)
{
    clickAt (list, list.getRowPosition (row, true).getCentre(), 2);
}

/** Closes dialogs and alert windows left open, and lets them go. */
inline void dismissModals()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    qwtest::runMessageLoopFor (50);
}
} // namespace hosttest
