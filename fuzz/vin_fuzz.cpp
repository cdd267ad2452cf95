// vin with an arbitrary prompt, spec, unit, default and standard input.
//
// Standard input is a memory file holding the input's last bytes; standard
// output a pipe we drain.  The target sits in a guarded buffer: only the
// type's width (for VT_STRING its 40 bytes) may change, and nothing at all for
// a spec cf refuses, which must also leave standard input unread.  The value
// stored is checked against the scan's grammar read here (or the default's
// copy); a string answer may only replace the current text by a start of the
// line.
#include <stdio_ext.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/output.h"
#include "cf_reference.h"
#include "fuzz_input.h"
#include "scan_reference.h"
#include "valio/valio.h"

namespace {

fz::StdoutPipe *out;
int stdin_file = -1;

constexpr std::size_t widths[] = {1, 40, 2, 2, 2, 2, 4, 4, 4, 8};

// The caller's side of the contract: a default the type can take.
double usable_default(double d, int code) {
    if (code == VT_FLOAT) return std::isfinite(d) ? std::fmod(d, static_cast<double>(FLT_MAX)) : d;
    if (code == VT_DOUBLE || code == VT_STRING) return d;
    if (!std::isfinite(d)) return 0;
    return std::fmod(d, 9.2e18);  // below 2^63
}

// What vin stores for the nine value types, at the type's width: the answer
// (the first line, before its first zero byte; refused when the line is longer
// than 39 bytes) as the scan reads it, or else the default's copy.
std::string expected_bytes(int code, const std::string &input, double dflt) {
    std::size_t width = widths[code];
    std::string bytes(8, '\0');
    if (code == VT_FLOAT) {
        float f = static_cast<float>(dflt);
        std::memcpy(bytes.data(), &f, 4);
    } else if (code == VT_DOUBLE) {
        std::memcpy(bytes.data(), &dflt, 8);
    } else {
        auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(dflt));
        std::memcpy(bytes.data(), &whole, 8);  // little endian: the low bits first
    }
    bytes.resize(width);
    if (input.empty()) return bytes;
    std::size_t newline = input.find('\n');
    std::string line = input.substr(0, newline);
    if (newline != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 39) return bytes;
    std::string answer = line.substr(0, line.find('\0'));
    if (code == VT_CHAR) {
        if (!answer.empty()) bytes[0] = answer[0];
        return bytes;
    }
    std::size_t start = fz::skip_space(answer);
    bool floating = code == VT_FLOAT || code == VT_DOUBLE;
    std::size_t n = floating ? fz::decimal_length(answer, start) : fz::integer_length(answer, start);
    if (n == 0) return bytes;
    std::string number = answer.substr(start, n);
    if (code == VT_FLOAT) {
        float f = std::strtof(number.c_str(), nullptr);
        std::memcpy(bytes.data(), &f, 4);
    } else if (code == VT_DOUBLE) {
        double d = std::strtod(number.c_str(), nullptr);
        std::memcpy(bytes.data(), &d, 8);
    } else {
        std::uint64_t v = fz::wrapped(number);
        std::memcpy(bytes.data(), &v, width);
    }
    return bytes;
}

void feed_stdin(const std::string &bytes) {
    __fpurge(stdin);
    std::clearerr(stdin);
    if (ftruncate(stdin_file, 0) != 0) std::abort();
    if (pwrite(stdin_file, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    lseek(0, 0, SEEK_SET);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    out = new fz::StdoutPipe;
    stdin_file = memfd_create("vin-stdin", 0);
    if (stdin_file < 0 || dup2(stdin_file, 0) < 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fz::Input in(data, size);
    std::string spec = in.text(16);
    if (fz::holds_long_number(spec)) return 0;
    std::string prompt = in.text(48);
    std::string unit = in.text(48);
    std::string current = in.text(39);
    double dflt = in.raw<double>();
    std::string input = in.rest();
    std::string detail = "spec \"" + fz::printable(spec) + "\" prompt \"" + fz::printable(prompt) +
                         "\" unit \"" + fz::printable(unit) + "\" input \"" +
                         fz::printable(input.substr(0, 80)) + "\"";

    int code = fz::expected_code(spec);
    dflt = usable_default(dflt, code);
    std::size_t width = code >= 0 ? widths[code] : 8;
    fz::Guarded<40> target(width);
    if (code == VT_STRING) std::memcpy(target.bytes, current.c_str(), current.size() + 1);
    unsigned char before[40 + 32];
    std::memcpy(before, target.bytes, sizeof before);

    feed_stdin(input);
    vin(prompt.c_str(), target.bytes, spec.c_str(), dflt, unit.c_str());
    console::flush_output();
    std::string printed = out->drain();

    FZ_CHECK(target.guard_intact(), detail + ": wrote past the target");
    std::string head = prompt + " [";
    FZ_CHECK(printed.compare(0, head.size(), head) == 0, detail + ": printed \"" + fz::printable(printed) + "\"");
    if (code < 0) {
        FZ_CHECK(std::memcmp(before, target.bytes, sizeof before) == 0, detail + ": refused spec changed the target");
        FZ_CHECK(lseek(0, 0, SEEK_CUR) == 0, detail + ": refused spec read standard input");
        FZ_CHECK(printed == head + "cf ERROR\nVIN ERROR\n", detail + ": printed \"" + fz::printable(printed) + "\"");
        return 0;
    }

    // valio.h: "prompt [default unit] ? ", the unit cut to its first 34 bytes;
    // for VT_STRING the current text in place of the default, and no unit.
    std::string tail = code == VT_STRING ? current + "] ? "
                       : unit.empty()    ? std::string("] ? ")
                                         : " " + unit.substr(0, 34) + "] ? ";
    if (printed.size() < fz::StdoutPipe::kept)  // else its end is not kept
        FZ_CHECK(printed.size() >= head.size() + tail.size() &&
                     printed.compare(printed.size() - tail.size(), tail.size(), tail) == 0 &&
                     (code != VT_STRING || printed == head + tail),
                 detail + ": printed \"" + fz::printable(printed) + "\"");

    std::string line = input.substr(0, input.find('\n'));
    if (input.find('\n') != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    if (code == VT_STRING) {
        FZ_CHECK(std::memchr(target.bytes, 0, 40) != nullptr, detail + ": string left unterminated");
        std::string now(reinterpret_cast<const char *>(target.bytes));
        if (line.empty()) {
            FZ_CHECK(now == current, detail + ": empty answer changed the text to \"" + fz::printable(now) + "\"");
        } else {
            bool start_of_line = line.compare(0, now.size(), now) == 0;
            FZ_CHECK(now == current || start_of_line, detail + ": stored \"" + fz::printable(now) + "\"");
        }
        return 0;
    }
    std::string want = expected_bytes(code, input, dflt);
    std::string stored(reinterpret_cast<const char *>(target.bytes), width);
    FZ_CHECK(stored == want, detail + ": stored \"" + fz::printable(stored) + "\", expected \"" +
                                 fz::printable(want) + "\"");
    return 0;
}
