#include <gtest/gtest.h>

#include <string>

#include "stdio_capture.h"
#include "valio/valio.h"

namespace {

struct Case {
    const char *spec;
    int code;
};

// What cf returns and prints for spec.
void expect_code(const Case &c) {
    int code = 0;
    const std::string out = testio::capture_stdout([&] { code = cf(c.spec); });
    EXPECT_EQ(code, c.code) << '"' << c.spec << '"';
    EXPECT_EQ(out, c.code < 0 ? "cf ERROR\n" : "") << '"' << c.spec << '"';
}

// Each combination of the letters that decide the code when neither "c" nor
// "s" is present.
TEST(Cf, LetterCombinations) {
    const Case cases[] = {
        {"", -1},        {"x", -1},       {"%", -1},
        {"l", VT_STRING}, {"L", VT_STRING},  // "l" alone widens -1 by two
        {"h", -3},       {"hl", -1},      {"hL", -1},
        {"d", VT_INT},   {"i", VT_INT},
        {"hd", VT_SHORT}, {"hi", VT_SHORT},
        {"ld", VT_LONG}, {"Li", VT_LONG},
        {"hld", VT_INT},
        {"u", VT_UINT},  {"du", VT_UINT},   {"ui", VT_UINT},  // "u" overrides "d"/"i"
        {"hu", VT_USHORT}, {"lu", VT_ULONG}, {"hlu", VT_UINT},
        {"f", VT_FLOAT}, {"e", VT_FLOAT}, {"E", VT_FLOAT}, {"F", VT_FLOAT},
        {"g", VT_FLOAT}, {"G", VT_FLOAT},
        {"df", VT_FLOAT}, {"fu", VT_FLOAT},   // a floating letter overrides both
        {"hf", VT_LONG}, {"lf", VT_DOUBLE}, {"Lf", VT_DOUBLE}, {"lG", VT_DOUBLE},
        {"hlf", VT_FLOAT}, {"hLe", VT_FLOAT},
    };
    for (const Case &c : cases) expect_code(c);
}

TEST(Cf, Examples) {
    const Case cases[] = {
        {"%8.3lf", VT_DOUBLE},
        {"lu", VT_ULONG},
        {"hhd", VT_SHORT},      // each letter counts once
        {"llf", VT_DOUBLE},     // "l" counts once: not 10
        {"%lf sec", VT_CHAR},   // literal text counts: "c"
        {"%d items", VT_STRING},  // literal text counts: "s"
        {"Rate %lf", VT_DOUBLE},  // "e" of the text is a floating letter too
        {"sc", VT_CHAR},        // "c" is tested before "s"
        {"%lf\n", VT_DOUBLE},
    };
    for (const Case &c : cases) expect_code(c);
}

// Letters are matched with their case: only "L" has an upper-case twin.
TEST(Cf, CaseIsRespected) {
    const Case cases[] = {
        {"C", -1}, {"S", -1}, {"D", -1}, {"I", -1}, {"U", -1},
        {"H", -1}, {"Hd", VT_INT}, {"Ld", VT_LONG},
    };
    for (const Case &c : cases) expect_code(c);
}

}  // namespace
