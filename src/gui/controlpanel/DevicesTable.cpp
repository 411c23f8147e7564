/*
 * Lists a driver's device children as table rows, with row indices mapping directly onto child
 * indices. Name and serial number are painted as text, while the streaming column gets a
 * StreamingCell component that the table reuses across refreshes. Each cell is bound both ways to
 * its device's streaming property: a click sets the property, and a change to the property from
 * any source updates the toggle without notifying. update swaps in a driver's devices tree and
 * repaints.
 */
#include "gui/controlpanel/DevicesTable.h"

#include "gui/look/Resources.h"
#include "gui/look/ViewHelpers.h"
#include "model/Slugs.h"
#include "model/Tags.h"

DevicesTable::StreamingCell::StreamingCell (DevicesTable& owner)
    : table (owner)
{
    getToggleButton().addListener (this);
    streaming.addListener (this);
}

DevicesTable::StreamingCell::~StreamingCell()
{
    streaming.removeListener (this);
    getToggleButton().removeListener (this);
}

void DevicesTable::StreamingCell::setDevice (const Device& newDevice)
{
    // Resynced on every call, even for the same device, because the table may reuse this cell for
    // a refreshed row.
    getToggleButton().setToggleState (newDevice.isStreaming(), juce::dontSendNotification);

    // Rebinding only when the node is new avoids re-pointing the Value, and firing its listener,
    // on every refresh of the same row.
    if (newDevice.node() != device)
    {
        device = newDevice.node();
        streaming.referTo (device.getPropertyAsValue (Tags::streaming, nullptr));
    }
}

void DevicesTable::StreamingCell::buttonClicked (juce::Button*)
{
    // A cell not yet given a device holds an invalid tree, so a click then writes nothing.
    if (device.isValid())
        device.setProperty (Tags::streaming, getToggleButton().getToggleState(), nullptr);
}

void DevicesTable::StreamingCell::valueChanged (juce::Value&)
{
    // No notification, so a change in the model does not loop back through buttonClicked into
    // another setProperty.
    getToggleButton().setToggleState ((bool) streaming.getValue(), juce::dontSendNotification);
}

//==============================================================================
DevicesTable::DevicesTable()
    : TableBase ("devicesTable")
{
    setModel (this);

    constexpr auto flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable;
    auto& header = getHeader();
    header.addColumn ("Devices", nameColumn, 70, 70, -1, flags);
    header.addColumn ("Streaming", streamingColumn, 70, 70, 70, flags);
    header.addColumn ("Serial Number", serialNumberColumn, 190, 190, -1, flags);
    header.setWantsKeyboardFocus (false);
    // Rows are not selected on mouse-down, so clicking a streaming toggle does not also highlight
    // its row.
    setRowSelectedOnMouseDown (false);
}

DevicesTable::~DevicesTable() = default;

void DevicesTable::update (const Driver& driver)
{
    devices = driver.getDevicesValueTree();
    streamAll.referTo (driver.node().getPropertyAsValue (Tags::streamAll, nullptr));
    updateContent();
    repaint();
}

Device DevicesTable::getDeviceForRow (int row) const
{
    // An out-of-range row gives a Device over an invalid tree rather than failing.
    return Device (devices.getChild (row), false);
}

int DevicesTable::getNumRows()
{
    return devices.getNumChildren();
}

void DevicesTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    const auto device = devices.getChild (row);

    if (! device.isValid())
        return;

    if (column == streamingColumn)
    {
        g.setFont (Resources::getLargeFont());
        // A missing streaming property converts to false, so the cell then shows "No".
        ViewHelpers::drawBasicTableCell (g, (bool) device[Tags::streaming] ? "Yes" : "No", width, height, 6, juce::Justification::centred);
        return;
    }

    g.setFont (Resources::getNormalFont());
    // Every column other than name, which here means the serial number column, reads the
    // serialNumber property.
    const auto& property = column == nameColumn ? Vornel::Slugs::name : Tags::serialNumber;
    ViewHelpers::drawBasicTableCell (g, device[property].toString(), width, height, 6, juce::Justification::centredLeft);
}

juce::Component* DevicesTable::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    // The table hands over ownership of the existing component, so one that is not needed must be
    // deleted here. This applies to other columns and to rows past the end.
    if (column != streamingColumn || ! devices.getChild (row).isValid())
    {
        delete existing;
        return nullptr;
    }

    // A reused component of another type is replaced. A StreamingCell is kept and only pointed at
    // this row's device.
    auto* cell = dynamic_cast<StreamingCell*> (existing);

    if (cell == nullptr)
    {
        delete existing;
        cell = new StreamingCell (*this);
    }

    cell->setDevice (getDeviceForRow (row));
    return cell;
}
