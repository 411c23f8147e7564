/*
 * Polls the device manager's input level every 50 ms while the meter is showing, and repaints
 * through repaintForLevel only when the level moved past the step. A hidden meter drops to zero.
 */
#include "gui/host/SimpleDeviceManagerInputLevelMeter.h"

SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& m)
    : manager (m)
    , inputLevelGetter (manager.getInputLevelGetter())
{
    startTimer (50);
}

SimpleDeviceManagerInputLevelMeter::~SimpleDeviceManagerInputLevelMeter() = default;

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (! isShowing())
    {
        // After a hidden spell, the next reading is compared against silence.
        level = 0.0f;
        return;
    }

    const auto newLevel = (float) inputLevelGetter->getCurrentLevel();

    if (std::abs (level - newLevel) > 0.005f)
    {
        level = newLevel;
        repaintForLevel();
    }
}

void SimpleDeviceManagerInputLevelMeter::repaintForLevel()
{
    repaint();
}

void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // The cube root lifts quiet inputs into view.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), (float) std::exp (std::log (level) / 3.0));
}
