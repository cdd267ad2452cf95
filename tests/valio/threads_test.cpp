// Calls from several threads at once on one stream: each call's lines stay
// whole and hold the right text, and one thread's lines keep their order.
// Under the tsan preset the same runs show that no state is shared between
// calls unguarded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/terminal.h"
#include "stdio_capture.h"
#include "valio/valio.h"

namespace {

constexpr int thread_count = 8;
constexpr int calls_per_thread = 100000;

// What thread t prints at its call k: a grouped 32-bit integer, a double
// whose count of decimals prec finds, or an engineering text.
struct Line {
    std::string expected;
    std::int32_t whole;
    double fraction;
    const char *spec;
    const void *value() const { return spec[0] == 'l' && spec[1] == 'd' ? static_cast<const void *>(&whole) : &fraction; }
};

// n's digits with a comma between groups of three.
std::string grouped(std::int32_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

Line line_of(int t, int k) {
    const std::int32_t whole = t * 1000000 + k;
    switch (k % 3) {
    case 0: return {grouped(whole) + "\n", whole, 0, "ld\n"};
    case 1: return {"0.125\n", 0, 0.125, "lf\n"};
    default: return {"1.5 E3\n", 0, 1500, "le\n"};
    }
}

std::string name_of(int t) { return "t" + std::to_string(t); }

// The lines of every thread, as `all` holds them mixed, must be each thread's
// lines in its own order, every one whole.
void expect_whole_lines(const std::string &all) {
    std::vector<int> next(thread_count, 0);
    std::size_t at = 0;
    std::size_t lines = 0;
    while (at < all.size()) {
        const std::size_t end = all.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "a last line without its line feed";
        const std::string line = all.substr(at, end + 1 - at);
        at = end + 1;
        ++lines;
        ASSERT_GT(line.size(), 4u) << line;
        ASSERT_EQ(line[0], 't') << line;
        const int t = line[1] - '0';
        ASSERT_TRUE(t >= 0 && t < thread_count) << line;
        ASSERT_LT(next[static_cast<std::size_t>(t)], calls_per_thread) << line;
        const Line want = line_of(t, next[static_cast<std::size_t>(t)]++);
        ASSERT_EQ(line, name_of(t) + " = " + want.expected) << "line " << lines;
    }
    EXPECT_EQ(lines, std::size_t{thread_count} * calls_per_thread);
}

template <class Call>
void run_threads(Call call) {
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([t, &call] {
            const std::string name = name_of(t);
            for (int k = 0; k < calls_per_thread; ++k) call(name.c_str(), line_of(t, k));
        });
    for (std::thread &th : threads) th.join();
}

TEST(Threads, EightThreadsOnOneStream) {
    std::FILE *f = testio::temporary_file();
    ASSERT_NE(f, nullptr);
    run_threads([f](const char *name, const Line &l) {
        if (valio_fvpr(f, name, l.value(), l.spec) <= 0) std::abort();
    });
    std::fflush(f);
    std::rewind(f);
    std::string all;
    char chunk[1 << 14];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) all.append(chunk, n);
    std::fclose(f);
    expect_whole_lines(all);
}

TEST(Threads, EightThreadsOnStandardOutput) {
    const std::string all = testio::capture_stdout([] {
        run_threads([](const char *name, const Line &l) { vpr(name, l.value(), l.spec); });
    });
    expect_whole_lines(all);
}

// Buffers of their own, and prec and cf beside them: nothing shared.
TEST(Threads, BuffersAndCountsOfEachThreadAreTheirOwn) {
    const double third = 1.0 / 3;
    const int count_of_third = prec(&third, "lf");
    std::vector<std::thread> threads;
    std::vector<int> wrong(thread_count, 0);
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([t, count_of_third, third, &wrong] {
            for (int k = 0; k < calls_per_thread / 10; ++k) {
                const Line l = line_of(t, k);
                char buf[40];
                const std::string want = name_of(t) + " = " + l.expected;
                const int n = valio_snvpr(buf, sizeof buf, name_of(t).c_str(), l.value(), l.spec);
                if (n != static_cast<int>(want.size()) || want != buf || prec(&third, "lf") != count_of_third ||
                    cf("le") != VT_DOUBLE)
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    for (std::thread &th : threads) th.join();
    EXPECT_EQ(wrong, std::vector<int>(thread_count, 0));
}

// Prompts of several threads on one output stream, each thread reading its
// own input: every prompt whole, every answer stored.
TEST(Threads, PromptsOnOneOutputStream) {
    constexpr int prompts = 2000;
    std::FILE *out = testio::temporary_file();
    ASSERT_NE(out, nullptr);
    std::vector<std::FILE *> inputs;
    for (int t = 0; t < thread_count; ++t) {
        std::FILE *in = testio::temporary_file();
        ASSERT_NE(in, nullptr);
        for (int k = 0; k < prompts; ++k) std::fprintf(in, "%d\n", k);
        std::rewind(in);
        inputs.push_back(in);
    }
    std::vector<int> wrong(thread_count, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([t, out, &inputs, &wrong] {
            const std::string prompt = "q" + std::to_string(t);
            for (int k = 0; k < prompts; ++k) {
                std::int32_t answer = -1;
                if (valio_fvin(inputs[static_cast<std::size_t>(t)], out, prompt.c_str(), &answer, "ld", t, "") != 1 ||
                    answer != k)
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    for (std::thread &th : threads) th.join();
    EXPECT_EQ(wrong, std::vector<int>(thread_count, 0));
    std::fflush(out);
    std::rewind(out);
    int t = -1, count = -1;
    while (std::fscanf(out, "q%d [%d] ? ", &t, &count) == 2) {
        ASSERT_TRUE(t >= 0 && t < thread_count);
        ASSERT_EQ(count, t) << "a prompt's default";
        ++wrong[static_cast<std::size_t>(t)];
    }
    EXPECT_TRUE(std::feof(out)) << "a prompt that is not whole";
    for (std::FILE *in : inputs) std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(wrong, std::vector<int>(thread_count, prompts));
}

// The terminal answers the program keeps, asked by several threads at once.
TEST(Threads, KeptTerminalAnswers) {
    console::keep_terminal_answers();
    const bool answer = console::is_terminal(2);
    std::vector<std::thread> threads;
    std::vector<int> differ(thread_count, 0);
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([t, answer, &differ] {
            for (int k = 0; k < 1000; ++k)
                if (console::is_terminal(k % 3) != (k % 3 == 2 ? answer : console::is_terminal(k % 3)))
                    ++differ[static_cast<std::size_t>(t)];
        });
    for (std::thread &th : threads) th.join();
    EXPECT_EQ(differ, std::vector<int>(thread_count, 0));
}

}  // namespace
