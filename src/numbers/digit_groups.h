// The comma rule of grouped texts, which every grouped text follows, whether
// its commas are written with its digits (the fixed writer) or added to a
// written text (vpr's grouping stage): counted back from the end of a
// number's integer part, every third place takes a comma where the
// character in front of it is a decimal digit.  So "1234567" reads
// "1,234,567", "-0001234" reads "-0,001,234", and no comma follows a sign, a
// blank or the start of the number.
#pragma once

#include <cstdint>

namespace numbers {

// The commas of the rule in a text whose integer part ends at `end`;
// digit_before(at) tells whether the character in front of place `at` is a
// digit.  visit(at), when given, is called for each place, last first.
template <class Index, class DigitBefore, class Visit>
constexpr Index comma_places(Index end, DigitBefore digit_before, Visit visit) {
    Index count = 0;
    for (Index at = end - 3; at > 0; at -= 3) {
        if (!digit_before(at)) continue;
        visit(at);
        ++count;
    }
    return count;
}

struct DigitGroups {
    std::int64_t commas;
    std::int64_t first;  // digits before the first comma: 1 to 3 (0 for no digit)
};

// The rule over a number's integer digits alone, `digits` of them: a digit
// is in front of every place, so a comma goes before every third digit from
// the end but the first, worked out without looking at the places.
constexpr DigitGroups digit_groups(std::int64_t digits) {
    const std::int64_t commas = digits > 0 ? (digits - 1) / 3 : 0;
    return {commas, digits - 3 * commas};
}

constexpr bool groups_follow_the_rule() {
    for (std::int64_t n = 0; n <= 400; ++n)
        if (digit_groups(n).commas != comma_places(n, [](std::int64_t) { return true; }, [](std::int64_t) {})) return false;
    return true;
}
static_assert(groups_follow_the_rule(), "a run of digits is grouped by the rule");

}  // namespace numbers
