#include <gtest/gtest.h>

#include <cstring>

#include "valio/spec_text.h"

namespace {

struct Case {
    const char *spec;
    int letter_at;  // index of the conversion letter, -1 for none
    const char *suffix;
};

TEST(SpecText, ConversionLetterAndSuffix) {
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
        {"%d", -1, ""},
        {"hd", -1, ""},
        {"", -1, ""},
        {"gEf", 0, "Ef"},           // the leftmost of several
    };
    for (const Case &c : cases) {
        const char *letter = valio::conversion_letter(c.spec);
        if (c.letter_at < 0) {
            EXPECT_EQ(letter, nullptr) << '"' << c.spec << '"';
        } else {
            EXPECT_EQ(letter, c.spec + c.letter_at) << '"' << c.spec << '"';
        }
        EXPECT_STREQ(valio::spec_suffix(c.spec), c.suffix) << '"' << c.spec << '"';
    }
}

TEST(SpecText, FullSpecHoldsPercent) {
    EXPECT_TRUE(valio::is_full_spec("%lf"));
    EXPECT_TRUE(valio::is_full_spec("Rate %lf"));
    EXPECT_TRUE(valio::is_full_spec("100%%"));
    EXPECT_FALSE(valio::is_full_spec("lf"));
    EXPECT_FALSE(valio::is_full_spec(""));
}

}  // namespace
