// Standard output and standard error as the rest of the system sees them.
#pragma once

#include <cstddef>
#include <cstdio>

#include "console/held_write.h"

namespace console {

// Writes n bytes to standard output; returns false if they could not be written.
bool write_out(const char *text, std::size_t n);
// Notes a write to standard output that failed (its errno, when it is the
// first failure); false.
bool note_failed_out();
// write_out() for a caller that holds standard output's lock (stream_lock.h):
// vpr's and vin's every piece, inline where the C library lets the lock be
// skipped.
#if defined(__GLIBC__)
inline bool write_out_held(const char *text, std::size_t n) {
    return n == 0 || write_held(text, n, stdout) == n || note_failed_out();  // GCOVR_EXCL_BR_LINE: note_failed_out() only records: it returns false
}
#else
bool write_out_held(const char *text, std::size_t n);
#endif
// Writes the text and a newline to standard output.
bool put_line(const char *text);
// Writes n bytes to standard error, unbuffered.
bool write_err(const char *text, std::size_t n);
// Flushes standard output and standard error.
bool flush_output();
// True once any write or flush to standard output has failed.
bool output_failed();
// The errno of the first failed write or flush to standard output; 0 while
// none has failed.
int output_error();
// The errno that a failed write to the stream has left, as every system
// names it (Windows reports a pipe whose reader has gone as EINVAL: EPIPE).
int stream_errno(std::FILE *stream);

}  // namespace console
