/*
 * Shows the current driver's sample rate, buffer size and latency, and writes the user's choice
 * back into that driver's ValueTree node when an Apply button is pressed. aboutToShow refills the
 * lists, moves the ValueTree listener onto the current driver node, and then shows its values.
 * Later property changes on that node come back through valueTreePropertyChanged and redraw
 * everything, including changes this page makes itself. The stream and ASIO buffer-size boxes hold
 * the same items and mirror each other's selection, so either box's index gives the size.
 */
#include "gui/controlpanel/SettingsControlPanelPage.h"

#include "app/ApplicationController.h"
#include "gui/look/Resources.h"
#include "gui/look/ViewHelpers.h"
#include "model/Tags.h"

namespace
{
// Eight sizes, 32 << 0 through 32 << 7, that is 32 to 4096 samples.
constexpr int numStandardBufferSizes = 8;
} // namespace

//==============================================================================
SettingsControlPanelPage::LookAndFeel::LookAndFeel()
    : dropdown (Resources::getImage ("dropdown_box"))
{
}

SettingsControlPanelPage::LookAndFeel::~LookAndFeel() = default;

void SettingsControlPanelPage::LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // A disabled box is drawn at half opacity.
    g.setOpacity (box.isEnabled() ? 1.0f : 0.5f);
    // The picture is stretched over the whole box, and the arrow-button arguments are ignored.
    g.drawImage (dropdown, juce::Rectangle<int> (width, height).toFloat(), juce::RectanglePlacement::stretchToFit);
}

juce::Font SettingsControlPanelPage::LookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The explicit qualification takes LookAndFeel_V2's font and skips any override in between.
    return juce::LookAndFeel_V2::getComboBoxFont (box);
}

//==============================================================================
SettingsControlPanelPage::SettingsControlPanelPage()
{
    setName ("Settings");

    for (auto* title : { &sampleRateLabel, &streamBufferSizeLabel, &asioBufferSizeLabel })
    {
        title->setFont (Resources::getBoldFont());
        title->setJustificationType (juce::Justification::topLeft);
    }

    for (auto* label : { &streamMillisLabel, &asioMillisLabel, &asioSamplesLabel })
    {
        label->setFont (Resources::getNormalFont());
        label->setJustificationType (juce::Justification::centredRight);
    }

    asioMillisLabel.setColour (juce::Label::textColourId, juce::Colour (0xffe5e5e5));

    for (auto* label : { &sampleRateLabel, &streamBufferSizeLabel, &asioBufferSizeLabel, &streamMillisLabel, &asioMillisLabel, &asioSamplesLabel })
    {
        label->setEditable (false);
        addAndMakeVisible (label);
    }

    for (auto* box : std::initializer_list<juce::ComboBox*>{ &sampleRatesCombo, &bufferSizeCombo, &asioBufferSizeCombo })
    {
        box->setEditableText (false);
        box->setJustificationType (juce::Justification::centredLeft);
        // An empty box shows no text while nothing is selected.
        box->setTextWhenNothingSelected ({});
        box->setTextWhenNoChoicesAvailable ("(no choices)");
        // The look is a member of this page, and the destructor detaches it from each box again.
        box->setLookAndFeel (&look);
        box->addListener (this);
        addAndMakeVisible (box);
    }

    for (auto* button : { &applySampleRateButton, &applyBufferSizeButton, &applyAsioBufferSize, &openAsioCtl })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    setupAsioControls();
    openAsioCtl.setVisible (false);
    // All three lists start empty, so every Apply button starts disabled.
    updateApplyButtons();
    setSize (600, 400);
}

SettingsControlPanelPage::~SettingsControlPanelPage()
{
    // Stops property callbacks from the driver node before the page goes away.
    driver.removeListener (this);

    for (auto* box : std::initializer_list<juce::ComboBox*>{ &sampleRatesCombo, &bufferSizeCombo, &asioBufferSizeCombo })
        box->setLookAndFeel (nullptr);
}

void SettingsControlPanelPage::setupAsioControls()
{
    for (auto* c : std::initializer_list<juce::Component*>{ &asioBufferSizeLabel, &asioBufferSizeCombo, &applyAsioBufferSize, &asioMillisLabel, &asioSamplesLabel })
        c->setVisible (false);
}

void SettingsControlPanelPage::addStandardBufferSizes (juce::ComboBox* box)
{
    // Item index i holds 32 << i with id i + 1; for example, i = 3 gives "256" with id 4.
    for (int i = 0; i < numStandardBufferSizes; ++i)
        box->addItem (juce::String (32 << i), i + 1);
}

//==============================================================================
void SettingsControlPanelPage::aboutToShow()
{
    auto* controller = getApplicationController();

    // Without a controller the page keeps whatever it showed before.
    if (controller == nullptr)
        return;

    const auto current = controller->getCurrentDriver();
    sampleRatesCombo.buildForDevice (controller->getCurrentDevice());

    // Both boxes get identical items, which keeps their indices interchangeable for
    // comboBoxChanged and buttonClicked.
    for (auto* box : { &bufferSizeCombo, &asioBufferSizeCombo })
    {
        box->clear (juce::dontSendNotification);
        addStandardBufferSizes (box);
    }

    // The listener leaves the old node before the member is reassigned; otherwise callbacks from
    // the previous driver would keep arriving.
    driver.removeListener (this);
    driver = current.node();
    driver.addListener (this);
    showDriverValues();
}

void SettingsControlPanelPage::showDriverValues()
{
    // A missing property reads as 0, so a label then shows, for example, "0 mS".
    const auto text = [this] (const juce::Identifier& property)
    { return driver.getProperty (property, 0).toString(); };

    streamMillisLabel.setText (text (Tags::streamingMillis) + " mS", juce::dontSendNotification);
    asioMillisLabel.setText (text (Tags::asioMillis) + " mS", juce::dontSendNotification);
    asioSamplesLabel.setText (text (Tags::asioSamples) + " samples", juce::dontSendNotification);

    const Driver model (driver, false);
    sampleRatesCombo.setSampleRate (model.getSampleRate());
    // A size that is not one of the eight powers, such as 48, leaves both boxes with nothing
    // selected.
    selectBufferSize (model.getBufferSize());
    updateApplyButtons();
}

void SettingsControlPanelPage::selectBufferSize (int samples)
{
    auto index = -1;

    // The sizes are distinct, so at most one index matches.
    for (int i = 0; i < numStandardBufferSizes; ++i)
        if ((32 << i) == samples)
            index = i;

    bufferSizeCombo.setSelectedItemIndex (index, juce::dontSendNotification);
    asioBufferSizeCombo.setSelectedItemIndex (index, juce::dontSendNotification);
}

void SettingsControlPanelPage::updateApplyButtons()
{
    // Nothing selected, nothing to apply: the audio device must never be asked for 0.
    applySampleRateButton.setEnabled (sampleRatesCombo.getSelectedItemIndex() >= 0);
    applyBufferSizeButton.setEnabled (bufferSizeCombo.getSelectedItemIndex() >= 0);
    applyAsioBufferSize.setEnabled (asioBufferSizeCombo.getSelectedItemIndex() >= 0);
}

//==============================================================================
void SettingsControlPanelPage::comboBoxChanged (juce::ComboBox* box)
{
    // The mirror is set without notification, so the two boxes do not trigger each other
    // endlessly.
    if (box == &bufferSizeCombo)
        asioBufferSizeCombo.setSelectedItemIndex (bufferSizeCombo.getSelectedItemIndex(), juce::dontSendNotification);
    else if (box == &asioBufferSizeCombo)
        bufferSizeCombo.setSelectedItemIndex (asioBufferSizeCombo.getSelectedItemIndex(), juce::dontSendNotification);

    updateApplyButtons();
}

void SettingsControlPanelPage::buttonClicked (juce::Button* button)
{
    // Until aboutToShow has attached a driver node there is nothing to write into.
    if (! driver.isValid())
        return;

    Driver current (driver, false);

    if (button == &applySampleRateButton)
    {
        const auto rate = sampleRatesCombo.getSelectedSampleRate();

        if (rate <= 0.0)
            return;

        current.setSampleRate (rate);
        // Reselects the rate the driver holds after the write; if that rate is not listed, the box
        // ends with nothing selected.
        sampleRatesCombo.setSampleRate (current.getSampleRate());
    }
    else if (button == &applyBufferSizeButton || button == &applyAsioBufferSize)
    {
        // Both buffer buttons read the stream box, which the ASIO box mirrors; for example, index
        // 2 writes 128 samples.
        const auto index = bufferSizeCombo.getSelectedItemIndex();

        if (index < 0)
            return;

        current.setBufferSizeSamples (32 << index);
    }
    else
    {
        return;
    }

    // Without a rate chosen there is no latency to tell: the last one stays.
    if (const auto rate = sampleRatesCombo.getSelectedSampleRate(); rate > 0.0)
        driver.setProperty (Tags::streamingMillis, (int) (float) (current.getBufferSize() / rate * 1000.0), nullptr);
}

void SettingsControlPanelPage::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only the attached driver node counts; changes on other trees are ignored.
    if (tree != driver)
        return;

    // Any one of these properties redraws every shown value.
    for (const auto& id : { Tags::sampleRate, Tags::asioBufferSize, Tags::streamingBufferSize, Tags::ksBufferSize,
                            Tags::bufferSize, Tags::streamingMillis, Tags::asioMillis, Tags::asioSamples })
    {
        if (property == id)
        {
            showDriverValues();
            return;
        }
    }
}

//==============================================================================
void SettingsControlPanelPage::resized()
{
    // Positions are fixed pixels, except that the Apply buttons and latency labels are placed from
    // the right edge.
    const auto w = getWidth();
    sampleRateLabel.setBounds (8, 16, 144, 24);
    sampleRatesCombo.setBounds (14, 33, 250, 18);
    applySampleRateButton.setBounds (w - 82, 33, 64, 20);
    streamBufferSizeLabel.setBounds (8, 96, 144, 24);
    bufferSizeCombo.setBounds (14, 113, 250, 18);
    applyBufferSizeButton.setBounds (w - 82, 112, 64, 20);
    streamMillisLabel.setBounds (w - 153, 110, 64, 24);
    asioBufferSizeLabel.setBounds (8, 176, 128, 24);
    asioBufferSizeCombo.setBounds (14, 193, 250, 18);
    applyAsioBufferSize.setBounds (w - 82, 194, 64, 20);
    asioMillisLabel.setBounds (w - 159, 185, 70, 24);
    asioSamplesLabel.setBounds (w - 175, 200, 86, 24);
    openAsioCtl.setBounds (15, 152, 112, 20);
}

void SettingsControlPanelPage::paint (juce::Graphics& g)
{
    // One frame around each title and its list.
    ViewHelpers::drawFixedTabAround2 (g, sampleRateLabel, sampleRatesCombo.getBottom() - sampleRateLabel.getY());
    // Only the two visible groups are framed; the hidden ASIO group has none.
    ViewHelpers::drawFixedTabAround2 (g, streamBufferSizeLabel, bufferSizeCombo.getBottom() - streamBufferSizeLabel.getY());
}
