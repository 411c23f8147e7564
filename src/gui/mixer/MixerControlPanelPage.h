#pragma once

#include "gui/look/ControlPanelPage.h"
#include "gui/mixer/CrossPointVolumePopup.h"
#include "gui/mixer/MixerQuadrants.h"
#include "gui/mixer/PatchMatrixComponent.h"
#include "model/Device.h"

class EngineController;
class HardwareInputsQuadrant;
class HardwareOutputsQuadrant;
class MixerDetailsComponent;

/** The hardware matrix mixer of the streaming interface: input strips on the left, the
    crosspoint grid on the right, output strips below it and the details corner. Every action
    writes the device model; the device layer sends what the interface needs.
*/
class MixerControlPanelPage : public ControlPanelPage, private juce::Timer
{
public:
    /** The crosspoint grid: one row per mixer input, one column per mixer output, in the order of
        the device's pins. A click switches a crosspoint; a popup-menu click opens its gain.
    */
    class DeviceRoutesMatrix : public Vornel::PatchMatrixComponent, private juce::ValueTree::Listener
    {
    public:
        DeviceRoutesMatrix();
        ~DeviceRoutesMatrix() override;

        /** Follows this device from now on: its matrix, its pin counts and its arcs. */
        void update (const Device& device, bool showSoftwareOutputs);

        /** Flips one crosspoint and writes the whole matrix back to the device. */
        void toggleCell (int row, int column);

        /** Opens the gain popup of a crosspoint at the pointer. */
        void showCrossPointVolume (int row, int column, const juce::MouseEvent& event);

        const Vornel::MatrixState& getMatrixState() const noexcept { return matrix; }
        CrossPointVolumePopup* getPopup() const noexcept { return popup.get(); }

        /** The text written over a connected cell (empty for a cell that is not connected). */
        juce::String getCellText (int row, int column) const;

        int getNumColumns() override { return numColumns; }
        int getNumRows() override { return numRows; }
        void paintMatrixCell (juce::Graphics&, int width, int height, int row, int column) override;
        void matrixCellClicked (int row, int column, const juce::MouseEvent&) override;

    private:
        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

        void closePopup();

        juce::ValueTree device, arcs;
        Vornel::MatrixState matrix;
        int numRows = 0, numColumns = 0;
        juce::Image cellOn, cellOff;
        std::unique_ptr<CrossPointVolumePopup> popup;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceRoutesMatrix)
    };

    MixerControlPanelPage();
    ~MixerControlPanelPage() override;

    void aboutToShow() override;
    void aboutToHide() override;
    void saveState (juce::ValueTree& viewState) override;
    void restoreState (const juce::ValueTree& viewState) override;

    void setShowSoftwareOutputs (bool shouldShow);
    bool getShowSoftwareOutputs() const noexcept { return showSoftwareOutputs; }

    /** False while the window is minimised or the page is hidden: the meters then keep their
        values without painting them, the engine controller is told that nothing here shows
        levels (its level timer idles), and the page repaints whole when it shows again.
    */
    bool isOnScreen() const noexcept { return onScreen; }

    /** The grid: quadrant 0 when it holds one, else null. */
    Vornel::PatchMatrixComponent* getMatrix() const;

    MixerQuadrants& getLayout() noexcept { return layout; }
    HardwareInputsQuadrant* getInputs() const;
    HardwareOutputsQuadrant* getOutputs() const;
    MixerDetailsComponent* getDetails() const;
    DeviceRoutesMatrix* getRoutes() const;

    void resized() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    void timerCallback() override;

    /** Registers the page as a viewer of the pins' levels with the engine controller, or leaves. */
    void showLevels (bool shouldShow);

    MixerQuadrants layout;
    bool showSoftwareOutputs = false;
    bool onScreen = true;
    juce::Image lineLongVertical, lineLongHorizontal, lineShortVertical, lineShortHorizontal;

    // The controller the page is registered with as a level viewer; weak, since the page may be
    // the last to go.
    juce::WeakReference<EngineController> levelsShownFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerControlPanelPage)
};
