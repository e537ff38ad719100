/*
 * Counts the heap allocations, watched library calls and lock calls one thread makes while a probe
 * object lives. On glibc without address or thread sanitizer, the functions here replace the
 * library's by name: each adds to a thread-local counter if its thread is armed, then passes the
 * call on. Constructing a probe zeroes the counters and arms the calling thread, and destroying it
 * disarms that thread, so a probe must be made, read and destroyed on the thread under test.
 * Elsewhere, stubs report zeros and isAvailable answers false.
 */
#include "AudioThreadProbe.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer's runtime replaces malloc and the locks itself, so the replacements below must stay
// out of such a build.
#define ORVANE_AUDIO_THREAD_PROBE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang answers through __has_feature. The test sits in a nested #if because a preprocessor
// without that feature could not parse the call.
#define ORVANE_AUDIO_THREAD_PROBE 0
#endif
#endif
#if !defined(ORVANE_AUDIO_THREAD_PROBE) && defined(__GLIBC__)
// The __libc_ allocation functions that the replacements forward to are glibc's own, hence the
// condition.
#define ORVANE_AUDIO_THREAD_PROBE 1
#endif
#ifndef ORVANE_AUDIO_THREAD_PROBE
#define ORVANE_AUDIO_THREAD_PROBE 0
#endif

#if ORVANE_AUDIO_THREAD_PROBE
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <type_traits>

namespace
{
// Plain thread-local data needs no allocation and no lock of its own, so it is safe to touch inside these calls.
thread_local bool armed = false;
thread_local long allocationCount = 0, systemCallCount = 0, lockCount = 0;
// Points at a string literal from the wrapper, so noting a name copies and allocates nothing.
thread_local const char* lastCall = nullptr;

void noteAllocation() noexcept
{
    if (armed)
        ++allocationCount;
}

void noteSystemCall (const char* name) noexcept
{
    if (armed)
    {
        ++systemCallCount;
        lastCall = name;
    }
}

void noteLock() noexcept
{
    if (armed)
        ++lockCount;
}

/** The C library's own function of a name, looked up into its slot once (before main runs, since a lazy look-up
    could itself lock) and returned. */
template <typename Pointer>
Pointer resolve (Pointer& slot, const char* name) noexcept
{
    // RTLD_NEXT searches the libraries loaded after this one. A plain look-up could find the
    // replacement defined here, which would then call itself without end.
    if (slot == nullptr)
        slot = reinterpret_cast<Pointer> (dlsym (RTLD_NEXT, name));
    return slot;
}

#define ORVANE_REAL(name) real_##name
#define ORVANE_DECLARE_REAL(name) decltype (&::name) ORVANE_REAL (name) = nullptr;
#define ORVANE_RESOLVE(name) resolve (ORVANE_REAL (name), #name);

// One list drives two expansions: the first declares a null slot for each name, such as real_write
// for write, and the second fills it. A wrapper that uses ORVANE_CALL needs its name here, or its
// slot does not exist.
#define ORVANE_WATCHED(X)                                                                                            \
    X (write) X (writev) X (send) X (sendto) X (sendmsg) X (read) X (poll) X (ppoll) X (select) X (nanosleep)         \
        X (clock_nanosleep) X (usleep) X (sched_yield) X (sem_post) X (sem_wait) X (sem_timedwait)                   \
            X (pthread_cond_signal) X (pthread_cond_broadcast) X (pthread_cond_wait) X (pthread_cond_timedwait)      \
                X (pthread_mutex_lock) X (pthread_mutex_trylock) X (pthread_rwlock_rdlock) X (pthread_rwlock_wrlock)

// The slots are null from load time, before any constructor runs, so a wrapper called early can
// still test its slot and resolve it.
ORVANE_WATCHED (ORVANE_DECLARE_REAL)

__attribute__ ((constructor (101))) void resolveReals() noexcept
{
    // Priority 101 is the first one not reserved for the implementation, so this runs ahead of
    // ordinary static constructors in the same binary.
    ORVANE_WATCHED (ORVANE_RESOLVE)
}

/** Calls the library's function, resolving it first if a call came before the look-up ran. */
#define ORVANE_CALL(name, ...) resolve (ORVANE_REAL (name), #name) (__VA_ARGS__)
} // namespace

extern "C"
{
// Allocation is forwarded to these directly and not through dlsym, which may itself allocate and
// so come back into malloc.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);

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
// Each call counts as one allocation, even when the block shrinks or stays in place. free is not
// replaced, so releases go uncounted.
void* realloc (void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}
void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
// Counted once, since the request goes to the library's __libc_memalign and not to the memalign
// above.
void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteAllocation();
    // The second test is 0 when at most one bit is set. With 8-byte pointers, 24 passes the first
    // test (24 % 8 = 0), but 24 & 23 = 16 refuses it. A refused request has already been counted.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    *result = __libc_memalign (alignment, size);
    // A null result for size 0 is reported as success; only a nonzero request that got nothing is
    // out of memory.
    return *result == nullptr && size != 0 ? 12 : 0; // ENOMEM
}

ssize_t write (int fd, const void* data, size_t size)
{
    noteSystemCall ("write");
    return ORVANE_CALL (write, fd, data, size);
}
ssize_t writev (int fd, const struct iovec* vectors, int count)
{
    noteSystemCall ("writev");
    return ORVANE_CALL (writev, fd, vectors, count);
}
ssize_t send (int fd, const void* data, size_t size, int flags)
{
    noteSystemCall ("send");
    return ORVANE_CALL (send, fd, data, size, flags);
}
ssize_t sendto (int fd, const void* data, size_t size, int flags, const struct sockaddr* to, socklen_t length)
{
    noteSystemCall ("sendto");
    return ORVANE_CALL (sendto, fd, data, size, flags, to, length);
}
ssize_t sendmsg (int fd, const struct msghdr* message, int flags)
{
    noteSystemCall ("sendmsg");
    return ORVANE_CALL (sendmsg, fd, message, flags);
}
ssize_t read (int fd, void* data, size_t size)
{
    noteSystemCall ("read");
    return ORVANE_CALL (read, fd, data, size);
}
int poll (struct pollfd* fds, nfds_t count, int timeout)
{
    noteSystemCall ("poll");
    return ORVANE_CALL (poll, fds, count, timeout);
}
int ppoll (struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask)
{
    noteSystemCall ("ppoll");
    return ORVANE_CALL (ppoll, fds, count, timeout, mask);
}
int select (int count, fd_set* readable, fd_set* writable, fd_set* failing, struct timeval* timeout)
{
    noteSystemCall ("select");
    return ORVANE_CALL (select, count, readable, writable, failing, timeout);
}
int nanosleep (const struct timespec* duration, struct timespec* remaining)
{
    noteSystemCall ("nanosleep");
    return ORVANE_CALL (nanosleep, duration, remaining);
}
int clock_nanosleep (clockid_t clock, int flags, const struct timespec* duration, struct timespec* remaining)
{
    noteSystemCall ("clock_nanosleep");
    return ORVANE_CALL (clock_nanosleep, clock, flags, duration, remaining);
}
int usleep (useconds_t microseconds)
{
    noteSystemCall ("usleep");
    return ORVANE_CALL (usleep, microseconds);
}
int sched_yield() noexcept
{
    noteSystemCall ("sched_yield");
    return ORVANE_CALL (sched_yield);
}
int sem_post (sem_t* semaphore) noexcept
{
    noteSystemCall ("sem_post");
    return ORVANE_CALL (sem_post, semaphore);
}
// Counted by name and not by entry into the kernel: a wait that finds the semaphore above zero
// returns at once and still counts as a system call.
int sem_wait (sem_t* semaphore)
{
    noteSystemCall ("sem_wait");
    return ORVANE_CALL (sem_wait, semaphore);
}
int sem_timedwait (sem_t* semaphore, const struct timespec* deadline)
{
    noteSystemCall ("sem_timedwait");
    return ORVANE_CALL (sem_timedwait, semaphore, deadline);
}
int pthread_cond_signal (pthread_cond_t* condition) noexcept
{
    noteSystemCall ("pthread_cond_signal");
    return ORVANE_CALL (pthread_cond_signal, condition);
}
int pthread_cond_broadcast (pthread_cond_t* condition) noexcept
{
    noteSystemCall ("pthread_cond_broadcast");
    return ORVANE_CALL (pthread_cond_broadcast, condition);
}
// The library releases and retakes the mutex internally, without passing through
// pthread_mutex_lock below, so one wait adds one system call and no lock.
int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    noteSystemCall ("pthread_cond_wait");
    return ORVANE_CALL (pthread_cond_wait, condition, mutex);
}
int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* deadline)
{
    noteSystemCall ("pthread_cond_timedwait");
    return ORVANE_CALL (pthread_cond_timedwait, condition, mutex, deadline);
}
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    noteLock();
    return ORVANE_CALL (pthread_mutex_lock, mutex);
}
// An attempt counts as a lock even when the mutex is busy and nothing is taken.
int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    noteLock();
    return ORVANE_CALL (pthread_mutex_trylock, mutex);
}
int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
{
    noteLock();
    return ORVANE_CALL (pthread_rwlock_rdlock, lock);
}
int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
{
    noteLock();
    return ORVANE_CALL (pthread_rwlock_wrlock, lock);
}
}

namespace orvane_test
{
bool AudioThreadProbe::isAvailable() noexcept { return true; }

// The counters belong to the thread, not to the object: a second probe on the same thread would
// zero the first one's counts, and destroying either would disarm both. Keep one alive at a time.
AudioThreadProbe::AudioThreadProbe() noexcept
{
    allocationCount = systemCallCount = lockCount = 0;
    lastCall = nullptr;
    armed = true;
}

AudioThreadProbe::~AudioThreadProbe() { armed = false; }

long AudioThreadProbe::allocations() const noexcept { return allocationCount; }
long AudioThreadProbe::systemCalls() const noexcept { return systemCallCount; }
long AudioThreadProbe::locks() const noexcept { return lockCount; }
// Building the string can allocate for longer names such as pthread_cond_broadcast, and the thread
// is still armed, so read allocations() first.
std::string AudioThreadProbe::lastSystemCall() const { return lastCall != nullptr ? lastCall : ""; }
} // namespace orvane_test

#else

namespace orvane_test
{
// Callers need to ask this before relying on a count: the stubs below return 0, so a check for
// zero would pass without having measured anything.
bool AudioThreadProbe::isAvailable() noexcept { return false; }
AudioThreadProbe::AudioThreadProbe() noexcept = default;
AudioThreadProbe::~AudioThreadProbe() = default;
long AudioThreadProbe::allocations() const noexcept { return 0; }
long AudioThreadProbe::systemCalls() const noexcept { return 0; }
long AudioThreadProbe::locks() const noexcept { return 0; }
std::string AudioThreadProbe::lastSystemCall() const { return {}; }
} // namespace orvane_test

#endif
