// valio::print and valio::prompt against vpr and vin: the same bytes printed
// and stored for every type code, bare and full specs, with a literal spec
// (checked while compiling) and with the same spec through a pointer
// (checked when the call runs); and what a spec of another type does then.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "stdio_capture.h"
#include "valio/valio.hpp"

namespace {

struct PrintRow {
    const char *what;
    std::function<void()> typed, through_pointer, raw;
};

// One row: the typed call with the literal spec, the typed call with the
// spec read from a pointer, and vpr at `address` (the text for VT_STRING).
#define PRINT_ROW(value, address, spec)                                  \
    PrintRow {                                                           \
        #value " with " #spec, [&] { valio::print("v", value, spec); },  \
            [&] {                                                        \
                const char *runtime = spec;                              \
                valio::print("v", value, runtime);                       \
            },                                                           \
            [&] { vpr("v", address, spec); }                             \
    }

TEST(TypedPrint, SameBytesAsVpr) {
    const std::int8_t letter = 'A';
    const char single = 'z';
    const char text[40] = "abc";
    const char *pointer = "a % sign";
    const std::int16_t negative = -300, lowest = -32768;
    const std::uint16_t highest = 65535;
    const std::int32_t million = 1234567;
    const std::uint32_t top = 4294967295u;
    const float tenth = 0.1f, big = 65536.0f;
    const double half = 0.5, mixed = 12345.678, tiny = 1.602176634e-19;
    const PrintRow rows[] = {
        PRINT_ROW(letter, &letter, "c"),
        PRINT_ROW(letter, &letter, "%3c\n"),
        PRINT_ROW(single, &single, "c"),
        PRINT_ROW(text, text, "s"),
        PRINT_ROW(text, text, "%5s|"),
        PRINT_ROW(pointer, pointer, "s\n"),
        PRINT_ROW(negative, &negative, "hd"),
        PRINT_ROW(negative, &negative, "%6hd"),
        PRINT_ROW(lowest, &lowest, "d"),
        PRINT_ROW(lowest, &lowest, "%8i"),
        PRINT_ROW(highest, &highest, "hu"),
        PRINT_ROW(highest, &highest, "u"),
        PRINT_ROW(highest, &highest, "%08u"),
        PRINT_ROW(million, &million, "ld"),
        PRINT_ROW(million, &million, "%12ld\n"),
        PRINT_ROW(top, &top, "lu"),
        PRINT_ROW(tenth, &tenth, "f"),
        PRINT_ROW(big, &big, "e"),
        PRINT_ROW(tenth, &tenth, "%8.3g"),
        PRINT_ROW(half, &half, "lf\n"),
        PRINT_ROW(mixed, &mixed, "le mm"),
        PRINT_ROW(mixed, &mixed, "%10.2lf"),
        PRINT_ROW(tiny, &tiny, "lG"),
        PRINT_ROW(million, &million, "hf"),  // VT_LONG, but "%hf" takes no long: refused
    };
    for (const PrintRow &row : rows) {
        const std::string raw = testio::capture_stdout(row.raw);
        EXPECT_EQ(testio::capture_stdout(row.typed), raw) << row.what;
        EXPECT_EQ(testio::capture_stdout(row.through_pointer), raw) << row.what;
    }
}

// The bytes of an object, for exact comparison.
template <class T>
std::string bytes_of(const T &v) {
    return std::string(reinterpret_cast<const char *>(&v), sizeof v);
}

// What a prompt printed for one input and what it left in its target, which
// starts as `before`.
struct Asked {
    std::string out, stored;
    bool operator==(const Asked &) const = default;
};

template <class T, class Call>
Asked ask(const std::string &input, const T &before, Call call) {
    T target;
    std::memcpy(&target, &before, sizeof target);
    testio::StdinFeed feed(input);
    std::string out = testio::capture_stdout([&] { call(target); });
    return {out, bytes_of(target)};
}

// The typed prompt with the literal spec and through a pointer, against vin,
// for an empty answer and for `answer`.
#define EXPECT_PROMPT_AS_VIN(T, before, spec, dflt, unit, answer)                         \
    for (const char *input : {"\n", answer}) {                                            \
        const Asked raw = ask<T>(input, before, [](T &t) { vin("p", &t, spec, dflt, unit); }); \
        EXPECT_EQ(ask<T>(input, before,                                                   \
                         [](T &t) { valio::prompt("p", t, spec, dflt, unit); }),          \
                  raw)                                                                    \
            << #T " with " #spec " and " << testing::PrintToString(input);               \
        EXPECT_EQ(ask<T>(input, before,                                                   \
                         [](T &t) {                                                       \
                             const char *runtime = spec;                                  \
                             valio::prompt("p", t, runtime, dflt, unit);                  \
                         }),                                                              \
                  raw)                                                                    \
            << #T " with " #spec " through a pointer and " << testing::PrintToString(input); \
    }

using Text = char[40];

TEST(TypedPrompt, SameScreenAndTargetAsVin) {
    const Text current = "none";
    EXPECT_PROMPT_AS_VIN(std::int8_t, std::int8_t{0}, "c", 89.0, "", " x\n");
    EXPECT_PROMPT_AS_VIN(char, 'q', "c", 89.0, "", "n\n");
    EXPECT_PROMPT_AS_VIN(Text, current, "s", 0, "", "  a b \n");
    EXPECT_PROMPT_AS_VIN(std::int16_t, std::int16_t{0}, "hd", 300.0, "", "-7\n");
    EXPECT_PROMPT_AS_VIN(std::uint16_t, std::uint16_t{0}, "hu", -1.0, "", "65535\n");
    EXPECT_PROMPT_AS_VIN(std::int16_t, std::int16_t{0}, "d", -2.9, "pieces", "2.5\n");
    EXPECT_PROMPT_AS_VIN(std::uint16_t, std::uint16_t{0}, "u", -1.0, "", "-1\n");
    EXPECT_PROMPT_AS_VIN(std::int32_t, 0, "ld", 1e6, "", "1,234\n");
    EXPECT_PROMPT_AS_VIN(std::uint32_t, 0u, "lu", 3.0e9, "", "4294967295\n");
    EXPECT_PROMPT_AS_VIN(float, 0.0f, "F", 0.25, "mm/rev", "2.5\n");
    EXPECT_PROMPT_AS_VIN(float, 0.0f, "%8.3e", 0.25, "", "1e3\n");
    EXPECT_PROMPT_AS_VIN(double, 0.0, "lf", 2.0, "", "3.5\n");
    EXPECT_PROMPT_AS_VIN(double, 0.0, "%8.3lf", 0.1, "mm", "abc\n");
    EXPECT_PROMPT_AS_VIN(double, 0.0, "le\n", 1e-7, "", ".5\n");
}

// A spec that reaches the call through a pointer and names another type
// prints the error line alone; the object is not read or written and the
// answer meant for the prompt stays unread.
TEST(TypedCheckWhenRunning, OtherTypeTouchesNothing) {
    std::int16_t count = 3;
    double length = 2.5;
    const char *wide = "lf", *narrow = "d", *text = "s";
    EXPECT_EQ(testio::capture_stdout([&] { valio::print("count", count, wide); }), "vpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { valio::print("length", length, narrow); }),
              "vpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { valio::print("count", count, text); }), "vpr ERROR\n");

    testio::StdinFeed feed("9\n");
    EXPECT_EQ(testio::capture_stdout([&] { valio::prompt("Count", count, wide, 1, ""); }),
              "VIN ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { valio::prompt("Length", length, narrow, 1, ""); }),
              "VIN ERROR\n");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(length, 2.5);
    EXPECT_EQ(testio::capture_stdout([&] { valio::prompt("Count", count, "d", 1, ""); }),
              "Count [1] ? ");
    EXPECT_EQ(count, 9);
}

// Through a pointer, a spec that names no type and a null spec print what
// vpr and vin print for them; a spec in a writable array is checked when
// the call runs too.
TEST(TypedCheckWhenRunning, NoTypeNullAndArraySpecs) {
    double length = 2.5;
    const char *none = "x", *null = nullptr;
    EXPECT_EQ(testio::capture_stdout([&] { valio::print("length", length, none); }),
              "cf ERROR\nvpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { valio::print("length", length, null); }),
              "cf ERROR\nvpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { valio::prompt("Length", length, none, 1, ""); }),
              "Length [cf ERROR\nVIN ERROR\n");
    char spec[8] = "lf\n";
    EXPECT_EQ(testio::capture_stdout([&] { valio::print("length", length, spec); }),
              "length = 2.5\n");
    spec[0] = 'h';
    spec[1] = 'd';
    EXPECT_EQ(testio::capture_stdout([&] { valio::print("length", length, spec); }),
              "vpr ERROR\n");
}

// The C entry points on their own: the kinds and sizes that match each code.
TEST(TypedEntryPoints, KindAndSizeAgainstTheSpec) {
    struct Row {
        int kind;
        std::size_t size;
        const char *spec;
        bool fits;
    } rows[] = {
        {VALIO_KIND_SIGNED, 2, "hd", true},     {VALIO_KIND_SIGNED, 2, "d", true},
        {VALIO_KIND_SIGNED, 4, "d", false},     {VALIO_KIND_UNSIGNED, 2, "d", false},
        {VALIO_KIND_UNSIGNED, 2, "u", true},    {VALIO_KIND_SIGNED, 4, "ld", true},
        {VALIO_KIND_SIGNED, 8, "ld", false},    {VALIO_KIND_UNSIGNED, 4, "lu", true},
        {VALIO_KIND_FLOATING, 4, "f", true},    {VALIO_KIND_FLOATING, 8, "f", false},
        {VALIO_KIND_FLOATING, 8, "lf", true},   {VALIO_KIND_FLOATING, 16, "lf", false},
        {VALIO_KIND_CHARACTER, 1, "c", true},   {VALIO_KIND_CHARACTER, 1, "s", false},
        {VALIO_KIND_TEXT, 40, "s", true},       {VALIO_KIND_TEXT, 40, "c", false},
        {VALIO_KIND_CHAR, 1, "c", true},        {VALIO_KIND_CHAR, 1, "s", true},
        {VALIO_KIND_OTHER, 8, "lf", false},     {VALIO_KIND_OTHER, 1, "c", false},
        // Each code against the other half of its test: the wrong size of
        // the right kind, the wrong kind of the right size.
        {VALIO_KIND_CHARACTER, 2, "c", false},  {VALIO_KIND_UNSIGNED, 4, "u", false},
        {VALIO_KIND_UNSIGNED, 4, "ld", false},  {VALIO_KIND_SIGNED, 4, "lu", false},
        {VALIO_KIND_UNSIGNED, 8, "lu", false},  {VALIO_KIND_SIGNED, 4, "f", false},
    };
    alignas(8) const unsigned char zeros[40] = {};
    for (const Row &r : rows) {
        const std::string out = testio::capture_stdout(
            [&] { valio_print("", zeros, r.kind, r.size, r.spec); });
        if (r.fits)
            EXPECT_EQ(out, testio::capture_stdout([&] { vpr("", zeros, r.spec); })) << r.spec;
        else
            EXPECT_EQ(out, "vpr ERROR\n") << r.kind << ' ' << r.size << ' ' << r.spec;
    }
}

// A code that names no type (cf's negative result) fits no object at all.
TEST(TypedEntryPoints, NoObjectFitsACodeThatNamesNoType) {
    for (int kind : {VALIO_KIND_SIGNED, VALIO_KIND_UNSIGNED, VALIO_KIND_FLOATING, VALIO_KIND_CHARACTER,
                     VALIO_KIND_TEXT, VALIO_KIND_CHAR, VALIO_KIND_OTHER})
        for (std::size_t size : {1u, 2u, 4u, 8u, 40u}) {
            EXPECT_FALSE(valio::fits(cf("q"), kind, size)) << kind << ' ' << size;
            EXPECT_FALSE(valio::fits(VT_DOUBLE + 1, kind, size)) << kind << ' ' << size;
        }
}

// vin writes a whole answer line into a text: a text target told to have less
// room, or a char pointer, whose room is unseen, is refused with nothing read;
// a char pointer still takes one character.
TEST(TypedEntryPoints, TextTargetNeedsRoomForAnAnswerLine) {
    struct Row {
        int kind;
        std::size_t size;
        const char *spec;
        const char *printed;
        const char *stored;
    } rows[] = {
        {VALIO_KIND_TEXT, 39, "s", "VIN ERROR\n", "none"},
        {VALIO_KIND_CHAR, 1, "s", "VIN ERROR\n", "none"},
        {VALIO_KIND_TEXT, 40, "s", "Name [none] ? ", "abc"},
        {VALIO_KIND_CHAR, 1, "c", "Name [B] ? ", "aone"},
    };
    for (const Row &r : rows) {
        char room[40] = "none";
        if (r.spec[0] == 'c') room[0] = 'B';
        testio::StdinFeed feed("abc\n");
        EXPECT_EQ(testio::capture_stdout(
                      [&] { valio_prompt("Name", room, r.kind, r.size, r.spec, 'B', ""); }),
                  r.printed)
            << r.kind << ' ' << r.size << ' ' << r.spec;
        EXPECT_STREQ(room, r.stored) << r.kind << ' ' << r.size << ' ' << r.spec;
        char rest[8] = "";
        if (r.printed[0] == 'V') {
            EXPECT_STREQ(std::fgets(rest, sizeof rest, stdin), "abc\n") << "the answer stays unread";
        }
    }
}

}  // namespace
