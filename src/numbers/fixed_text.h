// The one writer of the fixed form "%.<decimals>f" of a value's 16 digits
// (number_text.h), its integer digits grouped with commas on request.
//
// Which way the text is written is decided once, by fixed_form(), for each
// conversion; the writers below only follow that decision:
//   - Integers: the integer part and the decimals take at most 16 digits
//     each, the usual case.  Both are integers, rounded half away from zero
//     with one division, and go out as words of digits.
//   - Units: another short text (body up to short_fixed_body) with at least
//     one digit kept: the kept digits rounded as one integer, then zeros.
//   - Digits: everything else (a value rounding to zero, a long double, a
//     text of any length): the digit string rounded, written run by run, to
//     a buffer or to any output with put/fill.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/always_inline.h"
#include "numbers/byte_order.h"
#include "numbers/decimal_text.h"
#include "numbers/digit_groups.h"
#include "numbers/number_text.h"

namespace numbers {

// Bodies up to this length are written integer_digits into a buffer: every fixed
// text of a value below 10^40 with up to 20 decimals.
inline constexpr std::size_t short_fixed_body = 64;
// What write_fixed() may store past the end of a text of the Integers route.
inline constexpr std::size_t fixed_spill = 8;

struct FixedForm {
    enum class Route : unsigned char { Integers, Units, Digits };
    Route route;
    bool point;     // a "." follows the integer part
    std::int64_t decimals;
    std::int64_t integer_digits;     // integer digits; 1 for a zero integer part
    // Integers: the integer part and the decimals.
    std::uint64_t integer, fraction;
    // Units: the kept digits rounded, their number and the zeros past them.
    std::uint64_t kept;
    std::int64_t kept_length, zeros;
    // Digits: the digit string rounded to the kept digits.
    Digits digits;
};

// A buffer as an output of the run writers.
struct BufferOut {
    char *p;
    void put(const char *s, std::size_t n) {
        std::memcpy(p, s, n);
        p += n;
    }
    void put(char c) { *p++ = c; }
    void fill(char c, std::size_t n) {
        std::memset(p, c, n);
        p += n;
    }
};

// Writes the digits at indices [from, from + count) of `d` to out; indices
// outside the 16 stored digits are zeros.
template <class Out>
void put_digit_run(Out &out, const Digits &d, std::int64_t from, std::size_t count) {
    const std::int64_t end = from + static_cast<std::int64_t>(count);
    if (from < 0) {
        const std::int64_t zeros = (end < 0 ? end : 0) - from;
        out.fill('0', static_cast<std::size_t>(zeros));
        from += zeros;
    }
    if (from < end && from < significant_digits) {
        const std::int64_t stop = end < significant_digits ? end : significant_digits;
        out.put(d.d + from, static_cast<std::size_t>(stop - from));
        from = stop;
    }
    if (from < end) out.fill('0', static_cast<std::size_t>(end - from));
}

namespace fixed_detail {

constexpr int digit_count = significant_digits;

// The Integers route, when it applies to `units` keeping `kept` digits:
// whenever the integer part and the decimals take at most 16 digits each.
// Kept digits past the 16th are zeros appended to the decimals; kept digits
// of none or fewer (a value below one unit of the last decimal) round to 0,
// or to that unit when the first digit is 5 or more.
VALIO_ALWAYS_INLINE bool integer_parts(std::uint64_t units, std::int64_t kept, std::int64_t decimals, FixedForm &f) {
    const std::int64_t point = kept - decimals;  // integer digits among the 16
    if (point > digit_count || decimals > digit_count) return false;
    // The rounded digits q and the integer part of the unrounded ones are
    // two divisions of the same integer, worked out side by side; q then
    // differs from the integer part's digits only in its decimals, or by a
    // carry that makes them 10^decimals.  Which case a value takes varies
    // from value to value, so each is picked, not branched to.
    const std::int64_t dropped = kept < 0 ? digit_count : kept > digit_count ? 0 : digit_count - kept;
    const std::int64_t zeros = kept > digit_count ? kept - digit_count : 0;
    const std::uint64_t rounded = dropped > 0 ? rounded_off(units, static_cast<int>(dropped)).kept : units;
    const std::uint64_t q = kept < 0 ? 0 : rounded;
    const std::int64_t below_point = point < 1 ? digit_count : point > digit_count - 1 ? 1 : digit_count - point;
    const std::uint64_t upper = split_at_power_of_ten(units, static_cast<int>(below_point)).quotient;
    const std::uint64_t integer_units = point >= digit_count ? units : upper;
    std::uint64_t integer = point > 0 ? integer_units : 0;
    const std::uint64_t unit = powers_of_ten[static_cast<std::size_t>(decimals - zeros)];
    std::uint64_t fraction = q - integer * unit;
    if (fraction == unit) {  // never with zeros: nothing was rounded
        ++integer;
        fraction = 0;
    }
    f.integer = integer;
    f.fraction = fraction * powers_of_ten[static_cast<std::size_t>(zeros)];
    // The integer part has the digits before the point, one more where the
    // rounding carried into a new one, and a 0 below 1.
    f.integer_digits = point > 0 ? point + (integer >= powers_of_ten[static_cast<std::size_t>(point)] ? 1 : 0) : 1;
    return f.integer_digits <= digit_count;  // a carry to 10^16 with no decimals has 17
}

// The Units route, when the body is short.
inline bool unit_digits(std::uint64_t units, std::int64_t kept, std::int64_t decimals, bool point, FixedForm &f) {
    if (kept < 1 || decimals > static_cast<std::int64_t>(short_fixed_body)) return false;
    f.kept = kept < digit_count ? rounded_off(units, static_cast<int>(digit_count - kept)).kept : units;
    f.zeros = kept < digit_count ? 0 : kept - digit_count;  // the digits past the 16th, which print as 0
    f.kept_length = static_cast<std::int64_t>(decimal_length(f.kept));
    const std::int64_t integer_digits = f.kept_length + f.zeros - decimals;  // the point, raised by a carry
    f.integer_digits = integer_digits > 0 ? integer_digits : 1;
    const std::int64_t body = f.integer_digits + (point ? 1 : 0) + decimals;
    return body <= static_cast<std::int64_t>(short_fixed_body);
}

// Up to six integer digits, and the comma grouping gives them, as one word:
// however many digits and commas there are, no branch decides it.
inline char *integer_word(char *p, std::uint64_t integer, std::int64_t integer_digits, bool grouped) {
    const std::uint64_t digits = eight_digit_chars(static_cast<std::uint32_t>(integer)) >> (8 * (8 - integer_digits));
    const DigitGroups groups = digit_groups(grouped ? integer_digits : 0);
    const std::int64_t commas = groups.commas;
    const std::int64_t first = integer_digits - 3 * commas;
    const std::uint64_t low = (std::uint64_t{1} << (8 * first)) - 1;
    const std::uint64_t split = (digits & low) | (std::uint64_t{','} << (8 * first)) | ((digits & ~low) << 8);
    store_little64(p, commas != 0 ? split : digits);
    return p + integer_digits + commas;
}

// The integer digits, 7 to 16 of them, in groups of three with commas
// between them: all 16 places are written as two words at once, and the
// groups copied from there.
inline char *grouped_digits(char *p, std::uint64_t integer, std::int64_t integer_digits) {
    constexpr std::uint64_t ten8 = 100000000u;
    char digits[digit_count];
    write_eight_digits(digits, static_cast<std::uint32_t>(integer / ten8));
    write_eight_digits(digits + 8, static_cast<std::uint32_t>(integer % ten8));
    const DigitGroups groups = digit_groups(integer_digits);
    const char *from = digits + digit_count - integer_digits;
    // Three bytes whatever the first group's length: a comma and the next
    // group overwrite what is not its own, and at least two groups follow.
    std::memcpy(p, from, 3);
    p += groups.first;
    from += groups.first;
    for (std::int64_t group = 0; group < groups.commas; ++group) {
        *p = ',';
        std::memcpy(p + 1, from, 3);
        p += 4;
        from += 3;
    }
    return p;
}

VALIO_ALWAYS_INLINE char *write_integers(char *p, const FixedForm &f, bool grouped) {
    if (f.integer_digits <= 6)
        p = integer_word(p, f.integer, f.integer_digits, grouped);
    else
        p = grouped ? grouped_digits(p, f.integer, f.integer_digits) : write_exact_digits(p, f.integer, static_cast<int>(f.integer_digits));
    *p = '.';
    p += f.point ? 1 : 0;
    const std::int64_t decimals = f.decimals;
    if (decimals > 8) return write_exact_digits(p, f.fraction, static_cast<int>(decimals));
    // Up to eight decimals, none included, as one word with no branch on
    // their number.
    const auto shift = static_cast<unsigned>(8 * (8 - decimals));
    const std::uint64_t chars = eight_digit_chars(static_cast<std::uint32_t>(f.fraction));
    store_little64(p, decimals > 0 ? chars >> (shift & 63) : 0);
    return p + decimals;
}

// The Units route's body, ungrouped.
inline char *write_units(char *p, const FixedForm &f) {
    char runs[digit_runs_length];
    const char *digits = decimal_digits(f.kept, runs);
    const std::int64_t length = f.kept_length, integer_digits = length + f.zeros - f.decimals;
    if (integer_digits > 0) {
        // Integer digits, then decimals, from the digits and then zeros.
        const std::int64_t from_digits = integer_digits < length ? integer_digits : length;
        std::memcpy(p, digits, static_cast<std::size_t>(from_digits));
        p += from_digits;
        std::memset(p, '0', static_cast<std::size_t>(integer_digits - from_digits));
        p += integer_digits - from_digits;
        if (f.point) *p++ = '.';
        const std::int64_t rest = length - from_digits;
        std::memcpy(p, digits + from_digits, static_cast<std::size_t>(rest));
        std::memset(p + rest, '0', static_cast<std::size_t>(f.decimals - rest));
        return p + f.decimals;
    }
    *p++ = '0';
    if (f.point) *p++ = '.';  // GCOVR_EXCL_BR_LINE: below 1 there are decimals, and every caller gives them a point
    std::memset(p, '0', static_cast<std::size_t>(-integer_digits));
    p -= integer_digits;
    std::memcpy(p, digits, static_cast<std::size_t>(length));
    std::memset(p + length, '0', static_cast<std::size_t>(f.zeros));
    return p + length + f.zeros;
}

}  // namespace fixed_detail

// The fixed form of `d` (already rounded to the digits it keeps).
inline FixedForm fixed_form_of_rounded(const Digits &d, std::int64_t decimals, bool point) {
    FixedForm f;
    f.route = FixedForm::Route::Digits;
    f.point = point;
    f.decimals = decimals;
    f.integer_digits = d.point > 0 ? d.point : 1;
    f.digits = d;
    return f;
}

// Rounds d half away from zero to `count` significant digits (any count);
// a result of zero reads 0 with point 1.
inline void round_to(Digits &d, std::int64_t count) {
    const int n = count > INT_MAX ? INT_MAX : static_cast<int>(count < INT_MIN ? INT_MIN : count);
    if (!round_half_away(d, n)) d.point = 1;
}

// The fixed form of the digit string `d`, which this rounds to the digits
// `decimals` keeps.
inline FixedForm fixed_form(Digits d, std::int64_t decimals, bool point) {
    round_to(d, d.point + decimals);
    return fixed_form_of_rounded(d, decimals, point);
}

namespace fixed_detail {

[[gnu::noinline]] inline FixedForm digit_string_form(const SixteenUnits &u, std::int64_t decimals, bool point) {
    return fixed_form(digits_of(u), decimals, point);
}

}  // namespace fixed_detail

// The fixed form of the value whose 16 digits are `u` (units 0 for zero).
// Only the fields of the route taken are set.
VALIO_ALWAYS_INLINE FixedForm fixed_form(const SixteenUnits &u, std::int64_t decimals, bool point) {
    if (u.units != 0) {
        const std::int64_t kept = u.point + decimals;
        FixedForm f;
        f.point = point;
        f.decimals = decimals;
        f.route = FixedForm::Route::Integers;
        if (fixed_detail::integer_parts(u.units, kept, decimals, f)) return f;
        f.route = FixedForm::Route::Units;
        if (fixed_detail::unit_digits(u.units, kept, decimals, point, f)) return f;
    }
    return fixed_detail::digit_string_form(u, decimals, point);
}

// The length of the text, sign excluded, commas included when grouped.
inline std::size_t fixed_length(const FixedForm &f, bool grouped) {
    const std::int64_t commas = grouped ? digit_groups(f.integer_digits).commas : 0;
    return static_cast<std::size_t>(f.integer_digits + commas + (f.point ? 1 : 0) + f.decimals);
}

// Writes the text of f, of the Digits route, to out, its integer digits
// grouped when `grouped`.
template <class Out>
void put_fixed_digits(Out &out, const FixedForm &f, bool grouped) {
    const Digits &d = f.digits;
    if (d.point <= 0) {
        out.put('0');
    } else if (grouped) {
        const DigitGroups groups = digit_groups(d.point);
        put_digit_run(out, d, 0, static_cast<std::size_t>(groups.first));
        for (std::int64_t at = groups.first; at < d.point; at += 3) {
            out.put(',');
            put_digit_run(out, d, at, 3);
        }
    } else {
        put_digit_run(out, d, 0, static_cast<std::size_t>(d.point));
    }
    if (f.point) out.put('.');
    put_digit_run(out, d, d.point, static_cast<std::size_t>(f.decimals));
}

// Whether write_fixed() stores nothing past the end of f's text, so that it
// may write straight into a buffer whose bytes past the text are kept: the
// Integers route with eight decimals or more.  Its text then ends with one
// store of the last eight decimals, and every earlier store of eight bytes
// begins before at least nine more bytes of text (the point and eight
// decimals, or the eight decimals that end it).
inline bool stays_within_text(const FixedForm &f) {
    return f.route == FixedForm::Route::Integers && f.decimals >= 8;
}

// Writes the text of f to p, which has room for fixed_length(f, grouped)
// bytes and fixed_spill more (which the Integers route may store to, unless
// stays_within_text(f)); returns its end.
VALIO_ALWAYS_INLINE char *write_fixed(char *p, const FixedForm &f, bool grouped) {
    switch (f.route) {  // GCOVR_EXCL_BR_LINE: the default arc of a switch over every route
    case FixedForm::Route::Integers:
        return fixed_detail::write_integers(p, f, grouped);
    case FixedForm::Route::Units:
        if (!grouped) return fixed_detail::write_units(p, f);
        {
            // The commas are added to the body as it is copied.
            char body[short_fixed_body];
            const char *end = fixed_detail::write_units(body, f);
            const DigitGroups groups = digit_groups(f.integer_digits);
            std::memcpy(p, body, static_cast<std::size_t>(groups.first));
            p += groups.first;
            for (const char *from = body + groups.first; from < body + f.integer_digits; from += 3) {
                *p++ = ',';
                std::memcpy(p, from, 3);
                p += 3;
            }
            const char *rest = body + f.integer_digits;
            std::memcpy(p, rest, static_cast<std::size_t>(end - rest));
            return p + (end - rest);
        }
    case FixedForm::Route::Digits:
        break;
    }
    BufferOut out{p};
    put_fixed_digits(out, f, grouped);
    return out.p;
}

}  // namespace numbers
