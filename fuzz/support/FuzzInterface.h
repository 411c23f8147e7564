#pragma once

#include "device/usb/UsbDevice.h"

/** An interface of the family, in the process: it answers the descriptor and information requests
    of a model and takes every vendor write, checking that what is written has the shape the
    model's hardware accepts. A write of another shape stops the process.
*/
class FuzzInterface : public UsbDevice
{
public:
    explicit FuzzInterface (int modelId);

    bool deviceRequest (UsbDeviceRequest& request) override;
    void term() override {}

    int getNumWrites() const noexcept { return writes; }

private:
    int modelId;
    int writes = 0;
};
