// Text screen control on a terminal, with the colour numbers of a PC text
// display (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 to 15 their bright forms).  Each operation emits its
// ECMA-48 control sequence only when standard output is a terminal that can
// show colour (TERM set and not "dumb", NO_COLOR unset or empty; on Windows a
// console, whose terminal processing is turned on, and TERM need not be
// set); otherwise it emits nothing, so piped output holds only the
// program's text.  The colours chosen are remembered either way, for the
// "previous colour" results.
#pragma once

#include <cstdint>

namespace console {

// Mode 3 (colour text, 80 x 25, 16 colours) resets the colours to light grey
// on black, clears the screen and homes the cursor; it returns 25, the rows of
// text.  Any other mode is not available: nothing happens and 0 is returned.
// The terminal keeps its own size.
std::int16_t set_video_mode(std::int16_t mode);
// Background 0 to 7; returns the previous one.  Others change nothing.
std::int32_t set_background(std::int32_t colour);
// Text colour 0 to 31, where 16 to 31 are 0 to 15 blinking; returns the
// previous one.  Others change nothing.
std::int16_t set_text_colour(std::int16_t colour);
// Area 0 clears the whole screen in the current colours and homes the
// cursor.  Other areas do nothing.
void clear_screen(std::int16_t area);

// True when the operations above emit their sequences.
bool screen_enabled();

}  // namespace console
