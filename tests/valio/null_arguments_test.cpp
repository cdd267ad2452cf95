// A null pointer for any text or address argument of the value routines and
// of the typed calls: each call runs in a process of its own, which must
// print the routine's error line, leave the target alone, read nothing and
// end normally.  The result of cf and prec, and the target's value after
// vin, go to standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "process_run.h"
#include "stdio_capture.h"
#include "valio/valio.h"
#include "valio/valio.hpp"

namespace {

struct Case {
    const char *call;
    std::function<void()> run;
    const char *out;
    const char *err;
};

// The target after a vin call that must not touch it.
void report_target(const double &target) { std::fprintf(stderr, "%g", target); }

// valio_prompt into a double holding 7, which is then reported.
void prompt_double(const char *prompt, const char *spec, const char *unit) {
    double d = 7;
    valio_prompt(prompt, &d, VALIO_KIND_FLOATING, sizeof d, spec, 1, unit);
    report_target(d);
}

TEST(NullArguments, ErrorLineAndNormalEnd) {
    const double value = 2.5;
    const Case cases[] = {
        {"cf(NULL)", [] { std::fprintf(stderr, "%d", cf(nullptr)); }, "cf ERROR\n", "-1"},
        {"prec(NULL, \"lf\")", [] { std::fprintf(stderr, "%d", prec(nullptr, "lf")); }, "", "10"},
        {"prec(&d, NULL)", [&] { std::fprintf(stderr, "%d", prec(&value, nullptr)); },
         "cf ERROR\n", "10"},
        {"vpr(NULL, &d, \"lf\")", [&] { vpr(nullptr, &value, "lf"); }, "vpr ERROR\n", ""},
        {"vpr(\"x\", NULL, \"lf\")", [] { vpr("x", nullptr, "lf"); }, "vpr ERROR\n", ""},
        {"vpr(\"x\", NULL, \"s\")", [] { vpr("x", nullptr, "s"); }, "vpr ERROR\n", ""},
        {"vpr(\"x\", &d, NULL)", [&] { vpr("x", &value, nullptr); }, "cf ERROR\nvpr ERROR\n", ""},
        {"vin(NULL, &d, \"lf\", 1, \"\")",
         [] { double d = 7; vin(nullptr, &d, "lf", 1, ""); report_target(d); }, "VIN ERROR\n",
         "7"},
        {"vin(\"p\", NULL, \"lf\", 1, \"\")", [] { vin("p", nullptr, "lf", 1, ""); },
         "VIN ERROR\n", ""},
        {"vin(\"p\", NULL, \"s\", 1, \"\")", [] { vin("p", nullptr, "s", 1, ""); },
         "VIN ERROR\n", ""},
        {"vin(\"p\", &d, NULL, 1, \"\")",
         [] { double d = 7; vin("p", &d, nullptr, 1, ""); report_target(d); },
         "p [cf ERROR\nVIN ERROR\n", "7"},
        {"vin(\"p\", &d, \"lf\", 1, NULL)",
         [] { double d = 7; vin("p", &d, "lf", 1, nullptr); report_target(d); }, "VIN ERROR\n",
         "7"},
        // The typed entry points, and the typed calls of C++ with a spec
        // through a pointer, leave a null pointer to vpr and vin.
        {"valio_print(NULL, &d, ...)",
         [&] { valio_print(nullptr, &value, VALIO_KIND_FLOATING, 8, "lf"); }, "vpr ERROR\n", ""},
        {"valio_print(\"x\", NULL, ...)",
         [] { valio_print("x", nullptr, VALIO_KIND_FLOATING, 8, "lf"); }, "vpr ERROR\n", ""},
        {"valio_print(\"x\", &d, ..., NULL)",
         [&] { valio_print("x", &value, VALIO_KIND_FLOATING, 8, nullptr); },
         "cf ERROR\nvpr ERROR\n", ""},
        {"valio::print(NULL, d, \"lf\")", [&] { valio::print(nullptr, value, "lf"); },
         "vpr ERROR\n", ""},
        {"valio::print(\"x\", (const char *)NULL, \"s\")",
         [] { valio::print("x", static_cast<const char *>(nullptr), "s"); }, "vpr ERROR\n", ""},
        {"valio::print(\"x\", d, spec = NULL)",
         [&] { const char *spec = nullptr; valio::print("x", value, spec); },
         "cf ERROR\nvpr ERROR\n", ""},
        {"valio_prompt(NULL, &d, ...)",
         [] { prompt_double(nullptr, "lf", ""); }, "VIN ERROR\n", "7"},
        {"valio_prompt(\"p\", NULL, ...)",
         [] { valio_prompt("p", nullptr, VALIO_KIND_FLOATING, 8, "lf", 1, ""); }, "VIN ERROR\n",
         ""},
        {"valio_prompt(\"p\", &d, ..., NULL, 1, \"\")",
         [] { prompt_double("p", nullptr, ""); }, "p [cf ERROR\nVIN ERROR\n", "7"},
        {"valio_prompt(\"p\", &d, ..., NULL)",
         [] { prompt_double("p", "lf", nullptr); }, "VIN ERROR\n", "7"},
        {"valio::prompt(\"p\", d, \"lf\", 1, NULL)",
         [] { double d = 7; valio::prompt("p", d, "lf", 1, nullptr); report_target(d); },
         "VIN ERROR\n", "7"},
    };
    for (const Case &c : cases) {
        const testio::Outcome o = testio::run_forked(c.run);
        EXPECT_EQ(o, (testio::Outcome{c.out, c.err, 0})) << c.call;
    }
}

// The answer meant for a refused call stays unread for the next one.
TEST(NullArguments, RefusedPromptReadsNothing) {
    const testio::Outcome o = testio::run_forked([] {
        testio::StdinFeed feed("3\n");
        double d = 7;
        vin(nullptr, &d, "lf", 1, "");
        vin("p", &d, "lf", 1, "");
        report_target(d);
    });
    EXPECT_EQ(o, (testio::Outcome{"VIN ERROR\np [1] ? ", "3", 0}));
}

}  // namespace
