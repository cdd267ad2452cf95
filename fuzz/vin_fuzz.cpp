// vin with an arbitrary prompt, spec, unit, default and standard input.
//
// Standard input is a memory file holding the input's last bytes; standard
// output a pipe we drain.  The target sits in a guarded buffer: only the
// type's width (for VT_STRING its 40 bytes) may change, and nothing at all for
// a spec cf refuses, which must also leave standard input unread.  An empty
// first line (or none) must store the default; a string answer may only
// replace the current text by a start of the line.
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
#include "fuzz_input.h"
#include "valio/valio.h"

namespace {

fz::StdoutPipe *out;
int stdin_file = -1;

int expected_code(const std::string &spec) {
    auto has = [&](const char *set) { return spec.find_first_of(set) != std::string::npos; };
    if (has("c")) return VT_CHAR;
    if (has("s")) return VT_STRING;
    int code = -1;
    if (has("di")) code = VT_INT;
    if (has("u")) code = VT_UINT;
    if (has("eEfFgG")) code = VT_FLOAT;
    if (has("h")) code -= 2;
    if (has("lL")) code += code == VT_FLOAT ? 1 : 2;
    return code;
}

constexpr std::size_t widths[] = {1, 40, 2, 2, 2, 2, 4, 4, 4, 8};

// The caller's side of the contract: a default the type can take.
double usable_default(double d, int code) {
    if (code == VT_FLOAT) return std::isfinite(d) ? std::fmod(d, static_cast<double>(FLT_MAX)) : d;
    if (code == VT_DOUBLE || code == VT_STRING) return d;
    if (!std::isfinite(d)) return 0;
    return std::fmod(d, 9.2e18);  // below 2^63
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
    std::string prompt = in.text(48);
    std::string unit = in.text(48);
    std::string current = in.text(39);
    double dflt = in.raw<double>();
    std::string input = in.rest();
    std::string detail = "spec \"" + fz::printable(spec) + "\" prompt \"" + fz::printable(prompt) +
                         "\" unit \"" + fz::printable(unit) + "\" input \"" +
                         fz::printable(input.substr(0, 80)) + "\"";

    int code = expected_code(spec);
    dflt = usable_default(dflt, code);
    std::size_t width = code >= 0 ? widths[code] : 8;
    fz::Guarded<40> target(width);
    if (code == VT_STRING) std::memcpy(target.bytes, current.c_str(), current.size() + 1);
    unsigned char before[40 + 32];
    std::memcpy(before, target.bytes, sizeof before);

    feed_stdin(input);
    vin(prompt.c_str(), target.bytes, spec.c_str(), dflt, unit.c_str());
    con::flush_output();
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
    if (code == VT_DOUBLE && line.find_first_not_of(" \t\n\v\f\r") == std::string::npos) {
        double stored;
        std::memcpy(&stored, target.bytes, sizeof stored);
        FZ_CHECK(std::memcmp(&stored, &dflt, sizeof dflt) == 0, detail + ": blank answer did not store the default");
    }
    return 0;
}
