// prec: the least count of decimals (or digits) with which a floating value
// prints so that its text reads back within 1e-9 of the value.
//
// The obvious way formats the value once for every count and reads each text
// back.  We get the same answers from one digit generation: every trial text
// is the value's 16 significant digits rounded half away from zero to the
// digits that count keeps (number_text.h), so we round a copy of those digits
// and read back the decimal number they stand for.  No trial text is ever cut:
// the count is judged on the whole number, however many integer digits its
// fixed form would have.
#include <cmath>
#include <cstring>

#include "console/number_text.h"
#include "console/scan.h"
#include "valio/spec_text.h"
#include "valio/valio.h"

namespace {

constexpr double tolerance = 1e-9;  // absolute; a difference equal to it misses
constexpr int max_count = 9;
constexpr int no_count = 10;

// The significant digits that the trial text of `count` keeps of a value
// whose digits are 0.ddd... x 10^point.
int kept_digits(char letter, int count, int point) {
    switch (letter) {
    case 'f': case 'F': return point + count;     // count decimals
    case 'e': case 'E': return count + 1;         // count digits after the point
    default: return count == 0 ? 1 : count;       // g, G: count digits, 0 acting as 1
    }
}

bool same_digits(const con::Digits &a, const con::Digits &b) {
    return a.point == b.point && std::memcmp(a.d, b.d, sizeof a.d) == 0;
}

// "-0.dddddddddddddddde-308": sign, "0.", 16 digits, "e", sign, 3 digits.
constexpr std::size_t digits_text_capacity = 1 + 2 + 16 + 1 + 1 + 3 + 1;
static_assert(sizeof(con::Digits{}.d) == 16);

// Writes the exponent in the form [-]d{1,3} to out; returns the end.
char *write_exponent(char *out, int exponent) {
    if (exponent < 0) *out++ = '-';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char reversed[3];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && n < 3);
    while (n > 0) *out++ = reversed[--n];
    return out;
}

// The double nearest to the decimal number that `digits` stands for.
double read_back(const con::Digits &digits) {
    char text[digits_text_capacity];
    char *p = text;
    if (digits.negative) *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    std::memcpy(p, digits.d, sizeof digits.d);
    p += sizeof digits.d;
    *p++ = 'e';
    p = write_exponent(p, digits.point);
    *p = '\0';
    return con::parse_double(text, nullptr);
}

// True when the trial value read back lies within the tolerance; for a float
// both operands are floats.
bool meets_tolerance(double value, double back, bool single) {
    if (single) back = static_cast<double>(static_cast<float>(back));
    return std::fabs(value - back) < tolerance;
}

double load_value(const void *value, int8_t code) {
    if (code == VT_FLOAT) return static_cast<double>(*static_cast<const float *>(value));
    return *static_cast<const double *>(value);
}

}  // namespace

int prec(const void *value, const char *spec) {
    const int8_t code = cf(spec);
    const double x = load_value(value, code);
    const char *letter = std::strpbrk(spec, valio::floating_letters);
    // No finite text reads back within the tolerance of an infinity or a NaN.
    if (letter == nullptr || !std::isfinite(x)) return no_count;

    const con::Digits exact = con::sixteen_digits(x);
    con::Digits previous{};
    for (int count = 0; count <= max_count; ++count) {
        con::Digits trial = exact;
        const bool nonzero = con::round_half_away(trial, kept_digits(*letter, count, exact.point));
        // A count that changes nothing more reads back the same and misses again.
        if (count > 0 && same_digits(trial, previous)) continue;
        previous = trial;
        const double back = nonzero ? read_back(trial) : 0.0;
        if (meets_tolerance(x, back, code == VT_FLOAT)) return count;
    }
    return no_count;
}
