// Standard output and standard error as output.h presents them, including a
// standard output that cannot be written.
#include "console/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "process_run.h"
#include "stdio_capture.h"

namespace {

// These run first: output_failed() stays true once a write has failed.
TEST(Output, WritesReachStandardOutput) {
    bool ok_line = false, ok_write = false, ok_empty = false;
    std::string out = testio::capture_stdout([&] {
        ok_write = console::write_out("a%db", 4);
        ok_empty = console::write_out("", 0);
        ok_line = console::put_line(" 50% %s");  // the text is not a format
        console::put_line("");
    });
    EXPECT_EQ(out, "a%db 50% %s\n\n");
    EXPECT_TRUE(ok_write);
    EXPECT_TRUE(ok_empty);
    EXPECT_TRUE(ok_line);
    EXPECT_TRUE(console::flush_output());
    EXPECT_FALSE(console::output_failed());
    EXPECT_EQ(console::output_error(), 0);
}

// Standard error is written at once: the bytes are in the file before any
// flush of ours.
TEST(Output, StandardErrorIsUnbuffered) {
    std::fflush(stderr);
    std::FILE *tmp = std::tmpfile();
    ASSERT_NE(tmp, nullptr);
    int saved = dup(2);
    dup2(fileno(tmp), 2);
    bool ok = console::write_err("Floating point: stop\n", 21);
    off_t size = lseek(fileno(tmp), 0, SEEK_END);
    dup2(saved, 2);
    close(saved);
    std::fclose(tmp);
    EXPECT_TRUE(ok);
    EXPECT_EQ(size, 21);
}

#if defined(__GLIBC__)  // a stream of the caller's own functions
// A stream whose writer takes no byte and sets no errno; null if none can be made.
std::FILE *refusing_stream() {
    const cookie_io_functions_t refuses{
        nullptr, [](void *, const char *, std::size_t) -> ssize_t { return 0; }, nullptr, nullptr};
    return fopencookie(nullptr, "w", refuses);
}
#endif

#if defined(__GLIBC__)  // a stream of the caller's own functions
// A write to standard output that fails without an errno from the C library
// is reported as EIO, so the program's message still names a reason.  Before
// the tests that make this process's standard output fail for good.
TEST(Output, FailureWithoutErrnoIsEio) {
    testio::Outcome o = testio::run_forked([] {
        std::FILE *silent = refusing_stream();
        if (silent == nullptr) std::_Exit(77);
        std::setvbuf(silent, nullptr, _IONBF, 0);
        stdout = silent;
        errno = 0;
        const bool written = console::put_line("x");
        std::fprintf(stderr, "%d %s", written, console::output_error() == EIO ? "EIO" : "other");
        std::_Exit(0);
    });
    if (o.status == 77) GTEST_SKIP() << "no stream of our own";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "0 EIO");
}
#endif

#if defined(__GLIBC__)  // a stream of the caller's own functions
// A standard error that holds its bytes and then cannot send them: write_err()
// and flush_output() both say so, and standard output is not taken for
// failed.  The child's only report is its exit status.
TEST(Output, FailedFlushOfStandardErrorIsReported) {
    testio::Outcome o = testio::run_forked([] {
        std::FILE *held = refusing_stream();
        if (held == nullptr) std::_Exit(77);
        std::setvbuf(held, nullptr, _IOFBF, 256);
        stderr = held;
        std::fputs("y", stderr);  // held, for flush_output() to send
        const bool flushed = console::flush_output();
        const bool written = console::write_err("x", 1);
        std::_Exit((written ? 1 : 0) | (flushed ? 2 : 0) | (console::output_failed() ? 4 : 0));
    });
    if (o.status == 77) GTEST_SKIP() << "no stream of our own";
    EXPECT_EQ(o.status, 0);
}
#endif

// A full device: the failure is seen by the write that overflows stdio's
// buffer or by the flush, and output_failed() remembers it.
TEST(Output, FailedStandardOutputIsReported) {
    int full = open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    std::fflush(stdout);
    int saved = dup(1);
    dup2(full, 1);
    close(full);

    bool small_write = console::write_out("x", 1);  // may only reach stdio's buffer
    bool flushed = console::flush_output();
    std::string big(1 << 16, 'y');  // larger than any stdio buffer
    bool big_write = console::write_out(big.data(), big.size());
    bool failed = console::output_failed();
    int error = console::output_error();

    std::clearerr(stdout);
    std::fflush(stdout);
    std::clearerr(stdout);
    dup2(saved, 1);
    close(saved);

    (void)small_write;
    EXPECT_FALSE(flushed);
    EXPECT_FALSE(big_write);
    EXPECT_TRUE(failed);
    EXPECT_EQ(error, ENOSPC);  // the reason, for the caller's message
    EXPECT_TRUE(console::output_failed());  // it stays failed
}

#if !defined(_WIN32)  // no full device, no signal of a lost reader
// A full device, then a reader that went away: the error reported is the
// first one, which is the one that lost output.  In a child process, so that
// this file's other tests keep a working standard output.
TEST(Output, KeepsTheFirstFailure) {
    testio::Outcome o = testio::run_forked([] {
        int full = open("/dev/full", O_WRONLY);
        int ends[2];
        if (full < 0 || pipe(ends) != 0) std::_Exit(77);
        dup2(full, 1);
        close(full);
        console::write_out("x", 1);
        bool full_flushed = console::flush_output();
        close(ends[0]);
        signal(SIGPIPE, SIG_IGN);
        dup2(ends[1], 1);
        close(ends[1]);
        std::clearerr(stdout);
        console::write_out("y", 1);
        bool closed_flushed = console::flush_output();
        int error = console::output_error();
        const char *name = error == ENOSPC ? "ENOSPC" : error == EPIPE ? "EPIPE" : "other";
        std::fprintf(stderr, "%d %d %s", full_flushed, closed_flushed, name);
        std::_Exit(0);
    });
    if (o.status == 77) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(o.err, "0 0 ENOSPC");  // both flushes failed; the first reason stays
}

// Standard error that cannot be written: write_err() says so, and standard
// output still goes where it goes.
TEST(Output, FailedStandardErrorIsReported) {
    testio::Outcome o = testio::run_forked([] {
        int full = open("/dev/full", O_WRONLY);
        if (full < 0) std::_Exit(77);
        dup2(full, 2);
        close(full);
        const bool written = console::write_err("x", 1);
        console::write_out("y", 1);
        console::flush_output();
        std::_Exit(written ? 1 : 0);
    });
    if (o.status == 77) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "y");
}
#endif

}  // namespace
