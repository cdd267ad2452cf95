// Bytes written to a stream whose lock the caller holds (stream_lock.h), as
// fwrite would write them, without a call where they fit the room left in
// the stream's buffer; and a text built in that room, where it is written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

// GCC names the thread sanitizer by a macro, Clang by a feature.
#if defined(__SANITIZE_THREAD__)
#define CONSOLE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CONSOLE_THREAD_SANITIZER 1
#endif
#endif

namespace console {

// Where a text of up to n bytes may be built in the stream's buffer, to be
// sent by held_commit(): the room that write_held() would copy n bytes
// into.  Null wherever write_held() would call fwrite instead.
inline char *held_room(std::FILE *stream, std::size_t n) {
#if defined(__GLIBC__) && !defined(CONSOLE_THREAD_SANITIZER)
    // The C library's own putc_unlocked stores a byte straight into the
    // buffer while its write pointer lies below its write end, and copying n
    // bytes that fit is n such stores.  A line-buffered or unbuffered stream
    // keeps its write end at or below its write pointer, so each of its
    // writes still goes through fwrite, which sends the line; so does a
    // stream's first write, which fixes its orientation (_mode < 0: bytes).
    const std::ptrdiff_t room = stream->_IO_write_end - stream->_IO_write_ptr;
    if (stream->_mode < 0 && room >= 0 && n <= static_cast<std::size_t>(room)) return stream->_IO_write_ptr;
    return nullptr;
#else
    // The thread sanitizer does not take flockfile() for a lock, so it would
    // see stores into the buffer race under it; the C library's own stores
    // it does not watch.
    static_cast<void>(stream);
    static_cast<void>(n);
    return nullptr;
#endif
}

// Sends the first k bytes of a text built at held_room(stream, n), k <= n,
// as write_held() of them would.
inline void held_commit(std::FILE *stream, std::size_t k) {
#if defined(__GLIBC__) && !defined(CONSOLE_THREAD_SANITIZER)
    stream->_IO_write_ptr += k;
#else
    // held_room() gave no room to build in.
    static_cast<void>(stream);
    static_cast<void>(k);
#endif
}

// The count of bytes written: n, or fewer when the stream failed.
inline std::size_t write_held(const char *text, std::size_t n, std::FILE *stream) {
    if (char *at = held_room(stream, n)) {
        if (n > 0) std::memcpy(at, text, n);  // GCOVR_EXCL_BR_LINE: both callers send nothing empty
        held_commit(stream, n);
        return n;
    }
#if defined(__GLIBC__)
    return fwrite_unlocked(text, 1, n, stream);
#else
    return std::fwrite(text, 1, n, stream);
#endif
}

}  // namespace console
