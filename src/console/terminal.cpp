#include "console/terminal.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace console {
namespace {

constexpr int stream_count = 3;
constexpr int unknown = -1;

bool answers_kept = false;
int kept_answers[stream_count] = {unknown, unknown, unknown};

bool system_answer(int fd) {
#if defined(_WIN32)
    return _isatty(fd) != 0;
#else
    return isatty(fd) == 1;
#endif
}

}  // namespace

bool is_terminal(int fd) {
    if (!answers_kept || fd < 0 || fd >= stream_count) return system_answer(fd);
    int &kept = kept_answers[fd];
    if (kept == unknown) kept = system_answer(fd) ? 1 : 0;
    return kept == 1;
}

void keep_terminal_answers() { answers_kept = true; }

}  // namespace console
