/*
 * Answers the USB control requests the program sends to an interface, inside the process, as the
 * given model would: a device descriptor naming the model, an information block, and an
 * acknowledgement for every other request. Each of those other requests is counted and its shape
 * is checked against the model, so a write the hardware would not accept stops the process.
 */
#include "FuzzInterface.h"

#include "FuzzEnvironment.h"

#include "device/TarvexModels.h"

#include <algorithm>

FuzzInterface::FuzzInterface (int model)
    : modelId (model)
{
    retain();
}

bool FuzzInterface::deviceRequest (UsbDeviceRequest& request)
{
    const auto& model = TarvexModels::getModel (modelId);
    auto* bytes = static_cast<unsigned char*> (request.pData);
    // Stays zero until a branch accepts the request, so a refused descriptor request reports
    // nothing transferred.
    request.wLenDone = 0;

    if (request.bRequest == 6 && request.bmRequestType == 0x80)
    {
        // A buffer too small for the whole descriptor is refused rather than filled in part.
        if (bytes == nullptr || request.wLength < deviceDescriptorSize)
            return false;

        // Every other descriptor field stays zero; the vendor and product IDs are stored low byte
        // first.
        std::fill (bytes, bytes + deviceDescriptorSize, (unsigned char) 0);
        bytes[0] = deviceDescriptorSize;
        bytes[1] = 1;
        bytes[8] = (unsigned char) (TarvexModels::vendorId & 0xff);
        bytes[9] = (unsigned char) (TarvexModels::vendorId >> 8);
        bytes[10] = (unsigned char) (model.productId & 0xff);
        bytes[11] = (unsigned char) (model.productId >> 8);
        request.wLenDone = deviceDescriptorSize;
        return true;
    }

    if (request.bRequest == TarvexModels::Requests::information)
    {
        FuzzEnvironment::check (bytes != nullptr, "an information request without a buffer");

        // Fills the whole requested length with a counting pattern that wraps at 256 through the
        // cast; for example, a wLength of 3 gives 1, 2, 3.
        for (int i = 0; i < request.wLength; ++i)
            bytes[i] = (unsigned char) (i + 1);

        request.wLenDone = request.wLength;
        return true;
    }

    // Every request past the two reads counts as a write, whether or not a check below applies to
    // it.
    ++writes;

    if (request.bRequest == TarvexModels::Requests::mixerGainBlock)
        FuzzEnvironment::check (request.wLength == TarvexModels::getMixerBlockBytes (model.mixerBlock) && bytes != nullptr,
                                "a mixer block of another size than the model's");
    else if (request.bRequest == TarvexModels::Requests::codecRegisterWrite)
        FuzzEnvironment::check (request.wLength == 0, "a codec write with a data stage");

    request.wLenDone = request.wLength;
    return true;
}
