// Searches the arguments of the rounded arcsine, cosine and base-10
// logarithm whose true values lie nearest a midpoint between two doubles,
// where the series and reductions have structure: near 0 (where asin x - x
// and 1 - cos x cross each midpoint once), near 1 (arcsine), near pi/2
// (cosine) and around the powers of ten (logarithm).  It prints the
// candidates whose double-double estimate lies within 2^-44 of a unit of a
// midpoint (the estimate is good to about 2^-47 of a unit), for
// tools/rounded_math_reference.py to measure exactly.
//
//   tools/hard_cases.sh    builds this and runs every region through the
//                          reference
//
//   hard_cases random N    prints N random arguments of each function
//
// Output lines: function region argument estimate.hi estimate.lo, the
// last three as the bits of doubles in hexadecimal.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "floating/double_double_math.h"

namespace {

using Estimate = floating::DD (*)(double);

// How far, in units of the estimate's last place, the estimate lies from
// the nearest midpoint between two doubles.
double midpoint_distance(floating::DD y) {
    const auto bits = std::bit_cast<std::uint64_t>(y.hi);
    const bool away = y.lo != 0 && std::signbit(y.lo) == std::signbit(y.hi);
    const double other = std::bit_cast<double>(away ? bits + 1 : bits - 1);
    const double gap = std::fabs(other - y.hi);
    return (gap / 2 - std::fabs(y.lo)) / gap;
}

constexpr double candidate_distance = 0x1p-44;

const char *function_name = "";
const char *region_name = "";
long long evaluated = 0, printed = 0;

void print(double x, floating::DD y) {
    ++printed;
    std::printf("%s %s %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", function_name, region_name,
                std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y.hi),
                std::bit_cast<std::uint64_t>(y.lo));
}

// The nearest few farther than the candidate distance, printed at the end:
// a region without candidates still shows its hardest arguments.
struct Near {
    double distance = 1, x = 0;
    floating::DD y{};
} nearest[8];

void consider(Estimate f, double x) {
    ++evaluated;
    const floating::DD y = f(x);
    const double distance = midpoint_distance(y);
    if (distance < candidate_distance) return print(x, y);
    Near *worst = nearest;
    for (Near &n : nearest)
        if (n.distance > worst->distance) worst = &n;
    if (distance < worst->distance) *worst = {distance, x, y};
}

void print_nearest() {
    for (const Near &n : nearest)
        if (n.distance < 1) print(n.x, n.y);
}

double step(double x, long long n) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(static_cast<long long>(std::bit_cast<std::uint64_t>(x)) + n));
}

// Every double within `width` steps of x, at least the 7 nearest; width is
// where the series' fractional part moves by the candidate distance.
void around(Estimate f, double x, double units_per_step) {
    const double w = std::fmin(candidate_distance / units_per_step, 4096.0);
    const long long width = w > 3 ? static_cast<long long>(w) : 3;
    for (long long i = -width; i <= width; ++i) consider(f, step(x, i));
}

// asin x = x + x^3/6 + 3x^5/40 + ...: for x in [2^e, 2^(e+1)) it passes the
// midpoint x + (n + 1/2) u, u = 2^(e-52), once for each n, where
// x^3/6 + 3x^5/40 = (n + 1/2) u; between doubles the sum moves x^2/2 units.
void asin_near_zero(int top_exponent) {
    for (int e = -26; e < top_exponent; ++e) {
        const double u = std::ldexp(1, e - 52), low = std::ldexp(1, e), high = 2 * low;
        for (long long n = 0;; ++n) {
            const double target = (static_cast<double>(n) + 0.5) * u;
            double x = std::cbrt(6 * target);
            for (int i = 0; i < 4; ++i) {  // Newton on x^3/6 + 3x^5/40 + 5x^7/112
                const double x2 = x * x;
                const double g = x * x2 * (1.0 / 6 + x2 * (3.0 / 40 + x2 * (5.0 / 112))) - target;
                x -= g / (x2 * (0.5 + x2 * (3.0 / 8 + x2 * (5.0 / 16))));
            }
            if (x >= high) break;
            if (x >= low) around(floating::asin_estimate, x, x * x / 2);
        }
    }
}

// asin(1 - d) = pi/2 - sqrt(2d) (1 + d/12 + ...), for the last doubles below 1.
void asin_near_one(long long count) {
    for (long long m = 1; m <= count; ++m) consider(floating::asin_estimate, 1 - static_cast<double>(m) * 0x1p-53);
}

// 1 - cos x = x^2/2 - x^4/24 + ... passes the midpoint 1 - (n + 1/2) 2^-53
// once for each n; between doubles it moves about 2 x^2 units (x^2 here,
// for a wider window).
void cos_near_zero(long long crossings) {
    for (long long n = 0; n < crossings; ++n) {
        const double target = (static_cast<double>(n) + 0.5) * 0x1p-53;
        double x = std::sqrt(2 * target);
        for (int i = 0; i < 3; ++i) {  // Newton on x^2/2 - x^4/24 + x^6/720
            const double x2 = x * x;
            const double g = x2 * (0.5 - x2 * (1.0 / 24 - x2 / 720)) - target;
            x -= g / (x * (1 - x2 * (1.0 / 6 - x2 / 120)));
        }
        if (x >= 0x1p-27) around(floating::cos_estimate, x, x * x);
    }
}

// cos(pi/2 - r) = sin r = r - g(r), g(r) = r^3/6 - r^5/120, for r from
// 2^j to 2^(j+1), where the result's unit is u = 2^(j-52).  The doubles
// there are pi/2 - r0 -+ m 2^-52, r0 = pi/2 - 0x1.921fb54442d18p+0, so r/u
// has the same fractional part f0 throughout (2^-52 is a multiple of u):
// r - g(r) passes a midpoint where g(r) = (n + f0 - 1/2) u, for each n.
// Between doubles g moves r^2/2 2^-52 / u units, at least 2^-30: the
// structure gives no argument nearer a midpoint than that.
void cos_crossings_near_pi_over_2(int top_exponent) {
    const double pio2 = 0x1.921fb54442d18p+0;
    const floating::DD r0{0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110};
    for (int side = -1; side <= 1; side += 2) {  // x below pi/2, then above
        for (int j = -28; j < top_exponent; ++j) {
            // The fractional part of side r0 / u, from r0 scaled exactly.
            const double scale = std::ldexp(1, 52 - j);
            const double hi = -side * r0.hi * scale, lo = -side * r0.lo * scale;
            double f0 = (hi - std::floor(hi)) + lo;
            f0 -= std::floor(f0);
            const double u = std::ldexp(1, j - 52), low = std::ldexp(1, j), high = 2 * low;
            for (long long n = 0;; ++n) {
                const double target = (static_cast<double>(n) + f0 - 0.5) * u;
                if (target <= 0) continue;
                double r = std::cbrt(6 * target);
                for (int i = 0; i < 4; ++i) {
                    const double r2 = r * r;
                    r -= (r * r2 * (1.0 / 6 - r2 / 120) - target) / (r2 * (0.5 - r2 / 24));
                }
                if (r >= high) break;
                if (r < low) continue;
                // x = pi/2 - side r, to a few units: r0 is below one of them.
                const double x = pio2 + side * r;
                around(floating::cos_estimate, x, r * r / 2 * (0x1p-52 / u));
            }
        }
    }
}

// cos(pi/2 - r) = r - r^3/6 + ..., on both sides of pi/2.
void cos_near_pi_over_2(long long count) {
    const double pio2 = 0x1.921fb54442d18p+0;
    for (long long m = -count; m <= count; ++m) consider(floating::cos_estimate, step(pio2, m));
}

// log10(1 + d) = d / ln 10 - d^2 / (2 ln 10) + ... for the doubles 1 + d
// nearest 1, where the result is small and its units fine.
void log10_near_one(long long count) {
    for (long long m = -count; m <= count; ++m)
        if (m != 0) consider(floating::log10_estimate, step(1.0, m));
}

// log10(10^k (1 + d)) = k + d / ln 10 - ..., around every power of ten.
void log10_near_powers_of_ten(long long count) {
    for (int k = -323; k <= 308; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", k);
        const double p = std::strtod(text, nullptr);
        for (long long m = -count; m <= count; ++m) {
            const double x = step(p, m);
            if (x > 0 && x != 1 && std::isfinite(x)) consider(floating::log10_estimate, x);
        }
    }
}

// Random arguments over each function's whole domain, every one printed:
// for the reference to measure the estimates' errors and check the
// roundings at large.  Uniform, and spread logarithmically towards 0 (and
// towards 1 for the arcsine).
void random_arguments(long long count) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto uniform = [&state] {  // in [0, 1)
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (long long i = 0; i < count; ++i) {
        const double u = uniform(), spread = std::ldexp(1 + u, -static_cast<int>(uniform() * 40) - 1);
        const double a = i % 3 == 0 ? u : i % 3 == 1 ? spread : 1 - std::ldexp(u, -static_cast<int>(uniform() * 50));
        if (a >= 0x1p-26 && a <= 1) {
            function_name = "asin";
            print(a, floating::asin_estimate(a));
        }
        const double c = 2 * (i % 2 == 0 ? u : spread);
        if (c >= 0x1p-27) {
            function_name = "cos";
            print(c, floating::cos_estimate(c));
        }
        const double x = std::ldexp(1 + u, static_cast<int>(uniform() * 2098) - 1074);
        if (x != 1 && std::isfinite(x) && x > 0) {
            function_name = "log10";
            print(x, floating::log10_estimate(x));
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s asin0|asin1|cos0|cospi2|cospi2x|log10|log10one|random SIZE\n", argv[0]);
        return 2;
    }
    region_name = argv[1];
    const long long size = std::strtoll(argv[2], nullptr, 0);
    if (std::strcmp(region_name, "asin0") == 0) {
        function_name = "asin";
        asin_near_zero(static_cast<int>(size));
    } else if (std::strcmp(region_name, "asin1") == 0) {
        function_name = "asin";
        asin_near_one(size);
    } else if (std::strcmp(region_name, "cos0") == 0) {
        function_name = "cos";
        cos_near_zero(size);
    } else if (std::strcmp(region_name, "cospi2") == 0) {
        function_name = "cos";
        cos_near_pi_over_2(size);
    } else if (std::strcmp(region_name, "cospi2x") == 0) {
        function_name = "cos";
        cos_crossings_near_pi_over_2(static_cast<int>(size));
    } else if (std::strcmp(region_name, "log10one") == 0) {
        function_name = "log10";
        log10_near_one(size);
    } else if (std::strcmp(region_name, "random") == 0) {
        random_arguments(size);
        return 0;
    } else if (std::strcmp(region_name, "log10") == 0) {
        function_name = "log10";
        log10_near_powers_of_ten(size);
    } else {
        std::fprintf(stderr, "%s: no region %s\n", argv[0], region_name);
        return 2;
    }
    print_nearest();
    std::fprintf(stderr, "%s: %lld arguments, %lld candidates\n", region_name, evaluated, printed);
    return 0;
}
