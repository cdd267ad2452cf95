// A stream's lock held for the length of one call, so that what the call
// writes (or reads) is never interleaved with another thread's use of the
// stream.  The C library's locks count: a thread may take one it holds.
#pragma once

#include <cstdio>

#if defined(__GLIBC__) && __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define CONSOLE_KNOWS_SINGLE_THREADED 1
#endif

namespace console {

class StreamLock {
public:
    // A null stream (a buffer's sink) takes no lock.
    explicit StreamLock(std::FILE *stream) : stream_(needs_lock(stream) ? stream : nullptr) {
        if (stream_) lock(stream_);
    }
    ~StreamLock() {
        if (stream_) unlock(stream_);
    }
    StreamLock(const StreamLock &) = delete;
    StreamLock &operator=(const StreamLock &) = delete;

private:
    // While the process has one thread no other can take the stream, nor
    // start during the call, which starts none: the C library's own stream
    // functions skip their lock then too.
    static bool needs_lock(std::FILE *stream) {
#if defined(CONSOLE_KNOWS_SINGLE_THREADED)
        return stream != nullptr && !__libc_single_threaded;  // GCOVR_EXCL_BR_LINE: every caller refuses a null stream before it locks
#else
        return stream != nullptr;
#endif
    }
#if defined(_WIN32)
    static void lock(std::FILE *stream) { _lock_file(stream); }
    static void unlock(std::FILE *stream) { _unlock_file(stream); }
#else
    static void lock(std::FILE *stream) { flockfile(stream); }
    static void unlock(std::FILE *stream) { funlockfile(stream); }
#endif

    std::FILE *stream_;
};

}  // namespace console
