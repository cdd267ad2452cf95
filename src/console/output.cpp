// Standard output and standard error.  Output goes through stdio's stream
// buffers so that it interleaves correctly with anything else written there;
// a failed write is remembered, because most callers cannot act on it at the
// point where it happens.
#include "console/output.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/binary_streams.h"

namespace console {
namespace {

bool g_out_failed = false;
int g_out_error = 0;

#if defined(_WIN32)
// Windows' C library reports a write to a pipe whose reader has gone as
// EINVAL; the reason given is the one every other system gives.
int write_errno() {
    const int error = errno;
    const bool to_pipe = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE;
    return error == EINVAL && to_pipe ? EPIPE : error;
}
#else
int write_errno() { return errno; }
#endif

bool note_out(bool ok) {
    if (!ok && !g_out_failed) g_out_error = write_errno();
    if (!ok) g_out_failed = true;
    return ok;
}

}  // namespace

bool write_out(const char *text, std::size_t n) {
    if (n == 0) return true;
    use_binary_streams();
    return note_out(std::fwrite(text, 1, n, stdout) == n);
}

bool put_line(const char *text) {
    bool ok = write_out(text, std::strlen(text));
    return write_out("\n", 1) && ok;
}

bool write_err(const char *text, std::size_t n) {
    use_binary_streams();
    bool ok = n == 0 || std::fwrite(text, 1, n, stderr) == n;
    return std::fflush(stderr) == 0 && ok;
}

bool flush_output() {
    bool out_ok = note_out(std::fflush(stdout) == 0);
    bool err_ok = std::fflush(stderr) == 0;
    return out_ok && err_ok;
}

bool output_failed() { return g_out_failed; }

int output_error() { return g_out_error; }

}  // namespace console
