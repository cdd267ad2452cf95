#include "valio/grouping.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "engines/format.h"
#include "numbers/number_text.h"

namespace {

constexpr std::size_t whole = static_cast<std::size_t>(-1);

struct Case {
    const char *text;
    std::size_t begin;   // the number's span within the text
    std::size_t length;  // `whole`: to the end of the text
    const char *grouped;
};

std::string grouped(const char *text, std::size_t begin, std::size_t length,
                    std::size_t cap = 64) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", text);
    valio::group_digits(buf, cap, begin, length);
    return buf;
}

TEST(GroupDigits, IntegerPartOfTheNumber) {
    const Case cases[] = {
        {"-32768", 0, whole, "-32,768"},
        {"65535", 0, whole, "65,535"},
        {"1234567", 0, whole, "1,234,567"},
        {"4294967295", 0, whole, "4,294,967,295"},
        {"1234.5678", 0, whole, "1,234.5678"},
        {"-1234.5", 0, whole, "-1,234.5"},
        {"+1234", 0, whole, "+1,234"},
        {"-123.5", 0, whole, "-123.5"},          // three digits: nothing to separate
        {"123", 0, whole, "123"},
        {"1", 0, whole, "1"},
        {"0.1234567", 0, whole, "0.1234567"},    // decimals are never grouped
        {"1234567.1234567", 0, whole, "1,234,567.1234567"},
        {"   1234.50", 0, whole, "   1,234.50"},  // a blank takes no comma, the field grows
        {"0001234.50", 0, whole, "0,001,234.50"},  // fill zeros are digits
        {"-001234.50", 0, whole, "-001,234.50"},
        {"1234.", 0, whole, "1,234."},           // "#" form: the point still ends it
    };
    for (const Case &c : cases)
        EXPECT_EQ(grouped(c.text, c.begin, c.length), c.grouped) << c.text;
}

TEST(GroupDigits, EngineeringTexts) {
    const Case cases[] = {
        {"12.345 E3", 0, whole, "12.345 E3"},
        {"123 E3", 0, whole, "123 E3"},
        {"-450 E-9", 0, whole, "-450 E-9"},
        {"1000 E3", 0, whole, "1,000 E3"},       // the mantissa just below 1000, printed without decimals
        {"-1000 E-21", 0, whole, "-1,000 E-21"},
        {"0 E0", 0, whole, "0 E0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grouped(c.text, c.begin, c.length), c.grouped) << c.text;
}

TEST(GroupDigits, TextsWithoutDigits) {
    for (const char *text : {"", "inf", "-inf", "nan", " E", "."})
        EXPECT_EQ(grouped(text, 0, whole), text);
}

// Unit text and words around a number hold points and digits of their own.
// Grouping the whole text gets them wrong; the number's span gets them right.
TEST(GroupDigits, LiteralTextAroundTheNumberIsLeftAlone) {
    // Taken whole, the unit's "." passes for the point and its digits for
    // the number's.
    EXPECT_EQ(grouped("1234 in.", 0, whole), "1,234, in.");
    EXPECT_EQ(grouped("1234 in.", 0, 4), "1,234 in.");
    EXPECT_EQ(grouped("1234.5 m2", 0, whole), "1,234.5 m2");
    EXPECT_EQ(grouped("12 m2000", 0, whole), "12, m2,000");
    EXPECT_EQ(grouped("12 m2000", 0, 2), "12 m2000");
    EXPECT_EQ(grouped("12.345678 E3 in.", 0, whole), "12.345,678, E3, in.");

    const Case cases[] = {
        {"12.345678 E3 in.", 0, 12, "12.345678 E3 in."},
        {"1000 E3 in.", 0, 7, "1,000 E3 in."},
        {"Area 51: 1234.5", 9, 6, "Area 51: 1,234.5"},
        {"Area 51000: 1234.5 m2", 12, 6, "Area 51000: 1,234.5 m2"},
        {"Lot 7 of 1234567 units.", 9, 7, "Lot 7 of 1,234,567 units."},
        {"Rate 12345 per 1000", 5, 5, "Rate 12,345 per 1000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grouped(c.text, c.begin, c.length), c.grouped) << c.text;
}

TEST(GroupDigits, SpanIsClippedToTheText) {
    EXPECT_EQ(grouped("1234", 0, 100), "1,234");
    EXPECT_EQ(grouped("x 1234", 2, 100), "x 1,234");
    EXPECT_EQ(grouped("1234", 4, 3), "1234");
    EXPECT_EQ(grouped("1234", 9, 3), "1234");
}

TEST(GroupDigits, WholeTextOverload) {
    char buf[16] = "-1234567.5";
    valio::group_digits(buf, sizeof buf);
    EXPECT_STREQ(buf, "-1,234,567.5");
}

// A grouped text that would not fit is left as it was, and nothing is written
// at or past the capacity.
TEST(GroupDigits, NeverWritesPastTheCapacity) {
    struct Fit {
        const char *text;
        std::size_t cap;
        const char *result;
    };
    const Fit fits[] = {
        {"1234567", 10, "1,234,567"},  // 9 characters and the terminator: just fits
        {"1234567", 9, "1234567"},     // one short: ungrouped, not half grouped
        {"1234567", 8, "1234567"},
        {"1234", 6, "1,234"},
        {"1234", 5, "1234"},
        {"0", 0, "0"},
    };
    for (const Fit &f : fits) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        std::memcpy(buf, f.text, std::strlen(f.text) + 1);
        valio::group_digits(buf, f.cap, 0, whole);
        EXPECT_STREQ(buf, f.result) << f.text << " cap " << f.cap;
        std::size_t used = std::strlen(f.text) + 1 > f.cap ? std::strlen(f.text) + 1 : f.cap;
        for (std::size_t i = used; i < sizeof buf; ++i)
            ASSERT_EQ(buf[i], '#') << f.text << " cap " << f.cap << " at " << i;
    }

    // A 39-character text in a 40-byte buffer has no room for a comma.
    char full[40];
    std::memset(full, '1', 39);
    full[39] = '\0';
    const std::string before = full;
    valio::group_digits(full, sizeof full, 0, whole);
    EXPECT_EQ(full, before);
}

// The fixed writer sets its commas as it writes its digits; the grouping
// stage adds them to a written text.  Both follow the one comma rule, so the
// two routes give the same text for every value and count, each route of the
// writer included: short integers, longer bodies, the digit string and zero.
TEST(GroupDigits, WrittenAndAddedCommasAgree) {
    std::mt19937_64 rng(19);
    char written[512], added[512];
    for (int i = 0; i < 200000; ++i) {
        double v = std::bit_cast<double>(rng());
        if (i % 3 == 0) v = static_cast<double>(rng() >> (rng() % 64)) / static_cast<double>(1u << (rng() % 30));
        if (i % 101 == 0) v = 0;
        if (!(v == v) || v - v != 0) continue;  // finite values only
        const int decimals = static_cast<int>(rng() % 12);
        const numbers::SixteenUnits u = numbers::sixteen_units(v);
        const int n = engines::format_fixed(written, sizeof written, u, decimals, true);
        engines::format_fixed(added, sizeof added, u, decimals, false);
        valio::group_digits(added, sizeof added);
        ASSERT_GE(n, 0);
        ASSERT_STREQ(written, added) << "decimals " << decimals;
        ASSERT_EQ(static_cast<std::size_t>(n), std::strlen(written));
    }
}

}  // namespace
