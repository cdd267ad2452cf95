// The formatted print: conversions, flags, width and precision, the number
// text rule as the conversions show it, cut texts, refused formats, the
// single-value entry point and printing to standard output.
#include "engines/format.h"
#include "floating/fp_environment.h"

#include <gtest/gtest.h>

#include <new>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cstdarg>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "number_reference.h"
#include "random_share.h"
#include "stdio_capture.h"

// Every allocation while g_counting is set is counted: operator new always,
// and malloc too where no sanitizer owns it.
namespace {
long g_allocations = 0;
bool g_counting = false;
void count_allocation() {
    if (g_counting) ++g_allocations;
}
}  // namespace

// GCC sees free() of what our operator new returns and takes it for a
// mismatch; here both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t n) {
    count_allocation();
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
extern "C" void *__libc_malloc(std::size_t);
extern "C" void *__libc_calloc(std::size_t, std::size_t);
extern "C" void *__libc_realloc(void *, std::size_t);
extern "C" void *malloc(std::size_t n) noexcept {
    count_allocation();
    return __libc_malloc(n);
}
extern "C" void *calloc(std::size_t n, std::size_t size) noexcept {
    count_allocation();
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, std::size_t n) noexcept {
    count_allocation();
    return __libc_realloc(p, n);
}
#endif

namespace {

constexpr std::size_t kBig = 4096;

// The formats are the cases under test, passed through, also with no
// argument at all: what -Wformat-security warns of is the point here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
template <class... T>
std::string text(const char *f, T... args) {
    char buf[kBig];
    int n = engines::format(buf, sizeof buf, f, args...);
    if (n < 0) return "<-1>";
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buf)) << f;
    return buf;
}
#pragma GCC diagnostic pop

// snprintf's text, as a reference where our rule agrees with the C library.
template <class... T>
std::string c_text(const char *f, T... args) {
    char buf[kBig];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buf, sizeof buf, f, args...);
#pragma GCC diagnostic pop
    return buf;
}

struct DoubleCase {
    const char *fmt;
    double value;
    std::string expected;
};

void expect_doubles(const std::vector<DoubleCase> &cases) {
    for (const auto &c : cases) EXPECT_EQ(text(c.fmt, c.value), c.expected) << c.fmt << " of " << c.value;
}

// ---------------------------------------------------------------------------
// The number text rule.

// The second rounding is half away from zero on the 16-digit string, where
// the C library rounds the exact binary value (ties to even).
TEST(Format, PrecisionRoundsHalfAwayFromSixteenDigits) {
    expect_doubles({
        {"%.8lf", 0.001953125, "0.00195313"},  // exactly 2^-9: C gives 0.00195312
        {"%.8lf", -0.001953125, "-0.00195313"},
        {"%.2lf", 0.125, "0.13"},  // exact binary ties
        {"%.2lf", 0.375, "0.38"},
        {"%.1lf", 0.25, "0.3"},
        {"%.0lf", 0.5, "1"},
        {"%.0lf", 2.5, "3"},  // C: 2
        {"%.0lf", -2.5, "-3"},
        {"%.1le", 1.25, "1.3e+00"},
        {"%.2lg", 0.125, "0.13"},
        // Below the tie in binary, a tie in 16 digits: 1.00499999999999989...
        // is 1.005000000000000, so it rounds up where C rounds down.
        {"%.2lf", 1.005, "1.01"},
        {"%.2lf", 0.995, "1.00"},  // 0.99499999999999999555...
        {"%.1lf", 0.35, "0.4"},    // 0.34999999999999997779...
        {"%.1lf", 4.35, "4.4"},    // 4.34999999999999964472...
        {"%.2le", 1.005, "1.01e+00"},
        {"%.3lf", 2.0005, "2.001"},  // above the tie in binary: up as in C
        // 9.99949999999999938893... has the 16 digits 9.999499999999999: the
        // 5 is not at the cut, so it rounds down.
        {"%.3le", 9.9995, "9.999e+00"},
    });
}

// The first rounding is to nearest from the exact binary value, ties to even,
// so the digits past the 16th decide it.
TEST(Format, FirstRoundingIsCorrectAndTiesToEven) {
    expect_doubles({
        // 0.1 is 0.1000000000000000055...: 16 digits, then zeros
        {"%.20lf", 0.1, "0.10000000000000000000"},
        // 2/3 is 0.66666666666666662966...: the 17th digit 2 rounds down
        {"%.18lf", 2.0 / 3, "0.666666666666666600"},
        // 2^54 + 4 = 18014398509481988: the 17th digit 8 rounds up
        {"%.0lf", 18014398509481988.0, "18014398509481990"},
        // 2^54 + 12 = 18014398509481996: the carry runs through the 9s
        {"%.0lf", 18014398509481996.0, "18014398509482000"},
        // 3 x 2^-23 = 3.5762786865234375e-07: exactly 17 digits, a tie; the
        // 16th digit 7 is odd, so up
        {"%.15le", 3.5762786865234375e-07, "3.576278686523438e-07"},
        // 2^-23 = 1.1920928955078125e-07: a tie with an even 16th digit: down
        {"%.15le", 1.1920928955078125e-07, "1.192092895507812e-07"},
        // The rounded 16 digits then round again, half away: ...438 -> ...44
        {"%.14le", 3.5762786865234375e-07, "3.57627868652344e-07"},
    });
}

// Digits past the 16th significant digit print as zeros.
TEST(Format, ZerosPastSixteenthDigit) {
    expect_doubles({
        {"%.2lf", 1e20, "100000000000000000000.00"},
        // 123456789012345678 is the double 123456789012345680
        {"%.0lf", 123456789012345678.0, "123456789012345700"},
        // 1e23 is the double 99999999999999991611392
        {"%.0lf", 1e23, "99999999999999990000000"},
        {"%.0lf", 1.7976931348623157e308,
         "1797693134862316" + std::string(293, '0')},
        {"%.25lf", 0.3, "0.3000000000000000000000000"},
        {"%.20le", 1.0 / 3, "3.33333333333333300000e-01"},
        {"%.20lg", 1.0 / 3, "0.3333333333333333"},  // g drops the zeros
        {"%.17lg", 123456789.123456789, "123456789.1234568"},
        {"%.30le", 5e-324, "4.940656458412465000000000000000e-324"},  // the least subnormal
    });
}

// A carry out of the first kept digit makes a new digit (and, for e and g, a
// new exponent).
TEST(Format, RoundUpToNewDigit) {
    expect_doubles({
        {"%.9lf", 9.9999999995, "10.000000000"},
        {"%.0lf", 999.5, "1000"},
        {"%.0lf", 9.5, "10"},
        {"%.1lf", 0.96, "1.0"},
        {"%.1lf", 99999.95, "100000.0"},
        {"%.0lf", 0.5, "1"},  // from no integer digit to one
        {"%.3le", 9.9996, "1.000e+01"},
        {"%.0le", 9.5, "1e+01"},
        {"%.0le", -9.5, "-1e+01"},
        {"%.2le", 9.995e99, "1.00e+100"},  // into a three-digit exponent
        {"%lg", 999999.5, "1e+06"},        // g switches to the exponent form
        {"%lg", 9.999995e-05, "0.0001"},   // and back to the fixed form
        {"%.3lg", 999.5, "1e+03"},
        {"%.2lg", 99.5, "1e+02"},
    });
}

// An exact zero has no sign; a negative value that rounds to zero keeps it.
TEST(Format, ZeroSigns) {
    expect_doubles({
        {"%lf", 0.0, "0.000000"},
        {"%lf", -0.0, "0.000000"},  // C: -0.000000
        {"%le", -0.0, "0.000000e+00"},
        {"%lg", -0.0, "0"},
        {"%.0lf", -0.0, "0"},
        {"%+lf", -0.0, "+0.000000"},  // as for a positive value
        {"% lf", -0.0, " 0.000000"},
        {"%+lg", 0.0, "+0"},
        {"%#lg", -0.0, "0.00000"},
        {"%08.2lf", -0.0, "00000.00"},
        {"%.2lf", -0.001, "-0.00"},
        {"%.0lf", -0.4, "-0"},
        {"%+.0lf", -0.4, "-0"},
        {"%.1lf", -0.05, "-0.1"},  // -0.05000000000000000 rounds away
        {"%lf", -1e-300, "-0.000000"},
        {"%lf", 1e-300, "0.000000"},
        {"%le", -1e-300, "-1.000000e-300"},
        {"%lg", -1e-05, "-1e-05"},
    });
}

// g and G: the exponent X of the value rounded to P digits picks the form:
// fixed when P > X >= -4.
TEST(Format, GeneralFormChoice) {
    expect_doubles({
        {"%lg", 123456.0, "123456"},     // X = 5 < 6
        {"%lg", 1234567.0, "1.23457e+06"},  // X = 6
        {"%lg", 100000.0, "100000"},
        {"%lg", 1e15, "1e+15"},
        {"%lg", 0.0001, "0.0001"},       // X = -4
        {"%lg", 0.00001234, "1.234e-05"},  // X = -5
        {"%lg", 0.000099999996, "0.0001"},  // rounds to 1e-4 first
        {"%.0lg", 0.5, "0.5"},           // precision 0 acts as 1
        {"%.0lg", 25.0, "3e+01"},        // 2.5e1 to one digit, half away
        {"%.1lg", 9.5, "1e+01"},
        {"%.17lg", 0.1, "0.1"},
        {"%.17lg", 1.1, "1.1"},
        {"%.3lg", 0.00009995, "0.0001"},
        {"%lg", 1.5, "1.5"},
        {"%lg", 100.0, "100"},           // zeros of the integer part stay
        {"%lG", 1e-10, "1E-10"},
        {"%lG", 1.5e-7, "1.5E-07"},
        // "#" keeps the trailing zeros and the point
        {"%#lg", 1.0, "1.00000"},
        {"%#.3lg", 100.0, "100."},
        {"%#lg", 1e-5, "1.00000e-05"},
        {"%#.0lg", 3.0, "3."},
    });
}

TEST(Format, InfinityAndNan) {
    const double inf = HUGE_VAL, nan = std::nan("");
    expect_doubles({
        {"%lf", inf, "inf"},
        {"%lf", -inf, "-inf"},
        {"%lF", inf, "INF"},
        {"%le", inf, "inf"},
        {"%lE", -inf, "-INF"},
        {"%lg", inf, "inf"},
        {"%lG", inf, "INF"},
        {"%lf", nan, "nan"},
        {"%lF", nan, "NAN"},
        {"%lf", -nan, "-nan"},  // the sign bit shows, as in C
        {"%+lf", inf, "+inf"},
        {"% lf", nan, " nan"},
        {"%6lf", -inf, "  -inf"},
        {"%-6lf|", inf, "inf   |"},
        {"%06lf", inf, "   inf"},  // "0" is ignored
        {"%+06.2lf", nan, "  +nan"},
        {"%#lg", inf, "inf"},
    });
}

// A signalling NaN is printed without the invalid operation the program
// stops on, in the lone fixed form as in the engine.
TEST(Format, SignallingNanRaisesNothing) {
    const std::uint64_t bits = 0x7ff4000000000000u;
    double snan = 0;
    std::memcpy(&snan, &bits, sizeof snan);
    for (const char *fmt : {"%.25lf", "%.3lf", "%lf", "%le", "%.3lg", "%+08.2lF"}) {
        floating::fp_clear(FE_ALL_EXCEPT);
        char buf[64];
        engines::format(buf, sizeof buf, fmt, snan);
        EXPECT_EQ(floating::fp_raised(FE_INVALID), 0) << fmt;
    }
}

constexpr int kReferenceValues = share::random_count(1'000'000, 50);

// "%.Nlf", "%.Nle" and "%.Nlg" against the exact reference, N in 0..17, over
// magnitudes 1e-20..1e20 of both signs.  Half the values are log-uniform;
// the other half are near short decimals (k x 10^j), whose 16 digits end in
// zeros, so that the second rounding often meets a 5 followed by nothing.
TEST(Format, AgreesWithExactReference) {
    std::mt19937_64 rng(1222);
    std::uniform_real_distribution<double> log_magnitude(-20.0, 20.0);
    std::uniform_int_distribution<int> precision(0, 17), short_digits(1, 9), decimal_exp(-20, 11);
    int mismatches = 0;
    for (int i = 0; i < kReferenceValues; ++i) {
        double v;
        if (i % 2 == 0) {
            v = std::pow(10.0, log_magnitude(rng));
        } else {
            int digits = short_digits(rng);
            double k = static_cast<double>(rng() % static_cast<std::uint64_t>(std::pow(10, digits)) + 1);
            v = k * std::pow(10.0, decimal_exp(rng) - digits + 1);
        }
        if (rng() & 1) v = -v;
        int n = precision(rng);
        for (char conv : {'f', 'e', 'g'}) {
            char f[8] = {'%', '.', 0};
            std::snprintf(f + 2, sizeof f - 2, "%dl%c", n, conv);
            ref::Spec spec;
            spec.precision = n;
            spec.letter = conv;
            std::string expected = ref::floating(v, spec);
            std::string got = text(f, v);
            if (got != expected && ++mismatches <= 10)
                ADD_FAILURE() << f << " of " << c_text("%.17g", v) << ": " << got << ", expected " << expected;
            // The same conversion from digits already generated, as vpr and
            // the engineering stage ask for it.
            char known[512];
            std::uint64_t units = 0;
            const int length = engines::format_floating(known, sizeof known, conv, n, v, numbers::sixteen_digits(v, units), units);
            if ((known != expected || length != static_cast<int>(expected.size())) && ++mismatches <= 10)
                ADD_FAILURE() << "format_floating " << f << " of " << c_text("%.17g", v) << ": " << known;
        }
    }
    std::printf("exact reference: %d values x 3 forms, %d mismatches\n", kReferenceValues, mismatches);
    EXPECT_EQ(mismatches, 0);
}

// ---------------------------------------------------------------------------
// Agreement with the C library where the rules are the same.

const char *const kFlagSets[] = {"", "-", "+", " ", "#", "0", "-+", "+0", " 0", "-0", "#0", "+ ", "-#", "-+ #0"};
const char *const kWidths[] = {"", "1", "7", "25"};
const char *const kPrecisions[] = {"", ".", ".0", ".1", ".3", ".8"};

std::vector<std::string> formats(const char *size, const char *convs) {
    std::vector<std::string> out;
    for (const char *flags : kFlagSets)
        for (const char *width : kWidths)
            for (const char *prec : kPrecisions)
                for (const char *c = convs; *c; ++c)
                    out.push_back(std::string("[%") + flags + width + prec + size + *c + "]");
    return out;
}

// Whether the C library is a reference for f: Windows' gives "% u" and "%+u"
// a sign position, which C gives only to signed conversions.
bool c_library_reference(const std::string &f) {
#if defined(_WIN32)
    const bool unsigned_conversion = f[f.size() - 2] == 'u';  // "[%...u]"
    return !unsigned_conversion || f.find_first_of(" +") == std::string::npos;
#else
    (void)f;
    return true;
#endif
}

TEST(Format, IntegersAgreeWithCLibrary) {
    const int ints[] = {0, 1, -1, 7, 42, -42, 1000, 65535, 70000, -32768, INT_MAX, INT_MIN};
    const long longs[] = {0, 5, -5, 2147483647L, -2147483648L, static_cast<long>(4294967295LL), LONG_MAX, LONG_MIN};
    for (const char *size : {"", "h", "l"}) {
        for (const auto &f : formats(size, "diu")) {
            if (!c_library_reference(f)) continue;
            if (*size == 'l') {
                for (long v : longs) ASSERT_EQ(text(f.c_str(), v), c_text(f.c_str(), v)) << f << " " << v;
            } else {
                for (int v : ints) ASSERT_EQ(text(f.c_str(), v), c_text(f.c_str(), v)) << f << " " << v;
            }
        }
    }
}

TEST(Format, CharsAndStringsAgreeWithCLibrary) {
    for (const auto &f : formats("", "c"))
        for (int v : {int{'A'}, int{' '}, int{'%'}, 0xe9, -23}) ASSERT_EQ(text(f.c_str(), v), c_text(f.c_str(), v)) << f << " " << v;
    for (const auto &f : formats("", "s"))
        for (const char *v : {"", "a", "abc", "hello world", "100%"})
            ASSERT_EQ(text(f.c_str(), v), c_text(f.c_str(), v)) << f << " " << v;
}

// Values whose 16 digits hold their whole exact expansion as far as these
// precisions reach, and that hit no tie, print as in C.
TEST(Format, FloatingFlagsAndWidthsAgreeWithCLibrary) {
    const double values[] = {0.0, 3.0, -1024.0, 1e-5, 7e-3, -98765.4321, 1e10, 123.456, 0.1, -2.0 / 3};
    for (const char *size : {"", "l"})
        for (const auto &f : formats(size, "fFeEgG"))
            for (double v : values) ASSERT_EQ(text(f.c_str(), v), c_text(f.c_str(), v)) << f << " " << v;
}

// ---------------------------------------------------------------------------
// Size letters, "*", large widths and precisions.

TEST(Format, SizeLetters) {
    EXPECT_EQ(text("%hd", 70000), "4464");  // converted to short, as in C
    EXPECT_EQ(text("%hd", 32768), "-32768");
    EXPECT_EQ(text("%hu", -1), "65535");
    // A long has the platform's width (32 bits on Windows and 32-bit targets).
    EXPECT_EQ(text("%ld", LONG_MIN), sizeof(long) == 8 ? "-9223372036854775808" : "-2147483648");
    EXPECT_EQ(text("%lu", ULONG_MAX), sizeof(long) == 8 ? "18446744073709551615" : "4294967295");
    EXPECT_EQ(text("%li", -5L), "-5");
    EXPECT_EQ(text("%lf %f", 0.5, 0.5), "0.500000 0.500000");  // l changes nothing
    EXPECT_EQ(text("%Lf", 0.1L), "0.100000");
    EXPECT_EQ(text("%.20Lf", 0.1L), "0.10000000000000000000");  // 16 digits, then zeros
    EXPECT_EQ(text("%.0Lf", 0.5L), "1");
#if LDBL_MAX_10_EXP >= 4000  // not where long double is double or a pair of doubles
    EXPECT_EQ(text("%Le", 1e4000L), "1.000000e+4000");  // beyond any double
    EXPECT_EQ(text("%LG", -1e-4000L), "-1E-4000");
#endif
    // A long double infinity or NaN prints as a double's does.
    constexpr long double inf_l = std::numeric_limits<long double>::infinity();
    constexpr long double nan_l = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(text("%Lf|%+LE|%5Lg|%-5Le|", inf_l, -nan_l, nan_l, -inf_l), "inf|-NAN|  nan|-inf |");
    EXPECT_EQ(text("%d %Lg %s", 1, 2.5L, "x"), "1 2.5 x");  // a long double between others
}

TEST(Format, StarWidthAndPrecision) {
    EXPECT_EQ(text("[%*d]", 5, 42), "[   42]");
    EXPECT_EQ(text("[%*d]", -5, 42), "[42   ]");  // negative width: "-"
    EXPECT_EQ(text("[%-*d]", -5, 42), "[42   ]");
    EXPECT_EQ(text("[%.*lf]", 2, 3.14159), "[3.14]");
    EXPECT_EQ(text("[%.*lf]", -1, 3.14159), "[3.141590]");  // negative precision: none
    EXPECT_EQ(text("[%*.*le]", 12, 3, -1.5), "[  -1.500e+00]");
    EXPECT_EQ(text("[%.*s]", 2, "abc"), "[ab]");
    EXPECT_EQ(text("[%0*d]", 4, 7), "[0007]");
    EXPECT_EQ(text("[%*d]", INT_MIN, 1), "<-1>");  // no positive width for it
}

// vformat() with the same arguments twice, into `first` and `second`: its
// result when both agree, else -2.
int vformat_twice(char *first, char *second, std::size_t cap, const char *fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    const int n = engines::vformat(first, cap, fmt, ap);
    const int again = engines::vformat(second, cap, fmt, ap);
    va_end(ap);
    return n == again ? n : -2;
}

// vformat() reads its arguments through a copy of the caller's list, which
// it leaves as it was: a second call formats the same arguments again, by
// either of its routes (a lone fixed conversion, or any other format), for a
// whole text, a cut one and a refused one.
TEST(Format, VformatLeavesTheCallersArguments) {
    struct Row {
        const char *why;
        std::size_t cap;
        int (*call)(char *, char *, std::size_t);
        int length;
        const char *text;
    } rows[] = {
        {"several conversions", 64,
         [](char *a, char *b, std::size_t n) { return vformat_twice(a, b, n, "%s=%.2lf|%d|%c", "x", 2.5, -7, 'q'); },
         11, "x=2.50|-7|q"},
        {"a lone fixed conversion", 64,
         [](char *a, char *b, std::size_t n) { return vformat_twice(a, b, n, "%.3lf", 1234.5678); }, 8, "1234.568"},
        {"a lone fixed conversion of zero", 64,
         [](char *a, char *b, std::size_t n) { return vformat_twice(a, b, n, "%.2f", 0.0); }, 4, "0.00"},
        {"a lone fixed conversion, cut", 4,
         [](char *a, char *b, std::size_t n) { return vformat_twice(a, b, n, "%.3lf", -1234.5678); }, 9, "-12"},
        {"a refused format", 64, [](char *a, char *b, std::size_t n) { return vformat_twice(a, b, n, "%d%x", 1, 2); },
         -1, ""},
    };
    for (const Row &r : rows) {
        char first[64], second[64];
        EXPECT_EQ(r.call(first, second, r.cap), r.length) << r.why;
        EXPECT_STREQ(first, r.text) << r.why;
        EXPECT_STREQ(second, r.text) << r.why;
    }
}

// A null text is a caller's error: it shows as "(null)", and the precision
// and width apply to that text as to any other.
TEST(Format, NullTextShowsAsNull) {
    const char *volatile none = nullptr;  // unknown to the compiler's checks
    char buf[32];
    EXPECT_EQ(engines::format(buf, sizeof buf, "[%s]", none), 8);
    EXPECT_STREQ(buf, "[(null)]");
    EXPECT_EQ(text("[%.3s|%8s|%-7s]", none, none, none), "[(nu|  (null)|(null) ]");
}

// Integers of 17 digits and more are written in runs of eight digits; a run
// of zeros, or one below 10^7, keeps its leading zeros.
TEST(Format, IntegersOfSeventeenDigitsAndMore) {
    if constexpr (sizeof(long) == 8) {
        const auto ten16 = static_cast<unsigned long>(10000000000000000ULL);
        EXPECT_EQ(text("%lu|%lu", ten16, ten16 + 12345678), "10000000000000000|10000000012345678");
        EXPECT_EQ(text("%ld|%lu", -static_cast<long>(ten16) - 1, ten16 * 1000 + 99999999),
                  "-10000000000000001|10000000000099999999");
    } else {
        GTEST_SKIP() << "a long has 32 bits here";
    }
}

TEST(Format, LargeWidthAndPrecisionAreStreamed) {
    EXPECT_EQ(text("%500d", 7), std::string(499, ' ') + "7");
    EXPECT_EQ(text("%-500s|", "ab"), "ab" + std::string(498, ' ') + "|");
    EXPECT_EQ(text("%.300lf", 1.0), "1." + std::string(300, '0'));
    EXPECT_EQ(text("%.300le", 2.0), "2." + std::string(300, '0') + "e+00");
    EXPECT_EQ(text("%.400lf", 1e-300), "0." + std::string(299, '0') + "1" + std::string(100, '0'));
    EXPECT_EQ(text("%.310d", 5), std::string(309, '0') + "5");
    // The whole length comes back even when the buffer holds far less.
    char buf[8];
    EXPECT_EQ(engines::format(buf, sizeof buf, "%.100000lf", 1.0), 100002);
    EXPECT_STREQ(buf, "1.00000");
    EXPECT_EQ(engines::format(buf, sizeof buf, "%2147483647d", 1), INT_MAX);
    // Past INT_MAX the length has no int to go in.
    EXPECT_EQ(text("%2147483647d%d", 1, 2), "<-1>");
    EXPECT_EQ(text("%2147483648d", 1), "<-1>");
    EXPECT_EQ(text("%.2147483648lf", 1.0), "<-1>");
}

// ---------------------------------------------------------------------------
// Cut texts.

TEST(Format, CutTextsKeepBoundsAndLength) {
    // "value 12.50" has 11 characters.
    struct Case {
        std::size_t cap;
        const char *held;
    } cases[] = {
        {1, ""},
        {2, "v"},
        {11, "value 12.5"},   // one short: the last character gives way to the terminator
        {12, "value 12.50"},  // exactly fits
        {40, "value 12.50"},
    };
    for (const auto &c : cases) {
        char buf[64];
        std::memset(buf, '#', sizeof buf);
        int n = engines::format(buf, c.cap, "value %.2lf", 12.5);
        EXPECT_EQ(n, 11) << c.cap;
        EXPECT_STREQ(buf, c.held) << c.cap;
        for (std::size_t i = c.cap; i < sizeof buf; ++i) ASSERT_EQ(buf[i], '#') << "cap " << c.cap << " byte " << i;
    }
}

TEST(Format, ZeroCapacityWritesNothing) {
    char buf[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(engines::format(buf, 0, "%d%s", 12345, "abc"), 8);
    EXPECT_EQ(std::string(buf, 4), "####");
    EXPECT_EQ(engines::format(nullptr, 0, "%.2lf", 1.0), 4);  // a length query
}

TEST(Format, CutInsideEachKindOfField) {
    struct Case {
        const char *fmt;
        const char *held;  // in 6 bytes
        int length;
    };
    char buf[6];
    Case cases[] = {
        {"%10d", "     ", 10},  // padding
        {"%-10d", "42   ", 10},
        {"%.8d", "00000", 8},  // precision zeros
        {"%lf", "42.00", 9},
    };
    for (const auto &c : cases) {
        if (std::strchr(c.fmt, 'f'))
            EXPECT_EQ(engines::format(buf, sizeof buf, c.fmt, 42.0), c.length) << c.fmt;
        else
            EXPECT_EQ(engines::format(buf, sizeof buf, c.fmt, 42), c.length) << c.fmt;
        EXPECT_STREQ(buf, c.held) << c.fmt;
    }
}

// ---------------------------------------------------------------------------
// Refused formats.

TEST(Format, UnsupportedFormatsReturnMinusOne) {
    const char *const refused[] = {
        "%x", "%X", "%o", "%p", "%n", "%a", "%A", "%q", "%C", "%S", "%'d",
        "%hhd", "%lld", "%jd", "%zd", "%td", "%qd",  // other size letters
        "%lc", "%ls", "%hc", "%hs", "%Lc", "%Ls",     // size letters where they do not apply
        "%hf", "%he", "%hg", "%Ld", "%Li", "%Lu", "%llf", "%lLf",
        "%", "%-", "%5", "%.", "%.3", "%l", "%h", "%L", "%-08.3l",  // cut off at the end
        "%5%", "%-%",  // "%%" takes nothing between
        "%\xc3\xa9", "%-\xe9" "d", "%5\x80",  // a byte past ASCII is no flag and no conversion
    };
    for (const char *f : refused) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(engines::format(buf, sizeof buf, f, 1), -1) << f;
        EXPECT_STREQ(buf, "") << f;
    }
}

// Whatever refuses a format, the buffer is left empty: no caller holds the
// start of a text that was never made, however the refusal came about.  The
// compiler sees these formats too, and warns of what the test is about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-overflow"
TEST(Format, EveryRefusalLeavesTheBufferEmpty) {
    struct Case {
        const char *why;
        std::size_t cap;
        int (*call)(char *, std::size_t);
    } cases[] = {
        {"unsupported conversion after text", 32,
         [](char *b, std::size_t n) { return engines::format(b, n, "ab%dcd%xef", 5, 6); }},
        {"conversion cut off by the end", 32, [](char *b, std::size_t n) { return engines::format(b, n, "100%%%"); }},
        {"star width INT_MIN after text", 32,
         [](char *b, std::size_t n) { return engines::format(b, n, "ab%*d", INT_MIN, 1); }},
        // The field fits an int, the text after it does not.
        {"text longer than INT_MAX, buffer of 2", 2,
         [](char *b, std::size_t n) { return engines::format(b, n, "%2147483647fx", 1.0); }},
        {"text longer than INT_MAX, larger buffer", 32,
         [](char *b, std::size_t n) { return engines::format(b, n, "ab%2147483647fx", 1.0); }},
        // The precision alone is INT_MAX: the kept digits' count goes past
        // what a 32-bit int holds.
        {"precision INT_MAX, fixed", 32,
         [](char *b, std::size_t n) { return engines::format(b, n, "%.*f", INT_MAX, 1.5); }},
        {"precision INT_MAX, exponent form", 32,
         [](char *b, std::size_t n) { return engines::format(b, n, "%.2147483647e", 1.5); }},
        {"format_arg, a second conversion", 32,
         [](char *b, std::size_t n) { return engines::format_arg(b, n, "ab%d%d", engines::Arg{engines::Arg::Int, {1}}); }},
        {"format_arg, text longer than INT_MAX", 2,
         [](char *b, std::size_t n) {
             engines::Arg a{engines::Arg::Double, {}};
             a.d = 1.0;
             return engines::format_arg(b, n, "%2147483647fx", a);
         }},
    };
    for (const Case &c : cases) {
        char buf[33];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(c.call(buf, c.cap), -1) << c.why;
        EXPECT_EQ(buf[0], '\0') << c.why;
        EXPECT_EQ(buf[c.cap], '#') << c.why;  // nothing past the capacity
    }
}
#pragma GCC diagnostic pop

TEST(Format, PercentTextIsNotAFormat) {
    EXPECT_EQ(text("%s", "50% %d %n"), "50% %d %n");
    EXPECT_EQ(text("%%d%%%c", 'x'), "%d%x");
    EXPECT_EQ(text("no conversions"), "no conversions");
    EXPECT_EQ(text(""), "");
}

// ---------------------------------------------------------------------------
// format_arg.

std::string arg_text(const char *f, const engines::Arg &a, engines::Field *field = nullptr) {
    char buf[kBig];
    std::memset(buf, '#', sizeof buf);
    int n = engines::format_arg(buf, sizeof buf, f, a, field);
    if (n < 0) {
        EXPECT_STREQ(buf, "") << f;  // refused: the buffer is empty
        return "<-1>";
    }
    return buf;
}

engines::Arg int_arg(std::int64_t v) {
    engines::Arg a{};
    a.kind = engines::Arg::Int;
    a.i = v;
    return a;
}
engines::Arg long_arg(std::int64_t v) {
    engines::Arg a{};
    a.kind = engines::Arg::Long;
    a.i = v;
    return a;
}
engines::Arg double_arg(double v) {
    engines::Arg a{};
    a.kind = engines::Arg::Double;
    a.d = v;
    return a;
}
engines::Arg string_arg(const char *v) {
    engines::Arg a{};
    a.kind = engines::Arg::String;
    a.s = v;
    return a;
}

TEST(FormatArg, PrintsWhatFitsItsValue) {
    struct Case {
        const char *fmt;
        engines::Arg arg;
        const char *expected;
    } cases[] = {
        {"%d", int_arg(-300), "-300"},
        {"%6hd", int_arg(-300), "  -300"},
        {"%hu", int_arg(65535), "65535"},
        {"%u", int_arg(-1), "4294967295"},  // signedness follows the conversion
        {"%hu", int_arg(-1), "65535"},
        {"%c", int_arg('A'), "A"},
        {"%ld", long_arg(-2147483648L), "-2147483648"},
        {"%lu", long_arg(4294967295L), "4294967295"},
        // An Arg's long is 64 bits wherever the platform's is narrower.
        {"%ld", long_arg(4294967295), "4294967295"},
        {"%lu", long_arg(-1), "18446744073709551615"},
        {"%li", long_arg(7), "7"},
        {"%.2lf", double_arg(0.001953125), "0.00"},
        {"%.8f", double_arg(0.001953125), "0.00195313"},
        {"%le", double_arg(12345.678), "1.234568e+04"},
        {"%G", double_arg(1e-10), "1E-10"},
        {"%s", string_arg("abc"), "abc"},
        {"%-5s|", string_arg("ab"), "ab   |"},
        {"Rate %.1lf%%", double_arg(2.25), "Rate 2.3%"},
        {"only text 100%%", int_arg(5), "only text 100%"},  // no conversion: the text
        {"", double_arg(1.0), ""},
    };
    for (const auto &c : cases) EXPECT_EQ(arg_text(c.fmt, c.arg), c.expected) << c.fmt;
}

TEST(FormatArg, RefusesWhatWouldReadAnotherType) {
    struct Case {
        const char *fmt;
        engines::Arg arg;
    } cases[] = {
        {"%ld", int_arg(1)},   // Int is not a long
        {"%f", int_arg(1)},
        {"%s", int_arg(1)},    // would read an address
        {"%lc", int_arg(1)},
        {"%d", long_arg(1)},   // Long needs "l"
        {"%hd", long_arg(1)},
        {"%c", long_arg(1)},
        {"%lf", long_arg(1)},
        {"%d", double_arg(1)},
        {"%Lf", double_arg(1)},  // would read a long double
        {"%hf", double_arg(1)},
        {"%s", double_arg(1)},
        {"%d", string_arg("x")},
        {"%ls", string_arg("x")},
        {"%f", string_arg("x")},
        {"%d %d", int_arg(1)},   // a second conversion
        {"%lf%%%lf", double_arg(1)},
        {"%*d", int_arg(1)},     // "*" reads another argument
        {"%.*lf", double_arg(1)},
        {"%x", int_arg(1)},      // unsupported
        {"%n", int_arg(1)},
        {"%", int_arg(1)},       // incomplete
        {"abc%l", long_arg(1)},
        {"%.2l", double_arg(1)},
    };
    for (const auto &c : cases) EXPECT_EQ(arg_text(c.fmt, c.arg), "<-1>") << c.fmt;
}

TEST(FormatArg, FieldSpansTheConversionOutput) {
    struct Case {
        const char *fmt;
        engines::Arg arg;
        std::size_t begin, length;
    } cases[] = {
        {"%lf", double_arg(1234.5), 0, 11},
        {"x = %8.2lf m", double_arg(-1234.5), 4, 8},  // padding included
        {"%-8d|", int_arg(12345), 0, 8},
        {"100%% of %s", string_arg("abc"), 8, 3},
        {"e%le", double_arg(1e5), 1, 12},
        {"no conversion", int_arg(1), 0, 0},
    };
    for (const auto &c : cases) {
        engines::Field field{99, 99};
        std::string t = arg_text(c.fmt, c.arg, &field);
        EXPECT_EQ(field.begin, c.begin) << c.fmt;
        EXPECT_EQ(field.length, c.length) << c.fmt << " gives " << t;
    }
}

TEST(FormatArg, FieldRefersToTheWholeTextWhenCut) {
    char buf[4];
    engines::Field field{};
    EXPECT_EQ(engines::format_arg(buf, sizeof buf, "value %.3lf", double_arg(2.0), &field), 11);
    EXPECT_STREQ(buf, "val");
    EXPECT_EQ(field.begin, 6u);
    EXPECT_EQ(field.length, 5u);
    EXPECT_EQ(engines::format_arg(buf, sizeof buf, "%d %d", int_arg(1), &field), -1);
    EXPECT_EQ(field.length, 0u);
}

// ---------------------------------------------------------------------------
// To standard output.

TEST(Print, WritesTheWholeText) {
    int n = 0;
    std::string out = testio::capture_stdout([&] { n = engines::print("%s = %.2lf|%5d\n", "r", 0.125, 42); });
    EXPECT_EQ(out, "r = 0.13|   42\n");
    EXPECT_EQ(n, 15);
}

TEST(Print, LongTextsGoOutInFull) {
    std::string long_text(3000, 'x');
    int n = 0;
    std::string out = testio::capture_stdout([&] { n = engines::print("<%s>%.600lf%-700d|", long_text.c_str(), 1.0, 5); });
    std::string expected = "<" + long_text + ">1." + std::string(600, '0') + "5" + std::string(699, ' ') + "|";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(n, static_cast<int>(expected.size()));
}

TEST(Print, RefusedFormatPrintsTheTextBeforeIt) {
    int n = 0;
    std::string out = testio::capture_stdout([&] { n = engines::print("before %d %x after", 1, 2); });
    EXPECT_EQ(out, "before 1 ");
    EXPECT_EQ(n, -1);
}

// vprint() to standard output, as a caller's own variadic print calls it.
int vprint_out(const char *fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    const int n = engines::vprint(fmt, ap);
    va_end(ap);
    return n;
}

TEST(Print, VprintWritesTheCallersArguments) {
    struct Row {
        const char *why;
        int (*call)();
        int length;
        const char *text;
    } rows[] = {
        {"several conversions", [] { return vprint_out("%s=%.2lf|%-3d|%c\n", "x", 2.5, -7, 'q'); }, 13,
         "x=2.50|-7 |q\n"},
        {"a text longer than a chunk", [] { return vprint_out("%.0f%1200s", 1e22, "|"); }, 1223,
         nullptr},
        {"a refused format: the text before it", [] { return vprint_out("a%db%hhd", 1, 2); }, -1, "a1b"},
        {"an empty format", [] { return vprint_out(""); }, 0, ""},
    };
    for (const Row &r : rows) {
        int n = 0;
        const std::string out = testio::capture_stdout([&] { n = r.call(); });
        EXPECT_EQ(n, r.length) << r.why;
        const std::string text = r.text != nullptr ? r.text : "10000000000000000000000" + std::string(1199, ' ') + "|";
        EXPECT_EQ(out, text) << r.why;
    }
}

// The single value to standard output: the same text and length as into a
// buffer; a format it refuses prints nothing at all, not even its text.
TEST(Print, PrintArgWritesOneValue) {
    struct Row {
        const char *fmt;
        engines::Arg arg;
        engines::Opening opening;
        int length;
        const char *text;
    } rows[] = {
        {"x = %8.3lf m\n", double_arg(-2.0626), engines::Opening::Percent, 15, "x =   -2.063 m\n"},
        {"-6s|", string_arg("ab"), engines::Opening::Bare, 7, "ab    |"},
        {"%ld of 100%%", long_arg(-5), engines::Opening::Percent, 10, "-5 of 100%"},
        {"before %d", double_arg(1.0), engines::Opening::Percent, -1, ""},  // another type
        {"before %d %d", int_arg(1), engines::Opening::Percent, -1, ""},    // a second conversion
    };
    for (const Row &r : rows) {
        int n = 0;
        const std::string out = testio::capture_stdout([&] { n = engines::print_arg(r.fmt, r.arg, r.opening); });
        EXPECT_EQ(n, r.length) << r.fmt;
        EXPECT_EQ(out, r.text) << r.fmt;
    }
}

#if !defined(_WIN32)  // no full device
// Into a stream that cannot be written: the text's length is no result,
// -1 is, for vprint() and print_arg() alike.
int vprint_into(console::Sink &dest, const char *fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    const int n = engines::vprint(dest, fmt, ap);
    va_end(ap);
    return n;
}

TEST(Print, FailedStreamReturnsMinusOne) {
    std::FILE *full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    std::setvbuf(full, nullptr, _IONBF, 0);
    console::Sink vprinted = console::Sink::held_stream(full);
    console::Sink printed = console::Sink::held_stream(full);
    EXPECT_EQ(vprint_into(vprinted, "%s %d\n", "x", 5), -1);
    EXPECT_EQ(engines::print_arg(printed, "x = %.2lf\n", double_arg(1.5)), -1);
    EXPECT_EQ(vprinted.error(), ENOSPC);
    EXPECT_EQ(printed.error(), ENOSPC);
    std::fclose(full);
}
#endif

// ---------------------------------------------------------------------------
// No heap.

// Runs every kind of conversion into a buffer and to standard output.
void format_everything(char *buf, std::size_t cap) {
    for (int i = 0; i < 200; ++i) {
        double v = std::ldexp(1.0 + i / 7.0, i * 7 - 700);
        engines::format(buf, cap, "%d %hu %ld %c %s %-9.3s|", i, i * 1000, -7L * i, 'a' + i % 26, "text", "abcdef");
        engines::format(buf, cap, "%.8lf %le %lg %#.0lG %+08.2f %.300lf", v, -v, v, v, 1.0 / (i + 1), v);
        engines::format(buf, cap, "%Le %.20Lf %Lg", static_cast<long double>(v) * 1e300L, 1.0L / (i + 1), -LDBL_MIN);
        engines::format(buf, cap, "%f %e %G", HUGE_VAL, std::nan(""), 0.0);
        engines::format(buf, cap, "%500d", i);  // streamed
        const char *refused = "%500d %x";
        engines::format(buf, cap, refused, i);
        engines::Arg a{};
        a.kind = engines::Arg::Double;
        a.d = v;
        engines::Field field{};
        engines::format_arg(buf, cap, "x = %12.4lg m", a, &field);
        engines::format_arg(buf, cap, "%d", a, &field);  // refused
    }
}

TEST(Format, AllocatesNothing) {
    char buf[64];
    format_everything(buf, sizeof buf);  // first calls may set up the C++ runtime
    g_allocations = 0;
    g_counting = true;
    format_everything(buf, sizeof buf);
    format_everything(buf, 0);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);

    long during_print = -1;
    testio::capture_stdout([&] {
        engines::print("warm up %d\n", 1);  // the stream's own buffer comes from the first write
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < 100; ++i) engines::print("%d %.8lf %s %2000d %Lg\n", i, i / 3.0, "x", i, LDBL_MIN);
        g_counting = false;
        during_print = g_allocations;
    });
    EXPECT_EQ(during_print, 0);
}

}  // namespace

namespace {

// A bare format (its first conversion without the "%") gives exactly what
// the same format with the "%" gives: text, length, field and refusals.
TEST(FormatArg, BareFormatIsTheFormatWithItsPercent) {
    struct Row {
        const char *body;
        engines::Arg arg;
    };
    engines::Arg small{}, wide{}, floating{}, text{};
    small.kind = engines::Arg::Int;
    small.i = -300;
    wide.kind = engines::Arg::Long;
    wide.i = 1234567;
    floating.kind = engines::Arg::Double;
    floating.d = 2.5;
    text.kind = engines::Arg::String;
    text.s = "abc";
    const Row rows[] = {
        {"hd", small}, {"6hd x", small}, {"-08d|", small}, {"c", small}, {"ld", wide},
        {"lu%%", wide}, {"s", text}, {"10.2s!", text}, {"lf", floating},
        {"d %d", small},   // a second conversion: refused
        {"hf", wide},      // a conversion of another type: refused
        {"l", text},       // incomplete: refused
        {"5", small},      {"", small}, {"*d", small},
    };
    for (const Row &r : rows) {
        const std::string with_percent = std::string("%") + r.body;
        char bare[64], full[64];
        engines::Field bare_field{}, full_field{};
        const int n = engines::format_arg(bare, sizeof bare, r.body, r.arg, &bare_field, engines::Opening::Bare);
        const int m = engines::format_arg(full, sizeof full, with_percent.c_str(), r.arg, &full_field);
        EXPECT_EQ(n, m) << r.body;
        EXPECT_STREQ(bare, full) << r.body;
        EXPECT_EQ(bare_field.begin, full_field.begin) << r.body;
        EXPECT_EQ(bare_field.length, full_field.length) << r.body;
    }
}

}  // namespace

// A lone "%.<n>f" or "%.<n>lf" is written by a shorter route than a format
// with more in it; both must give the same result and leave the same bytes,
// also in buffers too short for the text and past the terminator.
TEST(Format, LoneFixedConversionMatchesTheEngine) {
    const double values[] = {0.001953125, -0.001953125, 9.9999999995, 999.5, -1e-12, 1e-9, 0.5,
                             -12345.5, 1234567.25, -12345678.5, 123456789.125, 98765432109.75, 1e15,
                             -9999999999999999.0, 1e16, 1.5e20, 5e-324, 0.0, -0.0, INFINITY, -NAN, DBL_MAX};
    const char *const lone[] = {"%.0f",  "%.1lf",  "%.6f",  "%.7lf",  "%.8lf", "%.8F",
                                "%.9lf", "%.16f",  "%.17f", "%.24lf", "%.25f", "%.40lf", "%.99f"};
    for (double v : values)
        for (const char *fmt : lone) {
            // Also the caps the text just fits, and one short of that.
            char probe[1];
            const auto whole = static_cast<std::size_t>(engines::format(probe, 0, fmt, v));
            const std::size_t caps[] = {0, 1, 2, 6, 11, 12, 13, 40, 200, whole, whole + 1};
            for (std::size_t cap : caps) {
                const std::string longer = std::string(fmt) + "%s";
                char ours[512], engine[512];  // room for the longest text, %.99f of DBL_MAX
                std::memset(ours, '#', sizeof ours);
                std::memset(engine, '#', sizeof engine);
                const int n = engines::format(ours, cap, fmt, v);
                const int m = engines::format(engine, cap, longer.c_str(), v, "");
                EXPECT_EQ(n, m) << fmt << " " << v << " cap " << cap;
                EXPECT_EQ(std::string(ours, sizeof ours), std::string(engine, sizeof engine))
                    << fmt << " " << v << " cap " << cap;
            }
        }
}

// The fixed writer vpr and the engineering stage use: the text of
// "%.<decimals>f", grouped when asked, by whichever route the value takes
// (short integers, a longer body, the digit string, zero), cut as format()
// cuts it and nothing written past cap; -1 with nothing written only for
// decimals below 0.
TEST(FormatFixed, WritesTheFixedTextOfEveryRoute) {
    const std::string body_of_64 = "-1.5" + std::string(61, '0');  // and its sign
    const std::string body_of_65 = "100000000000000000000." + std::string(43, '0');
    const std::string decimals_65 = "1.5" + std::string(64, '0');
    struct Case {
        double value;
        int decimals;
        bool grouped;
        std::size_t cap;
        const char *text;  // the whole text; null: refused
    } const cases[] = {
        {1234567.891, 2, true, 40, "1,234,567.89"},
        {1234567.891, 2, false, 40, "1234567.89"},
        {-123456.5, 1, true, 40, "-123,456.5"},
        {999.5, 0, true, 40, "1,000"},
        {0.15, 1, false, 40, "0.2"},
        {1234567.891, 2, true, 13, "1,234,567.89"},  // the terminator just fits
        {1234567.891, 2, true, 12, "1,234,567.89"},  // cut to 11 characters
        {-1.5, 62, false, 200, body_of_64.c_str()},
        {1e20, 43, false, 200, body_of_65.c_str()},  // past the short forms: run by run
        {1.5, 65, false, 200, decimals_65.c_str()},
        {1e20, 1, true, 200, "100,000,000,000,000,000,000.0"},
        {0.0, 2, false, 40, "0.00"},
        {-0.0, 2, true, 40, "0.00"},     // an exact zero shows no sign
        {1e-12, 7, false, 40, "0.0000000"},
        {-1e-12, 7, false, 40, "-0.0000000"},  // a value rounding to zero keeps it
        {0.005, 2, false, 40, "0.01"},   // by rounding
        {6e-9, 8, false, 40, "0.00000001"},    // below the last decimal, rounding up to it
        {-5e-9, 8, false, 40, "-0.00000001"},  // its 16 digits a 5 and zeros
        {4.9e-9, 8, true, 40, "0.00000000"},
        {-7e-10, 8, false, 40, "-0.00000000"},  // a 7, but two places past the last decimal
        {123456789.125, 10, true, 40, "123,456,789.1250000000"},  // zeros past the 16th digit
        {1234567890123456.0, 2, false, 40, "1234567890123456.00"},
        {0.5, 0, false, 40, "1"},
        {1.5, -1, false, 40, nullptr},
    };
    for (const Case &c : cases) {
        char buf[256];
        std::memset(buf, '#', sizeof buf);
        const int n = engines::format_fixed(buf, c.cap, numbers::sixteen_units(c.value), c.decimals, c.grouped);
        const std::string what = std::to_string(c.value) + " to " + std::to_string(c.decimals) + " cap " +
                                 std::to_string(c.cap);
        if (c.text == nullptr) {
            EXPECT_EQ(n, -1) << what;
            EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, '#')) << what;
            continue;
        }
        const std::string expected = c.text;
        ASSERT_EQ(n, static_cast<int>(expected.size())) << what;
        const std::size_t kept = expected.size() < c.cap ? expected.size() : c.cap - 1;
        EXPECT_EQ(std::string(buf, kept + 1), expected.substr(0, kept) + '\0') << what;
        EXPECT_EQ(std::string(buf + c.cap, sizeof buf - c.cap), std::string(sizeof buf - c.cap, '#')) << what;
    }
}

// A text longer than INT_MAX has no length to return: -1, the buffer left
// empty as for every -1, however the digits would have been written.
TEST(FormatFixed, TextLongerThanIntMaxIsRefused) {
    for (const bool grouped : {false, true}) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(engines::format_fixed(buf, sizeof buf, numbers::sixteen_units(1234.5), INT_MAX, grouped), -1);
        EXPECT_EQ(buf[0], '\0');  // the bytes past it are the writer's scratch
    }
}

// The single conversion "%.<precision><conv>" with its 16 digits known: a
// precision below 0 is the default 6, and a text longer than INT_MAX is
// refused; "%g" drops its trailing zeros before the length counts.
TEST(FormatFloating, PrecisionBelowZeroAndTextsPastIntMax) {
    struct Row {
        char conv;
        int precision;
        double value;
        const char *text;  // null: refused
    } rows[] = {
        {'f', -1, 1.5, "1.500000"},
        {'E', -7, -1.5, "-1.500000E+00"},
        {'e', INT_MAX, 1.5, nullptr},
        {'f', INT_MAX, 1.5, nullptr},
        {'g', INT_MAX, 1.5, "1.5"},
    };
    for (const Row &r : rows) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        std::uint64_t units = 0;
        const numbers::Digits digits = numbers::sixteen_digits(r.value, units);
        const int n = engines::format_floating(buf, sizeof buf, r.conv, r.precision, r.value, digits, units);
        const std::string expected = r.text != nullptr ? r.text : "";
        EXPECT_EQ(n, r.text != nullptr ? static_cast<int>(expected.size()) : -1) << r.conv << r.precision;
        EXPECT_EQ(std::string(buf), expected) << r.conv << r.precision;
    }
}
