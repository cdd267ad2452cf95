#include "console/sink.h"

#include <cerrno>
#include <cstring>

#include "console/binary_streams.h"
#include "console/held_write.h"
#include "console/output.h"

namespace console {

bool Sink::note(bool ok) {
    if (!ok && error_ == 0) {
        error_ = stream_errno(file_);
        if (error_ == 0) error_ = EIO;
    }
    return ok;
}

bool Sink::write_other(const char *text, std::size_t n) {
    length_ += n;
    switch (kind_) {  // GCOVR_EXCL_BR_LINE: the default arc of a switch over every kind
    case Kind::Standard:
    case Kind::StandardHeld:  // write() sends these itself
        return note(write_out(text, n));
    case Kind::Stream:
        use_binary_streams();
        return note(n == 0 || write_held(text, n, file_) == n);
    case Kind::Buffer:
        break;
    }
    const std::size_t stored = length_ - n;  // bytes before these
    if (cap_ == 0 || stored >= cap_ - 1) return true;
    const std::size_t room = cap_ - 1 - stored;
    const std::size_t k = n < room ? n : room;
    std::memcpy(buf_ + stored, text, k);
    buf_[stored + k] = '\0';
    return true;
}

bool Sink::put_line(const char *text) {
    const bool ok = write(text, std::strlen(text));
    return write("\n", 1) && ok;
}

bool Sink::flush() {
    switch (kind_) {  // GCOVR_EXCL_BR_LINE: the default arc of a switch over every kind
    case Kind::Standard:
    case Kind::StandardHeld: return note(flush_output());
    case Kind::Stream: return note(std::fflush(file_) == 0);
    case Kind::Buffer: break;
    }
    return true;
}

}  // namespace console
