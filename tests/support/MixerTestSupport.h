/*
 * Builds device trees in the shape the mixer model reads (a pins list, a matrix and an arcs list)
 * and reads pins and the matrix back out of them. It also makes a synthetic mouse press for
 * driving components directly.
 */
#pragma once

#include "model/MatrixState.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mixertest
{
/** A pin tree as the driver clients make them. */
inline juce::ValueTree pin (const juce::String& kind, int number, const juce::String& label, int gain = 0)
{
    juce::ValueTree tree (Tags::pin);
    tree.setProperty (Vornel::Slugs::type, kind, nullptr);
    tree.setProperty (Tags::pinNumber, number, nullptr);
    tree.setProperty (Tags::label, label, nullptr);
    tree.setProperty (Tags::gain, gain, nullptr);
    return tree;
}

/** A device with hardware and software inputs and outputs, a cleared matrix of inputs x outputs
    and one arc per cell at 0 dB.
*/
inline juce::ValueTree device (int hardwareIns, int softwareIns, int hardwareOuts, int softwareOuts)
{
    juce::ValueTree tree (Tags::device);
    juce::ValueTree pins (Tags::pins);

    const auto add = [&pins] (const char* kind, int count, const char* label)
    {
        for (int n = 0; n < count; ++n)
            pins.appendChild (pin (kind, n, label), nullptr);
    };

    // Pins are appended kind by kind in this order, each kind numbered from 0, so device (2, 1, 2,
    // 2) gives In 0, In 1, Out 0, Out 1, VC In 0, VC Out 0, VC Out 1.
    add ("hardwareInput", hardwareIns, "In");
    add ("hardwareOutput", hardwareOuts, "Out");
    add ("softwareInput", softwareIns, "VC In");
    add ("softwareOutput", softwareOuts, "VC Out");
    tree.appendChild (pins, nullptr);

    // Rows are all inputs and columns all outputs, hardware and software together; for device (2,
    // 1, 2, 2) that is 3 x 4, so the loop below adds 12 arcs.
    const auto rows = hardwareIns + softwareIns, columns = hardwareOuts + softwareOuts;
    tree.appendChild (Vornel::MatrixState (rows, columns).createValueTree(), nullptr);

    juce::ValueTree arcs (Tags::arcs);

    for (int i = 0; i < rows * columns; ++i)
        arcs.appendChild (juce::ValueTree (Tags::arc).setProperty (Tags::weight, 0, nullptr), nullptr);

    tree.appendChild (arcs, nullptr);
    return tree;
}

// Keeps the pins whose type property equals kind exactly, in the order they sit in the pins list;
// an unknown kind gives an empty array.
inline juce::Array<juce::ValueTree> pinsOf (const juce::ValueTree& device, const juce::String& kind)
{
    juce::Array<juce::ValueTree> pins;

    for (const auto& p : device.getChildWithName (Tags::pins))
        if (p[Vornel::Slugs::type].toString() == kind)
            pins.add (p);

    return pins;
}

inline Vornel::MatrixState matrixOf (const juce::ValueTree& device)
{
    Vornel::MatrixState matrix;
    matrix.restoreFromValueTree (device.getChildWithName (Tags::matrix));
    return matrix;
}

/** A mouse press on a component at a point, with these modifiers (the button included). */
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    const auto at = position.toFloat();
    // Position and mouse-down position are the same point at the same time, with a click count of
    // 1, so handlers see a fresh single press.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, at, now, 1, false);
}
} // namespace mixertest
