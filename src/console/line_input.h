// Line input from a stream.
#pragma once

#include <cstddef>
#include <cstdio>

#include "console/sink.h"

namespace console {

// Reads one line from the stream `in` (through stdio, so it shares that
// stream's buffer with every other reader) and stores it without its newline,
// and without a carriage return just before the newline (CR LF line ends),
// into buf, cut to cap - 1 bytes and terminated; cap 0 writes nothing.  The
// whole line is consumed however long it is, so the next read starts on the
// next line.  A last line that ends at end of input without a newline is an
// ordinary line.  NUL bytes are stored and counted like any other byte.
// Returns the line's full length (more than cap - 1 when it was cut), or -1
// when input ended, or could not be read, before any character of a line
// (buf then holds an empty text).  A read that failed sets *error to its
// errno (0 otherwise).  The caller holds the lock of `in` (stream_lock.h).
//
// When `in` and the stream of `echo` are both terminals and a read ends at
// end of input, a newline is written to `echo`: the terminal echoed none, so
// the line the operator was on is ended as Enter would have ended it.  Other
// input and output are left exactly as they are.
long read_line(std::FILE *in, Sink &echo, char *buf, std::size_t cap, int *error);

// read_line() of standard input, echoing to standard output.
long read_line(char *buf, std::size_t cap);

}  // namespace console
