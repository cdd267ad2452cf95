// Standard output and standard error.  Output goes through stdio's stream
// buffers so that it interleaves correctly with anything else written there;
// a failed write is remembered, because most callers cannot act on it at the
// point where it happens.
#include "console/output.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/binary_streams.h"

namespace console {
namespace {

// Several threads may fail at once: the first errno is kept.  errno itself
// is left as the failure set it, for the caller that saw it.
std::atomic<int> g_out_error{0};

bool note_out(bool ok) {
    if (ok) return true;
    int error = stream_errno(stdout);
    if (error == 0) error = EIO;
    int none = 0;
    g_out_error.compare_exchange_strong(none, error, std::memory_order_relaxed);
    return false;
}

}  // namespace

bool note_failed_out() { return note_out(false); }

#if defined(_WIN32)
int stream_errno(std::FILE *stream) {
    const int error = errno;
    if (error != EINVAL) return error;
    const int fd = _fileno(stream);
    const auto handle = fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    const bool to_pipe = handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_PIPE;
    return to_pipe ? EPIPE : error;
}
#else
int stream_errno(std::FILE * /*stream*/) { return errno; }
#endif

#if !defined(__GLIBC__)
// Windows puts its streams into binary mode before the first transfer.
bool write_out_held(const char *text, std::size_t n) {
    if (n == 0) return true;
    use_binary_streams();
    return note_out(std::fwrite(text, 1, n, stdout) == n);
}
#endif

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
    bool ok = n == 0 || std::fwrite(text, 1, n, stderr) == n;  // GCOVR_EXCL_BR_LINE: no caller writes an empty message
    return std::fflush(stderr) == 0 && ok;
}

bool flush_output() {
    bool out_ok = note_out(std::fflush(stdout) == 0);
    bool err_ok = std::fflush(stderr) == 0;
    return out_ok && err_ok;
}

bool output_failed() { return g_out_error.load(std::memory_order_relaxed) != 0; }

int output_error() { return g_out_error.load(std::memory_order_relaxed); }

}  // namespace console
