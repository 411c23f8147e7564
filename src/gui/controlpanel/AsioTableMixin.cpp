/*
 * Builds the rows of an ASIO channel table from the driver's device tree and paints them. update
 * fills two parallel string arrays with one entry per matching channel, and the table callbacks
 * read those arrays by row index. The two arrays stay the same length, so the row count taken from
 * the serial numbers also bounds the channel names.
 */
#include "gui/controlpanel/AsioTableMixin.h"

#include "gui/look/Resources.h"
#include "gui/look/ViewHelpers.h"
#include "model/Slugs.h"
#include "model/Tags.h"

AsioTableMixin::AsioTableMixin() = default;
AsioTableMixin::~AsioTableMixin() = default;

void AsioTableMixin::update (const Driver& driver, const juce::var& direction)
{
    // Both arrays are cleared together, so a second update replaces the rows instead of appending
    // to them; a driver with no devices or no matching channels leaves zero rows.
    serialNumbers.clear();
    channelNames.clear();

    for (const auto& device : driver.getDevicesValueTree())
    {
        for (const auto& channel : device.getChildWithName (Tags::channels))
        {
            if (channel[Tags::direction] == direction)
            {
                // One entry per channel, not per device: a device with three matching channels
                // repeats its serial number in three rows.
                serialNumbers.add (device[Tags::serialNumber].toString());
                channelNames.add (channel[Vornel::Slugs::name].toString());
            }
        }
    }
}

void AsioTableMixin::paintAsioCell (juce::Graphics& g, int row, int column, int width, int height) const
{
    // Any column id other than 1 falls to the channel names; StringArray's index operator gives an
    // empty string for an out-of-range row, so such a row draws blank.
    const auto& texts = column == 1 ? serialNumbers : channelNames;
    g.setFont (Resources::getNormalFont());
    ViewHelpers::drawBasicTableCell (g, texts[row], width, height, 10, juce::Justification::centredLeft);
}

int AsioTableMixin::getNumRows()
{
    return getNumAsioRows();
}

void AsioTableMixin::paintRowBackground (juce::Graphics&, int, int, int, bool)
{
    // Rows are told apart by their text alone.
}

void AsioTableMixin::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    paintAsioCell (g, row, column, width, height);
}

void AsioTableMixin::addAsioColumns (juce::TableHeaderComponent& header, const juce::String& firstTitle)
{
    constexpr auto flags = juce::TableHeaderComponent::defaultFlags;
    // Ids 1 and 2 are the ones paintAsioCell tests; each column is 30 at minimum, and -1 sets no
    // maximum.
    header.addColumn (firstTitle, 1, 140, 30, -1, flags);
    header.addColumn ("Channel Name", 2, 100, 30, -1, flags);
}
