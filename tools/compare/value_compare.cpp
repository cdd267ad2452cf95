// value_compare: writes what vpr, prec, vin, engines::format and the scanner
// give for a seeded stream of random values, specs, formats and texts, one
// record a case, so that two builds can be held against each other byte for
// byte:
//
//   value_compare SEED COUNT [all|vpr|prec|format|scan|vin]
//
// The stream depends on SEED alone (its own generator, no library
// distribution), so two builds of any revision that keeps these entry points
// write the same records exactly when they behave alike.  compare.sh runs
// two of them side by side.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engines/format.h"
#include "engines/scan.h"
#include "valio.h"

namespace {

// splitmix64: the same numbers from the same seed on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The state steps by an odd constant and wraps modulo 2^64, so it passes through every 64-bit
    // value before repeating; the shifts and multiplications only scramble the copy that is
    // returned.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1.
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
    // True about once in one_in draws, so chance(1) always holds. An argument of 0 would divide by
    // zero in below.
    bool chance(unsigned one_in) { return below(one_in) == 0; }
    // Both ends are included: between(-3, 3) takes below(7) and gives -3 to 3. It needs lo <= hi
    // and a span that fits an int.
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<unsigned>(hi - lo + 1))); }
    // N comes from the array itself, and an entry listed more than once is drawn that much more
    // often; the tables below use this for weighting.
    template <std::size_t N>
    const char *pick(const char *const (&list)[N]) { return list[below(N)]; }

private:
    // The only state of the stream. Every draw advances it, so adding, dropping or moving a draw
    // in a case changes all that follows in the same run.
    std::uint64_t state_;
};

// Copies the bits rather than converting the number, so any pattern can be made, NaN payloads
// included.
double from_bits(std::uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// Records print these bits instead of a decimal, which keeps 0.0 apart from -0.0 and one NaN from
// another.
std::uint64_t bits_of(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// A decimal text made of random digits, read by the C library: values that
// sit on and near short decimals, where the roundings decide.
double decimal_value(Random &r, int least_exp, int most_exp) {
    // The longest text is a sign, 19 digits, a 7-character tail and an exponent such as e-330: 32
    // characters and the terminator, well within 64.
    char text[64];
    int n = 0;
    if (r.chance(2)) text[n++] = '-';
    const int digits = r.between(1, 19);
    // The first digit is 1 to 9, so the digit string has no leading zero and a zero result can
    // only come from underflow.
    for (int i = 0; i < digits; ++i) text[n++] = static_cast<char>('0' + (i == 0 ? r.between(1, 9) : r.between(0, 9)));
    // Half-way tails: a 5 and then nothing, or a run of 9s or 0s.
    switch (r.below(6)) {
    // The tail lengthens the digit string: 12 becomes 125, and with e-2 after it the value read is
    // 1.25, a tie at one decimal.
    case 0: text[n++] = '5'; break;
    case 1: for (int i = 0; i < 6; ++i) text[n++] = '9'; break;
    case 2: for (int i = 0; i < 6; ++i) text[n++] = '0'; text[n++] = '1'; break;
    default: break;
    }
    // The exponent scales the whole digit string as an integer. With the widest range, -330 to
    // 310, strtod may also give zero, a subnormal or an infinity.
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "e%d", r.between(least_exp, most_exp));
    return std::strtod(text, nullptr);
}

double random_double(Random &r) {
    // Cases 0 to 5 take a tenth of the draws each; the other four tenths fall to the default,
    // decimals with exponents from -12 to 12.
    switch (r.below(10)) {
    case 0: return from_bits(r.next());  // any pattern: NaNs, subnormals, infinities
    case 1: {
        // A power of ten, or a few units in the last place beside one.
        const double p = std::strtod(("1e" + std::to_string(r.between(-324, 308))).c_str(), nullptr);
        // Adjacent bit patterns of one sign are adjacent doubles, so adding -3 to 3 to the pattern
        // moves that many units in the last place. A negative step works by unsigned wraparound.
        // 1e-324 reads as 0, and a step below that pattern wraps to a NaN.
        const auto step = static_cast<std::int64_t>(r.between(-3, 3));
        const double v = from_bits(bits_of(p) + static_cast<std::uint64_t>(step));
        return r.chance(2) ? -v : v;
    }
    case 2: {
        static const double special[] = {0.0, -0.0, 1.0, -1.0, 0.5, 999.5, 999999.9999999999, 1e300, -1e300,
                                         DBL_MAX, -DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(),
                                         HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN(),
                                         -std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::signaling_NaN(), 0.001953125,
                                         9.9999999995, 123456789.123456789, 1e7, 1e16, 1e22, 1e23, 1e70};
        return special[r.below(sizeof special / sizeof special[0])];
    }
    case 3: {
        // Integers of every size, where the commas go.
        const unsigned digits = r.below(21);
        // Zero digits leave 0, or -0.0 when the sign is flipped. Up to 20 digits are taken, and
        // beyond 2^53 each step rounds to what a double holds.
        double v = 0;
        for (unsigned i = 0; i < digits; ++i) v = v * 10 + r.between(0, 9);
        return r.chance(2) ? -v : v;
    }
    case 4: return decimal_value(r, -330, 310);
    case 5: return decimal_value(r, -40, 40);
    default: return decimal_value(r, -12, 12);
    }
}

float random_float(Random &r) {
    // One draw in six is a raw 32-bit pattern, which reaches float subnormals and NaN payloads
    // that narrowing a double seldom or never gives.
    if (r.chance(6)) {
        const auto b = static_cast<std::uint32_t>(r.next());
        float f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }
    const double d = random_double(r);
    // NaN has to be caught first: it compares false with FLT_MAX and would otherwise reach the
    // cast. The payload is dropped here.
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    // Converting a finite double outside the float range is undefined in C++, so larger magnitudes
    // become an infinity of the same sign by hand.
    if (std::fabs(d) > FLT_MAX) return d < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(d);
}

std::int64_t random_integer(Random &r) {
    switch (r.below(4)) {
    case 0: return static_cast<std::int64_t>(r.next());
    case 1: return r.between(-1000, 1000);
    case 2: {
        // Values at the limits of 8, 16 and 32-bit integers, and around 1000 and 1000000, where
        // the number of digits changes.
        static const std::int64_t edge[] = {0, 1, -1, 127, -128, 255, 32767, -32768, 65535, 65536,
                                            2147483647, -2147483647 - 1, 4294967295, 999, 1000, 999999, 1000000};
        return edge[r.below(sizeof edge / sizeof edge[0])];
    }
    // The low 32 bits, sign-extended, so this case stays within the range of an int while case 0
    // fills all 64 bits.
    default: return static_cast<std::int32_t>(r.next());
    }
}

// ---------------------------------------------------------------------------
// Specs for vpr, prec and vin: bare and full, well formed or not.

std::string conversion_body(Random &r, bool allow_star) {
    // Repeated entries are weights: no flags in 3 of 13 draws, no size and "l" in 4 of 11 each.
    // The empty letter gives a spec that names no conversion at all.
    static const char *const flags[] = {"", "", "", "-", "+", " ", "#", "0", "-0", "+#", "0+", "# ", "-+ #0"};
    static const char *const sizes[] = {"", "", "", "", "l", "l", "l", "l", "h", "L", "ll"};
    static const char *const letters[] = {"f", "f", "e", "E", "g", "G", "F", "d", "i", "u", "c", "s", "x", ""};
    std::string s = r.pick(flags);
    // A third of the specs get a width, mostly up to 25 and one time in ten up to 600. The star
    // draw is made only when allow_star holds, so that argument also changes how many numbers are
    // consumed.
    if (r.chance(3)) s += allow_star && r.chance(8) ? std::string("*") : std::to_string(r.between(0, r.chance(10) ? 600 : 25));
    if (r.chance(3)) {
        s += '.';
        // The point is already appended, so a precision of 0 is written out as ".0" and differs
        // from having no precision.
        s += allow_star && r.chance(8) ? std::string("*") : std::to_string(r.between(0, r.chance(8) ? 70 : 12));
    }
    s += r.pick(sizes);
    s += r.pick(letters);
    return s;
}

std::string random_spec(Random &r) {
    static const char *const suffixes[] = {"", "", "", " mm", " m2", " e", " E3", " in.", "%%", " %% x", "\n",
                                           " sec\n", " 100", "x1,2", " kg.e", "f", " Ohm", "%", " a%sb"};
    static const char *const before[] = {"", "Rate ", "Area 51: ", "x=", "e ", "1,234 ", "%%"};
    // Out of eight: three bare conversions with flags and sizes, one with a percent sign and text
    // before it, three plain letters with a suffix, and one string of random characters.
    switch (r.below(8)) {
    case 0:
    case 1:
    case 2: return conversion_body(r, false) + r.pick(suffixes);  // bare
    case 3: return std::string(r.pick(before)) + "%" + conversion_body(r, r.chance(4)) + r.pick(suffixes);
    case 4:
    case 5:
    case 6: {
        static const char *const plain[] = {"lf", "f", "le", "e", "lE", "lg", "g", "lG", "G", "F", "lF", "E",
                                            "d", "ld", "u", "lu", "hd", "hu", "c", "s", "i", "li", "hi"};
        return std::string(r.pick(plain)) + r.pick(suffixes);
    }
    default: {
        static const char alphabet[] = "%lhLdiucsfFeEgGx0123456789.-+ #*\nmk,";
        std::string s;
        const unsigned n = r.below(24);
        // sizeof counts the terminator, so one is taken off to keep a NUL out of the spec. A
        // length of 0 is possible and gives the empty spec.
        for (unsigned i = 0; i < n; ++i) s += alphabet[r.below(sizeof alphabet - 1)];
        return s;
    }
    }
}

// A value for a spec: its bytes hold a value of the type the spec most
// likely names, and a terminator after them, so that any type reads it.
struct ValueBytes {
    // Aligned for a double or a 64-bit integer, and long enough for the longest text in value_for,
    // 40 characters and its terminator.
    alignas(8) unsigned char b[48];
};

ValueBytes value_for(Random &r, const std::string &spec) {
    // Zeroed first, so the bytes after a short value are defined; the records print eight bytes
    // even when only a 4-byte float was stored.
    ValueBytes v{};
    // The letters are looked for anywhere in the spec, suffix included: "d sec" counts as floating
    // because of its e, and its integer conversion then meets the bytes of a float.
    const bool floating = spec.find_first_of("eEfFgG") != std::string::npos;
    const bool wide = spec.find_first_of("lL") != std::string::npos;
    // A spec with l or L gets a double. One in five of the other floating specs gets one too, so
    // that a float conversion also reads half of a double.
    if (floating && (wide || r.chance(5))) {
        const double d = random_double(r);
        std::memcpy(v.b, &d, sizeof d);
    } else if (floating) {
        const float f = random_float(r);
        std::memcpy(v.b, &f, sizeof f);
    } else if (spec.find('s') != std::string::npos && r.chance(2)) {
        static const char *const texts[] = {"", "abc", "1234567", "%d", "12,5 e", "a\nb", "%%s", "longer text here, 40 characters or so..."};
        const char *t = r.pick(texts);
        std::memcpy(v.b, t, std::strlen(t) + 1);
    } else {
        const std::int64_t i = random_integer(r);
        std::memcpy(v.b, &i, sizeof i);
        // Ends the bytes for a reader that takes them as text. Index 4 cuts into the 64-bit
        // integer and clears its fifth byte, leaving at most 4 characters; index 8 lies just past
        // it and leaves at most 8.
        v.b[r.chance(2) ? 4 : 8] = 0;
    }
    return v;
}

void put(const char *s) { std::fputs(s, stdout); }

void put_escaped(const char *s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // Without the unsigned cast a byte such as 0xe9 could be negative, and would print as
        // ffffffe9 instead of e9.
        const auto c = static_cast<unsigned char>(s[i]);
        // The backslash is escaped as well, so a text holding the four characters \x0a cannot be
        // mistaken for a line feed, and every escaped text stays on one line.
        if (c >= 0x20 && c < 0x7f && c != '\\')
            std::putchar(c);
        else
            std::printf("\\x%02x", c);
    }
}

void put_escaped(const std::string &s) { put_escaped(s.data(), s.size()); }

void put_bytes(const unsigned char *b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) std::printf("%02x", b[i]);
}

// ---------------------------------------------------------------------------
// The cases.

void vpr_case(Random &r, unsigned long index) {
    // The spec is drawn before the value because value_for chooses the type from it.
    const std::string spec = random_spec(r);
    const ValueBytes v = value_for(r, spec);
    static const char *const names[] = {"", "", "x", "Area", "100%", "a b"};
    const char *name = r.pick(names);
    std::printf("vpr %lu [", index);
    put_escaped(spec);
    put("] ");
    put_bytes(v.b, 8);
    put("\n");
    vpr(name, v.b, spec.c_str());
    // The bar closes the record after the call, so blanks or line feeds at the end of the printed
    // text can still be seen.
    put("|\n");
}

void prec_case(Random &r, unsigned long index) {
    const std::string spec = random_spec(r);
    const ValueBytes v = value_for(r, spec);
    std::printf("prec %lu [", index);
    put_escaped(spec);
    put("] ");
    put_bytes(v.b, 8);
    // Flushed before the call, so the index, spec and value are already out if prec does not
    // return.
    std::fflush(stdout);
    const int n = prec(v.b, spec.c_str());
    std::printf(" -> %d\n", n);
}

// One conversion with its arguments, called through a format of ours.
template <class Call>
int with_stars(bool width_star, bool precision_star, int width, int precision, Call call) {
    // Passes one int for each star, width before precision, which is the order in which a printf
    // format consumes them. The counts must agree, or the variadic call would read the value as a
    // star argument.
    if (width_star && precision_star) return call(width, precision);
    if (width_star) return call(width);
    if (precision_star) return call(precision);
    return call();
}

void format_case(Random &r, unsigned long index) {
    static const char *const before[] = {"", "", "a", "%% ", "x = ", "1,234 e"};
    static const char *const after[] = {"", "", "b", " %%", "\n", " mm e"};
    static const char *const flags[] = {"", "", "", "-", "+", " ", "#", "0", "-0", "+#", "0+", "# ", "-+ #0"};
    static const char *const conversions[] = {"f", "F", "e", "E", "g", "G", "lf", "le", "lg", "Lf", "Le", "Lg", "LG",
                                              "d", "i", "u", "hd", "hu", "ld", "lu", "li", "c", "s"};
    // Drawn before the format is built, because the same two flags decide both the stars written
    // into it and the arguments handed over by with_stars.
    const bool width_star = r.chance(8), precision_star = r.chance(8);
    std::string fmt = r.pick(before);
    fmt += "%";
    fmt += r.pick(flags);
    if (width_star) fmt += "*";
    else if (r.chance(3)) fmt += std::to_string(r.between(0, r.chance(10) ? 400 : 30));
    if (precision_star) fmt += ".*";
    else if (r.chance(2)) {
        fmt += '.';
        fmt += std::to_string(r.between(0, r.chance(6) ? 350 : 20));
    }
    const char *conv = r.pick(conversions);
    fmt += conv;
    fmt += r.pick(after);
    // Negative values are included because in C's printf a negative starred width means
    // left-justified and a negative starred precision counts as none. Both are drawn and recorded
    // even when the format has no star.
    const int width = r.between(-40, 40), precision = r.between(-3, 40);
    // From no room at all to the whole of buf; no entry may exceed the 4096 bytes of buf.
    static const std::size_t caps[] = {0, 1, 2, 5, 16, 40, 64, 100, 512, 4096};
    const std::size_t cap = caps[r.below(sizeof caps / sizeof caps[0])];
    static char buf[4096];
    // The buffer is static and keeps the last case's text, so it is refilled each time; the count
    // of touched bytes below relies on this filler.
    std::memset(buf, '#', sizeof buf);
    const char *f = fmt.c_str();
    // The last character is the conversion letter and the first, where it differs, the size. The
    // entries must not be empty, since this index would then fall before the string.
    const char last = conv[std::strlen(conv) - 1];
    const bool big_l = conv[0] == 'L', l = conv[0] == 'l', h = conv[0] == 'h';
    int n = 0;
    std::string shown;  // the argument, for the record
    if (std::strchr("fFeEgG", last)) {
        const double d = random_double(r);
        if (big_l) {
            long double x = d;
            // Adds bits finer than a double carries. In an 80-bit x in [1, 2) the last place is
            // 2^-63, so a factor of 1 moves it by 8 places. Where long double is the same as
            // double, the change is below half a place and x stays as it was.
            if (std::isfinite(d) && d != 0 && r.chance(2)) x += x * 0x1p-60L * r.between(-8, 8);
            n = with_stars(width_star, precision_star, width, precision,
                           [&](auto... stars) { return engines::format(buf, cap, f, stars..., x); });
            // The bytes that hold the value: an 80-bit one leaves padding
            // that nothing sets.
            unsigned char b[sizeof(long double)] = {};
            // Only the 10 value bytes of an 80-bit number are copied; the rest of b stays zero,
            // which keeps the record the same from run to run.
            std::memcpy(b, &x, LDBL_MANT_DIG == 64 ? 10 : sizeof x);
            for (unsigned char c : b) shown += "0123456789abcdef"[c >> 4], shown += "0123456789abcdef"[c & 15];
        } else {
            // "f" and "lf" share this branch because a variadic call passes a double for both.
            n = with_stars(width_star, precision_star, width, precision,
                           [&](auto... stars) { return engines::format(buf, cap, f, stars..., d); });
            char t[24];
            std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(bits_of(d)));
            shown = t;
        }
    } else if (last == 's') {
        static const char *const texts[] = {"", "abc", "1234567", "%d", "a\nb", "longer text, forty characters or so ...."};
        const char *s = r.pick(texts);
        n = with_stars(width_star, precision_star, width, precision,
                       [&](auto... stars) { return engines::format(buf, cap, f, stars..., s); });
        shown = s;
    } else {
        const std::int64_t i = random_integer(r);
        if (l) {
            const long x = static_cast<long>(i);
            n = with_stars(width_star, precision_star, width, precision, [&](auto... stars) {
                // The argument type has to match the letter, so u gets the unsigned type of the
                // same width and the others the signed one.
                return last == 'u' ? engines::format(buf, cap, f, stars..., static_cast<unsigned long>(x))
                                   : engines::format(buf, cap, f, stars..., x);
            });
        } else {
            // Also serves the h sizes and c, whose arguments arrive as int in a variadic call.
            // Only the low 32 bits are passed: 4294967295 becomes -1.
            const auto x = static_cast<int>(i);
            n = with_stars(width_star, precision_star, width, precision, [&](auto... stars) {
                return last == 'u' ? engines::format(buf, cap, f, stars..., static_cast<unsigned>(x))
                                   : engines::format(buf, cap, f, stars..., x);
            });
        }
        (void)h;
        // The record shows the 64-bit number as drawn, before it was narrowed for the call.
        shown = std::to_string(i);
    }
    std::printf("format %lu [", index);
    put_escaped(fmt);
    std::printf("] cap %zu w %d p %d arg %s -> %d [", cap, width, precision, shown.c_str(), n);
    // The buffer as the caller sees it, and whether anything past the
    // terminator was touched.
    const std::size_t kept = cap == 0 ? 0 : std::strlen(buf);
    put_escaped(buf, cap == 0 ? 0 : kept);
    std::size_t touched = 0;
    // Counting starts at cap, not at the terminator, so bytes between the two are not looked at.
    // With cap 4096 the loop has nothing to check.
    for (std::size_t i = cap; i < sizeof buf; ++i)
        if (buf[i] != '#') ++touched;
    std::printf("] past %zu\n", touched);
}

std::string random_number_text(Random &r) {
    static const char *const leads[] = {"", "", "", " ", "\t", "  \n", "+", "-", " -", "- "};
    static const char *const tails[] = {"", "", "", "x", " 12", "e", "e+", "e-5", "E308", "e-400", "e99999",
                                        ",5", ".", "..5", "f", "\n"};
    std::string s = r.pick(leads);
    switch (r.below(5)) {
    case 0: {
        // Either run of digits may be empty, so "", "." and ".5" all occur. One time in ten the
        // second run may reach 799 digits, far more than a double can distinguish.
        const unsigned n = r.below(30);
        for (unsigned i = 0; i < n; ++i) s += static_cast<char>('0' + r.below(10));
        if (r.chance(2)) s += ".";
        const unsigned m = r.below(r.chance(10) ? 800 : 25);
        for (unsigned i = 0; i < m; ++i) s += static_cast<char>('0' + r.below(10));
        break;
    }
    case 1: {
        char t[64];
        // Printed by the C library with 1 to 20 significant digits, so both rounded and exactly
        // recoverable values occur, as well as its spellings of infinity and NaN.
        std::snprintf(t, sizeof t, "%.*g", r.between(1, 20), random_double(r));
        s += t;
        break;
    }
    case 2: s += std::to_string(random_integer(r)); break;
    case 3: {
        static const char *const odd[] = {"", ".", "inf", "nan", "0x10", "1,234", "2.5", "99999999999999999999",
                                          "4294967296", "65536", "-0", "1e", "abc", "  ", "\t\v\f\r"};
        s += r.pick(odd);
        break;
    }
    default: {
        static const char alphabet[] = "0123456789.eE+- x";
        const unsigned n = r.below(20);
        for (unsigned i = 0; i < n; ++i) s += alphabet[r.below(sizeof alphabet - 1)];
        break;
    }
    }
    // The tail can change the number itself: "12" may become "12e+", an exponent without digits,
    // or "12E308", which is beyond a double.
    return s + r.pick(tails);
}

void scan_case(Random &r, unsigned long index) {
    static const char *const formats[] = {"%c", "%hd", "%d", "%hu", "%u", "%ld", "%lu", "%e", "%E", "%f", "%F",
                                          "%g", "%G", "%le", "%lE", "%lf", "%lF", "%lg", "%lG", "%x", "%5d", "%Lf",
                                          "d", "%lf ", ""};
    const std::string text = random_number_text(r);
    const char *fmt = r.pick(formats);
    // The array is aligned to 8, so target + 1 is an odd address. After an 8-byte store, one byte
    // before and seven after should still hold 0xa5, and printing all 16 shows any stray write.
    alignas(8) unsigned char target[16];
    std::memset(target, 0xa5, sizeof target);
    const int n = engines::scan(text.c_str(), fmt, target + 1);
    std::printf("scan %lu [", index);
    put_escaped(text);
    std::printf("] %s -> %d ", fmt, n);
    put_bytes(target, sizeof target);
    const char *end = nullptr;
    const double d = engines::parse_double(text.c_str(), &end);
    const char *end_f = nullptr;
    // Parsed from the text again rather than narrowed from d, because rounding to double and then
    // to float can give a different last bit.
    const float f = engines::parse_float(text.c_str(), &end_f);
    std::uint32_t fb;
    std::memcpy(&fb, &f, sizeof fb);
    // Each value is followed by the offset at which its parse stopped, counted from the start of
    // the text.
    std::printf(" %016llx %ld %08x %ld\n", static_cast<unsigned long long>(bits_of(d)),
                static_cast<long>(end - text.c_str()), fb, static_cast<long>(end_f - text.c_str()));
}

struct VinCase {
    std::string prompt, spec, unit, answer;
    double dflt;
    ValueBytes target;
};

VinCase vin_case_of(Random &r) {
    static const char *const prompts[] = {"", "Length", "100% sure", "a %s b"};
    static const char *const units[] = {"", "mm", "%d", "m2", "kilograms, forty characters or so long.."};
    VinCase c;
    c.prompt = r.pick(prompts);
    c.spec = random_spec(r);
    c.unit = r.pick(units);
    // The default is a double whatever type the spec names; a third of them start as integers, and
    // those beyond 2^53 may be rounded.
    c.dflt = r.chance(3) ? static_cast<double>(random_integer(r)) : random_double(r);
    c.answer = r.chance(6) ? std::string() : random_number_text(r);
    for (char &ch : c.answer)
        if (ch == '\n') ch = ' ';
    // Replaces the answer in one case out of 30 with 45 digits, longer than a 40-character text.
    if (r.chance(30)) c.answer.assign(45, '7');
    c.target = value_for(r, c.spec);
    // Nine bytes take in the terminator, so the target starts out as a complete text; the bytes
    // after it keep what value_for put there.
    if (r.chance(3)) std::memcpy(c.target.b, "old text", 9);
    return c;
}

// vin reads its answers from standard input: they are written to a file of
// their own first, which then stands in for it.
void vin_cases(std::uint64_t seed, unsigned long count) {
    Random r(seed ^ 0x76696e);
    std::vector<VinCase> cases;
    cases.reserve(count);
    // All cases are drawn before the first call, since the whole answers file must exist before
    // standard input is switched to it.
    for (unsigned long i = 0; i < count; ++i) cases.push_back(vin_case_of(r));
    // A writable array, because mkstemp replaces the X characters with the name it chose.
    char path[] = "/tmp/value_compare_answers_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("mkstemp");
        std::exit(2);
    }
    std::FILE *answers = fdopen(fd, "w");
    for (const VinCase &c : cases) std::fprintf(answers, "%s\n", c.answer.c_str());
    // Closing writes out the buffered answers and also closes fd, which the stream took over; the
    // file is complete before it is reopened for reading.
    std::fclose(answers);
    if (!std::freopen(path, "r", stdin)) {
        std::perror("freopen");
        std::exit(2);
    }
    // On a POSIX system the open stream keeps the file readable after its name is gone, so nothing
    // stays behind in /tmp.
    std::remove(path);
    for (unsigned long i = 0; i < count; ++i) {
        VinCase &c = cases[i];
        std::printf("vin %lu [", i);
        put_escaped(c.spec);
        put("] [");
        put_escaped(c.answer);
        std::printf("] %016llx\n", static_cast<unsigned long long>(bits_of(c.dflt)));
        // Answers meet their cases only through reading order. If a call takes more or less than
        // one line, the cases after it read answers meant for others.
        vin(c.prompt.c_str(), c.target.b, c.spec.c_str(), c.dflt, c.unit.c_str());
        put("\n= ");
        // Sixteen bytes show an 8-byte result and the eight bytes after it, or the beginning of a
        // text.
        put_bytes(c.target.b, 16);
        put("\n");
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: value_compare SEED COUNT [all|vpr|prec|format|scan|vin]\n");
        return 2;
    }
    // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so 010 is seed 8.
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 0);
    const unsigned long count = std::strtoul(argv[2], nullptr, 0);
    const std::string kind = argc > 3 ? argv[3] : "all";
    const bool all = kind == "all";
    struct {
        const char *name;
        void (*run)(Random &, unsigned long);
        std::uint64_t salt;
    } const kinds[] = {{"vpr", vpr_case, 1}, {"prec", prec_case, 2}, {"format", format_case, 3}, {"scan", scan_case, 4}};
    for (const auto &k : kinds) {
        if (!all && kind != k.name) continue;
        // Each kind starts its own generator, so "scan" alone writes the same records as the scan
        // part of "all". The multiplier keeps seeds and salts apart: with a plain sum, seed 1 with
        // salt 2 and seed 2 with salt 1 would share a stream.
        Random r(seed * 0x100000001b3u + k.salt);
        for (unsigned long i = 0; i < count; ++i) k.run(r, i);
    }
    // Runs after the others because it replaces standard input for the rest of the process.
    if (all || kind == "vin") vin_cases(seed, count);
    std::fflush(stdout);
    return 0;
}
