#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"
#include "gui/mixer/HardwareInputsQuadrant.h"
#include "gui/mixer/HardwareOutputsQuadrant.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "model/Device.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <ctime>

// The message thread's work for one meter update of a mixer page with 20 pins (8 hardware and 2
// software inputs, as many outputs): the engine controller writes every pin's "level" each 22 ms;
// the strips hear of it, the bars that moved ask for a repaint, and the window paints them. The
// page sits on the control panel's background in a real window on the display, so the figure is
// the whole frame: property writes, listeners, painting and the upload to the display.
//
//   bench_mixer [SECONDS]     (10 s per phase by default; needs a display, e.g. Xvfb)

namespace
{
constexpr int tickMilliseconds = 22;

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

/** The framework passes X errors over only in an application object of its own; this program has
    none, and a display without a window manager lacks atoms the framework names.
*/
void passOverXErrors()
{
    if (auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
        if (auto* setHandler = reinterpret_cast<XErrorHandler (*) (XErrorHandler)> (dlsym (library, "XSetErrorHandler")))
            setHandler (ignoreXError);
}

juce::ValueTree makeDevice()
{
    juce::ValueTree device (Tags::device), pins (Tags::pins);

    const auto add = [&pins] (const char* kind, int count, const char* label)
    {
        for (int n = 0; n < count; ++n)
        {
            juce::ValueTree pin (Tags::pin);
            pin.setProperty (Vornel::Slugs::type, kind, nullptr);
            pin.setProperty (Tags::pinNumber, n, nullptr);
            pin.setProperty (Tags::label, label, nullptr);
            pin.setProperty (Tags::gain, 0, nullptr);
            pin.setProperty (Tags::level, 0.0, nullptr);
            pins.appendChild (pin, nullptr);
        }
    };

    add ("hardwareInput", 8, "In");
    add ("hardwareOutput", 8, "Out");
    add ("softwareInput", 2, "VC In");
    add ("softwareOutput", 2, "VC Out");
    device.appendChild (pins, nullptr);

    Vornel::MatrixState matrix (10, 10);

    for (int i = 0; i < 10; ++i)
        matrix.connect (i, i);

    device.appendChild (matrix.createValueTree(), nullptr);
    juce::ValueTree arcs (Tags::arcs);

    for (int i = 0; i < 100; ++i)
        arcs.appendChild (juce::ValueTree (Tags::arc).setProperty (Tags::weight, -600, nullptr), nullptr);

    device.appendChild (arcs, nullptr);
    return device;
}

/** The control panel's page area: its background drawing behind the page. */
class Backdrop : public juce::Component
{
public:
    Backdrop()
        : background (Resources::createBackgroundDrawable())
    {
        addAndMakeVisible (page);
        setSize (484, 476);
    }

    void paint (juce::Graphics& g) override
    {
        if (background != nullptr)
            background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    void resized() override { page.setBounds (getLocalBounds().reduced (4, 0).withTrimmedBottom (18)); }

    MixerControlPanelPage page;

private:
    std::unique_ptr<juce::Drawable> background;
};

/** Writes every pin's level each tick, as the engine controller does. */
class LevelFeeder : public juce::Timer
{
public:
    explicit LevelFeeder (const juce::ValueTree& device)
    {
        for (const auto& pin : device.getChildWithName (Tags::pins))
            pins.add (pin);
    }

    void timerCallback() override
    {
        ++ticks;
        const auto phase = moving ? (double) ticks : 0.0;

        // Levels from -50 dB to -3 dB that swing by some 10 dB: every bar moves at every tick.
        for (int i = 0; i < pins.size(); ++i)
        {
            const auto dB = -50.0 + 47.0 * (double) i / (double) pins.size() + 5.0 * std::sin (0.9 * phase + (double) i);
            pins.getReference (i).setProperty (Tags::level, std::pow (10.0, dB / 20.0), nullptr);
        }
    }

    int ticks = 0;
    bool moving = true;

private:
    juce::Array<juce::ValueTree> pins;
};

struct Phase
{
    double cpuPerTick = 0, ticks = 0, cpuPerSecond = 0;
};

/** Runs the program's own message loop through two phases of the given length, each after a
    second to settle: every bar moving, then the same levels at every update.
*/
class Conductor : public juce::Timer
{
public:
    Conductor (LevelFeeder& f, int secondsPerPhase)
        : feeder (f)
        , seconds (secondsPerPhase)
    {
        startTimer (50);
    }

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        const auto elapsed = (now - started) / 1000.0;

        if (step == 0 && elapsed >= 1.0)
            begin (now);
        else if (step == 1 && elapsed >= 1.0 + seconds)
            end (now, moving, false);
        else if (step == 2 && elapsed >= 2.0 + seconds)
            begin (now);
        else if (step == 3 && elapsed >= 2.0 + 2 * seconds)
            end (now, steady, true);
    }

    Phase moving, steady;

private:
    void begin (double now)
    {
        ++step;
        cpuAtStart = threadCpuMilliseconds();
        wallAtStart = now;
        ticksAtStart = feeder.ticks;
    }

    void end (double now, Phase& phase, bool last)
    {
        ++step;
        const auto cpu = threadCpuMilliseconds() - cpuAtStart;
        phase.ticks = (double) (feeder.ticks - ticksAtStart);
        phase.cpuPerTick = cpu / juce::jmax (1.0, phase.ticks);
        phase.cpuPerSecond = 100.0 * cpu / (now - wallAtStart);
        feeder.moving = false;

        if (last)
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    LevelFeeder& feeder;
    const int seconds;
    const double started = juce::Time::getMillisecondCounterHiRes();
    int step = 0, ticksAtStart = 0;
    double cpuAtStart = 0, wallAtStart = 0;
};
} // namespace

int main (int argc, char* argv[])
{
    const auto seconds = argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 10;
    passOverXErrors();
    juce::ScopedJuceInitialiser_GUI gui;

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fprintf (stderr, "bench_mixer needs a display\n");
        return 1;
    }

    Quenwave::LookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    auto device = makeDevice();
    Backdrop backdrop;

    {
        Device model (device, false);
        juce::Array<juce::ValueTree> inputs, outputs;
        model.getPins (inputs, "hardwareInput");
        model.getPins (inputs, "softwareInput");
        model.getPins (outputs, "hardwareOutput");
        model.getPins (outputs, "softwareOutput");
        backdrop.page.getInputs()->getStripContainer().setPins (inputs);
        backdrop.page.getOutputs()->getStripContainer().setPins (outputs);
        backdrop.page.getRoutes()->update (model, false);
    }

    // A window like the control panel's, with the native title bar.
    juce::DocumentWindow window ("bench_mixer", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&backdrop, true);
    window.setVisible (true);

    LevelFeeder feeder (device);
    feeder.startTimer (tickMilliseconds);
    Conductor conductor (feeder, seconds);
    juce::MessageManager::getInstance()->runDispatchLoop();
    const auto& moving = conductor.moving;
    const auto& steady = conductor.steady;

    std::printf ("20-pin mixer page, one level update every %d ms, %d s per phase (message thread CPU)\n", tickMilliseconds, seconds);
    std::printf ("  every bar moves:      %.3f ms per update (%.0f updates), %.2f %% of a core\n", moving.cpuPerTick, moving.ticks, moving.cpuPerSecond);
    std::printf ("  levels that stay put: %.3f ms per update (%.0f updates), %.2f %% of a core\n", steady.cpuPerTick, steady.ticks, steady.cpuPerSecond);

    window.clearContentComponent();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return 0;
}
