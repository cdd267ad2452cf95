// The program run with what an operator's script or a broken pipeline may
// hand it: stray bytes and endless lines on standard input, no standard input
// at all, and a standard output that cannot be written.  Every run must end on
// its own, with the outcome the dialogue defines; output that was lost must
// not end with status 0.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "process_run.h"
#include "stop_messages.h"

namespace {

using testio::Outcome;

const std::string dialogue =
    "VANTREL MANEUVER\n\nWorkpiece diameter [2] ? Initial offset [0.1] ? \n";

std::string line(int n, const char *del1, const char *del2, const char *error) {
    return "iteration: del1,del2,error= " + std::to_string(n) + ": " + del1 + ", " + del2 + ", " +
           error + "\n";
}

const std::string tail = line(2, "0.00501256", "0.00001256", "0.00501258") +
                         line(3, "0.00001256", "0.00000000", "0.00001256") +
                         line(4, "0.00000000", "0.00000000", "0.00000000") +
                         line(5, "0.00000000", "0.00000000", "0.00000000") +
                         line(6, "0.00000000", "0.00000000", "0.00000000");
// Diameter 2 with the offset 0.1 (the defaults) and with -0.1.
const std::string default_run = dialogue + line(1, "0.10000000", "0.00501256", "0.10012555") + tail;
const std::string negative_run = dialogue + line(1, "-0.10000000", "0.00501256", "0.10012555") + tail;

enum class In { File, Closed, Directory, Null };
enum class Out { Pipe, Full, ClosedPipe, Closed };

// A run must be over well within this, sanitizers included.
constexpr int deadline_ms = 60000;

long long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Runs vantrel with `input` as its standard input (a memory file, so end of
// input follows it and nothing blocks on a writer) and standard output as
// `out` says, with SIGPIPE at its default action whatever ours is.  A run
// that outlives the deadline is killed and reported with status -2.
Outcome run(const std::string &input, In in = In::File, Out out = Out::Pipe) {
    int input_file = memfd_create("stdin", 0);
    if (input_file < 0 || write(input_file, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        std::abort();
    lseek(input_file, 0, SEEK_SET);
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) std::abort();
    int out_fd = out_pipe[1];
    if (out == Out::Full) out_fd = open("/dev/full", O_WRONLY);
    if (out == Out::ClosedPipe) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (in) {
    case In::File: posix_spawn_file_actions_adddup2(&actions, input_file, 0); break;
    case In::Closed: posix_spawn_file_actions_addclose(&actions, 0); break;
    case In::Directory: posix_spawn_file_actions_addopen(&actions, 0, "/", O_RDONLY, 0); break;
    case In::Null: posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0); break;
    }
    if (out == Out::Closed) posix_spawn_file_actions_addclose(&actions, 1);
    else posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    for (int fd : {input_file, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], out_fd})
        if (fd > 2) posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &signals);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char path[] = VANTREL_PATH;
    char *argv[] = {path, nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, path, &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    for (int fd : {input_file, out_pipe[1], err_pipe[1], out_fd})
        if (fd >= 0) close(fd);
    Outcome o;
    if (rc != 0) return o;

    int ends[2] = {out_pipe[0], err_pipe[0]};
    std::string *sinks[2] = {&o.out, &o.err};
    long long stop = now_ms() + deadline_ms;
    while ((ends[0] >= 0 || ends[1] >= 0) && now_ms() < stop) {
        pollfd fds[2] = {{ends[0], POLLIN, 0}, {ends[1], POLLIN, 0}};
        if (poll(fds, 2, 100) < 0 && errno != EINTR) std::abort();
        for (int k = 0; k < 2; ++k) {
            if (ends[k] < 0 || fds[k].revents == 0) continue;
            char chunk[65536];
            ssize_t n = read(ends[k], chunk, sizeof chunk);
            if (n > 0) {
                sinks[k]->append(chunk, static_cast<std::size_t>(n));
            } else {
                close(ends[k]);
                ends[k] = -1;
            }
        }
    }
    for (int fd : ends)
        if (fd >= 0) close(fd);
    int ws = 0;
    while (waitpid(pid, &ws, WNOHANG) == 0) {
        if (now_ms() >= stop) {
            kill(pid, SIGKILL);
            waitpid(pid, &ws, 0);
            o.status = -2;
            return o;
        }
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    o.status = testio::status_of(ws);
    return o;
}

std::string bytes_0_to_255() {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

const std::string megabyte(1 << 20, 'x');

struct Row {
    const char *why;
    std::string input;
    const std::string &expected;
};

// Standard input as it may arrive.  An answer is what its line starts with up
// to the first NUL byte; whatever does not start with a number, and a line
// too long for the answer buffer, leaves the default.
const Row rows[] = {
    {"NUL after the number ends it", std::string("2\0\n-0.1\0 9\n", 12), negative_run},
    {"NUL first: an empty answer", std::string("\0 5\n\0-0.1\n", 10), default_run},
    {"a line of 1 MB is consumed whole", "2" + megabyte + "\n-0.1\n", negative_run},
    {"a line of 1 MB of digits is refused", "\n-0.1" + std::string(1 << 20, '0') + "\n", default_run},
    {"1 MB without any newline", megabyte, default_run},
    {"no final newline", "\n-0.1", negative_run},
    {"CR LF line ends", "2\r\n-0.1\r\n", negative_run},
    {"lone carriage returns", "\r\r\r\n\r\n", default_run},
    {"invalid UTF-8", "\xff\xfe" "2\n\xc3\x28\n", default_run},
    {"bytes above 127 after the number", "2\xe9\n-0.1\xff\xfe\n", negative_run},
    {"every byte value", bytes_0_to_255() + bytes_0_to_255(), default_run},
    {"lines after the two answers stay unread", "\n-0.1\n" + std::string(100000, '\n'), negative_run},
};

TEST(HostileInput, EveryRunEndsWithTheDialogue) {
    for (const Row &row : rows) {
        Outcome o = run(row.input);
        EXPECT_EQ(o.out, row.expected) << row.why;
        EXPECT_EQ(o.err, "") << row.why;
        EXPECT_EQ(o.status, 0) << row.why;
    }
}

// A standard input that is closed, cannot be read (a directory) or is empty
// reads as end of input: both defaults.
TEST(HostileInput, UnreadableStandardInputTakesTheDefaults) {
    for (In in : {In::Closed, In::Directory, In::Null}) {
        Outcome o = run("", in);
        EXPECT_EQ(o, (Outcome{default_run, "", 0})) << static_cast<int>(in);
    }
}

// Output that cannot be written ends the run with status 1 and one line on
// standard error, however it fails; a broken pipe does not kill the program
// silently.
TEST(HostileInput, LostOutputIsAFailure) {
    struct Case {
        Out out;
        const char *err;
    } cases[] = {
        {Out::Full, "vantrel: write error: No space left on device\n"},
        {Out::ClosedPipe, "vantrel: write error: Broken pipe\n"},
        {Out::Closed, "vantrel: write error: Bad file descriptor\n"},
    };
    for (const Case &c : cases) {
        Outcome o = run("\n\n", In::File, c.out);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.status, 1) << c.err;
        EXPECT_EQ(o.out, "");
    }
}

// A floating-point stop keeps its own message and status when the output is
// lost as well.
TEST(HostileInput, StopOnLostOutputKeepsItsStatus) {
    Outcome o = run("0\n", In::File, Out::Full);
    EXPECT_EQ(o.err, testio::divide_message);
    EXPECT_EQ(o.status, 131);
}

}  // namespace
