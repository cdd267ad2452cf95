// Where a routine's text goes: a caller's buffer (cut, terminated, every
// byte counted), a stream (its failures and their errno kept), and standard
// output, whose failures the program hears of too.
#include "console/sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "process_run.h"
#include "stdio_capture.h"

namespace {

// The same pieces into every sink: 11 bytes in all, "%" among them as text.
void write_pieces(console::Sink &s) {
    s.write("a%d");
    s.write("", 0);
    s.write("bcdef", 5);
    s.put_line("gh");
}

std::string file_text(std::FILE *f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

// A buffer keeps what fits before its terminator and counts the rest; one of
// capacity 0 is never touched.  Nothing it holds is flushed anywhere.
TEST(Sink, BufferKeepsWhatFitsAndCountsTheRest) {
    struct Row {
        std::size_t cap;
        const char *kept;
    } rows[] = {
        {0, "#"}, {1, ""}, {4, "a%d"}, {11, "a%dbcdefgh"}, {12, "a%dbcdefgh\n"}, {40, "a%dbcdefgh\n"},
    };
    for (const Row &r : rows) {
        char buf[48];
        std::memset(buf, '#', sizeof buf);
        buf[sizeof buf - 1] = '\0';
        console::Sink s = console::Sink::buffer(buf, r.cap);
        write_pieces(s);
        // Capacity 0: the byte before the first is the test's own '#'.
        const auto kept = [&] { return r.cap == 0 ? std::string(buf, 1) : std::string(buf); };
        EXPECT_EQ(kept(), r.kept) << r.cap;
        EXPECT_TRUE(s.flush()) << r.cap;
        EXPECT_EQ(kept(), r.kept) << r.cap;
        EXPECT_EQ(s.length(), 11U) << r.cap;
        EXPECT_FALSE(s.failed()) << r.cap;
        EXPECT_EQ(s.file(), nullptr) << r.cap;
    }
}

TEST(Sink, StreamGetsEveryByte) {
    std::FILE *f = testio::temporary_file();
    ASSERT_NE(f, nullptr);
    console::Sink s = console::Sink::held_stream(f);
    write_pieces(s);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.file(), f);
    EXPECT_EQ(s.length(), 11U);
    EXPECT_FALSE(s.failed());
    EXPECT_EQ(s.error(), 0);
    EXPECT_EQ(file_text(f), "a%dbcdefgh\n");
    std::fclose(f);
}

#if !defined(_WIN32)  // no full device, no memory streams
// A stream that refuses bytes: the write or the flush that saw it is false,
// and the sink keeps the errno of the first failure, EIO where the C library
// left none.
TEST(Sink, StreamFailuresKeepTheirErrno) {
    char memory[4];
    struct Row {
        const char *why;
        std::FILE *stream;
        bool write_ok, flush_ok;
        int error;
    } rows[] = {
        {"a stream open for reading", std::fopen("/dev/null", "r"), false, true, EBADF},
        {"a full device, seen by the flush", std::fopen("/dev/full", "w"), true, false, ENOSPC},
        {"a short write without an errno", fmemopen(memory, sizeof memory, "w"), false, true, EIO},
    };
    for (const Row &r : rows) {
        if (r.stream == nullptr) GTEST_SKIP() << r.why;
    }
    std::setvbuf(rows[2].stream, nullptr, _IONBF, 0);
    for (const Row &r : rows) {
        console::Sink s = console::Sink::held_stream(r.stream);
        errno = 0;
        const bool written = s.write("abcdefgh", 8);
        const bool flushed = s.flush();
        EXPECT_EQ(written, r.write_ok) << r.why;
        EXPECT_EQ(flushed, r.flush_ok) << r.why;
        EXPECT_TRUE(s.failed()) << r.why;
        EXPECT_EQ(s.error(), r.error) << r.why;
        EXPECT_EQ(s.length(), 8U) << r.why;
        std::clearerr(r.stream);
        std::fclose(r.stream);
    }
}

// A held stream's bytes that fit its buffer are copied into it: a
// line-buffered or unbuffered stream still sends each line as it ends, and a
// small full buffer still gets every byte across its edges.
TEST(Sink, HeldStreamKeepsItsBuffering) {
    struct Row {
        const char *why;
        int mode;
        std::size_t size;
        const char *sent_before_flush;
    } rows[] = {
        {"line-buffered", _IOLBF, 64, "a%dbcdefgh\n"},
        {"unbuffered", _IONBF, 0, "a%dbcdefgh\n"},
        {"a full buffer of 4 bytes", _IOFBF, 4, nullptr},
    };
    for (const Row &r : rows) {
        char path[] = "/tmp/sink_test_XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0) << r.why;
        std::FILE *f = fdopen(fd, "w");
        ASSERT_NE(f, nullptr) << r.why;
        char buffer[64];
        std::setvbuf(f, r.mode == _IONBF ? nullptr : buffer, r.mode, r.size);
        const auto sent = [&] {
            std::string text;
            std::FILE *in = std::fopen(path, "r");
            for (int c; in != nullptr && (c = std::fgetc(in)) != EOF;) text += static_cast<char>(c);
            if (in != nullptr) std::fclose(in);
            return text;
        };
        console::Sink s = console::Sink::held_stream(f);
        for (int i = 0; i < 3; ++i) {
            write_pieces(s);
            if (r.sent_before_flush != nullptr) {
                std::string lines;
                for (int j = 0; j <= i; ++j) lines += r.sent_before_flush;
                EXPECT_EQ(sent(), lines) << r.why;
            }
        }
        EXPECT_TRUE(s.flush()) << r.why;
        EXPECT_EQ(sent(), "a%dbcdefgh\na%dbcdefgh\na%dbcdefgh\n") << r.why;
        EXPECT_EQ(s.length(), 33U) << r.why;
        EXPECT_FALSE(s.failed()) << r.why;
        std::fclose(f);
        std::remove(path);
    }
}

// Standard output as a sink, with or without its lock held: the bytes go
// through output.h, so a failure is the program's as well as the sink's.
TEST(Sink, StandardOutputFailureIsTheProgramsToo) {
    for (const bool held : {false, true}) {
        const testio::Outcome o = testio::run_forked([held] {
            const int full = open("/dev/full", O_WRONLY);
            if (full < 0) std::_Exit(77);
            dup2(full, 1);
            close(full);
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            console::Sink s = held ? console::Sink::held_stream(stdout) : console::Sink::standard_output();
            const bool written = s.write("hello\n", 6);
            std::fprintf(stderr, "%d %d %d %zu", written, s.error() == ENOSPC, console::output_error() == ENOSPC,
                         s.length());
            std::_Exit(0);
        });
        if (o.status == 77) GTEST_SKIP() << "no /dev/full";
        EXPECT_EQ(o.status, 0) << held;
        EXPECT_EQ(o.err, "0 1 1 6") << held;
    }
}
#endif

#if defined(__GLIBC__)  // a stream of the caller's own functions
// A stream whose first write takes nothing, and every later one all it is
// given; what it took, in `taken`.
std::FILE *failing_once(std::string &taken) {
    const cookie_io_functions_t once{
        nullptr,
        [](void *cookie, const char *bytes, std::size_t n) -> ssize_t {
            auto &text = *static_cast<std::string *>(cookie);
            if (text.empty()) {
                text = "|";  // the failure, once
                return 0;
            }
            text.append(bytes, n);
            return static_cast<ssize_t>(n);
        },
        nullptr, nullptr};
    std::FILE *f = fopencookie(&taken, "w", once);
    if (f != nullptr) std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

// A line whose text failed is a failed line, though its line feed went out.
TEST(Sink, LineWithAFailedTextFails) {
    std::string taken;
    std::FILE *f = failing_once(taken);
    ASSERT_NE(f, nullptr);
    console::Sink s = console::Sink::held_stream(f);
    errno = 0;
    EXPECT_FALSE(s.put_line("ab"));
    EXPECT_EQ(taken, "|\n");
    EXPECT_EQ(s.error(), EIO);
    EXPECT_EQ(s.length(), 3U);
    std::clearerr(f);
    std::fclose(f);
}

// The same for standard output, in a child process whose failure stays its own.
TEST(Sink, StandardLineWithAFailedTextFails) {
    const testio::Outcome o = testio::run_forked([] {
        std::string taken;
        std::FILE *f = failing_once(taken);
        if (f == nullptr) std::_Exit(77);
        stdout = f;
        const bool line = console::put_line("ab");
        std::fprintf(stderr, "%d %s", line, taken.c_str());
        std::_Exit(0);
    });
    if (o.status == 77) GTEST_SKIP() << "no stream of our own";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "0 |\n");
}
#endif

TEST(Sink, StandardOutputGetsEveryByte) {
    for (const bool held : {false, true}) {
        bool flushed = false;
        const std::string out = testio::capture_stdout([&] {
            console::Sink s = held ? console::Sink::held_stream(stdout) : console::Sink::standard_output();
            write_pieces(s);
            flushed = s.flush();
            EXPECT_EQ(s.file(), stdout);
            EXPECT_EQ(s.length(), 11U);
        });
        EXPECT_TRUE(flushed) << held;
        EXPECT_EQ(out, "a%dbcdefgh\n") << held;
    }
}

}  // namespace
