#pragma once

#include "gui/look/TableBase.h"
#include "gui/look/TableModelBase.h"
#include "gui/look/ToggleTableCell.h"
#include "model/Device.h"
#include "model/Driver.h"

/** The devices of a driver, one row each: the name, whether it streams (a toggle that writes the
    device's "streaming") and the serial number the interface reported.
*/
class DevicesTable : public TableBase, private TableModelBase
{
public:
    /** The streaming toggle of one row, bound to that row's device. */
    class StreamingCell : public ToggleTableCell, private juce::Button::Listener, private juce::Value::Listener
    {
    public:
        explicit StreamingCell (DevicesTable& owner);
        ~StreamingCell() override;

        void setDevice (const Device& device);

    private:
        void buttonClicked (juce::Button*) override;
        void valueChanged (juce::Value&) override;

        DevicesTable& table;
        juce::ValueTree device;
        juce::Value streaming;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StreamingCell)
    };

    enum Columns
    {
        nameColumn = 1,
        streamingColumn = 2,
        serialNumberColumn = 3
    };

    DevicesTable();
    ~DevicesTable() override;

    /** Shows the devices of this driver. */
    void update (const Driver& driver);

    Device getDeviceForRow (int row) const;

    int getNumRows() override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected, juce::Component* existing) override;

private:
    juce::ValueTree devices;
    juce::Value streamAll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevicesTable)
};
