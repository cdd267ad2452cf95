// Test fixtures for code that talks to the process's standard streams:
// capture what a call writes to standard output, and put bytes behind
// standard input.  Both work on the real file descriptors, so stdio, write(2)
// and our own layer are all seen.
#pragma once

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <io.h>
#else
#include <stdio_ext.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace testio {

// The descriptor calls, as each platform names them.
#if defined(_WIN32)
inline int fd_dup(int fd) { return _dup(fd); }
inline int fd_dup2(int from, int to) { return _dup2(from, to); }
inline int fd_close(int fd) { return _close(fd); }
inline int fd_of(std::FILE *f) { return _fileno(f); }
// Flushing an input stream drops what it buffered, in Windows' C library.
inline void drop_buffered_input() { std::fflush(stdin); }
// tmpfile() names its files in the root folder from a count of its own, so
// test programs running side by side take each other's names.
inline std::FILE *temporary_file() {
    char dir[MAX_PATH + 1], path[MAX_PATH + 1];
    if (GetTempPathA(sizeof dir, dir) == 0 || GetTempFileNameA(dir, "tio", 0, path) == 0) return nullptr;
    return std::fopen(path, "w+bD");  // D: deleted when closed
}
#else
inline std::FILE *temporary_file() { return std::tmpfile(); }
inline int fd_dup(int fd) { return dup(fd); }
inline int fd_dup2(int from, int to) { return dup2(from, to); }
inline int fd_close(int fd) { return close(fd); }
inline int fd_of(std::FILE *f) { return fileno(f); }
inline void drop_buffered_input() { __fpurge(stdin); }
#endif

// Runs fn with standard output redirected to a temporary file and returns
// every byte it wrote.
template <class Fn>
std::string capture_stdout(Fn &&fn) {
    std::fflush(stdout);
    std::FILE *tmp = temporary_file();
    if (!tmp) std::abort();
    int saved = fd_dup(1);
    fd_dup2(fd_of(tmp), 1);
    std::forward<Fn>(fn)();
    std::fflush(stdout);
    fd_dup2(saved, 1);
    fd_close(saved);
    std::string out;
    std::rewind(tmp);
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, tmp)) > 0) out.append(chunk, n);
    std::fclose(tmp);
    return out;
}

// Puts `bytes` behind standard input (a temporary file, so end of input comes
// after them) until the object goes out of scope.
class StdinFeed {
public:
    explicit StdinFeed(const std::string &bytes) {
        tmp_ = temporary_file();
        if (!tmp_) std::abort();
        std::fwrite(bytes.data(), 1, bytes.size(), tmp_);
        std::fflush(tmp_);
        std::rewind(tmp_);
        saved_ = fd_dup(0);
        drop_buffered_input();  // what stdin buffered from the previous file
        fd_dup2(fd_of(tmp_), 0);
        std::clearerr(stdin);
    }
    ~StdinFeed() {
        drop_buffered_input();
        fd_dup2(saved_, 0);
        fd_close(saved_);
        std::clearerr(stdin);
        std::fclose(tmp_);
    }
    StdinFeed(const StdinFeed &) = delete;
    StdinFeed &operator=(const StdinFeed &) = delete;

private:
    std::FILE *tmp_ = nullptr;
    int saved_ = -1;
};

}  // namespace testio
