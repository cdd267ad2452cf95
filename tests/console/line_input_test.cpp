#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/line_input.h"
#include "console/output.h"
#include "process_run.h"
#include "stdio_capture.h"

namespace {

constexpr char canary = '#';
constexpr std::size_t slack = 8;  // canary bytes kept after the capacity

struct Read {
    long length;
    std::string stored;  // what precedes the terminator
};

struct Feed {
    std::string input;
    std::size_t cap;
    std::vector<Read> reads;  // in order; the feed is exhausted after them
};

std::string line(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// Reads the feed line by line into a canary-filled buffer, checking each
// result, the stored bytes and their terminator, and that nothing lands at or
// after the capacity; end of input must follow the last expected line.
void check(const Feed &f) {
    testio::StdinFeed feed(f.input);
    std::vector<Read> reads = f.reads;
    reads.push_back({-1, ""});
    for (std::size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i + 1));
        std::string buf(f.cap + slack, canary);
        long n = console::read_line(buf.data(), f.cap);
        EXPECT_EQ(n, reads[i].length);
        if (f.cap > 0) {
            std::string stored = reads[i].stored + '\0';
            EXPECT_EQ(buf.substr(0, stored.size()), stored);
        }
        EXPECT_EQ(buf.substr(f.cap), std::string(slack, canary));
    }
}

TEST(ReadLine, LengthsAroundTheCapacity) {
    // 40 is the answer line of the value prompter: 39 characters and the terminator.
    const Feed feeds[] = {
        {"\nnext\n", 40, {{0, ""}, {4, "next"}}},
        {line(38) + "\nnext\n", 40, {{38, line(38)}, {4, "next"}}},
        {line(39) + "\nnext\n", 40, {{39, line(39)}, {4, "next"}}},
        {line(40) + "\nnext\n", 40, {{40, line(39)}, {4, "next"}}},
        {line(200) + "\nnext\n", 40, {{200, line(39)}, {4, "next"}}},
        {line(5000) + "\nnext\n", 40, {{5000, line(39)}, {4, "next"}}},  // past stdio's buffer
    };
    for (const Feed &f : feeds) {
        SCOPED_TRACE("input of " + std::to_string(f.input.size()) + " bytes");
        check(f);
    }
}

TEST(ReadLine, LineEndsAndBytes) {
    using namespace std::string_literals;
    const Feed feeds[] = {
        {"abc\r\nxyz\r\n", 40, {{3, "abc"}, {3, "xyz"}}},          // CR LF line ends
        {"\r\n\r\n", 40, {{0, ""}, {0, ""}}},
        {line(38) + "\r\nnext\n", 40, {{38, line(38)}, {4, "next"}}},  // its CR was stored, then cut
        {line(39) + "\r\nnext\n", 40, {{39, line(39)}, {4, "next"}}},
        {line(45) + "\r\nnext\n", 40, {{45, line(39)}, {4, "next"}}},
        {"a\rb\n", 40, {{3, "a\rb"}}},                              // a CR inside a line stays
        {"a\r\r\n", 40, {{2, "a\r"}}},                              // only the one before LF goes
        {"last\r", 40, {{5, "last\r"}}},                            // no LF, so the CR stays
        {"a\0b\n"s, 40, {{3, "a\0b"s}}},                            // NUL stored and counted
        {"\xc3\xa9\xff\x80\n", 40, {{4, "\xc3\xa9\xff\x80"}}},     // bytes above 127
        {"3.5\nlast", 40, {{3, "3.5"}, {4, "last"}}},               // no final newline
        {"", 40, {}},                                               // end of input at once
        {"\n", 40, {{0, ""}}},
    };
    for (const Feed &f : feeds) {
        SCOPED_TRACE(testing::PrintToString(f.input));
        check(f);
    }
}

TEST(ReadLine, TinyCapacities) {
    const Feed feeds[] = {
        {"hello\nworld\n", 1, {{5, ""}, {5, ""}}},
        {"hello\nworld\n", 2, {{5, "h"}, {5, "w"}}},
        {"hello\nworld\n", 0, {{5, ""}, {5, ""}}},  // nothing written at all
        {"", 0, {}},
    };
    for (const Feed &f : feeds) {
        SCOPED_TRACE("cap " + std::to_string(f.cap));
        check(f);
    }
}

// Other readers of standard input go through the same stdio stream and see
// exactly what read_line left.
TEST(ReadLine, SharesTheStdinStream) {
    testio::StdinFeed feed(line(100) + "\nsecond\nthird\n");
    char buf[40];
    EXPECT_EQ(console::read_line(buf, sizeof buf), 100);
    char other[16];
    ASSERT_NE(std::fgets(other, sizeof other, stdin), nullptr);
    EXPECT_STREQ(other, "second\n");
    EXPECT_EQ(console::read_line(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "third");
    EXPECT_EQ(std::getc(stdin), EOF);
}

TEST(ReadLine, EndOfInputStaysEnded) {
    testio::StdinFeed feed("only");
    char buf[40];
    EXPECT_EQ(console::read_line(buf, sizeof buf), 4);
    for (int i = 0; i < 3; ++i) {
        std::memset(buf, canary, sizeof buf);
        EXPECT_EQ(console::read_line(buf, sizeof buf), -1);
        EXPECT_EQ(buf[0], '\0');
    }
}

#if !defined(_WIN32)  // a Windows program sees a console, not a terminal
// A terminal echoes Enter but nothing for an end of input (Ctrl-D), so the
// reader ends the prompt's line itself, but only where both standard input
// and standard output are terminals: a pipe or a file on either side gets
// exactly what was printed.
TEST(ReadLine, EndOfInputEndsTheLineOnlyBetweenTerminals) {
    struct Case {
        bool keyboard, screen;  // standard input, standard output a terminal
        const char *written;
        bool into_buffer = false;  // the echo goes to a caller's buffer, not standard output
    } cases[] = {
        {true, true, "\n"},
        {true, false, ""},
        {false, true, ""},
        {false, false, ""},
        {true, true, "", true},
    };
    for (const Case &c : cases) {
        testio::Pty keyboard, screen;
        keyboard.take_lines();
        ASSERT_TRUE(keyboard.type("\x04"));
        // Standard input and output are pipes in the child unless a terminal
        // takes their place; its input pipe holds nothing.
        const testio::Outcome o = testio::run_forked([&] {
            if (c.keyboard) dup2(keyboard.slave(), 0);
            if (c.screen) dup2(screen.slave(), 1);
            char buf[40], echoed[8];
            console::Sink into = console::Sink::buffer(echoed, sizeof echoed);
            int error = 0;
            const long n = c.into_buffer ? console::read_line(stdin, into, buf, sizeof buf, &error)
                                         : console::read_line(buf, sizeof buf);
            console::flush_output();
            std::fprintf(stderr, "%ld %zu", n, into.length());
        });
        const std::string written = c.screen ? screen.drain() : o.out;
        EXPECT_EQ(o.err, "-1 0") << c.keyboard << c.screen;
        EXPECT_EQ(written, c.written) << "keyboard " << c.keyboard << ", screen " << c.screen;
    }
}
#endif

#if !defined(_WIN32)
// A stream in memory has no descriptor, so it is no terminal: a line it
// ends at end of input gets no line feed, even on a screen.
TEST(ReadLine, InputFromMemoryIsNoTerminal) {
    testio::Pty screen;
    const testio::Outcome o = testio::run_forked([&] {
        dup2(screen.slave(), 1);
        char text[] = "x";
        std::FILE *in = fmemopen(text, 1, "r");
        if (in == nullptr) std::_Exit(77);
        console::Sink echo = console::Sink::standard_output(true);
        char buf[8];
        int error = 0;
        const long n = console::read_line(in, echo, buf, sizeof buf, &error);
        console::flush_output();
        std::fprintf(stderr, "%ld %s %d", n, buf, error);
    });
    if (o.status == 77) GTEST_SKIP() << "no memory stream";
    EXPECT_EQ(o.err, "1 x 0");
    EXPECT_EQ(screen.drain(), "");
}
#endif

#if defined(__GLIBC__)  // a stream of the caller's own functions
// A read that fails ends the line as end of input does, and tells why: its
// errno, or EIO where the stream's functions left none.  A read that does
// not fail leaves the caller's errno alone.
TEST(ReadLine, FailedReadsTellWhy) {
    const cookie_io_functions_t silent_failure{
        [](void *, char *, std::size_t) -> ssize_t { return -1; }, nullptr, nullptr, nullptr};
    struct Row {
        const char *why;
        std::FILE *in;
        long length;
        int error;
    } rows[] = {
        {"a stream open for writing", std::fopen("/dev/null", "w"), -1, EBADF},
        {"a read that sets no errno", fopencookie(nullptr, "r", silent_failure), -1, EIO},
        {"an empty stream", std::fopen("/dev/null", "r"), -1, 0},
    };
    for (const Row &r : rows) {
        ASSERT_NE(r.in, nullptr) << r.why;
        char buf[8], echoed[8];
        std::memset(buf, canary, sizeof buf);
        console::Sink echo = console::Sink::buffer(echoed, sizeof echoed);
        int error = -1;
        errno = ERANGE;  // the caller's
        const long n = console::read_line(r.in, echo, buf, sizeof buf, &error);
        const int errno_after = errno;
        EXPECT_EQ(n, r.length) << r.why;
        EXPECT_EQ(error, r.error) << r.why;
        if (r.error == 0) {
            EXPECT_EQ(errno_after, ERANGE) << r.why;
        }
        EXPECT_EQ(buf[0], '\0') << r.why;
        EXPECT_EQ(echo.length(), 0U) << r.why;
        std::fclose(r.in);
    }
}
#endif

}  // namespace
