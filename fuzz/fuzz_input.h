// Helpers shared by the fuzz targets: taking typed pieces off the input, a
// buffer with guard bytes behind it, and a standard output whose bytes we can
// read back.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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
    // One of n choices (n from 1 to 256).
    unsigned pick(unsigned n) { return byte() % n; }

    // Values built from a few bytes, so that a mutation of one byte moves
    // the value within a class the formatter treats alike or to a class it
    // treats apart: zeros, boundaries, powers of ten, ties, specials.
    template <class T>
    T integer() {
        using Limits = std::numeric_limits<T>;
        switch (pick(8)) {
        case 0: return static_cast<T>(static_cast<std::int8_t>(byte()));
        case 1: {  // the ends of every width, and one step inside
            static constexpr std::int64_t ends[] = {0, 1, -1, 127, -128, 255, 32767, -32768, 65535,
                                                    INT32_MAX, INT32_MIN, UINT32_MAX};
            auto v = static_cast<std::uint64_t>(ends[pick(sizeof ends / sizeof ends[0])]);
            switch (pick(4)) {
            case 0: return static_cast<T>(v - 1);
            case 1: return static_cast<T>(v + 1);
            default: return static_cast<T>(v);
            }
        }
        case 2: {
            switch (pick(3)) {
            case 0: return Limits::max();
            case 1: return Limits::min();
            default: return static_cast<T>(Limits::max() - pick(3));
            }
        }
        case 3: {  // 10^k plus or minus a small step: the digit counts
            constexpr int most = Limits::digits10;
            std::uint64_t v = 1;
            for (int k = static_cast<int>(pick(static_cast<unsigned>(most) + 1)); k > 0; --k) v *= 10;
            auto step = static_cast<std::int64_t>(static_cast<std::int8_t>(byte()));
            std::uint64_t t = v + static_cast<std::uint64_t>(step);
            return static_cast<T>((byte() & 1) ? 0 - t : t);
        }
        default: return raw<T>();
        }
    }

    // Decimal digits from the input, `count` of them, as a text.
    std::string digits(unsigned count) {
        std::string s;
        for (unsigned i = 0; i < count; ++i) s += static_cast<char>('0' + byte() % 10);
        return s;
    }

    // A decimal text d.ddd...e[+-]x with up to 24 digits: the nearest value to
    // it is a value whose digits end wherever the input says (ties of the
    // rounding to 16 digits and to a precision among them).
    std::string decimal_text(int least_exponent, int exponent_span) {
        std::string s = (byte() & 1) ? "-" : "";
        unsigned count = 1 + pick(24);
        std::string d = digits(count);
        if (byte() & 1) d.back() = '5';  // a tie at the last digit
        s += d.substr(0, 1) + "." + d.substr(1);
        int exponent = least_exponent + static_cast<int>(raw<std::uint16_t>() % static_cast<unsigned>(exponent_span));
        return s + "e" + std::to_string(exponent);
    }

    double floating() {
        switch (pick(10)) {
        case 0: return raw<double>();
        case 1: {
            static constexpr double specials[] = {
                0.0, -0.0, 1.0, -1.0, 0.5, 1e-9, 9.5, 99.5, 999.5, 999.9995, 1e7, 1e16, 1e17,
                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                -std::numeric_limits<double>::denorm_min()};
            return nudged(specials[pick(sizeof specials / sizeof specials[0])]);
        }
        case 2: {  // an integer times a power of two: exact binary fractions and ties
            auto m = raw<std::int64_t>() >> pick(64);
            return std::ldexp(static_cast<double>(m), static_cast<int>(pick(90)) - 70);
        }
        case 3: {  // near a power of ten
            int k = static_cast<int>(pick(256)) * 5 / 2 - 323;
            return nudged(std::strtod(("1e" + std::to_string(k)).c_str(), nullptr)) * ((byte() & 1) ? -1 : 1);
        }
        case 4: {  // a mantissa with few bits set, at any binade
            std::uint64_t bits = (std::uint64_t{1} << pick(52)) | (std::uint64_t{1} << pick(52));
            if (byte() & 1) bits = ~bits;
            bits &= (std::uint64_t{1} << 52) - 1;
            bits |= static_cast<std::uint64_t>(raw<std::uint16_t>() % 2047) << 52;
            if (byte() & 1) bits |= std::uint64_t{1} << 63;
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        }
        case 5: {  // subnormal
            auto bits = raw<std::uint64_t>() & ((std::uint64_t{1} << 52) - 1);
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return (byte() & 1) ? -v : v;
        }
        case 6:  // small integers and their halves
            return static_cast<double>(static_cast<std::int16_t>(raw<std::uint16_t>())) / (1 << pick(4));
        default: return nudged(std::strtod(decimal_text(-330, 650).c_str(), nullptr));
        }
    }

    // A long double with a valid x87 pattern (the integer bit agrees with
    // the exponent).  Seven in eight lie within about the range of a double:
    // the digits of the far ones are slow to compute, here and in the
    // formatter.
    long double long_floating() {
        switch (pick(8)) {
        case 0: case 1: return floating();
        case 2: return std::strtold(decimal_text(-4950, 9880).c_str(), nullptr);
        case 3: case 4: return std::strtold(decimal_text(-330, 650).c_str(), nullptr);
        default: {
            auto fraction = raw<std::uint64_t>();
            auto top = raw<std::uint16_t>();
            const bool negative = (top & 0x8000) != 0;
            long double v = 0;
            if ((top & 0x7fff) == 0x7fff) {  // an infinity or a quiet NaN
                v = (fraction & 1) ? std::numeric_limits<long double>::infinity()
                                   : std::numeric_limits<long double>::quiet_NaN();
            } else if ((top & 0x7fff) == 0) {  // subnormal: integer bit clear
                v = std::ldexp(static_cast<long double>(fraction & ~(std::uint64_t{1} << 63)), -16382 - 63);
            } else {
                int exponent = static_cast<int>(top & 0x7fff) - 16383 - 63;
                if ((top & 0x6000) != 0x6000) exponent = static_cast<int>(top & 0x1fff) % 2200 - 1100 - 63;
                v = std::ldexp(static_cast<long double>(fraction | (std::uint64_t{1} << 63)), exponent);
            }
            return negative ? -v : v;
        }
        }
    }

private:
    // v, or a few units in the last place away from it.
    double nudged(double v) {
        unsigned step = pick(8);
        if (step >= 3 || !std::isfinite(v)) return v;
        double toward = (byte() & 1) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        for (unsigned i = 0; i <= step; ++i) v = std::nextafter(v, toward);
        return v;
    }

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
