/*
 * A mixer pin's model; its gain is read from a bare tree, so a stored -350 gives -3.5 dB.
 */
#include "model/Pin.h"

#include "model/NumberText.h"
#include "model/Tags.h"

Pin::Pin (const juce::ValueTree& data)
    : DataModel (data)
{
}

double Pin::gainInDecibels (const juce::ValueTree& pin)
{
    return NumberText::toDouble (pin.getProperty (Tags::gain), 0.0) * 0.01;
}
