// Standard input and output in the program's own buffers behave as the C
// library's own would: line by line to a terminal, in whole buffers
// elsewhere.  Each case sets the streams up once, so each runs in a child.
#include "console/stream_buffers.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/line_input.h"
#include "process_run.h"

namespace {

// What the read side of a pipe or a pseudo-terminal holds now.
std::string waiting(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string text;
    char chunk[256];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

TEST(StreamBuffers, OutputToATerminalGoesOutLineByLine) {
    testio::Outcome o = testio::run_forked([] {
        testio::Pty pty;
        dup2(pty.slave(), 1);
        console::use_own_stream_buffers();
        std::fputs("one\ntw", stdout);
        const bool line_out = pty.drain() == "one\n";
        std::fflush(stdout);
        const bool rest_out = pty.drain() == "tw";
        std::exit(line_out && rest_out ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}

TEST(StreamBuffers, OutputElsewhereWaitsForAFlush) {
    testio::Outcome o = testio::run_forked([] {
        int p[2];
        if (pipe(p) != 0) std::exit(2);
        dup2(p[1], 1);
        console::use_own_stream_buffers();
        std::fputs("one\ntwo\n", stdout);
        const bool held = waiting(p[0]).empty();
        std::fflush(stdout);
        const bool out = waiting(p[0]) == "one\ntwo\n";
        std::exit(held && out ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}

// Lines longer than the buffer come through whole.
TEST(StreamBuffers, InputComesThroughTheBuffer) {
    const std::string long_line(3 * BUFSIZ + 7, 'x');
    testio::Outcome o = testio::run_forked([&] {
        int p[2];
        if (pipe(p) != 0) std::exit(2);
        const std::string input = "first\n" + long_line + "\nlast";
        if (fcntl(p[1], F_SETPIPE_SZ, 4 * BUFSIZ + 64) < 0 ||
            write(p[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
            std::exit(2);
        close(p[1]);
        dup2(p[0], 0);
        console::use_own_stream_buffers();
        char line[4 * BUFSIZ];
        bool ok = console::read_line(line, sizeof line) == 5 && std::string(line) == "first";
        ok = ok && console::read_line(line, sizeof line) == static_cast<long>(long_line.size()) &&
             std::string(line) == long_line;
        ok = ok && console::read_line(line, sizeof line) == 4 && std::string(line) == "last";
        ok = ok && console::read_line(line, sizeof line) == -1;
        std::exit(ok ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}

#if defined(__GLIBC__)
// With both streams on a terminal, reading input first writes out the
// prompt that waits in the output's line buffer, as the C library does with
// its own buffers.
TEST(StreamBuffers, ReadingATerminalWritesOutThePromptFirst) {
    testio::Outcome o = testio::run_forked([] {
        testio::Pty screen, keyboard;
        dup2(screen.slave(), 1);
        dup2(keyboard.slave(), 0);
        if (!keyboard.type("y\n")) std::exit(2);
        console::use_own_stream_buffers();
        std::fputs("Continue? ", stdout);
        const bool held = screen.drain().empty();
        const int c = std::getc(stdin);
        const bool prompt_out = screen.drain() == "Continue? ";
        std::exit(held && c == 'y' && prompt_out ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}
#endif

}  // namespace
#endif
