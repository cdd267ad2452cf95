// prec: the least count of decimals (or digits) with which a floating value
// prints so that its text reads back within 1e-9 of the value.
//
// The obvious way formats the value once for every count and reads each text
// back.  We get the same answers from one digit generation: every trial text
// is the value's 16 significant digits rounded half away from zero to the
// digits that count keeps (number_text.h).  We hold those 16 digits as an
// integer v (the value is about v x 10^(point-16)), round it to each count's
// unit, and read back only what we cannot decide otherwise.  No trial text is
// ever cut: a count is judged on the whole number, however many integer
// digits its fixed form would have.
//
// Most trials need no reading back.  The trial r differs from v by an exact
// integer; the value lies within half a unit (10^(point-16)) of v, and the
// double nearest r within 2^-53 r <= 2^-53 10^point, about 1.1 units, of r
// (a float within 2^-24 r more, below 10^(point-7)).  So the difference read
// back lies within `slack` of |v - r| x 10^(point-16); only a trial whose
// distance falls within that slack of the tolerance is read back.  Values
// of magnitude below 1e-21 or above 1e22 are read back at every count.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/always_inline.h"
#include "numbers/byte_order.h"
#include "numbers/decimal_text.h"
#include "numbers/float_bits.h"
#include "numbers/nearest_binary.h"
#include "floating/rounding_guard.h"
#include "numbers/number_text.h"
#include "console/sink.h"
#include "console/stream_lock.h"
#include "valio/prec.h"
#include "valio/spec.h"
#include "valio/typed_value.h"
#include "valio/valio.h"

namespace {

constexpr double tolerance = 1e-9;  // absolute; a difference equal to it misses
constexpr int max_count = 9;
constexpr int digit_count = numbers::significant_digits;


// 10^k as a double, within a few units in the last place (the margins below
// allow for far more).
constexpr double pow10(int k) {
    double p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    for (int i = 0; i > k; --i) p /= 10;
    return p;
}

// The significant digits that the trial text of `count` keeps of a value
// whose digits are 0.ddd... x 10^point.
int kept_digits(char letter, int count, int point) {
    switch (letter) {
    case 'f': case 'F': return point + count;     // count decimals
    case 'e': case 'E': return count + 1;         // count digits after the point
    default: return count;                        // g, G: count digits (0 acting as 1: see `least`)
    }
}

// One unit of the last kept digit: 10^(16 - kept), kept from 0 to 16.
std::uint64_t unit(int kept) { return numbers::powers_of_ten[static_cast<std::size_t>(digit_count - kept)]; }

// v kept to `kept` significant digits, rounded half away from zero (the
// result may be 10^16, a carry into a new digit, or 0), and its distance
// from v.  Rounding up or down is a coin toss for most values, so both are
// worked out without a branch.
struct Trial {
    std::uint64_t r, apart;
};

Trial trial(std::uint64_t v, int kept) {
    if (kept >= digit_count) return {v, 0};
    if (kept < 0) return {0, v};  // v < 10^16 is below half of 10^(16 - kept)
    const std::uint64_t u = unit(kept);
    const numbers::RoundedOff off = numbers::rounded_off(v, digit_count - kept);
    const std::uint64_t rest = off.dropped, up = off.up ? 1u : 0u;
    return {v - rest + up * u, rest + up * (u - 2 * rest)};  // modulo 2^64
}

// The distances |v - r|, in units of 10^(point-16), that decide a trial
// without reading it back: below meet_below it meets the tolerance, from
// miss_from on it misses.  The relative margins cover the rounding of these
// bounds and of the difference itself.
struct Bounds {
    std::uint64_t meet_below, miss_from;
};

// The least whole number of units not below `units` (distances are at most
// 10^16, so anything from 2^62 on acts alike).
constexpr std::uint64_t ceiling_units(double units) {
    if (!(units > 0)) return 0;
    if (units >= 0x1p62) return std::uint64_t{1} << 62;
    const auto truncated = static_cast<std::uint64_t>(units);
    return static_cast<double>(truncated) < units ? truncated + 1 : truncated;
}

constexpr Bounds bounds_at(int point, bool single) {
    const double unit = pow10(point - digit_count);
    const double slack = single ? pow10(point - 7) : 2 * unit;
    return {ceiling_units((tolerance / (1 + 1e-12) - slack) / unit),
            ceiling_units((tolerance / (1 - 1e-12) + slack) / unit)};
}

// The bounds for every point from bounds_min to bounds_max; beyond them every
// trial is read back.
constexpr int bounds_min = -20, bounds_max = 22;
using BoundsTable = std::array<Bounds, bounds_max - bounds_min + 1>;
constexpr BoundsTable bounds_table(bool single) {
    BoundsTable t{};
    for (int point = bounds_min; point <= bounds_max; ++point)
        t[static_cast<std::size_t>(point - bounds_min)] = bounds_at(point, single);
    return t;
}
constexpr BoundsTable double_bounds = bounds_table(false);
constexpr BoundsTable float_bounds = bounds_table(true);

// The slack alone is two units or more, so no trial misses from a distance
// below 2 (prec_of_digits takes miss_from - 1 for granted).
constexpr bool misses_from_two_on(const BoundsTable &t) {
    for (const Bounds &b : t)
        if (b.miss_from < 2) return false;
    return true;
}
static_assert(misses_from_two_on(double_bounds) && misses_from_two_on(float_bounds));

Bounds deciding_bounds(int point, bool single) {
    if (point < bounds_min || point > bounds_max) return {0, UINT64_MAX};
    const auto i = static_cast<std::size_t>(point - bounds_min);
    return single ? float_bounds[i] : double_bounds[i];
}

// The double nearest to r x 10^(point-16), negated for a negative value:
// what the standard text-to-double conversion reads back from the trial
// text, without the text.
double read_back(std::uint64_t r, int point, bool negative) {
    if (r == 0) return 0.0;
    return numbers::nearest_double(r, point - digit_count, negative);
}

// True when the trial value read back lies within the tolerance; for a float
// both operands are floats.
bool meets_tolerance(double value, double back, bool single) {
    if (single) back = static_cast<double>(static_cast<float>(back));
    return std::fabs(value - back) < tolerance;
}

}  // namespace

namespace {

// Bit i set when digit i of the 16 is one of 1 to 8, eight digits at a time
// (the first digit in the lowest byte of its word):
// with each byte holding its digit's value v (0 to 9), v + 0x7f has its top
// bit set from v = 1 on and v + 0x77 from v = 9 on, and no byte carries into
// the next.
unsigned middle_digits(const numbers::Digits &digits) {
    unsigned mask = 0;
    for (std::size_t half = 0; half < 2; ++half) {
        const std::uint64_t v = numbers::load_little64(digits.d + 8 * half) ^ 0x3030303030303030u;
        const std::uint64_t tops = (v + 0x7f7f7f7f7f7f7f7fu) & ~(v + 0x7777777777777777u) & 0x8080808080808080u;
        // The multiplication gathers the top bit of byte k into bit 56 + k;
        // its partial products never meet, so nothing carries.
        const auto gathered = static_cast<unsigned>(((tops >> 7) * 0x0102040810204080u) >> 56);
        mask |= gathered << (8 * half);
    }
    return mask;
}

}  // namespace

int valio::prec_of_digits(double x, const numbers::Digits &digits, std::uint64_t units, char letter,
                          bool single) {
    const Bounds bounds = deciding_bounds(digits.point, single);
    // A trial equal to the last one read back reads back the same and misses
    // again; no trial reaches UINT64_MAX.
    std::uint64_t last_read = UINT64_MAX;
    // kept_digits() as count + offset, at least `least`.
    const int offset = kept_digits(letter, 1, digits.point) - 1;
    const int least = letter == 'g' || letter == 'G' ? 1 : INT_MIN;
    // A first dropped digit from 1 to 8 leaves the trial at least a unit of
    // the next digit away from v, whichever way it rounds; while that unit is
    // not below miss_from, the trial misses without a reading back.  Those
    // counts are passed over without a trial: kept digits up to skip_below
    // have such a unit, and `middle` marks such digits.
    const std::uint64_t miss = bounds.miss_from;
    const int skip_below = digit_count - static_cast<int>(numbers::decimal_length(miss - 1));
    const unsigned skippable =
        skip_below <= 0 ? 0u : middle_digits(digits) & ((1u << std::min(skip_below, digit_count)) - 1);
    for (int count = 0; count <= max_count; ++count) {
        const int kept = count + offset > least ? count + offset : least;
        if (kept >= 0 && kept < digit_count) {
            // Past a run of such kept digits in one step; under g the first
            // two counts keep the same digit, so it steps one at a time.
            const auto run = std::countr_one(skippable >> kept);
            if (run > 0) {
                count += kept == count + offset ? run - 1 : 0;
                continue;
            }
        }
        const auto [r, apart] = trial(units, kept);
        if (apart < bounds.meet_below) return count;
        if (apart < bounds.miss_from && r != last_read) {
            last_read = r;
            if (meets_tolerance(x, read_back(r, digits.point, digits.negative), single))
                return count;
        }
    }
    return no_count;
}

namespace {

// For k from 1 to 8: the inverse of 5^k modulo 2^32, and the greatest
// multiple of 5^k's quotient that fits 32 bits.  An r of 32 bits is a multiple
// of 5^k exactly where r times that inverse, modulo 2^32, is at most
// (2^32 - 1) / 5^k: multiplying by the inverse maps the multiples of 5^k one
// to one onto those quotients, and so every other r above them.
struct FivesTest {
    std::uint32_t inverse[8], most[8];
};
constexpr FivesTest fives_test = [] {
    FivesTest t{};
    constexpr std::uint32_t inverse_of_5 = 0xcccccccdu;  // 5 * 0xcccccccd = 4 * 2^32 + 1
    std::uint32_t inverse = 1, power = 1;
    for (std::size_t k = 0; k < 8; ++k) {
        inverse *= inverse_of_5;
        power *= 5;
        t.inverse[k] = inverse;
        t.most[k] = UINT32_MAX / power;
    }
    return t;
}();

// The trailing decimal zeros of r, below 10^8; 8 for 0: the lesser of the
// powers of 2 and of 5 that divide it, each at most 8.  The eight tests for
// 5 are independent multiplications, no branch to mispredict and no
// division.
int trailing_zeros8(std::uint32_t r) {
    int fives = 0;
    for (std::size_t k = 0; k < 8; ++k) fives += r * fives_test.inverse[k] <= fives_test.most[k] ? 1 : 0;
    return std::min({fives, std::countr_zero(r), 8});
}

// prec's count of a double under "f" whose digits v place their point from
// -9 to 6, without trying every count.  There one unit of the ninth decimal,
// U = 10^(7 - point), is the tolerance give or take the slack of two units
// of v, so:
//   - count 9 always meets: its trial lies within U / 2 of v, below
//     meet_below;
//   - below 9, a count whose dropped decimals up to the ninth, read as one
//     number w, are neither 0 or 1 nor one or two short of a power of ten
//     lies at least 2U from v, beyond miss_from, and misses;
//   - the counts where w is 0 or 1 (decimals zero from there to the eighth,
//     the ninth 0 or 1) all round down to one and the same trial, and those
//     where w is one or two short (nines to the eighth, the ninth 8 or 9) all
//     round up to one trial; the ninth decimal cannot be both, so at most one
//     run of counts shares a trial, and its least count decides for it.
// So the least count of that run is tried as the search would try it, and
// otherwise the count is 9.
//
// The count's text comes out of the same split: its trial is the run's (v
// down to the ninth decimal, or up past it), or else v rounded half away at
// the ninth decimal, and either has the count's digits followed by zeros to
// the ninth.  Inlined into each caller, so that the count alone costs no
// work for the text.
VALIO_ALWAYS_INLINE valio::NineDecimals fixed_count(double x, const numbers::SixteenUnits &u, const Bounds &bounds) {
    const int past_ninth = 7 - u.point;  // the digits of v after the ninth decimal
    const numbers::PowerOfTenSplit at_ninth = numbers::split_at_power_of_ten(u.units, past_ninth);
    constexpr std::uint32_t ten9 = 1000000000u;
    const std::uint64_t whole = at_ninth.quotient / ten9;
    const auto decimals = static_cast<std::uint32_t>(at_ninth.quotient - whole * ten9);
    const std::uint32_t ninth = decimals % 10, first_eight = decimals / 10;
    // Which way the search goes turns on the digits, which vary from value
    // to value, so every case is worked out and the answer picked rather
    // than branched to: a mispredicted branch costs more than the work.
    const bool middle = ninth - 2 < 6;  // 2 to 7: no run, count 9
    // The run's trial drops the ninth decimal and what follows it: rounding
    // down it lies that far from v, rounding up 10 - ninth units of the
    // ninth decimal less what follows.
    const bool down = ninth <= 1;
    const std::uint64_t ninth_unit = numbers::powers_of_ten[static_cast<std::size_t>(past_ninth)];
    const std::uint64_t apart = down ? ninth * ninth_unit + at_ninth.remainder
                                     : (10 - ninth) * ninth_unit - at_ninth.remainder;
    constexpr std::uint32_t ten8 = 100000000u;
    const int count = 8 - trailing_zeros8(down ? first_eight : (first_eight + 1) % ten8);
    bool meets = !middle && apart < bounds.meet_below;
    if (!middle && !meets && apart < bounds.miss_from) {
        // A distance this close to the tolerance is settled by reading back.
        const std::uint64_t r = trial(u.units, u.point + count).r;
        meets = meets_tolerance(x, read_back(r, u.point, u.negative), false);
    }
    // The decimals of either trial, up to 10^9 where they carry into the
    // whole part.
    const std::uint32_t run = down ? decimals - ninth : decimals + (10 - ninth);
    const bool half_up = at_ninth.remainder >= ninth_unit - at_ninth.remainder;
    const std::uint32_t shown = meets ? run : decimals + (half_up ? 1u : 0u);
    const bool carry = shown >= ten9;
    return {whole + (carry ? 1u : 0u), carry ? shown - ten9 : shown, meets ? count : max_count};
}

// prec's count of a double under "f" whose digits v place their point from 7
// on (magnitudes from 10^6).  There one unit of the 16th digit, U =
// 10^(point - 16), is not below the tolerance, and a trial 4U or more from v
// misses: the value lies within U / 2 of v and the double read back within
// 1.11U of the trial.  The counts from L = 16 - point on (at most 9) keep
// all 16 digits, so their trial is v.  Below L, a trial lies within 3U of v
// only where the last digit of v is 0 to 3 and the dropped digits before it
// are zeros, or it is 7 to 9 and they are nines; all those counts round to
// one and the same trial, and the least of them decides for it.  So at most
// two trials are read back, in the order the search would read them.  Kept
// out of line: inlined, its registers cost the commoner counts below 10^6.
[[gnu::noinline]] int large_fixed_count(double x, const numbers::SixteenUnits &u) {
    const int decimals = digit_count - u.point;  // L, at most 9; not above 0: no decimals among the 16
    const auto meets = [&](std::uint64_t r) { return meets_tolerance(x, read_back(r, u.point, u.negative), false); };
    const numbers::PowerOfTenSplit last = numbers::split_at_power_of_ten(u.units, 1);
    const bool down = last.remainder <= 3, up = last.remainder >= 7;
    if (decimals > 0 && (down || up)) {
        // The zeros (or, one added, the nines) before the last digit, which
        // a count may drop with it; L - 1 of them take every count.
        constexpr std::uint64_t ten8 = 100000000u;
        const auto before = static_cast<std::uint32_t>((last.quotient + (up ? 1 : 0)) % ten8);
        const int least = std::max(0, decimals - 1 - trailing_zeros8(before));
        const std::uint64_t r = down ? u.units - last.remainder : u.units + (10 - last.remainder);
        if (meets(r)) return least;
        if (r == u.units) return valio::no_count;  // the trial of every count from `least` on
    }
    return meets(u.units) ? std::max(decimals, 0) : valio::no_count;
}

}  // namespace

int valio::prec_of_units(double x, const numbers::SixteenUnits &u, char letter, bool single) {
    if (!single && (letter == 'f' || letter == 'F')) {
        // Below 10^-10 count 0 already meets: its trial 0 reads back as 0.
        if (u.point < -9) return 0;
        if (u.point <= 6) return fixed_count(x, u, deciding_bounds(u.point, false)).count;
        return large_fixed_count(x, u);
    }
    return valio::prec_of_digits(x, numbers::digits_of(u), u.units, letter, single);
}

valio::NineDecimals valio::fixed_nine_decimals(double x, numbers::SixteenUnits u) {
    return fixed_count(x, u, deciding_bounds(u.point, false));
}

int valio::prec_of(const void *value, const Spec &spec) {
    // A spec without a floating letter names no floating value to read.
    if (spec.first_floating == nullptr) return no_count;
    const double x = valio::floating_value(value, spec.code);
    // No finite text reads back within the tolerance of an infinity or a NaN.
    if (!numbers::is_finite(x)) return no_count;
    return valio::prec_of_units(x, numbers::sixteen_units(x), *spec.first_floating, spec.code == VT_FLOAT);
}

int valio_prec(const void *value, const char *spec) {
    const floating::NearestRounding nearest;
    const valio::Spec read = valio::read_spec(spec);
    if (read.code < 0) {
        const console::StreamLock lock(stdout);
        console::Sink out = console::Sink::standard_output(true);
        valio::report_no_type(out);
    }
    if (value == nullptr) return valio::no_count;
    return valio::prec_of(value, read);
}
