// vpr, cf and prec with an arbitrary name, spec and value bytes.
//
// The value bytes stand behind the value address for every type at once: the
// first 1 to 8 of them are the number, and the whole run (terminated) is the
// text of VT_STRING.  Standard output goes to a pipe that we drain after each
// call, so each call's bytes are checked: cf's code against the letters of
// the spec, its error line, prec's count (0 to 10, and the least count that
// reads back within 1e-9 wherever every candidate text is short), and vpr's
// error lines, its label and the bound on its text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/format.h"
#include "console/output.h"
#include "fuzz_input.h"
#include "valio/valio.h"

namespace {

fz::StdoutPipe *out;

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

std::string printed(void (*fn)()) {
    fn();
    con::flush_output();
    return out->drain();
}

// The least count by the definition, or -1 when some candidate text would not
// fit the 79 characters prec allows itself (the count is then its own
// choice).
int least_count(const unsigned char *value, const std::string &spec, int code) {
    char letter = *std::strpbrk(spec.c_str(), "eEfFgG");
    double x = 0;
    if (code == VT_FLOAT) {
        float f;
        std::memcpy(&f, value, sizeof f);
        x = f;
    } else {
        std::memcpy(&x, value, sizeof x);
    }
    for (int n = 0; n <= 9; ++n) {
        char fmt[8] = {'%', '.', static_cast<char>('0' + n), letter, 0};
        char text[512];
        int length = con::format(text, sizeof text, fmt, x);
        if (length < 0 || length > 79) return -1;
        double back = std::strtod(text, nullptr);
        if (code == VT_FLOAT) back = static_cast<float>(back);
        bool close = std::fabs(x - back) < 1e-9;
        if (close) return n;
    }
    return 10;
}

std::string g_name, g_spec;
alignas(16) unsigned char g_value[72];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    out = new fz::StdoutPipe;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fz::Input in(data, size);
    g_spec = in.text(32);
    g_name = in.text(48);
    std::string value = in.text(64);
    std::memset(g_value, 0, sizeof g_value);
    std::memcpy(g_value, value.data(), value.size());
    std::string detail = "spec \"" + fz::printable(g_spec) + "\" name \"" + fz::printable(g_name) +
                         "\" value \"" + fz::printable(value) + "\"";

    int code = expected_code(g_spec);
    static int got;
    std::string cf_out = printed([] { got = cf(g_spec.c_str()); });
    FZ_CHECK(got == code, detail + ": cf gave " + std::to_string(got));
    FZ_CHECK(cf_out == (code < 0 ? "cf ERROR\n" : ""), detail + ": cf printed \"" + fz::printable(cf_out) + "\"");

    if (code == VT_FLOAT || code == VT_DOUBLE) {
        std::string prec_out = printed([] { got = prec(g_value, g_spec.c_str()); });
        FZ_CHECK(prec_out.empty(), detail + ": prec printed");
        FZ_CHECK(got >= 0 && got <= 10, detail + ": prec gave " + std::to_string(got));
        double x = 0;
        if (code == VT_FLOAT) {
            float f;
            std::memcpy(&f, g_value, sizeof f);
            x = f;
        } else {
            std::memcpy(&x, g_value, sizeof x);
        }
        if (std::isfinite(x)) {
            int least = least_count(g_value, g_spec, code);
            if (least >= 0) FZ_CHECK(got == least, detail + ": prec gave " + std::to_string(got) +
                                                        ", the least count is " + std::to_string(least));
        }
    }

    std::string vpr_out = printed([] { vpr(g_name.c_str(), g_value, g_spec.c_str()); });
    if (code < 0) {
        FZ_CHECK(vpr_out == "cf ERROR\nvpr ERROR\n", detail + ": vpr printed \"" + fz::printable(vpr_out) + "\"");
        return 0;
    }
    // A spec or text beyond the buffers may be refused, with the error line alone.
    if (vpr_out == "vpr ERROR\n") return 0;
    std::string label = g_name.empty() ? "" : g_name + " = ";
    FZ_CHECK(vpr_out.compare(0, label.size(), label) == 0,
             detail + ": vpr printed \"" + fz::printable(vpr_out) + "\"");
    // A number's text is bounded (the longest: a double in fixed form with its
    // commas); a character or text may print at the width its spec asks for.
    if (code > VT_USHORT)
        FZ_CHECK(vpr_out.size() <= label.size() + 512, detail + ": vpr printed \"" + fz::printable(vpr_out) + "\"");
    return 0;
}
