#pragma once

#include <atomic>

namespace Vornel
{
/** A float written by one thread (the audio thread) and read by others without locks.

    The writer always fills the slot that readers are not pointed at and then moves the
    pointer, so a reader never sees a half-written value. A write that finds another write
    in progress is dropped: a level meter loses nothing by skipping one value.
*/
class AtomicValue
{
public:
    AtomicValue() noexcept;

    void set (float newValue) noexcept;
    float get() const noexcept;

private:
    std::atomic<int> state{ 0 };
    std::atomic<std::atomic<float>*> current;
    std::atomic<float> slotA{ 0.0f }, slotB{ 0.0f };

    AtomicValue (const AtomicValue&) = delete;
    AtomicValue& operator= (const AtomicValue&) = delete;
};
} // namespace Vornel
