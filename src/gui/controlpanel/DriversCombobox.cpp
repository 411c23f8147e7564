/*
 * Fills a combo box from a drivers tree, one item per child, with item id equal to child index
 * plus one, so the selected item index is also the child index. Selection goes by UUID and falls
 * back to the first item, and getSelectedDriver maps the index back to its child. A nested
 * look-and-feel draws the box as one of two images and places the text label inside it.
 */
#include "gui/controlpanel/DriversCombobox.h"

#include "gui/look/Resources.h"
#include "model/Slugs.h"
#include "model/Tags.h"

DriversCombobox::Style::Style()
    : activeImage (Resources::getImage ("topbar_combo_active"))
    , inactiveImage (Resources::getImage ("topbar_combo_inactive"))
{
}

DriversCombobox::Style::~Style() = default;

void DriversCombobox::Style::drawComboBox (juce::Graphics& g, int width, int height, bool isMouseButtonDown,
                                           int, int, int, int, juce::ComboBox& box)
{
    // A disabled box stays unlit even while pressed.
    const auto lit = box.isEnabled() && (isMouseButtonDown || box.hasKeyboardFocus (false));
    const auto& image = lit ? activeImage : inactiveImage;

    // Without a loaded image nothing is drawn behind the label.
    if (image.isValid())
        g.drawImage (image, juce::Rectangle<int> (width, height).toFloat());
}

void DriversCombobox::Style::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto w = box.getWidth();
    const auto h = box.getHeight();
    // For a 200 by 30 box the label gets x 11 (200 × 0.056 rounded), y 2, width 176 (200 − 30 + 6)
    // and height 23.
    label.setBounds (juce::roundToInt (w * 0.056), 2, w - h + 6, h - 7);
    label.setFont (getComboBoxFont (box));
}

DriversCombobox::DriversCombobox (const juce::String& name)
    : juce::ComboBox (name)
{
    setLookAndFeel (&style);
    setEditableText (false);
    setJustificationType (juce::Justification::centredLeft);
    setTextWhenNothingSelected ("(select product)");
    setTextWhenNoChoicesAvailable ("(disconnected)");

    // The box takes half the active image's pixel size, so a 400 by 60 image gives 200 by 30.
    // Without that image the box keeps its default size.
    if (const auto& image = style.getActiveImage(); image.isValid())
        setSize (image.getWidth() / 2, image.getHeight() / 2);
}

DriversCombobox::~DriversCombobox()
{
    // The style is a member destroyed with this object, so the box must let go of it first.
    setLookAndFeel (nullptr);
}

void DriversCombobox::addDevices (const juce::ValueTree& driversTree)
{
    drivers = driversTree;
    // Cleared without notification, so refilling does not report a selection change.
    clear (juce::dontSendNotification);

    // Ids start at 1 because ComboBox treats id 0 as "nothing selected".
    for (int i = 0; i < drivers.getNumChildren(); ++i)
        addItem (drivers.getChild (i)[Vornel::Slugs::name].toString(), i + 1);
}

void DriversCombobox::selectDriver (const juce::Uuid& uuid, juce::NotificationType notification)
{
    // Compared as UUIDs, not as text: a driver may carry its uuid in the dashed form.
    for (int i = 0; i < drivers.getNumChildren(); ++i)
    {
        if (Driver (drivers.getChild (i), false).getUuid() == uuid)
        {
            setSelectedItemIndex (i, notification);
            return;
        }
    }

    // With no match and no items, nothing is selected.
    if (getNumItems() > 0)
        setSelectedItemIndex (0, notification);
}

Driver DriversCombobox::getSelectedDriver() const
{
    // With nothing selected the index is -1, which gives an invalid child. The type check then
    // yields an empty Driver.
    const auto child = drivers.getChild (getSelectedItemIndex());

    if (child.hasType (Tags::driver))
        return Driver (child, false);

    return Driver();
}
