#include "model/Pin.h"

Pin::Pin (const juce::ValueTree& data)
    : DataModel (data)
{
}
