#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <thread>

// Counts heap allocations made by one flagged thread. Sanitizer builds own malloc, so there the
// count comes from the sanitizer's allocation hook; other builds put a counting front on glibc's
// allocator. Either way every allocation is seen: operator new, and the framework's buffers,
// which call malloc directly. ThreadSanitizer accepts the hook but does not call it for them (a
// new int on a counted thread counts nothing there): under it the counter says it is not
// installed, and the tests that need it skip.
#if defined(__SANITIZE_THREAD__)
#define QW_NO_ALLOCATION_COUNTER 1
#elif defined(__SANITIZE_ADDRESS__)
#define QW_COUNT_WITH_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QW_NO_ALLOCATION_COUNTER 1
#elif __has_feature(address_sanitizer)
#define QW_COUNT_WITH_SANITIZER_HOOK 1
#endif
#endif

namespace
{
thread_local bool isCountedThread = false;
std::atomic<int> allocationCount{ 0 };

#if ! QW_NO_ALLOCATION_COUNTER
void noteAllocation() noexcept
{
    if (isCountedThread)
        ++allocationCount;
}
#endif
} // namespace

#if QW_NO_ALLOCATION_COUNTER
namespace
{
const bool hookInstalled = false;
} // namespace
#elif QW_COUNT_WITH_SANITIZER_HOOK
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, size_t) { noteAllocation(); }
void onRelease (const volatile void*) {}

const bool hookInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease) != 0;
} // namespace
#else
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) { return memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }

    void free (void* p) { __libc_free (p); }
}

namespace
{
const bool hookInstalled = true;
} // namespace
#endif

namespace qwtest
{
bool isAllocationCounterInstalled()
{
    return hookInstalled;
}

int countAllocations (const std::function<void()>& work)
{
    const auto wasCounted = isCountedThread;
    const auto before = allocationCount.load();
    isCountedThread = true;
    work();
    isCountedThread = wasCounted;
    return allocationCount.load() - before;
}

int allocationsOnRenderingThread (const std::function<void()>& work)
{
    int count = -1;
    std::thread renderer ([&]
                          { count = countAllocations (work); });
    renderer.join();
    return count;
}
} // namespace qwtest
