// The comma rule of grouped texts, the one implementation that every grouped
// text follows, whether its commas are written with its digits or added to a
// text afterwards: a number's integer digits are the run of decimal digits
// that ends where its integer part ends, and a comma goes in front of every
// third digit counted back from that end, never in front of the first.
// "1234567" reads "1,234,567", "-0001234" reads "-0,001,234".
#pragma once

namespace numbers {

struct DigitGroups {
    long commas;
    long first;  // digits before the first comma: 1 to 3 (0 for no digit)
};

constexpr DigitGroups digit_groups(long digits) {
    const long commas = digits > 0 ? (digits - 1) / 3 : 0;
    return {commas, digits - 3 * commas};
}

}  // namespace numbers
