// vpr, cf and prec with a spec built from the conversion grammar, a name, and
// a value built from typed bytes for the type the spec names.
//
// A spec is bare (the conversion without its "%") or full (text, "%", the
// conversion, text): flags, width, precision, a size letter and a conversion
// letter, or a near miss, then literal text that may hold type letters, "e",
// "%" and line feeds, which all change what the spec names and how vpr prints
// it.  The value bytes stand behind the value address for every type at once:
// the first 8 of them hold the number, and the whole run (terminated) is the
// text of VT_STRING.  Standard output goes to a pipe that we drain after each
// call, so each call's bytes are checked: cf's code against the letters of
// the spec, its error line, prec's count (0 to 10, and the least count that
// reads back within 1e-9 wherever every candidate text is short), and vpr's
// error lines, its label, its line feed, the bound on its text and, for a
// bare floating spec with nothing after its letter, the number it prints.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engines/format.h"
#include "console/output.h"
#include "cf_reference.h"
#include "fuzz_input.h"
#include "valio/valio.h"

namespace {

fz::StdoutPipe *out;

// The floating value behind `value`: a float for VT_FLOAT, else a double.
double number_at(const unsigned char *value, int code) {
    if (code == VT_FLOAT) {
        float f;
        std::memcpy(&f, value, sizeof f);
        return f;
    }
    double x;
    std::memcpy(&x, value, sizeof x);
    return x;
}

std::string printed(void (*fn)()) {
    fn();
    console::flush_output();
    return out->drain();
}

// The least count by the definition, or -1 when some candidate text would not
// fit the 79 characters prec allows itself (the count is then its own
// choice).
int least_count(const unsigned char *value, const std::string &spec, int code) {
    char letter = *std::strpbrk(spec.c_str(), "eEfFgG");
    double x = number_at(value, code);
    for (int n = 0; n <= 9; ++n) {
        char fmt[8] = {'%', '.', static_cast<char>('0' + n), letter, 0};
        char text[512];
        int length = engines::format(text, sizeof text, fmt, x);
        if (length < 0 || length > 79) return -1;
        double back = std::strtod(text, nullptr);
        if (code == VT_FLOAT) back = static_cast<float>(back);
        bool close = std::fabs(x - back) < 1e-9;
        if (close) return n;
    }
    return 10;
}

// The text without its commas when they stand where grouping puts them:
// -?d{1,3}(,ddd)*(.d+)?  Empty when they do not.
std::string ungrouped(const std::string &t) {
    std::size_t i = t[0] == '-' ? 1 : 0;
    std::size_t dot = t.find('.');
    std::string whole = t.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
    std::string fraction = dot == std::string::npos ? "" : t.substr(dot + 1);
    if (whole.empty() || (dot != std::string::npos && fraction.empty())) return "";
    if (fraction.find_first_not_of("0123456789") != std::string::npos) return "";
    std::string digits;
    for (std::size_t k = 0; k < whole.size(); ++k) {
        bool comma_place = (whole.size() - k) % 4 == 0;
        if (comma_place != (whole[k] == ',')) return "";
        if (!comma_place) {
            if (whole[k] < '0' || whole[k] > '9') return "";
            digits += whole[k];
        }
    }
    return t.substr(0, i) + digits + (dot == std::string::npos ? "" : "." + fraction);
}

// A floating value under a bare spec with nothing after its letter: the
// printed text is the number alone, grouped, and it stands for the value, in
// engineering notation (mantissa 1 to 1000, exponent a multiple of three,
// close to the value) or as the plain number that reads back within 1e-9
// whenever prec found a count for it.
void check_number(const std::string &text, const unsigned char *value, int code, int count,
                  const std::string &detail) {
    double x = number_at(value, code);
    if (!std::isfinite(x)) return;
    std::string what = detail + ": printed \"" + fz::printable(text) + "\"";
    std::size_t mark = text.find(" E");
    std::string number = ungrouped(text.substr(0, mark));
    FZ_CHECK(!number.empty(), what + ": not a grouped number");
    double m = std::strtod(number.c_str(), nullptr);
    if (mark == std::string::npos) {
        if (count == 10) return;
        double back = code == VT_FLOAT ? static_cast<float>(m) : m;
        FZ_CHECK(std::fabs(x - back) < 1e-9, what + ": does not read back within 1e-9");
        return;
    }
    std::string exponent = text.substr(mark + 2);
    FZ_CHECK(!exponent.empty() && exponent.find_first_not_of("-0123456789") == std::string::npos, what);
    int e = std::atoi(exponent.c_str());
    FZ_CHECK(e % 3 == 0, what + ": exponent not a multiple of three");
    if (x == 0) {
        FZ_CHECK(text == "0 E0", what);
        return;
    }
    FZ_CHECK(std::fabs(m) >= 1 && std::fabs(m) <= 1000, what + ": mantissa out of range");
    long double placed = static_cast<long double>(m) * std::pow(10.0L, e);
    long double relative = std::fabs((placed - x) / static_cast<long double>(x));
    FZ_CHECK(relative < (code == VT_FLOAT ? 1e-5L : 1e-8L), what + ": not the value");
}

// Literal text of spec and name: letters that name types, "e" and "E" that
// call for engineering notation, "%", line feeds and what else the input says.
std::string literal_text(fz::Input &in, unsigned most) {
    static const char alphabet[] = " mseckgVhlLdiuEfFGx%%.\n0123456789=";
    std::string t;
    for (unsigned n = 1 + in.pick(most); n > 0; --n)
        t += in.pick(8) == 0 ? static_cast<char>(1 + in.pick(255)) : alphabet[in.pick(sizeof alphabet - 1)];
    return t;
}

std::string count_text(fz::Input &in) {
    switch (in.pick(4)) {
    case 0: return std::to_string(1 + in.pick(9));
    case 1: return std::to_string(in.pick(100));
    case 2: return std::to_string(in.pick(700));
    default: return std::to_string(in.raw<std::uint16_t>() % 100000);
    }
}

// The conversion after its "%": flags, width, precision, size and letter.
std::string conversion_text(fz::Input &in) {
    std::string t;
    unsigned flags = in.pick(8);
    for (unsigned k = flags < 4 ? 0 : flags - 3; k > 0; --k) t += "-+ #0"[in.pick(5)];
    switch (in.pick(8)) {
    case 0: case 1: case 2: case 3: break;
    case 4: t += '*'; break;
    default: {
        std::string w = count_text(in);
        if (w != "0") t += w;
    }
    }
    switch (in.pick(8)) {
    case 0: case 1: case 2: break;
    case 3: t += '.'; break;
    case 4: t += ".*"; break;
    case 5: t += ".0" + std::to_string(in.pick(12)); break;
    default: t += "." + count_text(in);
    }
    static const char *const sizes[] = {"", "", "", "", "h", "h", "l", "l", "l", "L", "hh", "ll", "lh"};
    t += sizes[in.pick(sizeof sizes / sizeof sizes[0])];
    unsigned letter = in.pick(24);
    if (letter < 20) t += "diucseEfFgGlflflflele"[letter];
    else if (letter < 23) t += "x%p"[letter - 20];
    return t;
}

std::string spec_text(fz::Input &in) {
    const bool full = in.pick(3) == 0;
    std::string t;
    if (full) {
        if (in.pick(2)) t += literal_text(in, 8);
        t += "%";
    }
    t += conversion_text(in);
    if (in.pick(2)) t += literal_text(in, 10);
    if (in.pick(3) == 0) t += "\n";
    return t;
}

// Near a number with a few decimals, within and beyond prec's 1e-9.
double near_decimal(fz::Input &in) {
    double m = static_cast<double>(in.integer<std::int32_t>());
    double x = m / std::pow(10.0, in.pick(12));
    static constexpr double steps[] = {0, 0, 1e-12, -1e-12, 4e-10, -4e-10, 9e-10, -9e-10, 1.1e-9, -1.1e-9};
    return x + steps[in.pick(sizeof steps / sizeof steps[0])];
}

// The value bytes for the type the spec names (any bytes when it names none).
std::string value_bytes(fz::Input &in, int code) {
    std::string bytes(8, '\0');
    auto put = [&](auto v) { std::memcpy(bytes.data(), &v, sizeof v); };
    switch (code) {
    case VT_CHAR: put(in.integer<std::int8_t>()); break;
    case VT_STRING: return in.text(63);
    case VT_SHORT: case VT_INT: put(in.integer<std::int16_t>()); break;
    case VT_USHORT: case VT_UINT: put(in.integer<std::uint16_t>()); break;
    case VT_LONG: put(in.integer<std::int32_t>()); break;
    case VT_ULONG: put(in.integer<std::uint32_t>()); break;
    case VT_FLOAT:
        switch (in.pick(4)) {
        case 0: put(in.raw<float>()); break;
        case 1: put(static_cast<float>(near_decimal(in))); break;
        default: put(static_cast<float>(in.floating())); break;
        }
        break;
    case VT_DOUBLE: put(in.pick(3) == 0 ? near_decimal(in) : in.floating()); break;
    default: put(in.raw<std::uint64_t>()); break;
    }
    return bytes;
}

std::string g_name, g_spec;
int g_kind;
std::size_t g_size;
alignas(16) unsigned char g_value[72];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    out = new fz::StdoutPipe;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fz::Input in(data, size);
    g_spec = spec_text(in);
    if (fz::holds_long_number(g_spec)) return 0;
    g_name = in.pick(4) == 0 ? "" : literal_text(in, in.pick(8) == 0 ? 48 : 12);
    const std::string value = value_bytes(in, fz::expected_code(g_spec));
    std::memset(g_value, 0, sizeof g_value);
    std::memcpy(g_value, value.data(), value.size());
    std::string detail = "spec \"" + fz::printable(g_spec) + "\" name \"" + fz::printable(g_name) +
                         "\" value \"" + fz::printable(value) + "\"";

    int code = fz::expected_code(g_spec);
    static int got;
    std::string cf_out = printed([] { got = cf(g_spec.c_str()); });
    FZ_CHECK(got == code, detail + ": cf gave " + std::to_string(got));
    FZ_CHECK(cf_out == (code < 0 ? "cf ERROR\n" : ""), detail + ": cf printed \"" + fz::printable(cf_out) + "\"");

    int count = -1;
    if (code == VT_FLOAT || code == VT_DOUBLE) {
        std::string prec_out = printed([] { got = prec(g_value, g_spec.c_str()); });
        count = got;
        FZ_CHECK(prec_out.empty(), detail + ": prec printed");
        FZ_CHECK(got >= 0 && got <= 10, detail + ": prec gave " + std::to_string(got));
        double x = number_at(g_value, code);
        if (std::isfinite(x)) {
            int least = least_count(g_value, g_spec, code);
            if (least >= 0) FZ_CHECK(got == least, detail + ": prec gave " + std::to_string(got) +
                                                        ", the least count is " + std::to_string(least));
        }
    }

    std::string vpr_out = printed([] { vpr(g_name.c_str(), g_value, g_spec.c_str()); });
    // valio.h: the typed call prints what vpr does for an object of the type
    // the spec names, and only "vpr ERROR" for one of another kind (a spec
    // that names no type gives vpr's own lines).
    static constexpr struct { int kind; std::size_t size; } objects[] = {
        {VALIO_KIND_CHARACTER, 1}, {VALIO_KIND_TEXT, 64},    {VALIO_KIND_SIGNED, 2},   {VALIO_KIND_UNSIGNED, 2},
        {VALIO_KIND_SIGNED, 2},    {VALIO_KIND_UNSIGNED, 2}, {VALIO_KIND_SIGNED, 4},   {VALIO_KIND_UNSIGNED, 4},
        {VALIO_KIND_FLOATING, 4},  {VALIO_KIND_FLOATING, 8}};
    const bool matching = code >= 0 && in.pick(2) == 0;
    g_kind = matching ? objects[code].kind : VALIO_KIND_OTHER;
    g_size = matching ? objects[code].size : 8;
    std::string typed_out = printed([] { valio_print(g_name.c_str(), g_value, g_kind, g_size, g_spec.c_str()); });
    FZ_CHECK(typed_out == (matching || code < 0 ? vpr_out : "vpr ERROR\n"),
             detail + ": valio_print printed \"" + fz::printable(typed_out) + "\", vpr \"" +
                 fz::printable(vpr_out) + "\"");
    if (code < 0) {
        FZ_CHECK(vpr_out == "cf ERROR\nvpr ERROR\n", detail + ": vpr printed \"" + fz::printable(vpr_out) + "\"");
        return 0;
    }
    // A spec or text beyond the buffers may be refused, with the error line alone.
    if (vpr_out == "vpr ERROR\n") return 0;
    std::string label = g_name.empty() ? "" : g_name + " = ";
    FZ_CHECK(vpr_out.compare(0, label.size(), label) == 0,
             detail + ": vpr printed \"" + fz::printable(vpr_out) + "\"");
    if (count >= 0 && g_spec.find('%') == std::string::npos && vpr_out.size() > label.size()) {
        const char *letter = std::strpbrk(g_spec.c_str(), "eEfFgG");
        if (letter[1] == '\0') {
            std::string text = vpr_out.substr(label.size());
            if (g_spec.find('\n') != std::string::npos && text.back() == '\n') text.pop_back();
            check_number(text, g_value, code, count, detail);
        }
    }
    // valio.h: "When the spec holds a line feed and the text does not, one is
    // printed after it."
    std::string body = vpr_out.substr(label.size());
    if (g_spec.find('\n') != std::string::npos && vpr_out.size() < fz::StdoutPipe::kept)
        FZ_CHECK(body.find('\n') != std::string::npos,
                 detail + ": spec with a line feed, printed \"" + fz::printable(vpr_out) + "\"");
    // valio.h: a text of VT_INT and wider that would not fit 436 characters is
    // refused (a line feed printed after it aside); a character, text or
    // 16-bit value may print at whatever width its spec asks for.
    if (code > VT_USHORT) {
        std::size_t bound = 436 + (!body.empty() && body.back() == '\n' ? 1 : 0);
        FZ_CHECK(body.size() <= bound, detail + ": vpr printed " + std::to_string(body.size()) + " characters");
    }
    return 0;
}
