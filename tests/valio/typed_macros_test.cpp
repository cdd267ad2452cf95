// VALIO_PRINT and VALIO_PROMPT, compiled as C (typed_macros.c) and as C++
// (here): with a matching pointer they print and store what vpr and vin do;
// with another type's spec they print the error line alone and neither read
// past nor write into the object.  A printed value lives in a heap block of
// exactly its size, so that under AddressSanitizer a read past it is a fault;
// a prompt's target sits between guard bytes that must stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "stdio_capture.h"
#include "typed_macros.h"
#include "valio/valio.h"

namespace {

template <class T>
using PrintFn = void (*)(const char *, const T *, const char *);
template <class T>
using PromptFn = void (*)(const char *, T *, const char *, double, const char *);

// The same macros compiled as C++, where the kind comes from overloads.
template <class T>
void cxx_print(const char *name, const T *value, const char *spec) {
    VALIO_PRINT(name, value, spec);
}
template <class T>
void cxx_prompt(const char *prompt, T *target, const char *spec, double dflt, const char *unit) {
    VALIO_PROMPT(prompt, target, spec, dflt, unit);
}

template <class T>
struct Calls {
    const char *language;
    PrintFn<T> print;
    PromptFn<T> prompt;
};

// An object of type T between guard bytes.
template <class T>
class Guarded {
public:
    explicit Guarded(const T &init) {
        std::memset(bytes_, 0xA5, sizeof bytes_);
        std::memcpy(bytes_ + pad, &init, sizeof(T));
    }
    T *target() { return reinterpret_cast<T *>(bytes_ + pad); }
    // Every byte: the guards and the object.
    std::string all() const { return {reinterpret_cast<const char *>(bytes_), sizeof bytes_}; }

private:
    static constexpr std::size_t pad = 16;
    alignas(16) unsigned char bytes_[pad + sizeof(T) + pad];
};

// What a prompt prints for `input`.
template <class Fn>
std::string ask(const std::string &input, Fn &&call) {
    testio::StdinFeed feed(input);
    return testio::capture_stdout(call);
}

template <class T>
void expect_as_raw(const Calls<T> &calls, T init, const char *spec, double dflt,
                   const char *answer) {
    const auto value = std::make_unique<T>(init);
    EXPECT_EQ(testio::capture_stdout([&] { calls.print("v", value.get(), spec); }),
              testio::capture_stdout([&] { vpr("v", value.get(), spec); }))
        << calls.language << ' ' << spec;
    for (const char *input : {"\n", answer}) {
        Guarded<T> typed(init), raw(init);
        EXPECT_EQ(ask(input, [&] { calls.prompt("p", typed.target(), spec, dflt, "mm"); }),
                  ask(input, [&] { vin("p", raw.target(), spec, dflt, "mm"); }))
            << calls.language << ' ' << spec << ' ' << testing::PrintToString(input);
        EXPECT_EQ(typed.all(), raw.all()) << calls.language << ' ' << spec;
    }
}

template <class T>
void expect_refused(const Calls<T> &calls, T init, const char *spec) {
    const auto value = std::make_unique<T>(init);
    EXPECT_EQ(testio::capture_stdout([&] { calls.print("v", value.get(), spec); }), "vpr ERROR\n")
        << calls.language << ' ' << spec;
    Guarded<T> g(init);
    const std::string before = g.all();
    testio::StdinFeed feed("7\n");
    EXPECT_EQ(testio::capture_stdout([&] { calls.prompt("p", g.target(), spec, 1.0, ""); }),
              "VIN ERROR\n")
        << calls.language << ' ' << spec;
    EXPECT_EQ(g.all(), before) << calls.language << ' ' << spec;
    char rest[8] = "";
    EXPECT_STREQ(std::fgets(rest, sizeof rest, stdin), "7\n") << "the answer stays unread";
}

// The C and the C++ expansion of the macros for T.
#define BOTH(suffix, T)                               \
    Calls<T>{"C", c_print_##suffix, c_prompt_##suffix}, \
        Calls<T>{"C++", cxx_print<T>, cxx_prompt<T>}

TEST(TypedMacros, MatchingPointerAsRaw) {
    for (const auto &calls : {BOTH(char, char)}) expect_as_raw<char>(calls, 'A', "c", 89, "x\n");
    for (const auto &calls : {BOTH(int8, std::int8_t)})
        expect_as_raw<std::int8_t>(calls, 'A', "c", 89, " \n");
    for (const auto &calls : {BOTH(uint8, std::uint8_t)})
        expect_as_raw<std::uint8_t>(calls, 200, "%c", 90, "q\n");
    for (const auto &calls : {BOTH(int16, std::int16_t)}) {
        expect_as_raw<std::int16_t>(calls, -300, "hd", 300, "-7\n");
        expect_as_raw<std::int16_t>(calls, -32768, "%6d", -2.9, "2.5\n");
    }
    for (const auto &calls : {BOTH(uint16, std::uint16_t)}) {
        expect_as_raw<std::uint16_t>(calls, 65535, "hu", -1, "65535\n");
        expect_as_raw<std::uint16_t>(calls, 1, "u", 12, "-1\n");
    }
    for (const auto &calls : {BOTH(int32, std::int32_t)})
        expect_as_raw<std::int32_t>(calls, 1234567, "ld", -5, "1,234\n");
    for (const auto &calls : {BOTH(uint32, std::uint32_t)})
        expect_as_raw<std::uint32_t>(calls, 4294967295u, "%12lu", 3e9, "70000\n");
    for (const auto &calls : {BOTH(float, float)}) {
        expect_as_raw<float>(calls, 0.1f, "f", 0.25, "2.5\n");
        expect_as_raw<float>(calls, 65536.0f, "%8.3e", 1e3, "abc\n");
    }
    for (const auto &calls : {BOTH(double, double)}) {
        expect_as_raw<double>(calls, 2.0, "lf", 2.0, "3.5\n");
        expect_as_raw<double>(calls, 12345.678, "le\n", 1e-7, ".5\n");
        expect_as_raw<double>(calls, 0.5, "%10.2lf", 0.1, "1e3\n");
    }
}

// The same macros for a char array's address, which C++ sees as C does.
void cxx_print_text40(const char *name, const char (*value)[40], const char *spec) {
    VALIO_PRINT(name, value, spec);
}
void cxx_prompt_text40(const char *prompt, char (*target)[40], const char *spec, double dflt,
                       const char *unit) {
    VALIO_PROMPT(prompt, target, spec, dflt, unit);
}

// A char pointer is a text to VALIO_PRINT; a prompt's text target is an
// array's address, whose 40 characters the macro sees, and a char pointer,
// whose room it cannot see, is refused with nothing read or written.
TEST(TypedMacros, TextTargets) {
    using Text = char[40];
    struct TextCalls {
        const char *language;
        void (*print)(const char *, const Text *, const char *);
        void (*prompt)(const char *, Text *, const char *, double, const char *);
    };
    for (const auto &calls : {BOTH(char, char)}) {
        const char *text = "a % sign";
        EXPECT_EQ(testio::capture_stdout([&] { calls.print("v", text, "s\n"); }), "v = a % sign\n")
            << calls.language;
        const Text current = "none";
        Guarded<Text> g(current);
        const std::string before = g.all();
        testio::StdinFeed feed("abc\n");
        EXPECT_EQ(testio::capture_stdout([&] { calls.prompt("p", *g.target(), "s", 0, ""); }), "VIN ERROR\n")
            << calls.language;
        EXPECT_EQ(g.all(), before) << calls.language;
        char rest[8] = "";
        EXPECT_STREQ(std::fgets(rest, sizeof rest, stdin), "abc\n") << calls.language;
    }
    for (const TextCalls &calls : {TextCalls{"C", c_print_text40, c_prompt_text40},
                                   TextCalls{"C++", cxx_print_text40, cxx_prompt_text40}}) {
        const Text shown = "a % sign";
        EXPECT_EQ(testio::capture_stdout([&] { calls.print("v", &shown, "s\n"); }), "v = a % sign\n")
            << calls.language;
        for (const char *input : {"\n", "  a b \n"}) {
            const Text current = "none";
            Guarded<Text> typed(current), raw(current);
            EXPECT_EQ(ask(input, [&] { calls.prompt("p", typed.target(), "s", 0, ""); }),
                      ask(input, [&] { vin("p", *raw.target(), "s", 0, ""); }))
                << calls.language;
            EXPECT_EQ(typed.all(), raw.all()) << calls.language;
        }
    }
}

TEST(TypedMacros, OtherTypeTouchesNothing) {
    for (const auto &calls : {BOTH(int16, std::int16_t)}) {
        expect_refused<std::int16_t>(calls, 3, "lf");
        expect_refused<std::int16_t>(calls, 3, "ld");
        expect_refused<std::int16_t>(calls, 3, "u");
        expect_refused<std::int16_t>(calls, 3, "s");
    }
    for (const auto &calls : {BOTH(double, double)}) {
        expect_refused<double>(calls, 2.5, "d");
        expect_refused<double>(calls, 2.5, "f");
        expect_refused<double>(calls, 2.5, "%8.3e");
        expect_refused<double>(calls, 2.5, "c");
    }
    for (const auto &calls : {BOTH(float, float)}) expect_refused<float>(calls, 0.5f, "lf");
    for (const auto &calls : {BOTH(int32, std::int32_t)})
        expect_refused<std::int32_t>(calls, 7, "d");
    for (const auto &calls : {BOTH(uint16, std::uint16_t)})
        expect_refused<std::uint16_t>(calls, 7, "hd");
    for (const auto &calls : {BOTH(int64, std::int64_t)})
        expect_refused<std::int64_t>(calls, 7, "ld");
    for (const auto &calls : {BOTH(int8, std::int8_t)}) {
        expect_refused<std::int8_t>(calls, 'A', "s");  // a signed char is no text
        expect_refused<std::int8_t>(calls, 'A', "d");
    }
    for (const auto &calls : {BOTH(char, char)}) expect_refused<char>(calls, 'A', "hd");
    for (const auto &calls : {BOTH(long_double, long double)})
        expect_refused<long double>(calls, 1.5L, "lf");
}

// A spec that names no type and null pointers give what vpr and vin give.
TEST(TypedMacros, NoTypeAndNullPointers) {
    double d = 2.5;
    const double *null_value = nullptr;
    EXPECT_EQ(testio::capture_stdout([&] { c_print_double("d", &d, "x"); }),
              "cf ERROR\nvpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { c_print_double("d", null_value, "lf"); }),
              "vpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { c_print_double(nullptr, &d, "lf"); }), "vpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { c_print_double("d", &d, nullptr); }),
              "cf ERROR\nvpr ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { c_prompt_double("p", nullptr, "lf", 1, ""); }),
              "VIN ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { c_prompt_double(nullptr, &d, "lf", 1, ""); }),
              "VIN ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { c_prompt_double("p", &d, "lf", 1, nullptr); }),
              "VIN ERROR\n");
    EXPECT_EQ(testio::capture_stdout([&] { c_prompt_double("p", &d, nullptr, 1, ""); }),
              "p [cf ERROR\nVIN ERROR\n");
    EXPECT_EQ(d, 2.5);
}

}  // namespace
