/*
 * Starts readers on slot A, then publishes zero, leaving state 2.
 */
#include "engine/graph/AtomicValue.h"

namespace Vornel
{
AtomicValue::AtomicValue() noexcept
    : current (&slotA)
{
    set (0.0f);
}
} // namespace Vornel
