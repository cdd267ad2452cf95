// Line input from standard input.
#pragma once

#include <cstddef>

namespace console {

// Reads one line from the stdin stream (through stdio, so it shares that
// stream's buffer with every other reader) and stores it without its newline,
// and without a carriage return just before the newline (CR LF line ends),
// into buf, cut to cap - 1 bytes and terminated; cap 0 writes nothing.  The
// whole line is consumed however long it is, so the next read starts on the
// next line.  A last line that ends at end of input without a newline is an
// ordinary line.  NUL bytes are stored and counted like any other byte.
// Returns the line's full length (more than cap - 1 when it was cut), or -1
// when input ended, or could not be read, before any character of a line
// (buf then holds an empty text).
//
// When standard input and standard output are both terminals and a read ends
// at end of input, a newline is written to standard output: the terminal
// echoed none, so the line the operator was on is ended as Enter would have
// ended it.  Other input and output are left exactly as they are.
long read_line(char *buf, std::size_t cap);

}  // namespace console
