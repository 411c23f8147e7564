#pragma once

#include "gui/look/LookAndFeel.h"
#include "model/Driver.h"

/** The product selector of the top bar: one item per driver of the project. */
class DriversCombobox : public juce::ComboBox
{
public:
    /** The box is one of two pictures, lit while pressed or focused. */
    class Style : public Quenwave::LookAndFeel
    {
    public:
        Style();
        ~Style() override;

        const juce::Image& getActiveImage() const noexcept { return activeImage; }

        void drawComboBox (juce::Graphics&, int width, int height, bool isMouseButtonDown,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    private:
        juce::Image activeImage, inactiveImage;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Style)
    };

    explicit DriversCombobox (const juce::String& name = "DriversCombobox");
    ~DriversCombobox() override;

    /** One item per child of the drivers tree, named after the driver, with ids 1, 2, ... */
    void addDevices (const juce::ValueTree& drivers);

    /** Selects the item of the driver with that uuid; the first item when none has it. */
    void selectDriver (const juce::Uuid& uuid, juce::NotificationType notification);

    /** The driver of the selected item, or a new empty driver. */
    Driver getSelectedDriver() const;

private:
    juce::ValueTree drivers;
    Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriversCombobox)
};
