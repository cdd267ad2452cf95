#include "console/stream_buffers.h"

#include <cstdio>

#if !defined(_WIN32)
#include <unistd.h>

#include "console/terminal.h"
#endif

namespace console {

#if defined(_WIN32)

void use_own_stream_buffers() {}

#else

namespace {

constexpr std::size_t stream_buffer_size = BUFSIZ;
char output_buffer[stream_buffer_size];
char input_buffer[stream_buffer_size];

}  // namespace

void use_own_stream_buffers() {
    const bool output_to_terminal = is_terminal(STDOUT_FILENO);
    std::setvbuf(stdout, output_buffer, output_to_terminal ? _IOLBF : _IOFBF, sizeof output_buffer);
    // Reading an input stream that is line buffered first writes out a line
    // buffered standard output, and only that: with output elsewhere the
    // input's mode makes no difference, and its terminal check is spared.
    const bool line_input = output_to_terminal && is_terminal(STDIN_FILENO);
    std::setvbuf(stdin, input_buffer, line_input ? _IOLBF : _IOFBF, sizeof input_buffer);
}

#endif

}  // namespace console
