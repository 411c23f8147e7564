#pragma once

#include <functional>

namespace qwtest
{
/** False when the program could not put a counter in front of its allocator. */
bool isAllocationCounterInstalled();

/** Runs the work on this thread and returns the heap allocations it made on this thread. */
int countAllocations (const std::function<void()>& work);

/** Runs the work on a new thread whose allocations are counted; returns the count. The calling
    thread only waits for it, so the work cannot depend on the calling (message) thread either.
*/
int allocationsOnRenderingThread (const std::function<void()>& work);
} // namespace qwtest
