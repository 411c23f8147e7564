#pragma once

#include "model/Driver.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The rows of an ASIO channel table, and the table's model: the serial number of each
    channel's interface and the channel's name, for the channels of one direction.
*/
class AsioTableMixin : public juce::TableListBoxModel
{
public:
    AsioTableMixin();
    ~AsioTableMixin() override;

    /** Gathers the channels of the driver's devices whose "direction" equals this one
        (1: hardware inputs and software outputs, 2: hardware outputs and software inputs).
    */
    void update (const Driver& driver, const juce::var& direction);

    int getNumAsioRows() const noexcept { return serialNumbers.size(); }
    const juce::StringArray& getSerialNumbers() const noexcept { return serialNumbers; }
    const juce::StringArray& getChannelNames() const noexcept { return channelNames; }

    /** Column 1 shows the serial number, column 2 the channel name. */
    void paintAsioCell (juce::Graphics&, int row, int column, int width, int height) const;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;

    /** The two columns, with the first one's title. */
    static void addAsioColumns (juce::TableHeaderComponent& header, const juce::String& firstTitle);

private:
    juce::StringArray serialNumbers, channelNames;
};
