// Standard input and output buffered in storage of our own, in the modes the
// C library would choose: a stream to a terminal line by line, any other in
// whole buffers.  Set up before the first transfer on either stream, they
// spare the C library examining each stream at that transfer (a status call
// and a terminal check for each) and allocating its buffers, which a run as
// short as the program's notices; the terminal checks are is_terminal()'s,
// whose answers the program keeps.  Windows keeps its C library's own
// buffering of a console.
#pragma once

namespace console {

// Must come before anything reads standard input or writes standard output;
// once only.
void use_own_stream_buffers();

}  // namespace console
