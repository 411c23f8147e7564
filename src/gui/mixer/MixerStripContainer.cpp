/*
 * Keeps a scrolling list of mixer strips in step with the page's grid. setPins rebuilds one strip
 * per pin pair, and resized makes each strip two grid cells long and the viewarea their total.
 * Every scroll, wheel move or resize pushes the list's scroll position into the grid as a negative
 * offset. Output containers also listen to the application's audio device manager, and on each
 * change they mark each output strip without a hardware volume by whether both its pins are open
 * outputs of the device its driver names.
 */
#include "gui/mixer/MixerStripContainer.h"

#include "app/ApplicationController.h"
#include "app/World.h"
#include "control/DeviceManager.h"
#include "gui/look/ViewHelpers.h"
#include "gui/mixer/HorizontalMixerStrip.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "gui/mixer/MixerHelpers.h"
#include "gui/mixer/PatchMatrixComponent.h"
#include "gui/mixer/VerticalMixerStrip.h"
#include "model/Driver.h"
#include "model/Tags.h"

MixerStripContainer::Viewarea::Viewarea (MixerStripContainer& c, MeterOrientation o)
    : owner (c)
    , orientation (o)
{
}

MixerStripContainer::Viewarea::~Viewarea() = default;

void MixerStripContainer::Viewarea::setNumStrips (int count)
{
    // The owned array deletes the old strips before the new ones are made, so pointers to strips
    // do not survive a call.
    strips.clear();

    for (int i = 0; i < count; ++i)
        if (auto strip = MixerHelpers::createMixerStrip (orientation))
            addAndMakeVisible (strips.add (std::move (strip)));
}

void MixerStripContainer::Viewarea::setPins (const juce::Array<juce::ValueTree>& pins)
{
    // Integer halving drops an odd last pin: five pins give two strips, over pins 0-1 and 2-3.
    setNumStrips (pins.size() / 2);

    for (int k = 0; k < strips.size(); ++k)
    {
        const auto& left = pins.getReference (2 * k);
        const auto& right = pins.getReference (2 * k + 1);

        // Each strip class takes its pins through its own method, so the strip is cast to
        // whichever kind the orientation made.
        if (auto* output = dynamic_cast<VerticalMixerStrip*> (strips[k]))
            output->setPins (left, right);
        else if (auto* input = dynamic_cast<HorizontalMixerStrip*> (strips[k]))
            input->setPins (left, right);
    }
}

MixerControlPanelPage* MixerStripContainer::Viewarea::getMixerPage()
{
    // The SafePointer turns null when the page is deleted, and the page is then looked up again.
    if (page == nullptr)
        page = findParentComponentOfClass<MixerControlPanelPage>();

    return page.getComponent();
}

int MixerStripContainer::Viewarea::updateStripSize()
{
    if (auto* mixerPage = getMixerPage())
    {
        if (auto* grid = mixerPage->getMatrix())
        {
            // Two cells make one strip: with 20-pixel cells and 8 strips, each strip is 40 long
            // and the list 320.
            stripLength = 2 * (orientation == horizontalStrips ? grid->getCellHeight() : grid->getCellWidth());
            totalLength = stripLength * strips.size();
        }
    }

    // Without a page or grid, the last computed total is returned, which is 0 before any.
    return totalLength;
}

void MixerStripContainer::Viewarea::resized()
{
    for (int k = 0; k < strips.size(); ++k)
    {
        if (orientation == horizontalStrips)
            strips[k]->setBounds (0, k * stripLength, getWidth(), stripLength);
        else
            strips[k]->setBounds (k * stripLength, 0, stripLength, getHeight());
    }
}

void MixerStripContainer::Viewarea::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Wheel moves over the strips go to the container, which scrolls the viewport and then syncs
    // the grid.
    owner.mouseWheelMove (e.getEventRelativeTo (&owner), wheel);
}

void MixerStripContainer::Viewarea::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    // The other bar of the viewport never moves this list's side of the grid.
    if (bar != &owner.getScrollBar())
        return;

    if (auto* mixerPage = getMixerPage())
    {
        if (auto* grid = mixerPage->getMatrix())
        {
            // The grid moves against the list: a scroll start of 60.4 gives an offset of -60.
            const auto offset = -juce::roundToInt (newRangeStart);

            if (orientation == horizontalStrips)
                grid->setVerticalOffset (offset);
            else
                grid->setHorizontalOffset (offset);

            grid->repaint();
        }

        // The connector lines follow the lists.
        mixerPage->repaint();
    }
}

//==============================================================================
MixerStripContainer::MixerStripContainer (MeterOrientation o)
    : orientation (o)
    , viewarea (*this, o)
{
    // The viewport does not own the viewarea, which is a member here. Both bars report to it, and
    // scrollBarMoved ignores the one that does not follow the list.
    viewport.setViewedComponent (&viewarea, false);
    viewport.getVerticalScrollBar().addListener (&viewarea);
    viewport.getHorizontalScrollBar().addListener (&viewarea);
    addAndMakeVisible (viewport);
}

MixerStripContainer::~MixerStripContainer()
{
    // Leaving the device manager first stops its change callbacks from reaching a container that
    // is being destroyed.
    followAudioDevices (nullptr);
    viewport.getVerticalScrollBar().removeListener (&viewarea);
    viewport.getHorizontalScrollBar().removeListener (&viewarea);
    viewport.setViewedComponent (nullptr, false);
}

juce::ScrollBar& MixerStripContainer::getScrollBar()
{
    return orientation == horizontalStrips ? viewport.getVerticalScrollBar() : viewport.getHorizontalScrollBar();
}

int MixerStripContainer::getScrollPosition() const
{
    const auto position = viewport.getViewPosition();
    return orientation == horizontalStrips ? position.y : position.x;
}

void MixerStripContainer::setNumStrips (int count)
{
    viewarea.setNumStrips (count);
    resized();
}

void MixerStripContainer::setPins (const juce::Array<juce::ValueTree>& pins)
{
    viewarea.setPins (pins);
    showWhetherTheEnginePlays();
    resized();
}

void MixerStripContainer::followAudioDevices (juce::AudioDeviceManager* manager)
{
    // Passing the manager that is already followed does nothing, so the container never registers
    // twice.
    if (manager == audioDevices)
        return;

    if (audioDevices != nullptr)
        audioDevices->removeChangeListener (this);

    audioDevices = manager;

    if (audioDevices != nullptr)
        audioDevices->addChangeListener (this);

    showWhetherTheEnginePlays();
}

bool MixerStripContainer::enginePlaysOutput (juce::AudioIODevice* current, const juce::ValueTree& pin)
{
    if (current == nullptr)
        return false;

    // pin > pins > device > devices > driver: the driver names the audio device that selecting
    // the interface opens.
    const auto driver = pin.getParent().getParent().getParent().getParent();

    if (! driver.hasType (Tags::driver) || current->getName() != Driver (driver, false).getOutputDeviceName())
        return false;

    // A pin without a number reads -1 and counts as not played.
    const int channel = pin.getProperty (Tags::pinNumber, -1);
    return channel >= 0 && current->getActiveOutputChannels()[channel];
}

void MixerStripContainer::showWhetherTheEnginePlays()
{
    // Outside the application nobody knows: the strips keep what they assume.
    if (audioDevices == nullptr)
        return;

    auto* current = audioDevices->getCurrentAudioDevice();

    // A strip counts as played only when both of its pins are.
    for (int k = 0; k < getNumStrips(); ++k)
        if (auto* strip = getStrip<VerticalMixerStrip> (k); strip != nullptr && strip->hasNoHardwareVolume())
            strip->setEnginePlaysOutput (enginePlaysOutput (current, strip->getLeftPin()) && enginePlaysOutput (current, strip->getRightPin()));
}

void MixerStripContainer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    showWhetherTheEnginePlays();
}

void MixerStripContainer::parentHierarchyChanged()
{
    if (orientation != verticalStrips)
        return;

    // The world's device manager outlives every window, so holding it from here is safe.
    auto* controller = ViewHelpers::findApplicationController (this);
    // With no controller above, null is followed, which leaves the old manager.
    followAudioDevices (controller != nullptr ? &controller->getWorld().getDevices() : nullptr);
}

void MixerStripContainer::synchronizeGrid()
{
    auto& bar = getScrollBar();
    // Replays the current scroll start through the viewarea, so that the grid matches the list
    // after a resize or wheel move.
    viewarea.scrollBarMoved (&bar, bar.getCurrentRangeStart());
}

void MixerStripContainer::resized()
{
    viewport.setBounds (getLocalBounds());

    const auto total = viewarea.updateStripSize();
    const auto thickness = viewport.getScrollBarThickness();
    const auto before = viewarea.getBounds();

    // The side across the scroll direction leaves room for the scroll bar: a 230-wide input list
    // with 8-pixel bars gets a 222-wide viewarea, never below 0.
    if (orientation == horizontalStrips)
        viewarea.setSize (juce::jmax (0, getWidth() - thickness), total);
    else
        viewarea.setSize (total, juce::jmax (0, getHeight() - thickness));

    // New strips of the same total length still need their places.
    if (viewarea.getBounds() == before)
        viewarea.resized();

    synchronizeGrid();
}

void MixerStripContainer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    viewport.useMouseWheelMoveIfNeeded (e.getEventRelativeTo (&viewport), wheel);
    synchronizeGrid();
}
