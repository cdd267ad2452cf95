#include "console/line_input.h"

#include <unistd.h>

#include <cstdio>

#include "console/binary_streams.h"
#include "console/output.h"
#include "console/terminal.h"

namespace console {
namespace {

// A terminal echoes the operator's Enter but nothing for an end of input
// (Ctrl-D): the line the prompt stands on would stay open, and what is
// printed next would follow on it.  The newline the terminal did not echo is
// written in its place; a pipe or a file passes exactly the bytes it was given.
void end_unechoed_line() {
    if (is_terminal(STDOUT_FILENO) && is_terminal(STDIN_FILENO)) write_out("\n", 1);
}

}  // namespace

long read_line(char *buf, std::size_t cap) {
    // Bytes past the room for the terminator are read and counted, not stored.
    use_binary_streams();
    const std::size_t room = cap ? cap - 1 : 0;
    std::size_t n = 0;
    bool after_cr = false;
    int c;
    while ((c = std::getc(stdin)) != EOF && c != '\n') {
        if (n < room) buf[n] = static_cast<char>(c);
        after_cr = c == '\r';
        ++n;
    }
    if (c == '\n' && after_cr) --n;  // its stored copy, if any, is overwritten below
    if (cap) buf[n < room ? n : room] = '\0';
    if (c == EOF && std::feof(stdin)) end_unechoed_line();
    if (c == EOF && n == 0) return -1;
    return static_cast<long>(n);
}

}  // namespace console
