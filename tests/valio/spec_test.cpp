#include <gtest/gtest.h>

#include <cstring>

#include "valio/spec.h"
#include "valio/valio.h"

namespace {

struct Case {
    const char *spec;
    int letter_at;  // index of the conversion letter, -1 for none
    const char *suffix;
};

TEST(ReadSpec, ConversionLetterAndSuffix) {
    const Case cases[] = {
        {"lf", 1, ""},
        {"lf\n", 1, "\n"},
        {"f m", 0, " m"},
        {"le mm", 1, " mm"},
        {"8.3lf", 4, ""},
        {"\nlf", 2, ""},
        {"%8.3le\n", 5, "\n"},
        {"Rate %lf", 7, ""},        // the "e" before the "%" is not the letter
        {"%%e %lG", 6, ""},         // nor one inside an escaped pair's text
        {"%%%lf", 4, ""},           // a pair, then the opening "%"
        {"%d items", 5, "ms"},      // after the opening "%", any floating letter
        {"100%%", -1, ""},          // no conversion opens
        {"lf 100%%", -1, ""},       // nor here: floating letters, but every "%" escaped
        {"le %d", -1, ""},          // a floating letter before the opening "%" only
        {"lf %", -1, ""},           // a conversion cut off at the end
        {"%d", -1, ""},
        {"hd", -1, ""},
        {"", -1, ""},
        {"gEf", 0, "Ef"},           // the leftmost of several
        {"le\n", 1, "\n"},
        {"lG", 1, ""},
        {"lf\n\n", 1, "\n\n"},      // one character past the short forms
        {"lfe", 1, "e"},
        {"lf\n ", 1, "\n "},
    };
    for (const Case &c : cases) {
        const valio::Spec spec = valio::read_spec(c.spec);
        const char *letter = spec.letter;
        if (c.letter_at < 0) {
            EXPECT_EQ(letter, nullptr) << '"' << c.spec << '"';
        } else {
            EXPECT_EQ(letter, c.spec + c.letter_at) << '"' << c.spec << '"';
        }
        EXPECT_STREQ(spec.suffix, c.suffix) << '"' << c.spec << '"';
        EXPECT_EQ(spec.suffix_length, std::strlen(c.suffix)) << '"' << c.spec << '"';
    }
}

TEST(ReadSpec, WhatTheRoutinesTakeFromTheText) {
    struct Row {
        const char *spec;
        int8_t code;
        bool full, line_feed;
        int first_floating;  // index, -1 for none
    };
    const Row rows[] = {
        {"lf", VT_DOUBLE, false, false, 1},
        {"lf\n", VT_DOUBLE, false, true, 1},
        {"lE\n", VT_DOUBLE, false, true, 1},
        {"lf\n\n", VT_DOUBLE, false, true, 1},
        {"lfe", VT_DOUBLE, false, false, 1},
        {"ld\n", VT_LONG, false, true, -1},
        {"Rate %lf", VT_DOUBLE, true, false, 3},   // the first floating letter is the "e" of Rate
        {"100%%", -1, true, false, -1},
        {"\nlf", VT_DOUBLE, false, true, 2},
        {"%lf sec", VT_CHAR, true, false, 2},
        {"x", -1, false, false, -1},
        {"", -1, false, false, -1},
    };
    for (const Row &r : rows) {
        const valio::Spec spec = valio::read_spec(r.spec);
        EXPECT_EQ(spec.code, r.code) << r.spec;
        EXPECT_EQ(spec.code, cf(r.spec)) << r.spec;
        EXPECT_EQ(spec.full, r.full) << r.spec;
        EXPECT_EQ(spec.line_feed, r.line_feed) << r.spec;
        EXPECT_EQ(spec.length, std::strlen(r.spec)) << r.spec;
        EXPECT_EQ(spec.first_floating, r.first_floating < 0 ? nullptr : r.spec + r.first_floating) << r.spec;
    }
}

}  // namespace
