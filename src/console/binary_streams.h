// Standard input, output and error carry bytes unchanged on every platform.
// Windows' C library would otherwise write "\r\n" for every "\n" and drop a
// "\r" before "\n" on input, so a pipe would not hold the bytes it holds on
// Linux.
#pragma once

namespace console {

#if defined(_WIN32)
// Puts the three streams into binary mode, once; every reader and writer of
// this layer calls it before its first transfer.
void use_binary_streams();
#else
inline void use_binary_streams() {}
#endif

}  // namespace console
