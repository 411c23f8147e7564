#pragma once

#include "gui/controlpanel/ApplyButton.h"
#include "gui/controlpanel/SampleRatesComboBox.h"
#include "gui/look/ControlPanelPage.h"
#include "gui/look/LookAndFeel.h"
#include "model/Driver.h"

/** The sample rate and the buffer size of the current interface: the user picks a value and
    confirms it with "Apply", which writes it into the driver; the devices controller takes it to
    the audio device. A group of ASIO controls exists and is hidden on this platform.
*/
class SettingsControlPanelPage : public ControlPanelPage, private juce::Button::Listener, private juce::ComboBox::Listener, private juce::ValueTree::Listener
{
public:
    /** Combo boxes drawn as the "dropdown_box" picture. */
    class LookAndFeel : public Quenwave::LookAndFeel
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;

    private:
        juce::Image dropdown;
    };

    SettingsControlPanelPage();
    ~SettingsControlPanelPage() override;

    /** Hides the ASIO group. */
    void setupAsioControls();

    /** Rereads everything shown from the current driver and device. */
    void aboutToShow() override;

    void resized() override;
    void paint (juce::Graphics&) override;

    /** The items of the standard buffer sizes, 32 to 4096 samples: item i is 32 << i. */
    static void addStandardBufferSizes (juce::ComboBox* box);

    SampleRatesComboBox& getSampleRatesCombo() noexcept { return sampleRatesCombo; }
    juce::ComboBox& getBufferSizeCombo() noexcept { return bufferSizeCombo; }
    juce::ComboBox& getAsioBufferSizeCombo() noexcept { return asioBufferSizeCombo; }
    ApplyButton& getApplySampleRateButton() noexcept { return applySampleRateButton; }
    ApplyButton& getApplyBufferSizeButton() noexcept { return applyBufferSizeButton; }
    const juce::Label& getStreamMillisLabel() const noexcept { return streamMillisLabel; }

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    void showDriverValues();
    void selectBufferSize (int samples);
    void updateApplyButtons();

    LookAndFeel look;
    juce::ValueTree driver;

    juce::Label sampleRateLabel{ "sampleRateLabel", "Sample Rate" };
    SampleRatesComboBox sampleRatesCombo{ "sampleRatesCombo" };
    ApplyButton applySampleRateButton{ "applySampleRateButton" };
    juce::Label streamBufferSizeLabel{ "streamBufferSizeLabel", "Stream Buffer Size" };
    juce::ComboBox bufferSizeCombo{ "bufferSizeCombo" };
    ApplyButton applyBufferSizeButton{ "applyBufferSizeButton" };
    juce::Label streamMillisLabel{ "streamMillisLabel", "2.0 mS" };
    juce::Label asioBufferSizeLabel{ "asioBufferSizeLabel", "ASIO Buffer Size" };
    juce::ComboBox asioBufferSizeCombo{ "asioBufferSizeCombo" };
    ApplyButton applyAsioBufferSize{ "applyASIOBufferSize" };
    juce::Label asioMillisLabel{ "asioMillisLabel", "4.0 mS" };
    juce::Label asioSamplesLabel{ "asioSamplesLabel", "176 samples" };
    ApplyButton openAsioCtl{ "openAsioCtl", "Asio Panel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsControlPanelPage)
};
