// The formatted print to standard output, where what a refused format or a
// failed write does can only be seen from another process: a width that
// never ends, or a standard output that cannot be written.
#include "engines/format.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "process_run.h"

namespace {

// What `print` returns, on standard error.
void report(int result) { std::fprintf(stderr, "%d", result); }

// A "*" width of INT_MIN has no positive counterpart: the print stops there,
// after the text before it, rather than pad without end.  A print that did
// would be stopped by the size limit set on its output file.
TEST(PrintOutcome, StarWidthOfIntMinEndsThePrint) {
    const testio::Outcome o = testio::run_forked([] {
        std::FILE *out = std::tmpfile();
        if (out == nullptr) std::_Exit(77);
        const int pipe_out = dup(1);
        dup2(fileno(out), 1);
        const rlimit limit{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        const volatile int width = INT_MIN;  // unknown to the compiler's checks
        const int n = engines::print("a%*db", width, 1);
        std::fflush(stdout);
        report(n);
        char text[64] = {};
        const ssize_t got = pread(fileno(out), text, sizeof text - 1, 0);
        if (got > 0 && write(pipe_out, text, static_cast<std::size_t>(got)) != got) std::_Exit(1);
        std::_Exit(0);
    });
    if (o.status == 77) GTEST_SKIP() << "no temporary file";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "a");
    EXPECT_EQ(o.err, "-1");
}

// A write to standard output that fails makes the print's result -1, even
// when the text was whole and supported.
TEST(PrintOutcome, FailedWriteReturnsMinusOne) {
    const testio::Outcome o = testio::run_forked([] {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0) std::_Exit(77);
        dup2(full, 1);
        close(full);
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        const int first = engines::print("hello\n");
        const int second = engines::print("%s %d\n", "x", 5);
        report(first);
        std::fprintf(stderr, " ");
        report(second);
        std::_Exit(0);
    });
    if (o.status == 77) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "-1 -1");
}

}  // namespace
