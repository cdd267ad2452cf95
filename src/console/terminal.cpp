#include "console/terminal.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <atomic>

namespace console {
namespace {

constexpr int stream_count = 3;
constexpr int unknown = -1;

// Threads may ask at once: each answer is one atomic value, and two threads
// that both find it unknown store the same answer.
std::atomic<bool> answers_kept{false};
std::atomic<int> kept_answers[stream_count] = {unknown, unknown, unknown};

bool system_answer(int fd) {
#if defined(_WIN32)
    return _isatty(fd) != 0;
#else
    return isatty(fd) == 1;
#endif
}

}  // namespace

bool is_terminal(int fd) {
    if (!answers_kept.load(std::memory_order_relaxed) || fd < 0 || fd >= stream_count) return system_answer(fd);
    std::atomic<int> &kept = kept_answers[fd];
    int answer = kept.load(std::memory_order_relaxed);
    if (answer == unknown) {
        answer = system_answer(fd) ? 1 : 0;
        kept.store(answer, std::memory_order_relaxed);
    }
    return answer == 1;
}

void keep_terminal_answers() { answers_kept.store(true, std::memory_order_relaxed); }

}  // namespace console
