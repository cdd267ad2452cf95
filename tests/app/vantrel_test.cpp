// The program as a whole: answers on a pipe, exact standard output, standard
// error and exit status.
#include <gtest/gtest.h>

#include <string>

#include "dialogue_text.h"
#include "process_run.h"
#include "stop_messages.h"

namespace {

using testio::default_lines;
using testio::default_tail;
using testio::dialogue;
using testio::line;
using testio::Outcome;
using testio::zero_lines;
using testio::divide_message;
using testio::invalid_message;
using testio::overflow_message;

// Lines 2 to 6 once the clamp has set del2 to the double just below 1.
const std::string below_one_lines = line(2, "1.00000000", "0.99999999", "1.41421355") +
                                    line(3, "0.99999999", "0.99982737", "1.41409149") +
                                    line(4, "0.99982737", "0.98141944", "1.40101352") +
                                    line(5, "0.98141944", "0.80812535", "1.27131849") +
                                    line(6, "0.80812535", "0.41098946", "0.90663053");

struct Row {
    const char *why;
    std::string input;
    Outcome expected;
};

const Row rows[] = {
    {"defaults", "\n\n", {dialogue + default_lines, "", 0}},
    {"end of input at both prompts", "", {dialogue + default_lines, "", 0}},
    {"last answer without a newline", "2\n0.1", {dialogue + default_lines, "", 0}},
    {"negative offset",
     "\n-0.1\n",
     {dialogue + line(1, "-0.10000000", "0.00501256", "0.10012555") + default_tail, "", 0}},
    {"offset beyond the radius",
     "\n1.5\n",
     {dialogue + line(1, "1.50000000", "1.00000000", "1.80277564") + below_one_lines, "", 0}},
    {"offset equal to the radius",
     "\n1\n",
     {dialogue + line(1, "1.00000000", "1.00000000", "1.41421356") + below_one_lines, "", 0}},
    {"zero offset", "\n0\n", {dialogue + zero_lines(1), "", 0}},
    // del2 stays negative down to a negative zero, which prints unsigned;
    // a negative value that rounds to zero keeps its sign.
    {"negative diameter",
     "-2\n\n",
     {dialogue + line(1, "0.10000000", "-0.00501256", "0.10012555") +
          line(2, "-0.00501256", "-0.00001256", "0.00501258") +
          line(3, "-0.00001256", "-0.00000000", "0.00001256") +
          line(4, "-0.00000000", "0.00000000", "0.00000000") + zero_lines(5),
      "", 0}},
    // 1/512 is a tie at the ninth decimal: it rounds away from zero.
    {"tie at the ninth decimal",
     "\n0.001953125\n",
     {dialogue + line(1, "0.00195313", "0.00000191", "0.00195313") +
          line(2, "0.00000191", "0.00000000", "0.00000191") + zero_lines(3),
      "", 0}},
    {"tiny values underflow without a stop", "1e-300\n1e-300\n", {dialogue + zero_lines(1), "", 0}},
    // The long double product rounds back to the radius, which the offset
    // then keeps; double intermediates would let it shrink.
    {"offset held at the radius",
     "2.2\n3\n",
     {dialogue + line(1, "3.00000000", "1.10000000", "3.19530906") +
          line(2, "1.10000000", "1.10000000", "1.55563492") +
          line(3, "1.10000000", "1.10000000", "1.55563492") +
          line(4, "1.10000000", "1.10000000", "1.55563492") +
          line(5, "1.10000000", "1.10000000", "1.55563492") +
          line(6, "1.10000000", "1.10000000", "1.55563492"),
      "", 0}},
    // An offset beyond the double range reads as infinity: the first line
    // shows it, the clamp has already brought del2 back, and the run goes on.
    {"infinite offset",
     "\n1e400\n",
     {dialogue + line(1, "inf", "1.00000000", "inf") + below_one_lines, "", 0}},
    {"diameter 0", "0\n\n", {dialogue, divide_message, 131}},
    {"diameter -0", "-0\n\n", {dialogue, divide_message, 131}},
    {"diameter 0, infinite offset", "0\n1e400\n", {dialogue, divide_message, 131}},
    {"diameter -0, negative infinite offset", "-0\n-1e400\n", {dialogue, divide_message, 131}},
    {"diameter 0 and offset 0", "0\n0\n", {dialogue, invalid_message, 129}},
    {"sum of squares beyond the double range", "2e154\n2e154\n", {dialogue, overflow_message, 132}},
    {"infinite diameter", "1e400\n\n", {dialogue, invalid_message, 129}},
    {"infinite diameter and offset", "1e400\n1e400\n", {dialogue, invalid_message, 129}},
};

TEST(Vantrel, DialogueReportAndStops) {
    for (const Row &r : rows) {
        Outcome o = testio::run_program(VANTREL_PATH, r.input);
        EXPECT_EQ(o.out, r.expected.out) << r.why;
        EXPECT_EQ(o.err, r.expected.err) << r.why;
        EXPECT_EQ(o.status, r.expected.status) << r.why;
    }
}

// With both streams on one pipe the order of their bytes shows: what the
// dialogue printed before the faulting step, its empty line too, comes
// before the stop's message.
TEST(Vantrel, StopMessageFollowsTheDialogue) {
    const Row stops[] = {
        {"diameter 0 and offset 0", "0\n0\n", {dialogue + invalid_message, "", 129}},
        {"diameter 0", "0\n\n", {dialogue + divide_message, "", 131}},
    };
    testio::Run how;
    how.stderr_on_stdout = true;
    for (const Row &r : stops) {
        const Outcome o = testio::run_program(VANTREL_PATH, r.input, how);
        EXPECT_EQ(o.out, r.expected.out) << r.why;
        EXPECT_EQ(o.err, "") << r.why;
        EXPECT_EQ(o.status, r.expected.status) << r.why;
    }
}

TEST(Vantrel, IgnoresItsArguments) {
    testio::Run how;
    how.args = {"--help", "3", "-x"};
    EXPECT_EQ(testio::run_program(VANTREL_PATH, "\n\n", how),
              (Outcome{dialogue + default_lines, "", 0}));
}

// A colour terminal in the environment changes nothing while standard output
// is a pipe: the output holds only the dialogue.
TEST(Vantrel, PipedOutputCarriesNoControlSequences) {
    testio::Run how;
    how.env = {"TERM=xterm-256color", "NO_COLOR"};
    EXPECT_EQ(testio::run_program(VANTREL_PATH, "\n\n", how).out, dialogue + default_lines);
}

// On a terminal the screen is set up first: colours reset by the mode
// change, then green background, bright yellow text, cleared and homed.
TEST(Vantrel, OnATerminalTheDialogueFollowsTheScreenSetUp) {
#if defined(VANTREL_TARGET_WINDOWS)
    GTEST_SKIP() << "a Windows program sees a console, not a terminal";
#endif
    const std::string set_up = "\x1b[0m\x1b[2J\x1b[H" "\x1b[42m" "\x1b[25;93m" "\x1b[2J\x1b[H";
    struct Case {
        std::vector<std::string> env;
        bool colour;
    } cases[] = {
        {{"TERM=xterm-256color", "NO_COLOR"}, true},
        {{"TERM=xterm-256color", "NO_COLOR="}, true},
        {{"TERM=xterm-256color", "NO_COLOR=1"}, false},
        {{"TERM=dumb", "NO_COLOR"}, false},
        {{"TERM", "NO_COLOR"}, false},
    };
    for (const Case &c : cases) {
        testio::Pty pty;
        testio::Run how;
        how.env = c.env;
        how.stdout_fd = pty.slave();
        Outcome o = testio::run_program(VANTREL_PATH, "\n\n", how);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(pty.drain(), (c.colour ? set_up : "") + dialogue + default_lines) << c.env[0] << " " << c.env[1];
    }
}

// The newline that ends a prompt at end of input stands in for a terminal's
// missing echo: with standard input a pipe, a terminal on standard output
// gets the bytes the program printed and nothing more.
TEST(Vantrel, EndOfInputFromAPipeAddsNothingOnATerminal) {
#if defined(VANTREL_TARGET_WINDOWS)
    GTEST_SKIP() << "a Windows program sees a console, not a terminal";
#endif
    testio::Pty pty;
    testio::Run how;
    how.env = {"TERM=dumb"};
    how.stdout_fd = pty.slave();
    EXPECT_EQ(testio::run_program(VANTREL_PATH, "", how).status, 0);
    EXPECT_EQ(pty.drain(), dialogue + default_lines);
}

}  // namespace
