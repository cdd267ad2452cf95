// vpr with both stages: the bytes it prints for values whose text carries an
// exponent (engineering notation) and for every type whose digits are grouped.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "stdio_capture.h"
#include "valio/valio.h"

namespace {

template <class T>
std::string printed(T value, const char *spec) {
    return testio::capture_stdout([&] { vpr("", &value, spec); });
}

struct DoubleRow {
    double value;
    const char *spec;
    const char *text;
};

TEST(VprStages, EngineeringNotation) {
    const DoubleRow rows[] = {
        {12345.678, "le", "12.345678 E3"},
        {12345.678, "le mm", "12.345678 E3 mm"},  // the suffix follows the exponent
        {12345.678, "lg", "12,345.678"},          // no exponent in the first text: grouping only
        {0.000123, "le", "123 E-6"},
        {-4.5e-7, "le", "-450 E-9"},
        {0.1, "le", "100 E-3"},
        {0.001, "le", "1 E-3"},
        {0.001, "lg", "0.001"},
        {2.0, "le", "2 E0"},
        {-0.5, "lE", "-500 E-3"},  // "E" whatever the conversion letter
        {1000, "le", "1 E3"},      // log10 of an exact power of ten is exact
        {1e6, "le", "1 E6"},
        {1e6, "lg", "1 E6"},
        // log10 rounds up to 6, m enters just below 1 and ends at
        // 999.9999999999999 with e = 3, needing no decimals; then grouped.
        {999999.9999999999, "le", "1,000 E3"},
        {1.602176634e-19, "le", "160.2176634 E-21"},  // the mantissa gets its own count
        {12.5, "lf meter", "12.5 E0 meter"},          // the suffix's "e" leads to the stage
        {12.5, "Rate %lf", "12.5 E0"},                // so does "Rate"; its suffix is empty
        {12.5, "%8.3le", "12.5 E0"},                  // flags, width and precision are not kept
        {12345.678, "le\n", "12.345678 E3\n"},
        {12345.678, "le\nx", "12.345678 E3\nx"},  // a line feed inside the suffix is its text
        {12345.678, "lE\n\n", "12.345678 E3\n\n"},
        {12345.678, "%le%%", "12.345678 E3%"},
        {12.5, "%%le", "12.5 E0"},  // no conversion: its text "%le" holds the "e", no suffix is kept
        {1234.5, "Area 51: %lf", "1.2345 E3"},  // only the suffix of a full spec is kept
        {1e-5, "lg", "10 E-6"},                 // "%.0lg" gives 1e-05
        {1234567.0, "lg", "1,234,567"},         // "%.7lg" gives no exponent
    };
    for (const DoubleRow &r : rows) EXPECT_EQ(printed(r.value, r.spec), r.text) << r.spec;
}

TEST(VprStages, EngineeringNotationOfFloats) {
    struct Row {
        float value;
        const char *spec;
        const char *text;
    };
    const Row rows[] = {
        {12345.678f, "e", "12.345677 E3"},  // stored as 12345.677734375
        {65536.0f, "e", "65.535995 E3"},    // the single-precision mantissa rounds at each step
        {1e12f, "e", "1,000 E9"},           // 999999995904: m rounds to 10, then to 1000
        {0.1f, "e", "100 E-3"},
    };
    for (const Row &r : rows) EXPECT_EQ(printed(r.value, r.spec), r.text) << r.value;
}

// Zero and the non-finite values reach the stage through "e" conversions or
// through an "e" in the spec's own text.
TEST(VprStages, ValuesWithoutAPlace) {
    const double inf = std::numeric_limits<double>::infinity();
    const DoubleRow rows[] = {
        {0.0, "le", "0 E0"},
        {-0.0, "le", "0 E0"},
        {0.0, "lE m", "0 E0 m"},
        {4.9406564584124654e-324, "le", "4.940656458 E-324"},
        {inf, "lf meter", "inf meter"},
        {-inf, "lf meter", "-inf meter"},
        {std::numeric_limits<double>::quiet_NaN(), "lf meter", "nan meter"},
    };
    for (const DoubleRow &r : rows) EXPECT_EQ(printed(r.value, r.spec), r.text) << r.value;
    EXPECT_EQ(printed(-0.0f, "e"), "0 E0");
}

TEST(VprStages, DigitGrouping) {
    EXPECT_EQ(printed(std::int16_t{-32768}, "d"), "-32,768");
    EXPECT_EQ(printed(std::uint16_t{65535}, "u"), "65,535");
    EXPECT_EQ(printed(std::int32_t{1234567}, "ld"), "1,234,567");
    EXPECT_EQ(printed(std::uint32_t{4294967295u}, "lu"), "4,294,967,295");
    EXPECT_EQ(printed(std::int16_t{999}, "d"), "999");
    // 16-bit shorts never pass through the stage.
    EXPECT_EQ(printed(std::int16_t{12345}, "hd"), "12345");
    EXPECT_EQ(printed(std::uint16_t{65535}, "hu"), "65535");

    const DoubleRow rows[] = {
        {1234.5678, "lf", "1,234.5678"},
        {-1234.5, "lf", "-1,234.5"},
        {-123.5, "lf", "-123.5"},
        {123.0, "lf", "123"},
        {1234.5, "%10.2lf", "   1,234.50"},   // the field grows by its comma
        {1234.5, "%010.2lf", "0,001,234.50"},  // fill zeros are digits
        {1234.5, "%-10.2lf|", "1,234.50   |"},
        {1e20, "lf", "100,000,000,000,000,000,000"},
    };
    for (const DoubleRow &r : rows) EXPECT_EQ(printed(r.value, r.spec), r.text) << r.spec;
    EXPECT_EQ(printed(1234.5f, "f"), "1,234.5");
}

// Points and digits of the spec's own text belong to no number: they take no
// comma and do not move where the number's integer part ends.
TEST(VprStages, LiteralTextOfTheSpecIsNotGrouped) {
    const DoubleRow rows[] = {
        {1234.0, "lf m2", "1,234 m2"},
        {1234.5, "lf m2", "1,234.5 m2"},
        {1234.0, "lf in.", "1,234 in."},
        {1234.0, "No 51: %lf", "No 51: 1,234.000000"},
        {1234.0, "No 51: %.0lf in.", "No 51: 1,234 in."},
        {12345.678, "le in.", "12.345678 E3 in."},
        {999999.9999999999, "le m2000", "1,000 E3 m2000"},
    };
    for (const DoubleRow &r : rows) EXPECT_EQ(printed(r.value, r.spec), r.text) << r.spec;
    EXPECT_EQ(printed(std::int16_t{1234}, "No 42: %d"), "No 42: 1,234");
    EXPECT_EQ(printed(std::int16_t{1234}, "d in."), "1,234 in.");
}

// A suffix longer than the 8 characters an engineering format could hold
// beside "%.10lf E%-d" is kept whole.
TEST(VprStages, LongSuffixAfterTheExponent) {
    EXPECT_EQ(printed(-1.602176634e-19, "le kilometre"), "-160.2176634 E-21 kilometre");
    EXPECT_EQ(printed(12345.678, "%le per metre"), "12.345678 E3 per metre");
}

TEST(VprStages, LabelAndLineFeed) {
    double x = 12345.678;
    EXPECT_EQ(testio::capture_stdout([&] { vpr("r", &x, "le\n"); }), "r = 12.345678 E3\n");
    EXPECT_EQ(testio::capture_stdout([&] { vpr("r", &x, "\nlf"); }), "r = 12,345.678\n");
}

}  // namespace
