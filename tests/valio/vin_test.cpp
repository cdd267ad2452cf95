// vin against real standard input: the exact prompt bytes, and the exact
// bytes left at the target, which sits at the front of a larger buffer of
// canary bytes so that a write of the wrong width shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "floating/fp_environment.h"
#include "stdio_capture.h"
#include "valio/valio.h"

namespace {

constexpr unsigned char canary = 0xA5;
constexpr std::size_t guard_cap = 64;

// A target of `width` bytes at the front of guard_cap canary bytes.
struct Guarded {
    alignas(8) unsigned char bytes[guard_cap];
    Guarded() { std::memset(bytes, canary, sizeof bytes); }
    void *target() { return bytes; }
    // The first n bytes, as a string for exact comparison.
    std::string head(std::size_t n) const { return std::string(reinterpret_cast<const char *>(bytes), n); }
    // True when no byte from n on was written.
    bool untouched_from(std::size_t n) const {
        for (std::size_t i = n; i < sizeof bytes; ++i)
            if (bytes[i] != canary) return false;
        return true;
    }
};

// The bytes of a value, to compare with what the target holds.
template <class T>
std::string bytes_of(T v) {
    return std::string(reinterpret_cast<const char *>(&v), sizeof v);
}

// Feeds `input` to standard input, runs one vin call, returns what it printed.
std::string ask(const std::string &input, const char *prompt, void *target, const char *spec,
                double dflt, const char *unit = "") {
    testio::StdinFeed feed(input);
    return testio::capture_stdout([&] { vin(prompt, target, spec, dflt, unit); });
}

// What one answer stores at a double target under "lf" with the default 2.
double diameter(const std::string &input) {
    Guarded g;
    const std::string out = ask(input, "Workpiece diameter", g.target(), "lf", 2.0);
    EXPECT_EQ(out, "Workpiece diameter [2] ? ") << "input " << testing::PrintToString(input);
    EXPECT_TRUE(g.untouched_from(sizeof(double)));
    double v;
    std::memcpy(&v, g.bytes, sizeof v);
    return v;
}

TEST(VinDouble, AnswersAtTheDiameterPrompt) {
    struct Row {
        std::string input;
        double stored;
    } rows[] = {
        {"\n", 2.0},          // Enter alone takes the default
        {"", 2.0},            // end of input counts as an empty answer
        {"3\n", 3.0},
        {"   3.5\n", 3.5},    // leading blanks are skipped
        {"2.5mm\n", 2.5},     // the rest of the line is ignored
        {"2,5\n", 2.0},       // no locale: the comma ends the number
        {"1e3\n", 1000.0},
        {"-0.25\n", -0.25},
        {".5\n", 0.5},
        {"0x10\n", 0.0},      // decimal only: reading stops at the x
        {"abc\n", 2.0},
        {"inf\n", 2.0},
        {"nan\n", 2.0},
        {".\n", 2.0},
        {"-\n", 2.0},
        {"e5\n", 2.0},
        {"   \n", 2.0},       // blanks only yield no number
        {"7", 7.0},           // a last line without its newline is an answer
        {"4\r\n", 4.0},
    };
    for (const Row &r : rows) EXPECT_EQ(diameter(r.input), r.stored) << testing::PrintToString(r.input);
}

TEST(VinDouble, ShowsTheDefaultItsShortestWay) {
    Guarded g;
    EXPECT_EQ(ask("\n", "Initial offset", g.target(), "lf", 0.1), "Initial offset [0.1] ? ");
    EXPECT_EQ(g.head(8), bytes_of(0.1));
    EXPECT_EQ(ask("\n", "Workpiece diameter", g.target(), "lf", 2.0, "mm"),
              "Workpiece diameter [2 mm] ? ");
}

TEST(VinDouble, FullSpecIsShownAsGivenAndScannedAsADouble) {
    Guarded g;
    EXPECT_EQ(ask("4.5\n", "D", g.target(), "%8.3lf", 2.0), "D [   2.000] ? ");
    EXPECT_EQ(g.head(8), bytes_of(4.5));
    EXPECT_TRUE(g.untouched_from(8));
}

// A spec with a line feed ends the shown default's line, so the suffix starts
// the next one; the answer is still scanned as a double.
TEST(VinDouble, SpecWithLineFeed) {
    Guarded g;
    EXPECT_EQ(ask("3\n", "Workpiece diameter", g.target(), "lf\n", 2.0, "mm"),
              "Workpiece diameter [2\n mm] ? ");
    EXPECT_EQ(g.head(8), bytes_of(3.0));
}

TEST(VinFloat, EveryFloatingLetterScansASingle) {
    for (const char *spec : {"f", "F", "e", "E", "g", "G"}) {
        Guarded g;
        ask("2.5\n", "X", g.target(), spec, 1.0);
        EXPECT_EQ(g.head(4), bytes_of(2.5f)) << spec;
        EXPECT_TRUE(g.untouched_from(4)) << spec;  // a double scan would write 8
    }
}

TEST(VinFloat, DefaultIsTheNearestSingle) {
    Guarded g;
    EXPECT_EQ(ask("\n", "Rate", g.target(), "f", 0.1), "Rate [0.1] ? ");
    EXPECT_EQ(g.head(4), bytes_of(0.1f));
    EXPECT_TRUE(g.untouched_from(4));

    // Beyond the single range the conversion gives an infinity.
    Guarded big;
    ask("x\n", "Rate", big.target(), "f", 1e39);
    EXPECT_EQ(big.head(4), bytes_of(std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(big.untouched_from(4));
}

// A NaN default for a float target is the quiet NaN of its sign, shown as
// such, and made without raising "invalid".
TEST(VinFloat, NanDefaultIsQuietAndRaisesNothing) {
    struct Row {
        std::uint64_t dflt;  // the bits: the C library's own quiet NaN is another on MIPS
        const char *shown;
        std::uint32_t stored;
    } rows[] = {
        {0x7FF8000000000000u, "Rate [nan] ? ", 0x7FC00000u},
        {0xFFF8000000000000u, "Rate [-nan] ? ", 0xFFC00000u},
    };
    for (const Row &r : rows) {
        Guarded g;
        double dflt = 0;
        std::memcpy(&dflt, &r.dflt, sizeof dflt);
        floating::fp_clear(FE_ALL_EXCEPT);
        const std::string shown = ask("\n", "Rate", g.target(), "f", dflt);
        EXPECT_EQ(floating::fp_raised(FE_INVALID), 0) << r.shown;
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(g.head(4), bytes_of(r.stored)) << r.shown;
        EXPECT_TRUE(g.untouched_from(4));
    }
}

// Answers at the integer prompts: each row is written at exactly the type's
// width, and the bytes after it stay as they were.
TEST(VinInteger, AnswersAndDefaults) {
    struct Row {
        const char *spec;
        double dflt;
        std::string input;
        const char *shown;  // the prompt printed
        std::string stored;
        const char *why;
    } rows[] = {
        {"d", 7.0, "2.5\n", "N [7] ? ", bytes_of<int16_t>(2), "the point ends the number"},
        {"d", 7.0, "1,234\n", "N [7] ? ", bytes_of<int16_t>(1), "the comma ends the number"},
        {"d", 7.0, "70000\n", "N [7] ? ", bytes_of<int16_t>(4464), "out of range wraps modulo 2^16"},
        {"d", 7.0, "-32768\n", "N [7] ? ", bytes_of<int16_t>(-32768), ""},
        {"d", 7.0, "  +12 apples\n", "N [7] ? ", bytes_of<int16_t>(12), ""},
        {"d", 7.0, "x12\n", "N [7] ? ", bytes_of<int16_t>(7), "not a number first"},
        {"d", -2.9, "\n", "N [-2] ? ", bytes_of<int16_t>(-2), "truncation toward zero"},
        {"d", 2.9, "\n", "N [2] ? ", bytes_of<int16_t>(2), ""},
        {"u", -1.0, "\n", "N [65,535] ? ", bytes_of<uint16_t>(65535), "negative default modulo 2^16"},
        {"u", 7.0, "-1\n", "N [7] ? ", bytes_of<uint16_t>(65535), "negative answer modulo 2^16"},
        {"u", 70000.7, "\n", "N [4,464] ? ", bytes_of<uint16_t>(4464), "low 16 bits of the default"},
        {"hd", 300.0, "\n", "N [300] ? ", bytes_of<int16_t>(300), ""},
        {"hd", -300.0, "-301\n", "N [-300] ? ", bytes_of<int16_t>(-301), ""},
        {"hu", 300.0, "\n", "N [300] ? ", bytes_of<uint16_t>(300), ""},
        {"hu", 300.0, "65535\n", "N [300] ? ", bytes_of<uint16_t>(65535), ""},
        {"ld", -2.9, "\n", "N [-2] ? ", bytes_of<int32_t>(-2), ""},
        {"ld", 0.0, "-100000\n", "N [0] ? ", bytes_of<int32_t>(-100000), "beyond 16 bits"},
        {"lu", 3.0e9, "\n", "N [3,000,000,000] ? ", bytes_of<uint32_t>(3000000000u), "exact above 2^31"},
        {"lu", 0.0, "4294967295\n", "N [0] ? ", bytes_of<uint32_t>(4294967295u), ""},
        {"lu", 4294967301.0, "\n", "N [5] ? ", bytes_of<uint32_t>(5), "low 32 bits of the default"},
    };
    for (const Row &r : rows) {
        Guarded g;
        EXPECT_EQ(ask(r.input, "N", g.target(), r.spec, r.dflt), r.shown) << r.spec << " " << r.why;
        EXPECT_EQ(g.head(r.stored.size()), r.stored) << r.spec << " " << testing::PrintToString(r.input) << " " << r.why;
        EXPECT_TRUE(g.untouched_from(r.stored.size())) << r.spec << " " << r.why;
    }
}

// Defaults the caller should not give still get a defined value: the whole
// default saturates at the ends of the 64-bit range and NaN counts as 0.  The
// prompt shows the value stored.
TEST(VinInteger, DefaultsBeyondTheWholeRange) {
    struct Row {
        const char *spec;
        double dflt;
        std::string shown;
        std::string stored;
    } rows[] = {
        {"lu", 1e300, "N [4,294,967,295] ? ", bytes_of<uint32_t>(0xFFFFFFFFu)},  // INT64_MAX's low bits
        {"lu", -1e300, "N [0] ? ", bytes_of<uint32_t>(0)},                        // INT64_MIN's low bits
        {"ld", std::nan(""), "N [0] ? ", bytes_of<int32_t>(0)},
        {"d", std::numeric_limits<double>::infinity(), "N [-1] ? ", bytes_of<int16_t>(-1)},
        {"c", -std::numeric_limits<double>::infinity(), "N [] ? ", bytes_of<int8_t>(0)},  // a zero character ends the text
        {"ld", -0x1p63, "N [0] ? ", bytes_of<int32_t>(0)},  // the lowest exact value
        // 2^63 is the first value past INT64_MAX: it saturates too, where a
        // plain conversion (undefined; INT64_MIN on x86) would give 0.
        {"d", 0x1p63, "N [-1] ? ", bytes_of<int16_t>(-1)},
        {"ld", 0x1p63, "N [-1] ? ", bytes_of<int32_t>(-1)},
    };
    for (const Row &r : rows) {
        Guarded g;
        EXPECT_EQ(ask("\n", "N", g.target(), r.spec, r.dflt), r.shown) << r.spec << " " << r.dflt;
        EXPECT_EQ(g.head(r.stored.size()), r.stored) << r.spec << " " << r.dflt;
        EXPECT_TRUE(g.untouched_from(r.stored.size()));
    }
}

// A NaN default for an integer target is stored as 0 without raising
// "invalid": a program that stops on that exception must not stop here.  A
// plain conversion raises it, and so does an ordered comparison with NaN.
TEST(VinInteger, NanDefaultRaisesNoException) {
    struct Row {
        const char *spec;
        const char *shown;
        std::size_t width;
    } rows[] = {
        {"d", "N [0] ? ", 2},
        {"u", "N [0] ? ", 2},
        {"ld", "N [0] ? ", 4},
        {"c", "N [] ? ", 1},  // a zero character ends the text
    };
    for (const Row &r : rows) {
        Guarded g;
        floating::fp_clear(FE_ALL_EXCEPT);
        const std::string shown = ask("\n", "N", g.target(), r.spec, std::nan(""));
        EXPECT_EQ(floating::fp_raised(FE_INVALID), 0) << r.spec;
        EXPECT_EQ(shown, r.shown) << r.spec;
        EXPECT_EQ(g.head(r.width), std::string(r.width, '\0')) << r.spec;
        EXPECT_TRUE(g.untouched_from(r.width)) << r.spec;
    }
}

TEST(VinChar, AnswersAndDefaults) {
    struct Row {
        double dflt;
        std::string input;
        const char *shown;
        char stored;
    } rows[] = {
        {89.0, "\n", "Answer [Y] ? ", 'Y'},
        {89.0, "", "Answer [Y] ? ", 'Y'},        // end of input
        {89.0, " x\n", "Answer [Y] ? ", ' '},     // the first character, blank included
        {89.0, "no\n", "Answer [Y] ? ", 'n'},
        {321.0, "\n", "Answer [A] ? ", 'A'},      // low 8 bits: 321 - 256
        {-191.5, "\n", "Answer [A] ? ", 'A'},     // -191 is 0x41 in 8 bits
        {89.0, "\xE9\n", "Answer [Y] ? ", '\xE9'},  // a byte above 127
        {89.0, std::string("\0x\n", 3), "Answer [Y] ? ", 'Y'},  // the answer ends at the zero byte
    };
    for (const Row &r : rows) {
        Guarded g;
        EXPECT_EQ(ask(r.input, "Answer", g.target(), "c", r.dflt), r.shown);
        EXPECT_EQ(g.head(1), std::string(1, r.stored)) << testing::PrintToString(r.input);
        EXPECT_TRUE(g.untouched_from(1));
    }
}

// A text target of 40 bytes holding "none", then canary bytes.
struct TextTarget : Guarded {
    TextTarget(const char *text = "none") { std::memcpy(bytes, text, std::strlen(text) + 1); }
    std::string text() const { return reinterpret_cast<const char *>(bytes); }
};

TEST(VinString, AnswersReplaceTheCurrentText) {
    struct Row {
        std::string input;
        std::string kept;
    } rows[] = {
        {"\n", "none"},                        // empty: unchanged
        {"", "none"},                          // end of input: unchanged
        {"  a b \n", "  a b "},                // blanks are kept
        {"x\n", "x"},
        {"50%d%s\n", "50%d%s"},
        {"caf\xC3\xA9 \xFF\n", "caf\xC3\xA9 \xFF"},  // bytes above 127 as they are
        {std::string("ab\0cd\n", 6), "ab"},    // the answer ends at the zero byte
        {std::string("\0abc\n", 5), "none"},   // nothing before it: empty
        {"last", "last"},                      // no newline before end of input
    };
    for (const Row &r : rows) {
        TextTarget t;
        EXPECT_EQ(ask(r.input, "Operator", t.target(), "s", 5.0, "mm"), "Operator [none] ? ");
        EXPECT_EQ(t.text(), r.kept) << testing::PrintToString(r.input);
        EXPECT_TRUE(t.untouched_from(40));
    }
}

TEST(VinString, CurrentTextIsPrintedLiterally) {
    TextTarget t("100%s %d %%");
    EXPECT_EQ(ask("\n", "Note", t.target(), "s", 0.0), "Note [100%s %d %%] ? ");
    EXPECT_EQ(t.text(), "100%s %d %%");
}

// Lines up to 39 bytes are answers; a longer one is consumed whole and
// refused, and the next call reads the line after it.
TEST(VinLongLines, RefusedWholeAndTheNextLineIsRead) {
    const std::string twelve39 = std::string(37, '0') + "12";
    const std::string twelve40 = std::string(38, '0') + "12";
    const std::string twelve200 = std::string(198, '0') + "12";
    struct Row {
        std::string line;
        double stored;
    } rows[] = {
        {twelve39, 12.0},
        {twelve40, 2.0},
        {twelve200, 2.0},
    };
    for (const Row &r : rows) {
        double first = 0, second = 0;
        testio::StdinFeed feed(r.line + "\n5\n");
        const std::string out = testio::capture_stdout([&] {
            vin("A", &first, "lf", 2.0, "");
            vin("B", &second, "lf", 2.0, "");
        });
        EXPECT_EQ(out, "A [2] ? B [2] ? ");
        EXPECT_EQ(first, r.stored) << r.line.size();
        EXPECT_EQ(second, 5.0) << r.line.size();
    }
}

TEST(VinLongLines, TextOfThirtyNineFillsTheTargetAndLongerIsRefused) {
    const std::string line39(39, 'q');
    TextTarget t;
    testio::StdinFeed feed(line39 + "\n" + std::string(40, 'r') + "\n" + std::string(200, 's') +
                           "\nok\n");
    testio::capture_stdout([&] {
        vin("T", t.target(), "s", 0.0, "");
        EXPECT_EQ(t.text(), line39);
        vin("T", t.target(), "s", 0.0, "");
        EXPECT_EQ(t.text(), line39);
        vin("T", t.target(), "s", 0.0, "");
        EXPECT_EQ(t.text(), line39);
        vin("T", t.target(), "s", 0.0, "");
    });
    EXPECT_EQ(t.text(), "ok");
    EXPECT_TRUE(t.untouched_from(40));
}

TEST(VinAnswerBytes, ZeroByteAndHighBytesInANumber) {
    EXPECT_EQ(diameter(std::string("4\0" "9\n", 4)), 4.0);  // the zero byte ends the answer
    EXPECT_EQ(diameter(std::string("\0" "9\n", 3)), 2.0);   // nothing before it
    EXPECT_EQ(diameter("5\xE9\n"), 5.0);
    EXPECT_EQ(diameter("\xE9" "5\n"), 2.0);
}

TEST(VinText, PercentInPromptAndUnitIsPrinted) {
    double v = 0;
    EXPECT_EQ(ask("\n", "100% sure%s%n", &v, "lf", 2.0, "%d%%"), "100% sure%s%n [2 %d%%] ? ");
    EXPECT_EQ(v, 2.0);
}

TEST(VinText, LongUnitIsCutToThirtyFour) {
    const std::string unit34(34, 'u');
    double v = 0;
    EXPECT_EQ(ask("\n", "L", &v, "lf", 2.0, unit34.c_str()), "L [2 " + unit34 + "] ? ");
    EXPECT_EQ(ask("\n", "L", &v, "lf", 2.0, (unit34 + "vwxyz").c_str()), "L [2 " + unit34 + "] ? ");
}

TEST(VinSequence, TwoCallsReadTwoLines) {
    double diameter = 0, offset = 0;
    testio::StdinFeed feed("3\n0.5\n");
    const std::string out = testio::capture_stdout([&] {
        vin("Workpiece diameter", &diameter, "lf", 2.0, "");
        vin("Initial offset", &offset, "lf", 0.1, "");
    });
    EXPECT_EQ(out, "Workpiece diameter [2] ? Initial offset [0.1] ? ");
    EXPECT_EQ(diameter, 3.0);
    EXPECT_EQ(offset, 0.5);
}

// The prompt has reached standard output when vin returns, before anything
// else flushes it: vin flushes before it reads.
TEST(VinSequence, PromptIsFlushedBeforeTheRead) {
    double v = 0;
    testio::StdinFeed feed("\n");
    off_t written = -1;
    testio::capture_stdout([&] {
        vin("Workpiece diameter", &v, "lf", 2.0, "");
        struct stat st;
        if (fstat(1, &st) == 0) written = st.st_size;
    });
    EXPECT_EQ(written, static_cast<off_t>(std::strlen("Workpiece diameter [2] ? ")));
}

TEST(VinError, UnrecognisedSpecReadsNothingAndStoresNothing) {
    Guarded g;
    double next = 0;
    testio::StdinFeed feed("7\n");
    const std::string out = testio::capture_stdout([&] {
        vin("Count", g.target(), "q", 2.0, "mm");
        vin("Next", &next, "lf", 2.0, "");
    });
    EXPECT_EQ(out, "Count [cf ERROR\nVIN ERROR\nNext [2] ? ");
    EXPECT_TRUE(g.untouched_from(0));
    EXPECT_EQ(next, 7.0);  // the line was left for the next call
}

}  // namespace
