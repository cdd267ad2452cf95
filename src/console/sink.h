// Where a routine's text goes: standard output (as output.h writes it, its
// failures noted for the program), a stream the caller gives, or a caller's
// buffer with snprintf's cut.  A caller that holds the stream's lock
// (stream_lock.h) says so, and the bytes go out without taking it again.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "console/output.h"

namespace console {

class Sink {
public:
    // Standard output through output.h.
    static Sink standard_output(bool lock_held = false) {
        return {lock_held ? Kind::StandardHeld : Kind::Standard, stdout, nullptr, 0};
    }
    // Any stream, whose lock the caller holds; standard output's stream is
    // standard_output().
    static Sink held_stream(std::FILE *out) {
        if (out == stdout) return standard_output(true);
        return {Kind::Stream, out, nullptr, 0};
    }
    // At most cap - 1 bytes into buf, always terminated when cap > 0; the
    // bytes past them are counted, not stored.
    static Sink buffer(char *buf, std::size_t cap) {
        if (cap > 0) buf[0] = '\0';
        return {Kind::Buffer, nullptr, buf, cap};
    }

    // False when the bytes could not be written (never for a buffer).
    bool write(const char *text, std::size_t n) {
        // Standard output under its lock, vpr's and vin's own, without a
        // second call.
        if (kind_ == Kind::StandardHeld) {
            length_ += n;
            return write_out_held(text, n) || note(false);  // GCOVR_EXCL_BR_LINE: note(false) only records: it returns false
        }
        return write_other(text, n);
    }
    // Where a text of up to n bytes, its terminator included, may be built
    // and then sent by commit(): in the buffer of a held stream (standard
    // output's too) that write() would copy n bytes into.  Null for every
    // other sink and where write() would call the C library.
    char *room(std::size_t n) {
        return kind_ == Kind::StandardHeld || kind_ == Kind::Stream ? held_room(file_, n) : nullptr;
    }
    // Sends the first k bytes of the text built in room(): write() of them,
    // without the copy.
    void commit(std::size_t k) {
        length_ += k;
        held_commit(file_, k);
    }
    // A text as it is, up to its terminator: a "%" in it is no conversion.
    bool write(const char *text) { return write(text, std::strlen(text)); }
    bool put_line(const char *text);
    // Sends what the stream holds buffered (standard output: standard error
    // too, as output.h's flush does).
    bool flush();

    // Every byte given so far, those a buffer cut off included.
    std::size_t length() const { return length_; }
    bool failed() const { return error_ != 0; }
    // The errno of the first failed write or flush; 0 while none failed.
    int error() const { return error_; }
    // The stream written, or null for a buffer.
    std::FILE *file() const { return file_; }

private:
    enum class Kind : unsigned char { Standard, StandardHeld, Stream, Buffer };
    Sink(Kind kind, std::FILE *file, char *buf, std::size_t cap)
        : kind_(kind), file_(file), buf_(buf), cap_(cap) {}
    bool note(bool ok);
    bool write_other(const char *text, std::size_t n);

    Kind kind_;
    std::FILE *file_;
    char *buf_;
    std::size_t cap_;
    std::size_t length_ = 0;
    int error_ = 0;
};

}  // namespace console
