#include "console/line_input.h"

#include <cerrno>
#include <cstdio>

#include "console/binary_streams.h"
#include "console/stream_lock.h"
#include "console/terminal.h"

namespace console {
namespace {

// The descriptor of a stream, or -1 for one without (a stream in memory).
int descriptor_of(std::FILE *stream) {
#if defined(_WIN32)
    return _fileno(stream);
#else
    return fileno(stream);
#endif
}

bool on_terminal(std::FILE *stream) {
    if (stream == nullptr) return false;
    const int fd = descriptor_of(stream);
    return fd >= 0 && is_terminal(fd);
}

// A terminal echoes the operator's Enter but nothing for an end of input
// (Ctrl-D): the line the prompt stands on would stay open, and what is
// printed next would follow on it.  The newline the terminal did not echo is
// written in its place; a pipe or a file passes exactly the bytes it was given.
void end_unechoed_line(std::FILE *in, Sink &echo) {
    if (on_terminal(echo.file()) && on_terminal(in)) echo.write("\n", 1);
}

// The caller holds the stream's lock.
int getc_held(std::FILE *in) {
#if defined(_WIN32)
    return _getc_nolock(in);
#else
    return getc_unlocked(in);
#endif
}

}  // namespace

long read_line(std::FILE *in, Sink &echo, char *buf, std::size_t cap, int *error) {
    // Bytes past the room for the terminator are read and counted, not stored.
    use_binary_streams();
    *error = 0;
    const int callers_errno = errno;
    errno = 0;
    const std::size_t room = cap ? cap - 1 : 0;
    std::size_t n = 0;
    bool after_cr = false;
    int c;
    while ((c = getc_held(in)) != EOF && c != '\n') {
        if (n < room) buf[n] = static_cast<char>(c);
        after_cr = c == '\r';
        ++n;
    }
    if (c == '\n' && after_cr) --n;  // its stored copy, if any, is overwritten below
    if (cap) buf[n < room ? n : room] = '\0';
    if (c == EOF && std::ferror(in)) *error = errno != 0 ? errno : EIO;
    if (*error == 0) errno = callers_errno;
    if (c == EOF && std::feof(in)) end_unechoed_line(in, echo);
    if (c == EOF && n == 0) return -1;
    return static_cast<long>(n);
}

long read_line(char *buf, std::size_t cap) {
    const StreamLock output(stdout);
    const StreamLock input(stdin);
    Sink echo = Sink::standard_output(true);
    int error = 0;
    return read_line(stdin, echo, buf, cap, &error);
}

}  // namespace console
