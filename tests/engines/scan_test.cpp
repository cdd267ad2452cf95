#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <type_traits>

#include "engines/scan.h"
#include "numbers/nearest_binary.h"
#include "number_reference.h"
#include "floating_types.h"
#include "random_share.h"

// Counts every allocation while `counting` is set, to show that the scan
// takes none: operator new always, malloc where no sanitizer owns it.
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

// The replacements pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
extern "C" void *__libc_malloc(std::size_t);
extern "C" void *__libc_calloc(std::size_t, std::size_t);
extern "C" void *__libc_realloc(void *, std::size_t);
extern "C" void *malloc(std::size_t n) {
    if (counting) ++allocations;
    return __libc_malloc(n);
}
extern "C" void *calloc(std::size_t k, std::size_t n) {
    if (counting) ++allocations;
    return __libc_calloc(k, n);
}
extern "C" void *realloc(void *p, std::size_t n) {
    if (counting) ++allocations;
    return __libc_realloc(p, n);
}
#endif

namespace {

template <class T>
std::string bytes_of(T v) {
    return std::string(reinterpret_cast<const char *>(&v), sizeof v);
}
std::string ch(char c) { return bytes_of(c); }
std::string i16(int v) { return bytes_of(static_cast<std::int16_t>(v)); }
std::string u16(unsigned v) { return bytes_of(static_cast<std::uint16_t>(v)); }
std::string i32(long long v) { return bytes_of(static_cast<std::int32_t>(v)); }
std::string u32(unsigned long long v) { return bytes_of(static_cast<std::uint32_t>(v)); }
std::string f32(float v) { return bytes_of(v); }
std::string f64(double v) { return bytes_of(v); }

const std::string none;  // nothing may be written
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr float inff = std::numeric_limits<float>::infinity();

struct Case {
    const char *text;
    const char *fmt;
    int result;
    std::string bytes;  // what lands at the target; every byte after it stays
};

constexpr unsigned char canary = 0xA5;
constexpr std::size_t target_room = 16;

// Scans into a canary-filled buffer wider than any target and checks every
// byte of it, so a write of the wrong width shows.
void check(const Case &c) {
    unsigned char target[target_room];
    std::memset(target, canary, sizeof target);
    EXPECT_EQ(engines::scan(c.text, c.fmt, target), c.result);
    std::string expected = c.bytes + std::string(target_room - c.bytes.size(), static_cast<char>(canary));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(target), sizeof target), expected);
}

void check_all(const Case *begin, const Case *end) {
    for (const Case *c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string("text \"") + c->text + "\" format \"" + c->fmt + "\"");
        check(*c);
    }
}

TEST(Scan, Character) {
    const Case cases[] = {
        {"x", "%c", 1, ch('x')},
        {" x", "%c", 1, ch(' ')},      // white space is a character here
        {"\n", "%c", 1, ch('\n')},
        {"\xe9", "%c", 1, ch('\xe9')},
        {"", "%c", engines::scan_eof, none},
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(Scan, SixteenBitIntegers) {
    const Case cases[] = {
        {"3", "%d", 1, i16(3)},
        {"  -42", "%d", 1, i16(-42)},
        {"+7", "%d", 1, i16(7)},
        {" \t\n\v\f\r9", "%d", 1, i16(9)},  // every white space character
        {"2.5", "%d", 1, i16(2)},
        {"1,234", "%d", 1, i16(1)},
        {"0x10", "%d", 1, i16(0)},
        {"007", "%d", 1, i16(7)},
        {"32767", "%d", 1, i16(32767)},
        {"32768", "%d", 1, i16(-32768)},     // wraps to the low 16 bits
        {"70000", "%d", 1, i16(4464)},
        {"-70000", "%d", 1, i16(-4464)},
        {"18446744073709551617", "%d", 1, i16(1)},  // modulo 2^64 first
        {"-32768", "%hd", 1, i16(-32768)},
        {"65535", "%hd", 1, i16(-1)},
        {"-1", "%u", 1, u16(65535)},
        {"65536", "%u", 1, u16(0)},
        {"65535", "%u", 1, u16(65535)},
        {"-1", "%hu", 1, u16(65535)},
        {"300", "%hu", 1, u16(300)},
        {"abc", "%d", 0, none},
        {"- 5", "%d", 0, none},   // a sign must touch its digits
        {"-", "%d", 0, none},
        {"+", "%u", 0, none},
        {".5", "%d", 0, none},
        {"--5", "%d", 0, none},
        {"", "%d", engines::scan_eof, none},
        {" \t\n", "%hu", engines::scan_eof, none},
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(Scan, ThirtyTwoBitIntegers) {
    const Case cases[] = {
        {"2147483647", "%ld", 1, i32(2147483647)},
        {"2147483648", "%ld", 1, i32(-2147483648LL)},
        {"-2147483648", "%ld", 1, i32(-2147483648LL)},
        {"4294967297", "%ld", 1, i32(1)},
        {"-1", "%ld", 1, i32(-1)},
        {"3000000000", "%lu", 1, u32(3000000000ULL)},
        {"4294967295", "%lu", 1, u32(4294967295ULL)},
        {"4294967296", "%lu", 1, u32(0)},
        {"-1", "%lu", 1, u32(4294967295ULL)},
        {"x", "%ld", 0, none},
        {"   ", "%lu", engines::scan_eof, none},
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(Scan, DoubleForms) {
    const Case cases[] = {
        {"3", "%lf", 1, f64(3.0)},
        {"   3.5", "%lf", 1, f64(3.5)},
        {" \t\n\v\f\r-2.5", "%lf", 1, f64(-2.5)},  // every white space character
        {"\b1", "%lf", 0, none},      // the bytes either side of \t to \r, and others
        {"\x0e" "1", "%lf", 0, none},  // below ' ', are not white space
        {"\x1f" "1", "%lf", 0, none},
        {" \x01" "1", "%lf", 0, none},
        {"\xa0" "1", "%lf", 0, none},  // nor is any byte above 127, in any locale
        {"2.5mm", "%lf", 1, f64(2.5)},
        {"2,5", "%lf", 1, f64(2.0)},
        {"1e3", "%lf", 1, f64(1000.0)},
        {"1E2", "%lf", 1, f64(100.0)},
        {"1e+2", "%lf", 1, f64(100.0)},
        {"25e-1", "%lf", 1, f64(2.5)},
        {".5", "%lf", 1, f64(0.5)},
        {"5.", "%lf", 1, f64(5.0)},
        {"5.e1", "%lf", 1, f64(50.0)},
        {"+.5e1", "%lf", 1, f64(5.0)},
        {"-.5", "%lf", 1, f64(-0.5)},
        {"0x10", "%lf", 1, f64(0.0)},      // stops at the x
        {"1e", "%lf", 1, f64(1.0)},        // an exponent needs digits
        {"1e+", "%lf", 1, f64(1.0)},
        {"1e-x", "%lf", 1, f64(1.0)},
        {"1.5.5", "%lf", 1, f64(1.5)},
        {"1e5e3", "%lf", 1, f64(1e5)},
        {"0.1", "%lf", 1, f64(0.1)},
        {"-0", "%lf", 1, f64(-0.0)},       // the sign of zero is kept
        {"1e400", "%lf", 1, f64(inf)},
        {"-1e400", "%lf", 1, f64(-inf)},
        {"1.7976931348623157e308", "%lf", 1, f64(DBL_MAX)},
        {"1.7976931348623159e308", "%lf", 1, f64(inf)},  // past the last half unit
        {"1e99999999999999999999999", "%lf", 1, f64(inf)},
        {"0.0000000000000000000001e331", "%lf", 1, f64(inf)},
        {"1e-400", "%lf", 1, f64(0.0)},
        {"-1e-400", "%lf", 1, f64(-0.0)},
        {"1e-99999999999999999999999", "%lf", 1, f64(0.0)},
        {"100000000000000000000000e-350", "%lf", 1, f64(0.0)},
        {"0e99999999999999999999", "%lf", 1, f64(0.0)},
        {"4.9406564584124654e-324", "%lf", 1, f64(std::numeric_limits<double>::denorm_min())},
        {"2.4703282292062328e-324", "%lf", 1, f64(std::numeric_limits<double>::denorm_min())},
        {"2.4703282292062327e-324", "%lf", 1, f64(0.0)},  // under half the least subnormal
        {"2.2250738585072011e-308", "%lf", 1, f64(2.2250738585072011e-308)},
        {"abc", "%lf", 0, none},
        {"inf", "%lf", 0, none},
        {"nan", "%lf", 0, none},
        {"-inf", "%lf", 0, none},
        {".", "%lf", 0, none},
        {"-", "%lf", 0, none},
        {"+", "%lf", 0, none},
        {"e5", "%lf", 0, none},
        {".e5", "%lf", 0, none},
        {"-.", "%lf", 0, none},
        {"", "%lf", engines::scan_eof, none},
        {" \t\r\n", "%lf", engines::scan_eof, none},
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(Scan, EveryFloatingLetterReadsTheSameForms) {
    for (const char *fmt : {"%e", "%E", "%f", "%F", "%g", "%G"}) {
        const Case cases[] = {
            {"2.5", fmt, 1, f32(2.5f)},
            {"1e3x", fmt, 1, f32(1000.0f)},
            {"inf", fmt, 0, none},
        };
        check_all(std::begin(cases), std::end(cases));
    }
    for (const char *fmt : {"%le", "%lE", "%lf", "%lF", "%lg", "%lG"}) {
        const Case cases[] = {
            {"2.5", fmt, 1, f64(2.5)},
            {"1e3x", fmt, 1, f64(1000.0)},
            {"inf", fmt, 0, none},
        };
        check_all(std::begin(cases), std::end(cases));
    }
}

// Each way in to the decimal reader reads the same forms, and the float
// ones round the text itself: scan() with "%lf" and "%f", scan_into() of a
// double and of a float, parse_double() and parse_float().
TEST(Scan, EveryEntryReadsTheSameDecimals) {
    struct Row {
        const char *text;
        double d;
        float f;
    } rows[] = {
        {"+1.5", 1.5, 1.5f},
        {"-0.25e+2", -25, -25.0f},
        {" \t+7e-1x", 0.7, 0.7f},
        {"1e", 1, 1.0f},  // an exponent marker without digits is not read
        {"-1e+", -1, -1.0f},
        {"2.5E-", 2.5, 2.5f},
        {"-.5", -0.5, -0.5f},
        {"00000000000000000000000001.5", 1.5, 1.5f},  // leading zeros are no digits kept
        {"+123456789012345678901234e-20", 1234.56789012345678901234, 1234.56789012345678901234f},
        {"1.00000000000000000000000000001", 1, 1.0f},
        {"+9.999999999999999999999e2", 1000, 1000.0f},
        {"-3.4028235677973366e38", -3.4028235677973366e38, -FLT_MAX},
        // The midpoint of 1 and the next float, and just above it: decided
        // from the whole text.
        {"1.000000059604644775390625", 0x1.000001p+0, 1.0f},
        {"1.000000059604644775390625000000001", 0x1.000001p+0, 0x1.000002p+0f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        check({r.text, "%lf", 1, f64(r.d)});
        check({r.text, "%f", 1, f32(r.f)});
        unsigned char target[target_room];
        EXPECT_EQ(engines::scan_into(r.text, engines::ScanTarget::Double, target), 1);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(target), sizeof(double)), f64(r.d));
        EXPECT_EQ(engines::scan_into(r.text, engines::ScanTarget::Float, target), 1);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(target), sizeof(float)), f32(r.f));
        EXPECT_EQ(f64(engines::parse_double(r.text, nullptr)), f64(r.d));
        EXPECT_EQ(f32(engines::parse_float(r.text, nullptr)), f32(r.f));
    }
}

TEST(Scan, FloatForms) {
    const Case cases[] = {
        {"0.1", "%f", 1, f32(0.1f)},
        {"3.4028235e38", "%f", 1, f32(FLT_MAX)},
        {"1e39", "%f", 1, f32(inff)},
        {"-1e39", "%f", 1, f32(-inff)},
        {"1e-46", "%f", 1, f32(0.0f)},
        {"-1e-46", "%f", 1, f32(-0.0f)},
        {"1.4e-45", "%f", 1, f32(std::numeric_limits<float>::denorm_min())},
        // More digits than are kept, far from any midpoint.
        {"3.14159265358979323846264338", "%f", 1, f32(0x1.921fb6p+1f)},
        {"-0.0000000000271828182845904523536028747", "%f", 1, f32(-2.71828182845904523536e-11f)},
        // Just above the midpoint of 1 and the next float: rounding through a
        // double would land on the midpoint and then go to even (1.0).
        {"1.000000059604644775390625000000001", "%f", 1, f32(1.00000011920928955078125f)},
        {"1.000000059604644775390625", "%f", 1, f32(1.0f)},  // the tie itself goes to even
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(Scan, OtherFormatsAreRefusedWithoutWriting) {
    for (const char *fmt : {"%i", "%s", "%x", "%hhd", "%lld", "%Lf", "%hf", "%lc", "%ls",
                            "%5d", "%*d", "% d", " %d", "%d ", "%d%d", "d", "lf", "%", "%%", "",
                            "%D", "%LF", "%hlf", "%lex", "%lG ", "%lf%d"}) {
        SCOPED_TRACE(fmt);
        check({"5", fmt, 0, none});
        check({"", fmt, 0, none});
    }
}

TEST(ParseDouble, EndPointsPastTheNumberOrAtTheText) {
    struct Row {
        const char *text;
        double value;
        std::size_t consumed;  // 0: nothing read, end at the text itself
    };
    const Row rows[] = {
        {"  12.5kg", 12.5, 6},
        {"1e", 1.0, 1},
        {"1e+", 1.0, 1},
        {"-2E-1;", -0.2, 5},
        {"0x10", 0.0, 1},
        {"  inf", 0.0, 0},   // the white space is not "read" either
        {"   ", 0.0, 0},
        {"", 0.0, 0},
        {".", 0.0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const char *end = nullptr;
        EXPECT_EQ(engines::parse_double(r.text, &end), r.value);
        EXPECT_EQ(end, r.text + r.consumed);
        const char *fend = nullptr;
        EXPECT_EQ(engines::parse_float(r.text, &fend), static_cast<float>(r.value));
        EXPECT_EQ(fend, r.text + r.consumed);
    }
    EXPECT_EQ(engines::parse_double("7", nullptr), 7.0);  // end may be null
}

// Random decimal texts of the forms we read, spread over the whole range of
// the type, with long mantissas, leading zeros and subnormal magnitudes.
class DecimalTexts {
public:
    explicit DecimalTexts(std::uint32_t seed) : rng_(seed) {}

    std::string next(int min_exp, int max_exp) {
        std::string s;
        s += "\0+-"[pick(0, 2)];
        if (s[0] == '\0') s.clear();
        int long_form = pick(0, 19);
        int digits = long_form == 0 ? pick(20, 800) : pick(1, 20);
        int zeros = pick(0, 3) == 0 ? pick(1, 30) : 0;
        std::string mantissa(static_cast<std::size_t>(zeros), '0');
        for (int i = 0; i < digits; ++i) mantissa += static_cast<char>('0' + pick(0, 9));
        int point = pick(0, static_cast<int>(mantissa.size()));
        std::string m = mantissa.substr(0, static_cast<std::size_t>(point));
        if (pick(0, 1) || point == static_cast<int>(mantissa.size()))
            m += "." + mantissa.substr(static_cast<std::size_t>(point));
        else
            m += mantissa.substr(static_cast<std::size_t>(point));
        s += m;
        // Choose the exponent so that the value lands in [min_exp, max_exp].
        int lead = point - zeros - 1;
        int e = pick(min_exp, max_exp) - lead;
        s += pick(0, 1) ? 'e' : 'E';
        if (e >= 0 && pick(0, 1)) s += '+';
        s += std::to_string(e);
        return s;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::mt19937 rng_;
};

template <class T>
std::uint64_t bits(T v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
}

// What the tests run for both floating types need of each: the scan and
// the C library's own, the exponents of its range,
// and the seed of each test, which picks its values.
template <class Float>
struct Floating;

template <>
struct Floating<double> {
    static double parse(const char *text, const char **end) { return engines::parse_double(text, end); }
    static double reference(const char *text, char **end) { return std::strtod(text, end); }
    static constexpr int least_exponent = -330, subnormal_top = -300, greatest_exponent = 310;
    static constexpr int exact_power_of_ten = 22;  // 10^22 is the last exact double
    static constexpr std::uint32_t random_seed = 20261222, short_seed = 5, tie_seed = 3;
};

template <>
struct Floating<float> {
    static float parse(const char *text, const char **end) { return engines::parse_float(text, end); }
    static float reference(const char *text, char **end) { return std::strtof(text, end); }
    static constexpr int least_exponent = -47, subnormal_top = -36, greatest_exponent = 40;
    static constexpr int exact_power_of_ten = 10;
    static constexpr std::uint32_t random_seed = 7, short_seed = 6, tie_seed = 4;
};

template <class Float>
class ParseFloating : public testing::Test {};

TYPED_TEST_SUITE(ParseFloating, testtypes::Floating);

TYPED_TEST(ParseFloating, CorrectlyRoundedLikeTheCLibrary) {
    using F = Floating<TypeParam>;
    DecimalTexts texts(F::random_seed);
    long mismatches = 0;
    for (int i = 0; i < share::random_count(200'000); ++i) {
        // A quarter of them in the subnormal range.
        std::string s = i % 4 == 0 ? texts.next(F::least_exponent, F::subnormal_top)
                                   : texts.next(F::least_exponent, F::greatest_exponent);
        char *ref_end = nullptr;
        TypeParam ref = F::reference(s.c_str(), &ref_end);
        const char *end = nullptr;
        TypeParam got = F::parse(s.c_str(), &end);
        if (bits(got) != bits(ref) || end != ref_end) {
            if (++mismatches <= 5) ADD_FAILURE() << s << ": " << got << " against " << ref;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Integers of up to the significand's width times a power of ten that is
// exact in the type: the texts a converter may take with one multiply or
// divide, which must round once (an x87 rounding to 64 bits first rounds
// twice).
TYPED_TEST(ParseFloating, ShortDecimalsRoundOnce) {
    using F = Floating<TypeParam>;
    std::mt19937_64 rng(F::short_seed);
    long mismatches = 0;
    constexpr int digits = std::numeric_limits<TypeParam>::digits;
    constexpr int max_exponent = F::exact_power_of_ten;
    for (int i = 0; i < share::random_count(200'000); ++i) {
        const std::uint64_t m = rng() >> (64 - digits + static_cast<int>(rng() % 8));
        const int e = static_cast<int>(rng() % static_cast<std::uint64_t>(2 * max_exponent + 1)) - max_exponent;
        const std::string s = std::to_string(m) + "e" + std::to_string(e);
        if (bits(F::parse(s.c_str(), nullptr)) != bits(F::reference(s.c_str(), nullptr)) && ++mismatches <= 5)
            ADD_FAILURE() << s;
    }
    EXPECT_EQ(mismatches, 0);
}

// Runs of digits of every length up to 19 in the integer part and the
// fraction, whatever follows them, each text in a block of exactly its size,
// so that a sanitizer sees any read past its end: the reader takes runs a
// word of eight bytes at a time and must end each one at its last digit.
// The value is the nearest double of the digits as one integer, worked out
// here digit by digit.
TEST(ParseDouble, RunsOfEveryLengthEndAtTheirLastDigit) {
    std::mt19937 rng(2027);
    const char *const tails[] = {"", "e-5", ";", " 12345678", "E+17x"};
    for (int whole = 0; whole <= 19; ++whole)
        for (int decimals = -1; whole + decimals <= 19; ++decimals)  // -1: no point
            for (const char *tail : tails) {
                if (whole + decimals <= 0) continue;  // no digit: the forms tested above
                std::string number;
                std::uint64_t w = 0;
                for (int i = 0; i < whole + (decimals > 0 ? decimals : 0); ++i) {
                    if (i == whole) number += '.';
                    const int digit = static_cast<int>(rng() % 10);
                    number += static_cast<char>('0' + digit);
                    w = w * 10 + static_cast<std::uint64_t>(digit);
                }
                if (decimals == 0) number += '.';
                long long q = decimals > 0 ? -decimals : 0;
                std::size_t consumed = number.size();
                if (tail[0] == 'e') {
                    q -= 5;
                    consumed += 3;
                } else if (tail[0] == 'E') {
                    q += 17;
                    consumed += 4;
                }
                const std::string text = number + tail;
                auto block = std::make_unique<char[]>(text.size() + 1);
                std::memcpy(block.get(), text.c_str(), text.size() + 1);
                SCOPED_TRACE(text);
                const char *end = nullptr;
                const double read = engines::parse_double(block.get(), &end);
                EXPECT_EQ(end, block.get() + consumed);
                const double expected = numbers::nearest_double(w, q, false);
                EXPECT_EQ(bits(read), bits(expected));
                double scanned = -1;
                EXPECT_EQ(engines::scan(block.get(), "%lf", &scanned), 1);
                EXPECT_EQ(bits(scanned), bits(expected));
            }
}

TEST(ParseDouble, ShortDecimalThatAnX87RoundsTwice) {
    EXPECT_EQ(bits(engines::parse_double("2884944869183175e6", nullptr)), bits(0x1.38c94e32dbb1dp+71));
}

// The exact decimal text of the midpoint between a value and the next one up,
// and that text nudged just below and just above: round-to-even at the tie,
// and the right side one digit either way.
//
// The midpoint of v and the next value up, u = next - v apart, is
// (2 v / u + 1) x u / 2, an odd integer times a power of two, which the
// reference writes out exactly on any target, whatever its long double.
template <class Float>
std::string midpoint_text(Float v) {
    const Float u = std::nextafter(v, std::numeric_limits<Float>::infinity()) - v;
    int exponent = 0;
    std::frexp(u, &exponent);  // u = 2^(exponent - 1)
    const auto odd = 2 * static_cast<std::uint64_t>(v / u) + 1;
    int point = 0;
    const std::string digits = ref::exact_digits(odd, exponent - 2, point);
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(point - 1);
}

TYPED_TEST(ParseFloating, Midpoints) {
    using F = Floating<TypeParam>;
    constexpr TypeParam up = std::numeric_limits<TypeParam>::infinity();  // the direction of the next value
    std::mt19937_64 rng(F::tie_seed);
    long mismatches = 0;
    for (int i = 0; i < share::random_count(20'000); ++i) {
        TypeParam v;
        do {
            std::uint64_t b = rng();
            std::memcpy(&v, &b, sizeof v);
        } while (!std::isfinite(v) || v <= 0 || std::isinf(std::nextafter(v, up)));
        const std::string tie = midpoint_text(v);
        std::string exponent = tie.substr(tie.find('e'));
        std::string digits = tie.substr(0, tie.find('e'));
        while (digits.back() == '0') digits.pop_back();
        std::string above = digits + "0000001" + exponent;
        std::string below = digits;
        // The last nonzero digit of an exact midpoint is a 5: make it a 4 and
        // append nines, just under the tie.
        below.back() = static_cast<char>(below.back() - 1);
        below += "9999999" + exponent;
        for (const std::string &s : {digits + exponent, above, below}) {
            TypeParam got = F::parse(s.c_str(), nullptr);
            TypeParam ref = F::reference(s.c_str(), nullptr);
            if (bits(got) != bits(ref) && ++mismatches <= 5) ADD_FAILURE() << s;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Past its 800th significant digit a text is kept only as "nonzero or not",
// which still decides a tie: the exact midpoint between 1 and the next
// double, padded with zeros and then a 1 anywhere, rounds up; without that
// 1 it goes to even.  An exponent after such a text still scales it.
TEST(ParseDouble, ADigitPastTheEightHundredthStillDecides) {
    const std::string tie = "1.00000000000000011102230246251565404236316680908203125";  // 54 digits
    const std::string tenth = "0.100000000000000011102230246251565404236316680908203125";
    constexpr double up = 0x1.0000000000001p+0;
    // The text of `head` with zeros up to `one_at` significant digits and a
    // 1 there (none when 0), then `tail`.
    const auto text = [](const std::string &head, int one_at, const char *tail) {
        const int digits = 54;
        if (one_at == 0) return head + std::string(1000, '0') + tail;
        return head + std::string(static_cast<std::size_t>(one_at - digits - 1), '0') + "1" + tail;
    };
    struct Row {
        std::string text;
        double expected;
    } rows[] = {
        {text(tie, 0, ""), 1.0},
        {text(tie, 800, ""), up},
        {text(tie, 801, ""), up},  // the first digit past those kept
        {text(tie, 802, ""), up},
        {text(tie, 5000, ""), up},
        {text(tie, 801, "000"), up},  // zeros after it leave it counted
        {"-" + text(tie, 801, ""), -up},
        {text(tie, 0, "e0"), 1.0},
        {text(tenth, 801, "e1"), up},
        {text(tenth, 801, "e+1mm"), up},
        {text(tenth, 0, "E1"), 1.0},
    };
    for (const Row &r : rows) {
        const char *end = nullptr;
        EXPECT_EQ(engines::parse_double(r.text.c_str(), &end), r.expected)
            << r.text.size() << " characters, ending " << r.text.substr(r.text.size() - 8);
        EXPECT_EQ(std::string(end), r.text.find("mm") == std::string::npos ? "" : "mm");
    }
}

TEST(Scan, TakesNoHeap) {
    std::string long_text(2000, '7');
    long_text += "e-2300";
    unsigned char target[target_room];
    allocations = 0;
    counting = true;
    int results = engines::scan("  1.000000059604644775390625000000001", "%f", target) +
                  engines::scan(long_text.c_str(), "%lf", target) + engines::scan("1e400", "%lf", target) +
                  engines::scan("-70000", "%d", target) + engines::scan("x", "%c", target);
    const char *end;
    double d = engines::parse_double("2.4703282292062328e-324", &end);
    counting = false;
    EXPECT_EQ(results, 5);
    EXPECT_GT(d, 0.0);
    EXPECT_EQ(allocations, 0);
}

// The caller's floating-point state is its own: the reading rounds to
// nearest whatever the mode, and leaves the mode, the flags and errno as they
// were, so an overflowing answer cannot trip a later check of the flags.
TEST(Scan, LeavesTheCallersFloatingPointStateAlone) {
    struct Reading {
        const char *text;
        double nearest;
    };
    // Just above half the least subnormal, written out exactly: its digits
    // past the 19th decide, so it takes the long route, whose rounding to a
    // subnormal sets errno to ERANGE on the way.
    int point = 0;
    const std::string half_least = ref::exact_digits(1, -1075, point);
    const std::string above_half_least =
        "0." + std::string(static_cast<std::size_t>(-point), '0') + half_least + "00000000001";
    const Reading cases[] = {{"0.1", 0.1}, {"1e400", HUGE_VAL}, {"1e-400", 0.0}, {"-2.5e-320", -2.5e-320},
                               // halfway between 1 and the next double: ties to even
                               {"1.00000000000000011102230246251565404236316680908203125", 1.0},
                               {above_half_least.c_str(), std::numeric_limits<double>::denorm_min()}};
    for (const Reading &c : cases) {
        std::fesetround(FE_UPWARD);
        std::feclearexcept(FE_ALL_EXCEPT);
        errno = 0;
        double d = engines::parse_double(c.text, nullptr);
        int flags = std::fetestexcept(FE_ALL_EXCEPT);
        int mode = std::fegetround();
        int error = errno;
        std::fesetround(FE_TONEAREST);
        const std::string shown = std::to_string(std::strlen(c.text)) + " characters: " + std::string(c.text).substr(0, 60);
        EXPECT_EQ(d, c.nearest) << shown;
        EXPECT_EQ(flags, 0) << shown;
        EXPECT_EQ(mode, FE_UPWARD) << shown;
        EXPECT_EQ(error, 0) << shown << ": " << std::strerror(error);
    }
}

}  // namespace
