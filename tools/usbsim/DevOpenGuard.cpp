// Preloaded into the command that runs inside the simulator, before umockdev's library.
//
// umockdev remembers every open of a device path it redirects, failed ones included, and aborts
// the process after a few dozen of them. Programs probe many device paths that do not exist
// (the framework's ALSA scan alone tries 32 sound cards), so an open of a /dev path that exists
// neither in the testbed nor on the system fails here, as it would anyway, without reaching umockdev.
//
// Shared memory under /dev/shm (JACK's, for one) is never emulated, and umockdev's wrappers
// change errno after a failed open there (EEXIST becomes ENOENT), which breaks programs that
// create such files: those opens go to the kernel directly.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
bool exists (const char* path)
{
    // The system call itself, so that no preloaded library redirects the question.
    return syscall (SYS_faccessat, AT_FDCWD, path, F_OK) == 0;
}

bool createsFile (int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

bool isAbsentDevice (const char* path)
{
    if (path == nullptr || std::strncmp (path, "/dev/", 5) != 0 || exists (path))
        return false;

    const auto* testbed = std::getenv ("UMOCKDEV_DIR");

    if (testbed == nullptr)
        return false;

    char inTestbed[4096];

    if (std::snprintf (inTestbed, sizeof (inTestbed), "%s%s", testbed, path) >= (int) sizeof (inTestbed))
        return false;

    return ! exists (inTestbed);
}

bool isSharedMemory (const char* path)
{
    return path != nullptr && std::strncmp (path, "/dev/shm/", 9) == 0;
}

int openDirectly (int directory, const char* path, int flags, mode_t mode)
{
    return (int) syscall (SYS_openat, directory, path, flags, mode);
}

template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

/** True, with errno set, when the open must fail here. */
bool refuse (const char* path, int flags)
{
    if (createsFile (flags) || ! isAbsentDevice (path))
        return false;

    errno = ENOENT;
    return true;
}
} // namespace

// The mode argument is there only when the open may create a file.
#define QW_TAKE_MODE(flags, mode)                \
    mode_t mode = 0;                             \
    if (createsFile (flags))                     \
    {                                            \
        va_list arguments;                       \
        va_start (arguments, flags);             \
        mode = (mode_t) va_arg (arguments, int); \
        va_end (arguments);                      \
    }

#define QW_GUARD_OPEN(name)                                                     \
    extern "C" int name (const char* path, int flags, ...)                      \
    {                                                                           \
        QW_TAKE_MODE (flags, mode)                                              \
        static const auto real = next<int (*) (const char*, int, ...)> (#name); \
        if (isSharedMemory (path))                                              \
            return openDirectly (AT_FDCWD, path, flags, mode);                  \
        return refuse (path, flags) ? -1 : real (path, flags, mode);            \
    }

#define QW_GUARD_OPENAT(name)                                                        \
    extern "C" int name (int directory, const char* path, int flags, ...)            \
    {                                                                                \
        QW_TAKE_MODE (flags, mode)                                                   \
        static const auto real = next<int (*) (int, const char*, int, ...)> (#name); \
        if (isSharedMemory (path))                                                   \
            return openDirectly (directory, path, flags, mode);                      \
        return refuse (path, flags) ? -1 : real (directory, path, flags, mode);      \
    }

#define QW_GUARD_FORTIFIED_OPEN(name)                                      \
    extern "C" int name (const char* path, int flags)                      \
    {                                                                      \
        static const auto real = next<int (*) (const char*, int)> (#name); \
        if (isSharedMemory (path))                                         \
            return openDirectly (AT_FDCWD, path, flags, 0);                \
        return refuse (path, flags) ? -1 : real (path, flags);             \
    }

#define QW_GUARD_FOPEN(name)                                                                        \
    extern "C" FILE* name (const char* path, const char* mode)                                      \
    {                                                                                               \
        static const auto real = next<FILE* (*) (const char*, const char*)> (#name);                \
        return mode != nullptr && mode[0] == 'r' && refuse (path, 0) ? nullptr : real (path, mode); \
    }

QW_GUARD_OPEN (open)
QW_GUARD_OPEN (open64)
QW_GUARD_OPENAT (openat)
QW_GUARD_OPENAT (openat64)
QW_GUARD_FORTIFIED_OPEN (__open_2)
QW_GUARD_FORTIFIED_OPEN (__open64_2)
QW_GUARD_FOPEN (fopen)
QW_GUARD_FOPEN (fopen64)
