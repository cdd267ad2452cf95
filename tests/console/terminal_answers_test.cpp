#include "console/terminal.h"

#include <gtest/gtest.h>

#include "stdio_capture.h"

#if !defined(_WIN32)
#include <unistd.h>

#include <cstdlib>

#include "process_run.h"
#endif

namespace {

// A file is no terminal, on every platform.
TEST(TerminalAnswers, AFileIsNoTerminal) {
    bool answer = true;
    testio::capture_stdout([&] { answer = console::is_terminal(1); });
    EXPECT_FALSE(answer);
}

#if !defined(_WIN32)
// Until the answers are kept, each follows the stream to where it goes now.
TEST(TerminalAnswers, EachAnswerFollowsARedirectedStream) {
    testio::Outcome o = testio::run_forked([] {
        testio::Pty pty;
        const bool pipe_before = console::is_terminal(1);
        dup2(pty.slave(), 1);
        const bool pty_after = console::is_terminal(1);
        std::exit(!pipe_before && pty_after ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}

// Once kept, each stream's first answer stands; a stream not asked before
// is asked when it first is.
TEST(TerminalAnswers, KeptAnswersAreTheFirstForEachStream) {
    testio::Outcome o = testio::run_forked([] {
        console::keep_terminal_answers();
        testio::Pty pty;
        const bool pipe_first = console::is_terminal(1);
        dup2(pty.slave(), 1);
        dup2(pty.slave(), 0);
        const bool still_pipe = console::is_terminal(1);
        const bool input_first = console::is_terminal(0);
        const int input_now = dup(2);
        dup2(input_now, 0);  // standard error is a pipe here
        const bool input_kept = console::is_terminal(0);
        std::exit(!pipe_first && !still_pipe && input_first && input_kept ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}

// Only the standard streams' answers are kept: another descriptor, as a
// caller's own stream has, is asked each time, and a stream without one
// (-1) is no terminal.
TEST(TerminalAnswers, OtherDescriptorsAreAskedEachTime) {
    testio::Outcome o = testio::run_forked([] {
        console::keep_terminal_answers();
        testio::Pty pty;
        const int other = dup(pty.slave());
        const bool pty_first = console::is_terminal(other);
        dup2(2, other);  // standard error is a pipe here
        const bool pipe_now = console::is_terminal(other);
        const bool none = console::is_terminal(-1);
        std::exit(other > 2 && pty_first && !pipe_now && !none ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}
#endif

}  // namespace
