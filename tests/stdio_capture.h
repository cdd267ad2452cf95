// Test fixtures for code that talks to the process's standard streams:
// capture what a call writes to standard output, and put bytes behind
// standard input.  Both work on the real file descriptors, so stdio, write(2)
// and our own layer are all seen.
#pragma once

#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace testio {

// Runs fn with standard output redirected to a temporary file and returns
// every byte it wrote.
template <class Fn>
std::string capture_stdout(Fn &&fn) {
    std::fflush(stdout);
    std::FILE *tmp = std::tmpfile();
    if (!tmp) std::abort();
    int saved = dup(1);
    dup2(fileno(tmp), 1);
    std::forward<Fn>(fn)();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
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
        tmp_ = std::tmpfile();
        if (!tmp_) std::abort();
        std::fwrite(bytes.data(), 1, bytes.size(), tmp_);
        std::fflush(tmp_);
        std::rewind(tmp_);
        saved_ = dup(0);
        __fpurge(stdin);  // drop what stdin buffered from the previous file
        dup2(fileno(tmp_), 0);
        std::clearerr(stdin);
    }
    ~StdinFeed() {
        __fpurge(stdin);
        dup2(saved_, 0);
        close(saved_);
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
