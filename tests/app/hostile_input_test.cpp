// The program run with what an operator's script or a broken pipeline may
// hand it: stray bytes and endless lines on standard input, no standard input
// at all, and a standard output that cannot be written.  Every run must end on
// its own, with the outcome the dialogue defines; output that was lost must
// not end with status 0.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialogue_text.h"
#include "process_run.h"
#include "stop_messages.h"

namespace {

using testio::dialogue;
using testio::Outcome;

// Diameter 2 with the offset 0.1 (the defaults) and with -0.1.
const std::string default_run = dialogue + testio::default_lines;
const std::string negative_run =
    dialogue + testio::line(1, "-0.10000000", "0.00501256", "0.10012555") + testio::default_tail;

enum class In { File, Closed, Directory, Null };
enum class Out { Pipe, Full, ClosedPipe, Closed };

// A run must be over well within this, sanitizers included.
constexpr int deadline_ms = 60000;

// A descriptor that reads as `in` says; closed_fd for none.
int input_fd(In in, const std::string &input) {
    switch (in) {
    case In::Closed: return testio::closed_fd;
    case In::Directory: return open("/", O_RDONLY);
    case In::Null: return open("/dev/null", O_RDONLY);
    case In::File: break;
    }
    int fd = memfd_create("stdin", 0);
    if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        std::abort();
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// A descriptor that takes writes as `out` says; -1 for the usual pipe.
int output_fd(Out out) {
    int ends[2];
    switch (out) {
    case Out::Pipe: return -1;
    case Out::Full: return open("/dev/full", O_WRONLY);
    case Out::Closed: return testio::closed_fd;
    case Out::ClosedPipe: break;
    }
    if (pipe(ends) != 0) std::abort();
    close(ends[0]);
    return ends[1];
}

// Runs vantrel with `input` as its standard input (a memory file, so end of
// input follows it and nothing blocks on a writer) and standard output as
// `out` says.  A run that outlives the deadline is killed and reported with
// status -2.
Outcome run(const std::string &input, In in = In::File, Out out = Out::Pipe) {
    testio::Run how;
    how.stdin_fd = input_fd(in, input);
    how.stdout_fd = output_fd(out);
    how.deadline_ms = deadline_ms;
    Outcome o = testio::run_program(VANTREL_PATH, input, how);
    for (int fd : {how.stdin_fd, how.stdout_fd})
        if (fd > 2) close(fd);
    return o;
}

std::string bytes_0_to_255() {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

const std::string megabyte(1 << 20, 'x');

struct Row {
    const char *why;
    std::string input;
    const std::string &expected;
};

// Standard input as it may arrive.  An answer is what its line starts with up
// to the first NUL byte; whatever does not start with a number, and a line
// too long for the answer buffer, leaves the default.
const Row rows[] = {
    {"NUL after the number ends it", std::string("2\0\n-0.1\0 9\n", 12), negative_run},
    {"NUL first: an empty answer", std::string("\0 5\n\0-0.1\n", 10), default_run},
    {"a line of 1 MB is consumed whole", "2" + megabyte + "\n-0.1\n", negative_run},
    {"a line of 1 MB of digits is refused", "\n-0.1" + std::string(1 << 20, '0') + "\n", default_run},
    {"1 MB without any newline", megabyte, default_run},
    {"no final newline", "\n-0.1", negative_run},
    {"CR LF line ends", "2\r\n-0.1\r\n", negative_run},
    {"lone carriage returns", "\r\r\r\n\r\n", default_run},
    // Windows' text mode would take it for the end of input: the defaults.
    {"a Ctrl-Z byte is data", "\x1a\n-0.1\n", negative_run},
    {"invalid UTF-8", "\xff\xfe" "2\n\xc3\x28\n", default_run},
    {"bytes above 127 after the number", "2\xe9\n-0.1\xff\xfe\n", negative_run},
    {"every byte value", bytes_0_to_255() + bytes_0_to_255(), default_run},
    {"lines after the two answers stay unread", "\n-0.1\n" + std::string(100000, '\n'), negative_run},
};

TEST(HostileInput, EveryRunEndsWithTheDialogue) {
    for (const Row &row : rows) {
        Outcome o = run(row.input);
        EXPECT_EQ(o.out, row.expected) << row.why;
        EXPECT_EQ(o.err, "") << row.why;
        EXPECT_EQ(o.status, 0) << row.why;
    }
}

// A standard input that is closed, cannot be read (a directory) or is empty
// reads as end of input: both defaults.
TEST(HostileInput, UnreadableStandardInputTakesTheDefaults) {
    for (In in : {In::Closed, In::Directory, In::Null}) {
        Outcome o = run("", in);
        EXPECT_EQ(o, (Outcome{default_run, "", 0})) << static_cast<int>(in);
    }
}

// Output that cannot be written ends the run with status 1 and one line on
// standard error, however it fails; a broken pipe does not kill the program
// silently.
TEST(HostileInput, LostOutputIsAFailure) {
    struct Case {
        Out out;
        const char *err;
    } cases[] = {
        {Out::Full, "vantrel: write error: No space left on device\n"},
        {Out::ClosedPipe, "vantrel: write error: Broken pipe\n"},
        {Out::Closed, "vantrel: write error: Bad file descriptor\n"},
    };
    for (const Case &c : cases) {
        Outcome o = run("\n\n", In::File, c.out);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.status, 1) << c.err;
        EXPECT_EQ(o.out, "");
    }
}

// A floating-point stop keeps its own message and status when the output is
// lost as well.
TEST(HostileInput, StopOnLostOutputKeepsItsStatus) {
    Outcome o = run("0\n", In::File, Out::Full);
    EXPECT_EQ(o.err, testio::divide_message);
    EXPECT_EQ(o.status, 131);
}

}  // namespace
