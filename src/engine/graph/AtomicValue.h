#pragma once

#include <atomic>

namespace Vornel
{
/** A float written by one thread (the audio thread) and read by others without locks.

    The writer always fills the slot that readers are not pointed at and then moves the
    pointer, so a reader never sees a half-written value. The state word says which slot is
    next (0: B, 2: A) and marks a write in progress (1, 3); a write that finds one in progress
    is dropped, a level meter loses nothing by skipping one value.

    Levels are written by the one thread that renders the graph, several times per node per
    block, so the state moves by plain atomic loads and stores instead of locked exchanges,
    which would each stall the audio thread. Should two threads ever write at once, both
    writes may land, and a reader still sees one whole value or the other.
*/
class AtomicValue
{
public:
    AtomicValue() noexcept;

    void set (float newValue) noexcept
    {
        const auto s = state.load (std::memory_order_relaxed);

        if (s == 0)
        {
            state.store (1, std::memory_order_relaxed);
            slotB.store (newValue, std::memory_order_relaxed);
            current.store (&slotB, std::memory_order_release);
            state.store (2, std::memory_order_relaxed);
        }
        else if (s == 2)
        {
            state.store (3, std::memory_order_relaxed);
            slotA.store (newValue, std::memory_order_relaxed);
            current.store (&slotA, std::memory_order_release);
            state.store (0, std::memory_order_relaxed);
        }
    }

    float get() const noexcept
    {
        return current.load (std::memory_order_acquire)->load (std::memory_order_relaxed);
    }

private:
    std::atomic<int> state{ 0 };
    std::atomic<std::atomic<float>*> current;
    std::atomic<float> slotA{ 0.0f }, slotB{ 0.0f };

    AtomicValue (const AtomicValue&) = delete;
    AtomicValue& operator= (const AtomicValue&) = delete;
};
} // namespace Vornel
