#include "console/screen.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>

#include "console/output.h"
#include "console/terminal.h"

namespace console {
namespace {

constexpr std::int16_t colour_text_mode = 3;
constexpr std::int16_t colour_text_rows = 25;
constexpr std::int16_t whole_screen = 0;
constexpr std::int16_t default_text_colour = 7;
constexpr std::int32_t default_background = 0;

std::int16_t current_text_colour = default_text_colour;
std::int32_t current_background = default_background;

// A PC colour number (its low three bits) as the ECMA-48 colour digit: the PC
// keeps blue, green, red in bits 0 to 2, the terminal red, green, blue.
constexpr char ansi_digit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

// Longest colour sequence: ESC "[25;97m", 8 bytes.
constexpr std::size_t colour_sequence_cap = 8;

void emit(const char *sequence, std::size_t n) {
    if (screen_enabled()) write_out(sequence, n);
}

void emit_text_colour(std::int16_t colour) {
    // Bright colours take the codes 90 to 97; blinking is 5, steady 25.
    char seq[colour_sequence_cap];
    std::size_t n = 0;
    seq[n++] = '\x1b';
    seq[n++] = '[';
    if ((colour & 16) == 0) seq[n++] = '2';
    seq[n++] = '5';
    seq[n++] = ';';
    seq[n++] = (colour & 8) != 0 ? '9' : '3';
    seq[n++] = ansi_digit[colour & 7];
    seq[n++] = 'm';
    emit(seq, n);
}

void emit_background(std::int32_t colour) {
    char seq[] = {'\x1b', '[', '4', ansi_digit[colour & 7], 'm'};
    static_assert(sizeof seq <= colour_sequence_cap);
    emit(seq, sizeof seq);
}

// Clears in the current background colour (terminals erase with it) and
// puts the cursor at row 0, column 0.
constexpr char clear_and_home[] = "\x1b[2J\x1b[H";
constexpr char reset_colours[] = "\x1b[0m";

#if defined(_WIN32)
// A Windows console shows the sequences once it processes them as a terminal
// does (Windows 10 on); a pipe, a file or the NUL device is no console.  A
// console has no TERM of its own, so only "dumb" turns them off.
bool output_is_terminal() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || out == nullptr || GetConsoleMode(out, &mode) == 0) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
constexpr bool term_required = false;
#else
bool output_is_terminal() { return is_terminal(STDOUT_FILENO); }
constexpr bool term_required = true;
#endif

}  // namespace

bool screen_enabled() {
    if (!output_is_terminal()) return false;
    const char *term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        if (term_required) return false;
    } else if (std::strcmp(term, "dumb") == 0) {
        return false;
    }
    const char *no_colour = std::getenv("NO_COLOR");
    return no_colour == nullptr || *no_colour == '\0';
}

std::int16_t set_video_mode(std::int16_t mode) {
    if (mode != colour_text_mode) return 0;
    current_text_colour = default_text_colour;
    current_background = default_background;
    emit(reset_colours, sizeof reset_colours - 1);
    emit(clear_and_home, sizeof clear_and_home - 1);
    return colour_text_rows;
}

std::int32_t set_background(std::int32_t colour) {
    std::int32_t previous = current_background;
    if (colour < 0 || colour > 7) return previous;
    current_background = colour;
    emit_background(colour);
    return previous;
}

std::int16_t set_text_colour(std::int16_t colour) {
    std::int16_t previous = current_text_colour;
    if (colour < 0 || colour > 31) return previous;
    current_text_colour = colour;
    emit_text_colour(colour);
    return previous;
}

void clear_screen(std::int16_t area) {
    if (area != whole_screen) return;
    emit(clear_and_home, sizeof clear_and_home - 1);
}

}  // namespace console
