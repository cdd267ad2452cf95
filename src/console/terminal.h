// Whether a standard stream is a terminal.  Each answer is asked of the
// system, unless the program has said that its standard streams stay where
// they are: from then on each stream is asked once, and a run that checks
// the same stream before every screen operation and every line it reads
// makes one system call for it, not one for each check.
#pragma once

namespace console {

// fd is 0, 1 or 2 (standard input, output, error).
bool is_terminal(int fd);
// For a program whose standard streams are not redirected while it runs:
// is_terminal() keeps the first answer for each stream.  Not undone.
void keep_terminal_answers();

}  // namespace console
