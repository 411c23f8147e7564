#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
class AudioDeviceManager;
class AudioIODevice;
} // namespace juce

class MixerControlPanelPage;

/** A scrolling list of mixer strips, one per stereo pair of pins. A strip is exactly two grid
    cells long, so strip k faces the grid's rows (or columns) 2k and 2k + 1, and scrolling the
    list scrolls the page's grid with it.

    Inside a window of the application it follows the audio device manager, and tells each
    output strip without a hardware volume whether the engine plays its output.
*/
class MixerStripContainer : public juce::Component, private juce::ChangeListener
{
public:
    enum MeterOrientation
    {
        /** Output strips standing side by side, scrolling horizontally. */
        verticalStrips = 0,
        /** Input strips stacked, scrolling vertically. */
        horizontalStrips = 1
    };

    /** What the viewport shows: the strips, laid one after the other. */
    class Viewarea : public juce::Component, public juce::ScrollBar::Listener
    {
    public:
        Viewarea (MixerStripContainer& owner, MeterOrientation orientation);
        ~Viewarea() override;

        void setNumStrips (int count);
        void setPins (const juce::Array<juce::ValueTree>& pins);
        int getNumStrips() const noexcept { return strips.size(); }
        juce::Component* getStrip (int index) const noexcept { return strips[index]; }

        /** The strips' length along the scroll direction, from the page's cell size; the
            previous length when there is no page above.
        */
        int updateStripSize();
        int getStripLength() const noexcept { return stripLength; }

        /** The page above, found once. */
        MixerControlPanelPage* getMixerPage();

        void resized() override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

        /** Moves the grid to the list's scroll position. */
        void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    private:
        MixerStripContainer& owner;
        const MeterOrientation orientation;
        juce::OwnedArray<juce::Component> strips;
        int stripLength = 0, totalLength = 0;
        juce::Component::SafePointer<MixerControlPanelPage> page;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Viewarea)
    };

    explicit MixerStripContainer (MeterOrientation orientation);
    ~MixerStripContainer() override;

    MeterOrientation getOrientation() const noexcept { return orientation; }

    void setNumStrips (int count);

    /** One fresh strip per two pins, in order; an odd last pin gets none. */
    void setPins (const juce::Array<juce::ValueTree>& pins);

    int getNumStrips() const noexcept { return viewarea.getNumStrips(); }

    /** The strip as that class, or null when the index is out of range or it is of another kind. */
    template <class StripClass>
    StripClass* getStrip (int index) const
    {
        return dynamic_cast<StripClass*> (viewarea.getStrip (index));
    }

    /** The scroll position along the list's direction, in whole pixels. */
    int getScrollPosition() const;

    /** Follows this manager's audio device from now on (null: none). The container follows its
        application's own when it enters a window, and none outside one.
    */
    void followAudioDevices (juce::AudioDeviceManager* manager);

    /** Whether the engine, playing this audio device (null: none), reaches the interface's
        hardware output of the pin: the device is the one the pin's driver names, with the
        output's channel open.
    */
    static bool enginePlaysOutput (juce::AudioIODevice* current, const juce::ValueTree& hardwareOutputPin);

    juce::Viewport& getViewport() noexcept { return viewport; }
    Viewarea& getViewarea() noexcept { return viewarea; }

    void resized() override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void parentHierarchyChanged() override;

private:
    juce::ScrollBar& getScrollBar();
    void synchronizeGrid();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void showWhetherTheEnginePlays();

    const MeterOrientation orientation;
    Viewarea viewarea;
    juce::Viewport viewport;
    juce::AudioDeviceManager* audioDevices = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerStripContainer)
};
