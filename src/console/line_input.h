// Line input from standard input.
#pragma once

#include <cstddef>

namespace con {

// Reads one line from standard input and stores it without its newline (and
// without a carriage return just before the newline) into buf, cut to cap - 1
// bytes and terminated.  The whole line is consumed however long it is, so
// the next read starts on the next line.  Returns the line's full length, or
// -1 when input ended before any character of a line.
long read_line(char *buf, std::size_t cap);

}  // namespace con
