// The fixed writer's routes against each other: whichever route a value's
// 16 digits take, the text is the one the digit-string route writes.
#include "numbers/fixed_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "random_share.h"

namespace {

using numbers::FixedForm;

// The text of x with `decimals` decimals by the route fixed_form() picks.
std::string routed_text(double x, long decimals, bool grouped, FixedForm::Route *route = nullptr) {
    const numbers::SixteenUnits u = numbers::sixteen_units(x);
    const FixedForm f = numbers::fixed_form(u, decimals, decimals > 0);
    if (route != nullptr) *route = f.route;
    char text[512];
    char *end = numbers::write_fixed(text, f, grouped);
    EXPECT_EQ(static_cast<std::size_t>(end - text), numbers::fixed_length(f, grouped));
    return std::string(text, end);
}

// The same by the digit-string route, which every value can take.
std::string digit_string_text(double x, long decimals, bool grouped) {
    const FixedForm f = numbers::fixed_form(numbers::sixteen_digits(x), decimals, decimals > 0);
    char text[512];
    numbers::BufferOut out{text};
    numbers::put_fixed_digits(out, f, grouped);
    return std::string(text, out.p);
}

TEST(FixedText, IntegersRouteAtItsEdges) {
    struct Row {
        double x;
        long decimals;
        bool grouped;
        const char *text;
    };
    const Row rows[] = {
        {0.0000004, 3, false, "0.000"},         // kept to fewer than no digit: 0
        {0.004, 2, false, "0.00"},              // kept to no digit, below half: 0
        {0.005, 2, false, "0.01"},              // half of the first digit's unit: one unit
        {0.49, 0, false, "0"},
        {0.5, 0, false, "1"},                   // the unit is 1: a carry into the integer part
        {1.234567890123456, 16, false, "1.2345678901234560"},  // all 16 kept, a zero after
        {123456789012.5, 10, true, "123,456,789,012.5000000000"},
        {1234567890123456.0, 0, true, "1,234,567,890,123,456"},    // 16 integer digits
        {1234567.0, 2, true, "1,234,567.00"},   // the fewest digits grouped from words
        {12345678901.0, 3, true, "12,345,678,901.000"},
        {999999.9999999999, 9, true, "1,000,000.000000000"},        // a carry to seven digits
    };
    for (const Row &r : rows) {
        FixedForm::Route route{};
        EXPECT_EQ(routed_text(r.x, r.decimals, r.grouped, &route), r.text) << r.x << " " << r.decimals;
        EXPECT_EQ(route, FixedForm::Route::Integers) << r.x << " " << r.decimals;
        EXPECT_EQ(digit_string_text(r.x, r.decimals, r.grouped), r.text) << r.x << " " << r.decimals;
    }
}

TEST(FixedText, EveryRouteWritesTheDigitStringsText) {
    std::mt19937_64 rng(2203);
    std::uniform_real_distribution<double> exponent(-24.0, 24.0);
    for (int i = 0; i < share::random_count(100'000); ++i) {
        double x = std::pow(10.0, exponent(rng));
        // Short decimals too, where the dropped digits are zeros or nines.
        if (rng() % 2) x = std::round(x * 1e4) / 1e4;
        if (rng() % 2) x = -x;
        const auto decimals = static_cast<long>(rng() % 24);
        const bool grouped = (rng() & 1) != 0;
        ASSERT_EQ(routed_text(x, decimals, grouped), digit_string_text(x, decimals, grouped))
            << x << " " << decimals << " " << grouped;
    }
}

}  // namespace
