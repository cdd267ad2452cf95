#include "console/binary_streams.h"

#if defined(_WIN32)

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace console {
namespace {

bool set_binary_modes() {
    // Text already buffered in text mode goes out as it was written.
    std::fflush(stdout);
    std::fflush(stderr);
    for (std::FILE *stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    return true;
}

}  // namespace

void use_binary_streams() {
    static const bool done = set_binary_modes();
    (void)done;
}

}  // namespace console

#endif
