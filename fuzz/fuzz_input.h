// Helpers shared by the fuzz targets: taking typed pieces off the input, a
// buffer with guard bytes behind it, and a standard output whose bytes we can
// read back.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace fz {

// Reads the fuzz input front to back; past its end every read gives zeros.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : p_(data), end_(data + size) {}
    std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    template <class T>
    T raw() {
        T v{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto &b : bytes) b = byte();
        std::memcpy(&v, bytes, sizeof(T));
        return v;
    }
    // Up to max bytes, ending before the first zero byte (which is consumed).
    std::string text(std::size_t max) {
        std::string s;
        while (p_ < end_ && s.size() < max) {
            char c = static_cast<char>(*p_++);
            if (c == '\0') break;
            s += c;
        }
        return s;
    }
    std::string rest() {
        std::string s(reinterpret_cast<const char *>(p_), static_cast<std::size_t>(end_ - p_));
        p_ = end_;
        return s;
    }
    bool empty() const { return p_ >= end_; }

private:
    const std::uint8_t *p_;
    const std::uint8_t *end_;
};

[[noreturn]] inline void fail(const char *what, const std::string &detail = "") {
    std::fprintf(stderr, "\nFUZZ CHECK FAILED: %s\n%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

#define FZ_CHECK(cond, detail)                          \
    do {                                                \
        if (!(cond)) ::fz::fail(#cond, (detail));       \
    } while (0)

// A region of `size` bytes followed by guard bytes, all filled with a pattern
// first, so that a write past the region (or, with untouched(), into it)
// shows.
template <std::size_t Max>
struct Guarded {
    static constexpr std::size_t guard = 32;
    static constexpr unsigned char fill = 0xA5;
    alignas(16) unsigned char bytes[Max + guard];
    std::size_t size;
    explicit Guarded(std::size_t n) : size(n) { std::memset(bytes, fill, sizeof bytes); }
    char *data() { return reinterpret_cast<char *>(bytes); }
    bool guard_intact() const {
        for (std::size_t i = size; i < size + guard; ++i)
            if (bytes[i] != fill) return false;
        return true;
    }
    bool untouched_from(std::size_t from) const {
        for (std::size_t i = from; i < size + guard; ++i)
            if (bytes[i] != fill) return false;
        return true;
    }
};

// True when text holds a run of more than `digits` decimal digits.  A spec
// with a field width of millions prints megabytes per call, which would slow
// a target tenfold for one path; widths of up to 99999 still go past what
// StdoutPipe keeps.
inline bool holds_long_number(const std::string &text, std::size_t digits = 5) {
    std::size_t run = 0;
    for (char c : text) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run > digits) return true;
    }
    return false;
}

inline std::string printable(const std::string &s) {
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Standard output onto a pipe, read by a thread of its own so that a call
// printing more than the pipe holds does not block, and handed over per call.
// Only the first `kept` bytes of a call are stored.
class StdoutPipe {
public:
    static constexpr std::size_t kept = 1 << 16;
    StdoutPipe() {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        read_end_ = fds[0];
        fcntl(read_end_, F_SETFL, O_NONBLOCK);
        std::fflush(stdout);
        dup2(fds[1], 1);
        close(fds[1]);
        std::thread([this] { pump(); }).detach();
    }
    // What was written to fd 1 since the last call (the caller flushes first).
    std::string drain() {
        std::lock_guard<std::mutex> lock(mutex_);
        take();
        std::string out;
        out.swap(bytes_);
        return out;
    }

private:
    void take() {  // with the mutex held
        char chunk[4096];
        ssize_t n;
        while ((n = read(read_end_, chunk, sizeof chunk)) > 0)
            if (bytes_.size() < kept) bytes_.append(chunk, static_cast<std::size_t>(n));
    }
    void pump() {
        for (;;) {
            pollfd p{read_end_, POLLIN, 0};
            poll(&p, 1, -1);
            std::lock_guard<std::mutex> lock(mutex_);
            take();
        }
    }
    int read_end_ = -1;
    std::mutex mutex_;
    std::string bytes_;
};

}  // namespace fz
