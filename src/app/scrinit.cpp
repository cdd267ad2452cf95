#include "app/scrinit.h"

#include "console/screen.h"

namespace {

constexpr std::int16_t colour_text_mode = 3;  // 80 x 25, 16 colours
constexpr std::int32_t green = 2;
constexpr std::int16_t yellow = 14;
constexpr std::int16_t whole_screen = 0;

}  // namespace

// The screen keeps these colours when the program ends: the dialogue stays
// as it was shown.  A terminal that cannot take them simply shows the text.
void scrinit() {
    console::set_video_mode(colour_text_mode);
    console::set_background(green);
    console::set_text_colour(yellow);
    console::clear_screen(whole_screen);
}
