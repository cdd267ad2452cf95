// Prints what cf, prec, vpr, vin, the formatter and the scanner give for
// random values, specs, formats, texts and answers, made from a seed alone:
// the same seed must give the same bytes on every target, which
// tools/cross_compare.sh checks against the build's own machine.
//
//   value_dump SEED COUNT
//
// Each object handed to vpr and vin is of the type its spec names, so no
// result depends on the byte order; every stored value is printed as its
// type's bits.  After each call the stop flags the library raised are
// printed too (there must be none).
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>

#include "numbers/float_bits.h"
#include "engines/format.h"
#include "floating/fp_environment.h"
#include "console/output.h"
#include "engines/scan.h"
#include "valio/valio.h"

namespace {

std::mt19937_64 rng;

std::uint64_t below(std::uint64_t n) { return rng() % n; }

template <std::size_t N>
char pick(const char (&letters)[N]) {
    return letters[below(N - 1)];
}

void put(const char *text) { console::write_out(text, std::strlen(text)); }

void put_bits(std::uint64_t bits) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    put(text);
}

void put_flags() {
    const int raised = floating::fp_raised(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    floating::fp_clear(FE_ALL_EXCEPT);
    put(raised != 0 ? " STOP-FLAGS\n" : "\n");
}

// A double of any kind: every bit pattern, a short decimal, a small integer
// or half, or one of the values at the ends of the range.
double random_double() {
    switch (below(4)) {
    case 0: {
        const std::uint64_t bits = rng();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    case 1: {
        // One draw a statement: the order in which arguments are worked
        // out differs between targets.
        const char *sign = below(3) == 0 ? "-" : "";
        const auto whole = static_cast<unsigned long long>(below(1000000));
        const auto fraction = static_cast<unsigned long long>(below(100000000));
        const int exponent = static_cast<int>(below(60)) - 30;
        char text[40];
        std::snprintf(text, sizeof text, "%s%llu.%llue%d", sign, whole, fraction, exponent);
        return engines::parse_double(text, nullptr);
    }
    case 2: return static_cast<double>(static_cast<std::int64_t>(below(4001)) - 2000) / 2;
    default: {
        const double ends[] = {0.0, -0.0, 1e308, -1.7976931348623157e308, 2.2250738585072014e-308,
                               4.9e-324, -1e-320, 0.1, 999.9999999, 1e15, 123456789.123456789};
        // Infinities and NaNs as bits: a C library's own NaN differs (MIPS).
        const std::uint64_t specials[] = {0x7ff0000000000000u, 0xfff0000000000000u, 0x7ff8000000000000u,
                                          0xfff8000000000000u, 0x7ff0000000000001u, 0x7ff4000000000abcu};
        const std::uint64_t k = below(sizeof ends / sizeof ends[0] + sizeof specials / sizeof specials[0]);
        if (k < sizeof ends / sizeof ends[0]) return ends[k];
        double d = 0;
        std::memcpy(&d, &specials[k - sizeof ends / sizeof ends[0]], sizeof d);
        return d;
    }
    }
}

// A spec: mostly a conversion with flags, width, precision and a length,
// sometimes with text around it or with no conversion at all.
void random_spec(char *spec) {
    char *p = spec;
    const std::uint64_t shape = below(8);
    if (shape == 0) {
        for (std::uint64_t n = below(8); n > 0; --n) *p++ = pick("%-+ #0123456789.hlLdiucsfeEgGxmk");
        *p = '\0';
        return;
    }
    if (shape == 1) *p++ = '%';
    for (std::uint64_t n = below(3); n > 0; --n) *p++ = pick("-+ #0");
    if (below(3) == 0) *p++ = pick("123456789");
    if (below(2) == 0) {
        *p++ = '.';
        *p++ = pick("0123456789");
    }
    if (below(2) == 0) *p++ = pick("hlL");
    *p++ = pick("diucsfeEgGfffeg");
    if (below(4) == 0) {
        const char *suffixes[] = {" mm", " sec", "%", " E", "x"};
        const char *s = suffixes[below(5)];
        std::memcpy(p, s, std::strlen(s));
        p += std::strlen(s);
    }
    *p = '\0';
}

// An object of the type `code` names, from a random double: integers as its
// integer part wrapped to the width (or random bits), a float narrowed, a
// text of digits.
union Object {
    std::int8_t i8;
    std::int16_t i16;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    float f;
    double d;
    char text[40];
};

Object random_object(int code, double x) {
    Object o{};
    const std::uint64_t bits = rng();
    switch (code) {
    case VT_CHAR: o.i8 = static_cast<std::int8_t>(bits); break;
    case VT_STRING: std::snprintf(o.text, sizeof o.text, "t%llu", static_cast<unsigned long long>(bits)); break;
    case VT_SHORT: case VT_INT: o.i16 = static_cast<std::int16_t>(bits); break;
    case VT_USHORT: case VT_UINT: o.u16 = static_cast<std::uint16_t>(bits); break;
    case VT_LONG: o.i32 = static_cast<std::int32_t>(bits); break;
    case VT_ULONG: o.u32 = static_cast<std::uint32_t>(bits); break;
    case VT_FLOAT: {
        const auto single = static_cast<std::uint32_t>(bits);
        if (below(2) == 0) std::memcpy(&o.f, &single, sizeof o.f);
        else o.f = numbers::narrowed(x);  // bit for bit, NaNs too, on every target
        break;
    }
    default: o.d = x; break;
    }
    return o;
}

// The object's value as its type's bits.
std::uint64_t object_bits(int code, const Object &o) {
    switch (code) {
    case VT_CHAR: return static_cast<std::uint8_t>(o.i8);
    case VT_SHORT: case VT_INT: case VT_USHORT: case VT_UINT: return o.u16;
    case VT_LONG: case VT_ULONG: return o.u32;
    case VT_FLOAT: {
        std::uint32_t b = 0;
        std::memcpy(&b, &o.f, sizeof b);
        return b;
    }
    case VT_DOUBLE: {
        std::uint64_t b = 0;
        std::memcpy(&b, &o.d, sizeof b);
        return b;
    }
    default: return 0;
    }
}

// A number text of any size and form, or one of the texts the limits turn on.
void random_text(char *text, std::size_t cap) {
    const char *specials[] = {"", "0", "-0", "inf", "-inf", "nan", "-nan", "1e308", "1.8e308", "4.9e-324",
                              "1e-400", "abc", "1,5", " 2", "3x", "0x1p3", "70000", "-1", "2.5",
                              "99999999999999999999", "1.00000000000000011102230246251565404236316680908203125"};
    if (below(3) == 0) {
        std::snprintf(text, cap, "%s", specials[below(sizeof specials / sizeof specials[0])]);
        return;
    }
    const char *sign = below(4) == 0 ? "-" : "";
    const auto whole = static_cast<unsigned long long>(rng() >> below(64));
    const auto fraction = static_cast<unsigned long long>(rng() >> below(64));
    const char *e = below(2) == 0 ? "e" : "e-";
    const int exponent = static_cast<int>(below(340));
    std::snprintf(text, cap, "%s%llu.%llu%s%d", sign, whole, fraction, e, exponent);
}

void dump_value_calls() {
    char spec[40];
    random_spec(spec);
    const int code = cf(spec);
    const double x = random_double();
    Object o = random_object(code, x);
    // prec reads a float under a float spec and a double under any other.
    const int read_as = code == VT_FLOAT ? VT_FLOAT : VT_DOUBLE;
    const Object floating = random_object(read_as, x);
    put("[");
    put(spec);
    put("] ");
    put_bits(object_bits(code, o));
    put(" ");
    put_bits(object_bits(read_as, floating));
    put(" cf ");
    char number[24];
    std::snprintf(number, sizeof number, "%d prec %d", code, prec(&floating, spec));
    put(number);
    put_flags();
    vpr("v", &o, spec);
    put_flags();
}

void dump_format() {
    char fmt[24];
    char *p = fmt;
    *p++ = '%';
    for (std::uint64_t n = below(3); n > 0; --n) *p++ = pick("-+ #0");
    if (below(2) == 0) p += std::snprintf(p, 4, "%d", static_cast<int>(below(30)));
    if (below(2) == 0) p += std::snprintf(p, 5, ".%d", static_cast<int>(below(40)));
    *p++ = 'l';
    *p++ = pick("feEgGF");
    *p = '\0';
    char text[600];
    const int n = engines::format(text, sizeof text, fmt, random_double());
    put(fmt);
    put(" ");
    put(text);
    std::snprintf(fmt, sizeof fmt, " %d", n);
    put(fmt);
    put_flags();
}

void dump_scan() {
    char text[80];
    random_text(text, sizeof text);
    struct Conversion {
        const char *fmt;
        std::size_t width;  // of the value stored
    };
    const Conversion conversions[] = {{"%lf", 8}, {"%le", 8}, {"%f", 4}, {"%g", 4}, {"%d", 2}, {"%hd", 2},
                                      {"%u", 2},  {"%hu", 2}, {"%ld", 4}, {"%lu", 4}, {"%c", 1}};
    const Conversion &c = conversions[below(sizeof conversions / sizeof conversions[0])];
    unsigned char stored[8] = {};
    const int assigned = engines::scan(text, c.fmt, stored);
    std::uint64_t bits = 0;
    if (c.width == 8) {
        std::memcpy(&bits, stored, 8);
    } else if (c.width == 4) {
        std::uint32_t w = 0;
        std::memcpy(&w, stored, 4);
        bits = w;
    } else if (c.width == 2) {
        std::uint16_t h = 0;
        std::memcpy(&h, stored, 2);
        bits = h;
    } else {
        bits = stored[0];
    }
    char line[40];
    std::snprintf(line, sizeof line, "scan %s %d ", c.fmt, assigned);
    put("[");
    put(text);
    put("] ");
    put(line);
    put_bits(bits);
    put_flags();
}

// vin reads its answers from standard input, which is given a file of them
// first: one answer a call.
void dump_vin_calls(std::uint64_t count) {
    std::FILE *answers = std::tmpfile();
    if (answers == nullptr) std::exit(2);
    for (std::uint64_t i = 0; i < count; ++i) {
        char text[80];
        random_text(text, sizeof text);
        std::fprintf(answers, "%s\n", text);
    }
    std::fflush(answers);
    std::rewind(answers);
    if (dup2(fileno(answers), 0) < 0) std::exit(2);
    for (std::uint64_t i = 0; i < count; ++i) {
        char spec[40];
        random_spec(spec);
        const int code = cf(spec);
        Object o = random_object(code, 0);
        const double dflt = random_double();
        vin("p", &o, spec, dflt, below(2) == 0 ? "mm" : "");
        put(" -> ");
        if (code == VT_STRING) put(o.text);
        else put_bits(object_bits(code, o));
        put_flags();
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: value_dump SEED COUNT\n", stderr);
        return 2;
    }
    rng.seed(std::strtoull(argv[1], nullptr, 10));
    const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
    floating::fp_set_default();
    for (std::uint64_t i = 0; i < count; ++i) {
        dump_value_calls();
        dump_format();
        dump_scan();
    }
    dump_vin_calls(count);
    console::flush_output();
    return 0;
}
