/*
 * Atomic intrusive reference count: retain adds one; release subtracts one and deletes the object
 * at zero.
 */
#include "device/usb/PtObject.h"

void PtObject::retain() noexcept
{
    referenceCount.fetch_add (1, std::memory_order_seq_cst);
}

int PtObject::release() noexcept
{
    const auto newCount = referenceCount.fetch_add (-1, std::memory_order_seq_cst) - 1;

    if (newCount == 0)
        delete this;

    return newCount;
}
