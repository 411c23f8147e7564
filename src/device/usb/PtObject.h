#pragma once

#include <atomic>
#include <cstdint>

/** Base of objects shared by intrusive reference counting across layers (USB handles).

    The count starts at zero; whoever creates an object takes the first reference.
*/
class PtObject
{
public:
    PtObject() = default;
    virtual ~PtObject() = default;

    /** Adds one reference. */
    void retain() noexcept;

    /** Drops one reference and returns the new count; the object deletes itself at zero. */
    int release() noexcept;

    int getReferenceCount() const noexcept { return referenceCount.load(); }

private:
    std::atomic<std::int32_t> referenceCount{ 0 };

    PtObject (const PtObject&) = delete;
    PtObject& operator= (const PtObject&) = delete;
};
