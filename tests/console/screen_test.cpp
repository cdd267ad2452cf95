/*
 * Checks the terminal control sequences that the screen calls write and the previous colours they
 * return. The byte tests swap descriptor 1 for a pseudo-terminal, run a callback, flush, and
 * compare what the terminal received. Others vary TERM and NO_COLOR, or send output to a capture,
 * to see when nothing may be written. The colours in force and the environment belong to the
 * process and outlast a test, so a test sets the variables it depends on and sets mode 3 before it
 * relies on a known colour.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "console/output.h"
#include "process_run.h"
#include "stdio_capture.h"

namespace {

// Sets the variable, or removes it for nullptr.
void set_variable(const char *name, const char *value) {
#if defined(_WIN32)
    // An empty value removes the variable on Windows, so there an empty string and nullptr have
    // the same effect.
    _putenv_s(name, value ? value : "");
#else
    // The 1 lets setenv replace a value left by an earlier case.
    value ? setenv(name, value, 1) : unsetenv(name);
#endif
}

#if !defined(_WIN32)
// What fn writes to standard output while that is a terminal, with TERM and
// NO_COLOR as given (nullptr: unset).
std::string on_terminal(const char *term, const char *no_colour, const std::function<void()> &fn) {
    testio::Pty pty;
    // Bytes still held by stdio would otherwise come out after the swap and be counted as fn's
    // output.
    console::flush_output();
    int saved = dup(1);
    dup2(pty.slave(), 1);
    // Set before fn runs and not put back afterwards, so later tests must choose their own values.
    set_variable("TERM", term);
    set_variable("NO_COLOR", no_colour);
    fn();
    // Must come before descriptor 1 is restored, or the buffered sequences would go to the real
    // output and the terminal would receive nothing.
    console::flush_output();
    dup2(saved, 1);
    close(saved);
    return pty.drain();
}

std::string on_colour_terminal(const std::function<void()> &fn) {
    return on_terminal("xterm-256color", nullptr, fn);
}

TEST(Screen, SequencesOnAColourTerminal) {
    // Text colours combine three parts. For 30, 16 asks for blinking (5 rather than 25) and leaves
    // 14; 8 of that asks for the bright range from 90 and leaves 6, which is 3 in terminal order,
    // giving 93. For 20, 16 + 4 gives blinking and 31.
    struct Row {
        const char *what;
        std::function<void()> call;
        std::string bytes;
    } rows[] = {
        {"mode 3 resets colours, clears, homes", [] { console::set_video_mode(3); },
         "\x1b[0m\x1b[2J\x1b[H"},
        {"mode 7 is not available", [] { console::set_video_mode(7); }, ""},
        {"background green", [] { console::set_background(2); }, "\x1b[42m"},
        // The PC and terminal colour orders differ: blue, red, cyan and brown move.
        {"background blue", [] { console::set_background(1); }, "\x1b[44m"},
        {"background red", [] { console::set_background(4); }, "\x1b[41m"},
        {"background cyan", [] { console::set_background(3); }, "\x1b[46m"},
        {"background brown", [] { console::set_background(6); }, "\x1b[43m"},
        {"background black, the lowest", [] { console::set_background(0); }, "\x1b[40m"},
        {"background magenta", [] { console::set_background(5); }, "\x1b[45m"},
        {"background white, the highest", [] { console::set_background(7); }, "\x1b[47m"},
        {"background 8 is out of range", [] { console::set_background(8); }, ""},
        {"text yellow", [] { console::set_text_colour(14); }, "\x1b[25;93m"},
        {"text light grey", [] { console::set_text_colour(7); }, "\x1b[25;37m"},
        {"text black", [] { console::set_text_colour(0); }, "\x1b[25;30m"},
        {"text bright blue", [] { console::set_text_colour(9); }, "\x1b[25;94m"},
        {"text white", [] { console::set_text_colour(15); }, "\x1b[25;97m"},
        {"text yellow blinking", [] { console::set_text_colour(30); }, "\x1b[5;93m"},
        {"text red blinking", [] { console::set_text_colour(20); }, "\x1b[5;31m"},
        {"text 32 is out of range", [] { console::set_text_colour(32); }, ""},
        {"text -1 is out of range", [] { console::set_text_colour(-1); }, ""},
        {"clear whole screen", [] { console::clear_screen(0); }, "\x1b[2J\x1b[H"},
        {"clear another area", [] { console::clear_screen(1); }, ""},
    };
    // Each row gets a new terminal, so its bytes cannot mix with those of the row before.
    for (const Row &r : rows) EXPECT_EQ(on_colour_terminal(r.call), r.bytes) << r.what;
}

TEST(Screen, NothingWhereColourIsNotWanted) {
    struct Row {
        const char *term;
        const char *no_colour;
        bool emits;
    } rows[] = {
        {"xterm-256color", nullptr, true},
        {"xterm-256color", "", true},  // an empty NO_COLOR does not count
        {"xterm-256color", "1", false},
        {"dumb", nullptr, false},
        {"", nullptr, false},
        {nullptr, nullptr, false},
    };
    // Each of these calls emits bytes on a colour terminal, so an empty result shows that all four
    // were held back.
    auto all_four = [] {
        console::set_video_mode(3);
        console::set_background(2);
        console::set_text_colour(14);
        console::clear_screen(0);
    };
    for (const Row &r : rows) {
        std::string bytes = on_terminal(r.term, r.no_colour, all_four);
        // Streaming a null char pointer is not allowed, so an unset variable is given a printable
        // name.
        EXPECT_EQ(!bytes.empty(), r.emits) << (r.term ? r.term : "(unset)") << " NO_COLOR="
                                           << (r.no_colour ? r.no_colour : "(unset)");
    }
}

#endif

// A file is no terminal, nor on Windows a console.
TEST(Screen, NothingWhenOutputIsNotATerminal) {
    // With these values a terminal would get colour, which leaves the kind of output as the sole
    // reason for silence.
    set_variable("TERM", "xterm-256color");
    set_variable("NO_COLOR", nullptr);
    std::string out = testio::capture_stdout([] {
        console::set_video_mode(3);
        console::set_background(2);
        console::set_text_colour(14);
        console::clear_screen(0);
        // Flushed inside the capture so that sequences waiting in stdio's buffer would be seen.
        console::flush_output();
    });
    EXPECT_EQ(out, "");
}

// The results are the colours in force before each call, whether or not
// the terminal is shown them; mode 3 restores light grey on black.
TEST(Screen, ResultsTellThePreviousColourAndTheRows) {
    // Without TERM no sequences reach the output, even if the tests are run on a terminal, yet the
    // colours must still be tracked.
    set_variable("TERM", nullptr);
    // Gives the rows of the screen, and brings the colours to 7 on 0 whatever earlier tests left.
    EXPECT_EQ(console::set_video_mode(3), 25);
    // An unavailable mode returns 0 and keeps the colours, as the 7 from the next call shows.
    EXPECT_EQ(console::set_video_mode(1), 0);
    EXPECT_EQ(console::set_text_colour(14), 7);
    EXPECT_EQ(console::set_text_colour(40), 14);  // refused: unchanged
    EXPECT_EQ(console::set_text_colour(9), 14);
    EXPECT_EQ(console::set_background(2), 0);
    // The refused -1 reports 2, and the following call reports 2 again, so the refusal stored
    // nothing.
    EXPECT_EQ(console::set_background(-1), 2);
    EXPECT_EQ(console::set_background(5), 2);
    // Text 9 on background 5 is in force here; the next two results, 7 and 0, show that the mode
    // change reset both.
    EXPECT_EQ(console::set_video_mode(3), 25);
    EXPECT_EQ(console::set_text_colour(14), 7);
    EXPECT_EQ(console::set_background(2), 0);
}

}  // namespace
