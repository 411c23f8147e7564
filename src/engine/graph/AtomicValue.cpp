#include "engine/graph/AtomicValue.h"

namespace Vornel
{
AtomicValue::AtomicValue() noexcept
    : current (&slotA)
{
    set (0.0f);
}

void AtomicValue::set (float newValue) noexcept
{
    int expected = 0;

    if (state.compare_exchange_strong (expected, 1, std::memory_order_acquire))
    {
        slotB.store (newValue, std::memory_order_relaxed);
        current.store (&slotB, std::memory_order_release);
        state.store (2, std::memory_order_release);
        return;
    }

    expected = 2;

    if (state.compare_exchange_strong (expected, 3, std::memory_order_acquire))
    {
        slotA.store (newValue, std::memory_order_relaxed);
        current.store (&slotA, std::memory_order_release);
        state.store (0, std::memory_order_release);
    }
}

float AtomicValue::get() const noexcept
{
    return current.load (std::memory_order_acquire)->load (std::memory_order_relaxed);
}
} // namespace Vornel
