// Text screen control on a terminal.  Each operation emits its control
// sequence only when standard output is a terminal that can show colour
// (TERM set and not "dumb", NO_COLOR unset or empty); otherwise it does nothing.
#pragma once

#include <cstdint>

namespace con {

std::int16_t set_video_mode(std::int16_t mode);       // rows of text, 0 on failure
std::int32_t set_background(std::int32_t colour);     // previous background colour
std::int16_t set_text_colour(std::int16_t colour);    // previous text colour
void clear_screen(std::int16_t area);                 // 0: the whole screen

}  // namespace con
