// Running code in another process and collecting everything it leaves: its
// standard output, its standard error and how it ended.  Used for code that
// ends the process (the floating-point stops) and for the program itself.
#pragma once

#if defined(_WIN32)
#include "process_run_windows.h"
#else

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "process_outcome.h"

extern char **environ;

namespace testio {

inline int status_of(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

// Milliseconds on a monotonic clock.
inline long long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Writes `input` to fd `in` (then closes it) while draining `out` and `err`
// to their ends, so that no side blocks on a full pipe.  With a `stop` time
// (on now_ms(), 0 for none) it gives up there; every fd is closed on return.
inline void exchange(int in, const std::string &input, int out, int err, Outcome &o,
                     long long stop = 0) {
    std::size_t sent = 0;
    if (input.empty()) { close(in); in = -1; }
    while ((out >= 0 || err >= 0 || in >= 0) && (stop == 0 || now_ms() < stop)) {
        pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
        if (poll(fds, 3, stop == 0 ? -1 : 100) < 0) {
            if (errno == EINTR) continue;
            std::abort();
        }
        std::string *sinks[2] = {&o.out, &o.err};
        int *ends[2] = {&out, &err};
        for (int k = 0; k < 2; ++k) {
            if (fds[k].revents == 0) continue;
            char chunk[4096];
            ssize_t n = read(*ends[k], chunk, sizeof chunk);
            if (n > 0) {
                sinks[k]->append(chunk, static_cast<std::size_t>(n));
            } else {
                close(*ends[k]);
                *ends[k] = -1;
            }
        }
        if (fds[2].revents != 0) {
            ssize_t n = (fds[2].revents & POLLOUT) != 0
                            ? write(in, input.data() + sent, input.size() - sent)
                            : -1;
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n <= 0 || sent == input.size()) {
                close(in);
                in = -1;
            }
        }
    }
    for (int fd : {in, out, err})
        if (fd >= 0) close(fd);
}

// The wait status of `pid` once it has ended; by the `stop` time (0: none)
// it is killed and -1 returned.
inline int wait_until(pid_t pid, long long stop) {
    int ws = 0;
    if (stop == 0) {
        waitpid(pid, &ws, 0);
        return ws;
    }
    while (waitpid(pid, &ws, WNOHANG) == 0) {
        if (now_ms() >= stop) {
            kill(pid, SIGKILL);
            waitpid(pid, &ws, 0);
            return -1;
        }
        timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return ws;
}

struct Pipes {
    int in[2], out[2], err[2];
    Pipes() {
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) std::abort();
    }
};

// The environment of this process with `changes` applied: "NAME=value" sets
// a variable, a bare "NAME" removes it.
inline std::vector<std::string> changed_environment(const std::vector<std::string> &changes) {
    auto name_of = [](const std::string &e) { return e.substr(0, e.find('=')); };
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        for (const std::string &c : changes) replaced = replaced || name_of(c) == name_of(*e);
        if (!replaced) env.emplace_back(*e);
    }
    for (const std::string &c : changes)
        if (c.find('=') != std::string::npos) env.push_back(c);
    return env;
}

// For Run::stdin_fd and Run::stdout_fd: no such descriptor at all.
inline constexpr int closed_fd = -2;

struct Run {
    std::vector<std::string> args;     // after the program name
    std::vector<std::string> env;      // changes, as for changed_environment()
    int stdin_fd = -1;                 // standard input from there (the input unused), or closed_fd
    int stdout_fd = -1;                // standard output there instead of a pipe, or closed_fd
    int deadline_ms = 0;               // when > 0, a run still going then is killed: status -2
    bool stderr_on_stdout = false;     // standard error where standard output goes, as "2>&1"
};

// Standard input, output and error of the child: from `how`, else the pipes.
inline void set_up_fds(posix_spawn_file_actions_t &actions, const Pipes &p, const Run &how) {
    struct Std {
        int chosen, pipe_end, fd;
    } stds[] = {{how.stdin_fd, p.in[0], 0},
                {how.stdout_fd, p.out[1], 1},
                {how.stderr_on_stdout ? how.stdout_fd : -1, how.stderr_on_stdout ? p.out[1] : p.err[1], 2}};
    for (const Std &s : stds) {
        if (s.chosen == closed_fd) posix_spawn_file_actions_addclose(&actions, s.fd);
        else posix_spawn_file_actions_adddup2(&actions, s.chosen >= 0 ? s.chosen : s.pipe_end, s.fd);
    }
    for (int fd : {p.in[0], p.in[1], p.out[0], p.out[1], p.err[0], p.err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    for (int fd : {how.stdin_fd, how.stdout_fd})
        if (fd > 2) posix_spawn_file_actions_addclose(&actions, fd);
}

#ifndef VANTREL_EMULATOR
#define VANTREL_EMULATOR ""
#endif

// The command that runs a program of the build's target: empty for a native
// build; in a cross build the emulator's words ("|" between them), which
// take the program's path and arguments after them.
inline std::vector<std::string> emulator_words() {
    std::vector<std::string> words;
    const std::string all = VANTREL_EMULATOR;
    for (std::size_t from = 0; from < all.size();) {
        std::size_t to = all.find('|', from);
        if (to == std::string::npos) to = all.size();
        words.push_back(all.substr(from, to - from));
        from = to + 1;
    }
    return words;
}

// Runs the program at `path` (through the target's emulator, if any) with
// `input` behind its standard input (a pipe), with SIGPIPE and SIGCHLD at
// their default actions and no signal blocked, whatever ours are.
inline Outcome run_program(const char *path, const std::string &input, const Run &how = {}) {
    std::vector<std::string> env = changed_environment(how.env);
    std::vector<char *> envp;
    for (std::string &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = emulator_words();
    args.emplace_back(path);
    args.insert(args.end(), how.args.begin(), how.args.end());
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Pipes p;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    set_up_fds(actions, p, how);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGCHLD);
    posix_spawnattr_setsigdefault(&attr, &signals);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(p.in[0]);
    close(p.out[1]);
    close(p.err[1]);
    Outcome o;
    if (rc != 0) {
        close(p.in[1]);
        close(p.out[0]);
        close(p.err[0]);
        return o;
    }
    signal(SIGPIPE, SIG_IGN);  // the program may end before reading all input
    long long stop = how.deadline_ms > 0 ? now_ms() + how.deadline_ms : 0;
    exchange(p.in[1], how.stdin_fd == -1 ? input : "", p.out[0], p.err[0], o, stop);
    int ws = wait_until(pid, stop);
    o.status = ws == -1 ? -2 : status_of(ws);
    return o;
}

// Runs fn in a child process with its standard output and error captured;
// the child exits with 0 if fn returns.
template <class Fn>
Outcome run_forked(Fn &&fn) {
    std::fflush(nullptr);  // or the child would write the parent's buffered text again
    Pipes p;
    pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        dup2(p.in[0], 0);
        dup2(p.out[1], 1);
        dup2(p.err[1], 2);
        for (int fd : {p.in[0], p.in[1], p.out[0], p.out[1], p.err[0], p.err[1]}) close(fd);
        std::forward<Fn>(fn)();
        std::exit(0);
    }
    close(p.in[0]);
    close(p.out[1]);
    close(p.err[1]);
    Outcome o;
    exchange(p.in[1], "", p.out[0], p.err[0], o);
    int ws = 0;
    waitpid(pid, &ws, 0);
    o.status = status_of(ws);
    return o;
}

// A pseudo-terminal whose slave side passes bytes through unchanged (raw
// mode), for code that acts only when it writes to a terminal.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) std::abort();
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        if (slave_ >= 0) close(slave_);
        close(master_);
    }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    int slave() const { return slave_; }
    // Input in lines, as a keyboard gives it: Ctrl-D at the start of a line
    // ends the input.  Still nothing is echoed.
    void take_lines() const {
        termios t{};
        tcgetattr(slave_, &t);
        t.c_lflag |= ICANON;
        t.c_cc[VEOF] = '\x04';
        tcsetattr(slave_, TCSANOW, &t);
    }
    // Bytes the slave side reads as typed input.
    bool type(const std::string &text) const {
        return write(master_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Everything written to the slave side so far.
    std::string drain() {
        std::string text;
        char chunk[4096];
        ssize_t n;
        while ((n = read(master_, chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<std::size_t>(n));
        return text;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

}  // namespace testio

#endif
