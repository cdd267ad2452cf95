#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "number_reference.h"
#include "stdio_capture.h"
#include "valio/valio.h"

namespace {

// A value as the caller stores it, in storage whose other bytes are filled,
// so a read at the wrong width shows.
struct Value {
    alignas(8) unsigned char bytes[16];
    const char *text = nullptr;  // VT_STRING: the text itself
    const void *address() const { return text ? static_cast<const void *>(text) : bytes; }
};

template <class T>
Value of(T v) {
    Value value;
    std::memset(value.bytes, 0x5A, sizeof value.bytes);
    std::memcpy(value.bytes, &v, sizeof v);
    return value;
}

Value text(const char *s) {
    Value value = of(0);
    value.text = s;
    return value;
}

std::string printed(const char *name, const Value &value, const char *spec) {
    return testio::capture_stdout([&] { vpr(name, value.address(), spec); });
}

struct Case {
    const char *name;
    Value value;
    const char *spec;
    const char *expected;
};

void expect_all(const Case *begin, const Case *end) {
    for (const Case *c = begin; c != end; ++c) {
        EXPECT_EQ(printed(c->name, c->value, c->spec), c->expected)
            << "name \"" << c->name << "\" spec \"" << c->spec << '"';
    }
}

TEST(Vpr, FloatingSpecWithoutPercentGetsTheLeastDecimals) {
    const Case cases[] = {
        {"", of(2.0), "lf", "2"},
        {"", of(0.1), "lf", "0.1"},
        {"", of(0.1f), "f", "0.1"},
        {"", of(1.0f / 3), "f", "0.33333334"},     // a float's own count: 8
        {"", of(1.0 / 3), "lf", "0.333333333"},
        {"", of(1e-10), "lf", "0"},
        {"", of(-2.5), "lf", "-2.5"},
        {"", of(100.0 / 3), "lf", "33.333333333"},
        {"", of(0.25), "8.3lf", "0.25"},            // flags, width, precision dropped
        {"", of(0.5), "Lf\n", "0.5\n"},             // "L" dropped, suffix kept
        {"", of(0.5), "-+08.3lF", "0.5"},
        {"", of(-0.0), "lf", "0"},
        {"", of(123.0), "lf", "123"},
        // 16 significant digits leave fewer than 9 decimals: the count is 10.
        {"", of(123456789.123456789), "lf", "123,456,789.1234568000"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

TEST(Vpr, LabelAndLineFeed) {
    const Case cases[] = {
        {"r", of(0.5), "lf\n", "r = 0.5\n"},         // the text's own line feed
        {"", of(0.5), "\nlf", "0.5\n"},              // not carried over: added after
        {"r", of(2.0), "lf", "r = 2"},
        {"a%sb", of(2.0), "lf", "a%sb = 2"},         // the name is an argument
        {"x", of(0.25), "x=%.2lf\n", "x = x=0.25\n"},  // one line feed only
        {"n", of(int16_t{-300}), "hd\n", "n = -300\n"},
        {"", text("abc"), "s\n", "abc\n"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

TEST(Vpr, EachTypeAtItsOwnWidth) {
    const Case cases[] = {
        {"", of(int16_t{-300}), "hd", "-300"},       // never grouped
        {"", of(uint16_t{65535}), "hu", "65535"},
        {"", of(int16_t{12345}), "hd", "12345"},
        {"", of(int16_t{-32768}), "d", "-32,768"},
        {"", of(uint16_t{65535}), "u", "65,535"},
        {"", of(int32_t{1234567}), "ld", "1,234,567"},
        {"", of(int32_t{-2147483647 - 1}), "ld", "-2,147,483,648"},
        {"", of(uint32_t{4294967295u}), "lu", "4,294,967,295"},
        {"", of('A'), "c", "A"},
        {"", of(static_cast<signed char>(-1)), "%d c", "-1 c"},  // sign-extended
        {"", text("abc"), "s", "abc"},
        {"", text("100%"), "s", "100%"},
        {"", of(int16_t{-300}), "%6hd", "  -300"},   // a full spec is used unchanged
        {"", of(0.25), "%8.3lf", "   0.250"},        // and never rebuilt
        {"", of(1234.5), "%010.2lf", "0,001,234.50"},
        {"", of(0.5f), "%5.2f", " 0.50"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

TEST(Vpr, UnrecognisedSpecPrintsBothErrorLines) {
    const Case cases[] = {
        {"", of(2.0), "x", "cf ERROR\nvpr ERROR\n"},
        {"r", of(2.0), "x", "cf ERROR\nvpr ERROR\n"},   // no label either
        {"r", of(2.0), "h", "cf ERROR\nvpr ERROR\n"},
        {"r", of(2.0), "hl", "cf ERROR\nvpr ERROR\n"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

// "F" is a fixed form as "f" is, under both types: its text is grouped, and
// a suffix holding an "e" (as " meter" does) calls for engineering notation
// just as it does after "f".
TEST(Vpr, CapitalFIsAFixedForm) {
    const Case cases[] = {
        {"x", of(1234.5), "lf m\n", "x = 1,234.5 m\n"},
        {"x", of(1234.5), "lF m\n", "x = 1,234.5 m\n"},
        {"x", of(1234.5f), "F m\n", "x = 1,234.5 m\n"},
        {"x", of(1234.5), "lf meter\n", "x = 1.2345 E3 meter\n"},
        {"x", of(1234.5), "lF meter\n", "x = 1.2345 E3 meter\n"},
        {"x", of(1234.5f), "f meter\n", "x = 1.2345 E3 meter\n"},
        {"x", of(1234.5f), "F meter\n", "x = 1.2345 E3 meter\n"},
        {"", of(-0.001), "lF", "-0.001"},
        {"", of(1e20), "lF", "100,000,000,000,000,000,000"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

// The grouped fixed text is exactly as long as its digits and commas: six
// and nine integer digits, where a count of one comma a group of three would
// be one too many, print nothing after their text.
TEST(Vpr, FixedTextsOfWholeGroupsOfThree) {
    const Case cases[] = {
        {"a", of(123.5), "lf\n", "a = 123.5\n"},
        {"a", of(123456.5), "lf\n", "a = 123,456.5\n"},
        {"a", of(123456789.5), "lf\n", "a = 123,456,789.5\n"},
        {"a", of(999999.0), "lf\n", "a = 999,999\n"},
        {"a", of(-123456789.25), "lf\n", "a = -123,456,789.25\n"},
        {"a", of(123456.5f), "f\n", "a = 123,456.5\n"},
        {"a", of(123456792.0f), "f\n", "a = 123,456,792\n"},
        {"a", of(-999999.0f), "f\n", "a = -999,999\n"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

// An engineering mantissa that rounds up to 1000 gets its comma whatever the
// value's sign.
TEST(Vpr, EngineeringMantissaOfAThousand) {
    const Case cases[] = {
        {"", of(999999.9999999999), "le\n", "1,000 E3\n"},
        {"", of(-999999.9999999999), "le\n", "-1,000 E3\n"},
        {"v", of(-999999.9999999999), "lE m", "v = -1,000 E3 m"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

// A spec whose letters name one type while its conversion takes another:
// the value is never handed to that conversion.
TEST(Vpr, ConversionOfAnotherTypeIsRefused) {
    const Case cases[] = {
        {"r", of(int32_t{5}), "hf", "vpr ERROR\n"},        // VT_LONG into "%hf"
        {"r", text("abc"), "l", "vpr ERROR\n"},            // "%l" is incomplete
        {"r", of(static_cast<signed char>(65)), "%lf sec", "vpr ERROR\n"},  // VT_CHAR into "%lf"
        {"r", of(2.0), "%lf %lf", "vpr ERROR\n"},          // two conversions
        {"r", text("abc"), "%s %s", "vpr ERROR\n"},
        {"r", of(0.5), "%Lf", "vpr ERROR\n"},             // a double is no long double
        {"r", text("abc"), "%ls", "vpr ERROR\n"},          // nor a text a wide one
        {"r", of('A'), "%lc", "vpr ERROR\n"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

// A format never outgrows its 19 characters: it is refused, not cut.
TEST(Vpr, FormatBeyondNineteenCharactersIsRefused) {
    const std::string u13(13, '_'), u14(14, '_'), u15(15, '_'), u16(16, '_'), u17(17, '_');
    const std::string hd18 = "hd" + u16, hd19 = "hd" + u17;
    const std::string full19 = "%hd" + u16, full20 = "%hd" + u17;
    const std::string lf19 = "lf" + u14, lf20 = "lf" + u15;
    const std::string f19 = "f" + u15, f20 = "f" + u16;
    const std::string lf19_at_ten = "lf" + u13, lf20_at_ten = "lf" + u14;
    const std::string le19_at_ten = "le" + u14, le20 = "le" + u15;
    const Case cases[] = {
        {"", of(int16_t{7}), hd18.c_str(), "7________________"},   // "%" and 18
        {"", of(int16_t{7}), hd19.c_str(), "vpr ERROR\n"},
        {"", of(int16_t{7}), full19.c_str(), "7________________"},
        {"", of(int16_t{7}), full20.c_str(), "vpr ERROR\n"},
        {"", of(2.0), lf19.c_str(), "2______________"},            // "%.0lf" and 14
        {"", of(2.0), lf20.c_str(), "vpr ERROR\n"},
        {"", of(2.0f), f19.c_str(), "2_______________"},           // "%.0f" and 15
        {"", of(2.0f), f20.c_str(), "vpr ERROR\n"},
        // A count of 10 takes one character more: "%.10lf" and 13.
        {"", of(123456789.123456789), lf19_at_ten.c_str(), "123,456,789.1234568000_____________"},
        {"", of(123456789.123456789), lf20_at_ten.c_str(), "vpr ERROR\n"},
        // The same under "le", whose text the engineering stage rewrites:
        // the count still decides, 10 for 100/3 and 0 for 2.
        {"", of(100.0 / 3), le19_at_ten.c_str(), "vpr ERROR\n"},
        {"", of(2.0), le19_at_ten.c_str(), "2 E0______________"},
        {"", of(2.0), le20.c_str(), "vpr ERROR\n"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

// Integer digits with a comma between groups of three.
std::string grouped(const std::string &digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed-form texts of any double fit the text buffer whole, commas included.
TEST(Vpr, HugeFixedFormValuesPrintWhole) {
    EXPECT_EQ(printed("", of(1e300), "lf"), grouped("1" + std::string(300, '0')));

    // The longest: -DBL_MAX with 10 decimals and a 13-character suffix.
    const std::string expected = "-" + grouped("1797693134862316" + std::string(293, '0')) +
                                 ".0000000000" + std::string(13, '_');
    EXPECT_EQ(expected.size(), 436u);
    EXPECT_EQ(printed("", of(-DBL_MAX), "lf_____________"), expected);
}

// A label prints the same whether it goes out with its text in one write or,
// the two too long for that, on its own first.
TEST(Vpr, LabelsOfEveryLength) {
    for (std::size_t n = 1; n <= 200; ++n) {
        const std::string name(n, 'a');
        EXPECT_EQ(printed(name.c_str(), of(-1234.5), "lf m2\n"), name + " = -1,234.5 m2\n") << n;
    }
    EXPECT_EQ(printed("big", of(1e300), "lf\n"), "big = " + grouped("1" + std::string(300, '0')) + "\n");
}

// A text that passes through no stage prints whole however long it is; a
// number that would be cut is refused instead.
TEST(Vpr, LongTexts) {
    const std::string long_text(1000, 'x');
    EXPECT_EQ(printed("t", text(long_text.c_str()), "s"), "t = " + long_text);
    EXPECT_EQ(printed("", text(long_text.c_str()), "%s|"), long_text + "|");
    const std::string forty(40, 'y');
    EXPECT_EQ(printed("", text(forty.c_str()), "s"), forty);
    EXPECT_EQ(printed("", of(int16_t{-300}), "%600hd"), std::string(596, ' ') + "-300");
    EXPECT_EQ(printed("", of(uint16_t{65535}), "%440hu"), std::string(435, ' ') + "65535");
    EXPECT_EQ(printed("n", of(int16_t{-300}), "%600d"), "vpr ERROR\n");
    // The longest text the buffer holds for a grouped type, and one more.
    EXPECT_EQ(printed("", of(int16_t{5}), "%436d"), std::string(435, ' ') + "5");
    EXPECT_EQ(printed("", of(int16_t{5}), "%437d"), "vpr ERROR\n");
    EXPECT_EQ(printed("", of(int16_t{5}), "%437hd"), std::string(436, ' ') + "5");
}

TEST(Vpr, NonFiniteValuesPrintFixedTexts) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"", of(inf), "lf", "inf"},
        {"", of(-inf), "lf", "-inf"},
        {"", of(std::numeric_limits<double>::quiet_NaN()), "lf", "nan"},
        {"", of(std::numeric_limits<float>::infinity()), "f", "inf"},
        {"v", of(-inf), "%8.2lf", "v =     -inf"},
        {"", of(inf), "lF", "INF"},
        {"", of(std::numeric_limits<double>::quiet_NaN()), "lG", "NAN"},
        // Under e and E the text holds no "e": no engineering notation.
        {"", of(-inf), "le m", "-inf m"},
        {"", of(inf), "lE", "INF"},
        {"", of(-std::numeric_limits<double>::quiet_NaN()), "le", "-nan"},
        {"", of(-std::numeric_limits<float>::infinity()), "E", "-INF"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

// vpr's text of a floating value under a bare spec is the exact reference's
// "%.<count><letter>" of it, count as prec finds it, followed by the suffix:
// the digits are generated once for the count and the text, and no format
// is built, so this pins that route to the rule.  Magnitudes below 1000 and
// suffixes without "e" keep the grouping and engineering stages out of it.
TEST(Vpr, BareFloatingTextIsTheReferenceConversion) {
    std::mt19937_64 rng(1505);
    struct Spec {
        const char *spec, *suffix;
        char letter;
        bool single;
    };
    const Spec specs[] = {{"lf", "", 'f', false}, {"lF m", " m", 'F', false},
                          {"8.3lg\n", "\n", 'g', false}, {"f", "", 'f', true}, {"G kg", " kg", 'G', true}};
    struct Row {
        double x;
        const Spec *spec;
        std::string expected;
    };
    std::vector<Row> rows;
    for (int i = 0; i < 20000; ++i) {
        // Up to 8 digits, below 1000.
        const double digits = static_cast<double>(rng() % 100000000);
        double x = digits / std::pow(10.0, static_cast<double>(5 + rng() % 8));
        if (rng() % 3 == 0) x = std::nextafter(x, rng() % 2 ? 0.0 : 999.0);
        if (rng() % 2) x = -x;
        for (const Spec &s : specs) {
            const float f = static_cast<float>(x);
            ref::Spec conversion;
            conversion.letter = s.letter;
            conversion.precision = s.single ? prec(&f, s.spec) : prec(&x, s.spec);
            const std::string expected =
                (s.single ? ref::floating(f, conversion) : ref::floating(x, conversion)) + s.suffix;
            // "g" texts that take the exponent form go to the engineering stage.
            if (expected.find_first_of("eE") == std::string::npos) rows.push_back({x, &s, expected});
        }
    }
    std::string want;
    for (const Row &r : rows) want += r.expected + "|";
    const std::string got = testio::capture_stdout([&] {
        for (const Row &r : rows) {
            const float f = static_cast<float>(r.x);
            vpr("", r.spec->single ? static_cast<const void *>(&f) : &r.x, r.spec->spec);
            std::fwrite("|", 1, 1, stdout);
        }
    });
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0, start = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            const std::size_t end = want.find('|', i);
            ADD_FAILURE() << "got " << got.substr(start, end - start) << ", expected " << want.substr(start, end - start);
            break;
        }
        if (want[i] == '|') start = i + 1;
    }
}

}  // namespace
