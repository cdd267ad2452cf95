// vpr and vin on a stream the caller gives, and vpr into a caller's buffer:
// the same bytes as on standard output, the results and errno of each call,
// the buffer contract at every capacity that matters.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "stdio_capture.h"
#include "valio/valio.h"
#include "valio/valio.hpp"

namespace {

// A temporary stream, closed at the end of the test.
class TempStream {
public:
    TempStream() : f_(testio::temporary_file()) {
        if (!f_) std::abort();
    }
    explicit TempStream(const std::string &bytes) : TempStream() {
        std::fwrite(bytes.data(), 1, bytes.size(), f_);
        std::rewind(f_);
    }
    ~TempStream() { std::fclose(f_); }
    TempStream(const TempStream &) = delete;
    TempStream &operator=(const TempStream &) = delete;
    std::FILE *get() const { return f_; }
    // Everything written to it.
    std::string bytes() const {
        std::fflush(f_);
        std::rewind(f_);
        std::string all;
        char chunk[512];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f_)) > 0) all.append(chunk, n);
        return all;
    }

private:
    std::FILE *f_;
};

struct PrintCase {
    const void *value;
    const char *name;
    const char *spec;
};

const double one_third = 1.0 / 3;
const double big = -12345678.5;
const double tiny = 1.5e-7;
const float single = 2.5f;
const std::int16_t count = -300;
const std::uint32_t wide = 4294967295u;
const std::int8_t letter = 'A';
const char text[] = "a % sign";
const std::string long_text(600, 't');

const std::vector<PrintCase> print_cases = {
    {&one_third, "x", "lf\n"},       {&big, "big", "lf"},          {&tiny, "tiny", "le mm\n"},
    {&single, "", "f"},              {&count, "n", "%6d|\n"},      {&wide, "w", "lu\n"},
    {&letter, "c", "c\n"},           {text, "t", "s\n"},           {long_text.c_str(), "long", "s\n"},
    {&one_third, "refused", "x"},    {&one_third, "wide", "%600lf"}, {&wide, "mismatch", "hf"},
    {&big, "", "le\n"},              {&tiny, "", "lE"},            {&big, "big", "le\n"},
};

std::string printed_by_vpr(const PrintCase &c) {
    return testio::capture_stdout([&] { vpr(c.name, c.value, c.spec); });
}

bool is_refusal(const std::string &bytes) {
    return bytes.size() >= 10 && bytes.compare(bytes.size() - 10, 10, "vpr ERROR\n") == 0;
}

TEST(Fvpr, WritesWhatVprPrintsAndCountsIt) {
    for (const PrintCase &c : print_cases) {
        const std::string expected = printed_by_vpr(c);
        TempStream out;
        errno = 0;
        const int n = valio_fvpr(out.get(), c.name, c.value, c.spec);
        EXPECT_EQ(out.bytes(), expected) << c.spec;
        if (is_refusal(expected)) {
            EXPECT_EQ(n, -1) << c.spec;
            EXPECT_EQ(errno, EINVAL) << c.spec;
        } else {
            EXPECT_EQ(n, static_cast<int>(expected.size())) << c.spec;
        }
    }
}

TEST(Fvpr, NullArguments) {
    const double x = 2;
    TempStream out;
    errno = 0;
    EXPECT_EQ(valio_fvpr(out.get(), nullptr, &x, "lf"), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(valio_fvpr(out.get(), "x", nullptr, "lf"), -1);
    EXPECT_EQ(valio_fvpr(out.get(), "x", &x, nullptr), -1);
    EXPECT_EQ(out.bytes(), "vpr ERROR\nvpr ERROR\ncf ERROR\nvpr ERROR\n");
    errno = 0;
    EXPECT_EQ(valio_fvpr(nullptr, "x", &x, "lf"), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST(Fvpr, StandardOutputIsVpr) {
    const double x = 1234.5;
    int n = 0;
    EXPECT_EQ(testio::capture_stdout([&] { n = valio_fvpr(stdout, "x", &x, "lf\n"); }), "x = 1,234.5\n");
    EXPECT_EQ(n, 12);
}

#if !defined(_WIN32)
// The commonest engineering lines, which a fully buffered stream takes into
// its own buffer while it has the room for any such text, and by a copy
// after that: the bytes are the same whichever way a line went, and a
// line-buffered or unbuffered stream still sends each line as it ends.
TEST(Fvpr, EngineeringLinesWhateverTheStreamsBuffering) {
    struct Line {
        double value;
        const char *name;
        const char *spec;
        const char *text;
    };
    const Line lines[] = {
        {12345.678, "", "le\n", "12.345678 E3\n"}, {999999.9999999999, "", "le\n", "1,000 E3\n"},
        {-0.00015, "", "lE", "-150 E-6"},          {2.5, "x", "le\n", "x = 2.5 E0\n"},
        {0.0, "", "lE\n", "0 E0\n"},
    };
    for (const int mode : {_IOFBF, _IOLBF, _IONBF}) {
        char buffer[600];  // outlives the stream, which it buffers
        TempStream out;
        std::setvbuf(out.get(), mode == _IONBF ? nullptr : buffer, mode, sizeof buffer);
        const auto sent = [&] {
            struct stat st {};
            return fstat(fileno(out.get()), &st) == 0 ? static_cast<std::size_t>(st.st_size) : std::size_t{0};
        };
        std::string expected;
        for (int round = 0; round < 40; ++round) {
            for (const Line &l : lines) {
                EXPECT_EQ(valio_fvpr(out.get(), l.name, &l.value, l.spec), static_cast<int>(std::strlen(l.text)));
                expected += l.text;
                if (mode != _IOFBF) {
                    const std::size_t due = mode == _IONBF ? expected.size() : expected.rfind('\n') + 1;
                    EXPECT_EQ(sent(), due) << mode << " " << l.text;
                }
            }
        }
        EXPECT_EQ(out.bytes(), expected) << mode;
    }
}

TEST(Fvpr, FullDeviceGivesEnospc) {
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const double x = 0.5;
    // Unbuffered, each write reaches the device; buffered, the failure shows
    // when the buffer goes out, as with fprintf.
    std::setvbuf(full, nullptr, _IONBF, 0);
    errno = 0;
    EXPECT_EQ(valio_fvpr(full, "x", &x, "lf\n"), -1);
    EXPECT_EQ(errno, ENOSPC);
    errno = 0;
    EXPECT_EQ(valio_fvpr(full, "x", &x, "q"), -1) << "a stream that fails wins over a refusal";
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(full);

    full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(valio_fvpr(full, "x", &x, "lf\n"), 8);
    errno = 0;
    EXPECT_NE(std::fflush(full), 0);
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(full);
}
#endif

// A pipe whose reading end is closed: EPIPE, as on every system (Windows'
// own EINVAL is given its usual name).
TEST(Fvpr, ClosedPipeGivesEpipe) {
    int fds[2];
#if defined(_WIN32)
    ASSERT_EQ(_pipe(fds, 256, _O_BINARY), 0);
    _close(fds[0]);
    std::FILE *w = _fdopen(fds[1], "wb");
#else
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    std::FILE *w = fdopen(fds[1], "w");
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
#endif
    ASSERT_NE(w, nullptr);
    std::setvbuf(w, nullptr, _IONBF, 0);
    const std::int16_t n = 7;
    errno = 0;
    EXPECT_EQ(valio_fvpr(w, "n", &n, "d\n"), -1);
    EXPECT_EQ(errno, EPIPE);
    std::fclose(w);
#if !defined(_WIN32)
    std::signal(SIGPIPE, previous);
#endif
}

// snprintf's contract, for the text "x = 1,234.5\n" (12 bytes).
TEST(Snvpr, BufferContractAtEachCapacity) {
    const double x = 1234.5;
    const std::string whole = "x = 1,234.5\n";
    EXPECT_EQ(valio_snvpr(nullptr, 0, "x", &x, "lf\n"), 12);
    for (const std::size_t cap : {std::size_t{1}, std::size_t{2}, std::size_t{11}, std::size_t{12},
                                  std::size_t{13}, std::size_t{64}}) {
        char buf[80];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(valio_snvpr(buf, cap, "x", &x, "lf\n"), 12) << cap;
        const std::size_t kept = cap - 1 < whole.size() ? cap - 1 : whole.size();
        EXPECT_EQ(std::string(buf), whole.substr(0, kept)) << cap;
        EXPECT_EQ(buf[kept + 1], '#') << "written past the terminator at cap " << cap;
        if (cap < sizeof buf) {
            EXPECT_EQ(buf[cap], '#') << "written past cap " << cap;
        }
    }
    char untouched = '#';
    EXPECT_EQ(valio_snvpr(&untouched, 0, "x", &x, "lf\n"), 12);
    EXPECT_EQ(untouched, '#');
}

TEST(Snvpr, SameBytesAsVpr) {
    for (const PrintCase &c : print_cases) {
        const std::string expected = printed_by_vpr(c);
        std::vector<char> buf(expected.size() + 1, '#');
        errno = 0;
        const int n = valio_snvpr(buf.data(), buf.size(), c.name, c.value, c.spec);
        EXPECT_EQ(std::string(buf.data()), expected) << c.spec;
        if (is_refusal(expected)) {
            EXPECT_EQ(n, -1) << c.spec;
            EXPECT_EQ(errno, EINVAL) << c.spec;
        } else {
            EXPECT_EQ(n, static_cast<int>(expected.size())) << c.spec;
        }
    }
}

TEST(Snvpr, RefusalKeepsItsLinesAsFarAsTheyFit) {
    const double x = 1;
    char buf[8];
    errno = 0;
    EXPECT_EQ(valio_snvpr(buf, sizeof buf, "x", &x, "q"), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_STREQ(buf, "cf ERRO");
    errno = 0;
    EXPECT_EQ(valio_snvpr(buf, sizeof buf, "x", nullptr, "lf"), -1);
    EXPECT_STREQ(buf, "vpr ERR");
    EXPECT_EQ(valio_snvpr(buf, sizeof buf, nullptr, &x, "lf"), -1);
    EXPECT_STREQ(buf, "vpr ERR");
    EXPECT_EQ(valio_snvpr(nullptr, 0, "x", &x, "q"), -1);
    errno = 0;
    EXPECT_EQ(valio_snvpr(nullptr, 5, "x", &x, "lf"), -1) << "a null buffer with room";
    EXPECT_EQ(errno, EINVAL);
}

// A text longer than an int can count gives no count: -1 and EOVERFLOW,
// with what fits stored, as snprintf does.  A 16-bit value's field too wide
// for the text buffer is the one text that long.
TEST(Snvpr, TextBeyondIntMaxGivesEoverflow) {
    const std::int16_t five = 5;
    char buf[8];
    errno = 0;
    EXPECT_EQ(valio_snvpr(buf, sizeof buf, "v", &five, "%2147483643hd"), INT_MAX);  // "v = " and the field
    EXPECT_EQ(errno, 0);
    EXPECT_STREQ(buf, "v =    ");
    EXPECT_EQ(valio_snvpr(buf, sizeof buf, "v", &five, "%2147483644hd"), -1);
    EXPECT_EQ(errno, EOVERFLOW);
    EXPECT_STREQ(buf, "v =    ");
}

// vin's dialogue on standard input and output, for comparison.
template <class T>
std::string dialogue_of_vin(const std::string &input, T &target, const char *spec, double dflt,
                            const char *unit) {
    testio::StdinFeed feed(input);
    return testio::capture_stdout([&] { vin("Value", &target, spec, dflt, unit); });
}

struct PromptCase {
    const char *input;
    const char *spec;
    double dflt;
    int result;  // of valio_fvin
};

TEST(Fvin, SameDialogueAsVinAndItsResult) {
    const PromptCase cases[] = {
        {"3.5\n", "lf", 2, 1},        {"\n", "lf", 2, 0},          {"", "lf", 0.1, 0},
        {"abc\n", "le mm", 1e-7, 0},  {"70000\n", "d", 5, 1},      {"x\n", "hd", -2.9, 0},
        {"12\n", "%8.3f", 0.25, 1},   {"1\n", "q", 1, -1},         {"1\n", nullptr, 1, -1},
        {"12345678901234567890123456789012345678901234\n", "lf", 4, 0},
    };
    for (const PromptCase &c : cases) {
        double by_vin = -1, by_fvin = -1;
        const std::string expected = dialogue_of_vin(c.input, by_vin, c.spec, c.dflt, "");
        TempStream in(c.input), out;
        errno = 0;
        EXPECT_EQ(valio_fvin(in.get(), out.get(), "Value", &by_fvin, c.spec, c.dflt, ""), c.result) << c.spec;
        if (c.result < 0) {
            EXPECT_EQ(errno, EINVAL) << c.spec;
        }
        EXPECT_EQ(out.bytes(), expected) << c.spec << " " << c.input;
        EXPECT_EQ(std::memcmp(&by_fvin, &by_vin, sizeof by_vin), 0) << c.spec << " " << c.input;
    }
}

TEST(Fvin, TextTarget) {
    char target[40] = "none";
    TempStream in("day shift\n\n"), out;
    EXPECT_EQ(valio_fvin(in.get(), out.get(), "Shift", target, "s", 0, ""), 1);
    EXPECT_STREQ(target, "day shift");
    EXPECT_EQ(valio_fvin(in.get(), out.get(), "Shift", target, "s", 0, ""), 0);
    EXPECT_STREQ(target, "day shift");
    EXPECT_EQ(out.bytes(), "Shift [none] ? Shift [day shift] ? ");
}

TEST(Fvin, ReadsLineByLineAndLeavesTheRest) {
    std::int16_t a = 0, b = 0;
    TempStream in("1\n2\nrest\n"), out;
    EXPECT_EQ(valio_fvin(in.get(), out.get(), "a", &a, "hd", 0, ""), 1);
    EXPECT_EQ(valio_fvin(in.get(), out.get(), "b", &b, "hd", 0, "s"), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    char rest[8] = "";
    EXPECT_STREQ(std::fgets(rest, sizeof rest, in.get()), "rest\n");
    EXPECT_EQ(out.bytes(), "a [0] ? b [0 s] ? ");
}

TEST(Fvin, NullArguments) {
    double x = 5;
    TempStream in("1\n"), out;
    errno = 0;
    EXPECT_EQ(valio_fvin(nullptr, out.get(), "p", &x, "lf", 0, ""), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(valio_fvin(in.get(), nullptr, "p", &x, "lf", 0, ""), -1);
    EXPECT_EQ(valio_fvin(in.get(), out.get(), "p", nullptr, "lf", 0, ""), -1);
    EXPECT_EQ(valio_fvin(in.get(), out.get(), "p", &x, nullptr, 0, ""), -1);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(out.bytes(), "VIN ERROR\np [cf ERROR\nVIN ERROR\n");
    char rest[4] = "";
    EXPECT_STREQ(std::fgets(rest, sizeof rest, in.get()), "1\n") << "nothing was read";
}

#if !defined(_WIN32)
TEST(Fvin, OutputThatFailsStillStoresAndGivesMinusOne) {
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    double x = 0;
    TempStream in("2.5\n");
    errno = 0;
    EXPECT_EQ(valio_fvin(in.get(), full, "x", &x, "lf", 1, ""), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(x, 2.5);
    std::fclose(full);
}

// A terminal of our own: its controlling side, and the stream of its
// terminal side.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
        const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave < 0) std::abort();
        terminal_ = fdopen(slave, "r+");
        if (!terminal_) std::abort();
    }
    ~Pty() {
        std::fclose(terminal_);
        close(master_);
    }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;
    std::FILE *terminal() const { return terminal_; }
    // The operator's end of input (Ctrl-D at the start of a line).
    void end_input() const {
        if (write(master_, "\x04", 1) != 1) std::abort();
    }
    // What the terminal shows now, its line ends as it sends them.
    std::string shown() const {
        std::string all;
        pollfd p{master_, POLLIN, 0};
        char chunk[256];
        while (poll(&p, 1, 100) == 1 && (p.revents & POLLIN) != 0) {
            const ssize_t n = read(master_, chunk, sizeof chunk);
            if (n <= 0) break;
            all.append(chunk, static_cast<std::size_t>(n));
        }
        return all;
    }

private:
    int master_;
    std::FILE *terminal_;
};

// After an end of input, the line feed the terminal did not echo is written
// only when both streams given are terminals.
TEST(Fvin, LineFeedAfterEndOfInputOnlyBetweenTerminals) {
    {
        Pty pty;
        double x = 0;
        pty.end_input();
        EXPECT_EQ(valio_fvin(pty.terminal(), pty.terminal(), "x", &x, "lf", 1, ""), 0);
        EXPECT_EQ(pty.shown(), "x [1] ? \r\n");
    }
    {
        Pty pty;
        TempStream out;
        double x = 0;
        pty.end_input();
        EXPECT_EQ(valio_fvin(pty.terminal(), out.get(), "x", &x, "lf", 1, ""), 0);
        EXPECT_EQ(out.bytes(), "x [1] ? ");
    }
    {
        Pty pty;
        TempStream in;
        double x = 0;
        EXPECT_EQ(valio_fvin(in.get(), pty.terminal(), "x", &x, "lf", 1, ""), 0);
        EXPECT_EQ(pty.shown(), "x [1] ? ");
    }
}

TEST(Fvin, InputThatCannotBeReadGivesMinusOneAndTheDefault) {
    std::FILE *write_only = std::fopen("/dev/null", "w");
    ASSERT_NE(write_only, nullptr);
    double x = 0;
    TempStream out;
    errno = 0;
    EXPECT_EQ(valio_fvin(write_only, out.get(), "x", &x, "lf", 1.5, ""), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(out.bytes(), "x [1.5] ? ");
    std::fclose(write_only);
}
#endif

// The typed forms: a spec through a pointer is checked when the call runs.
TEST(TypedStreams, RefuseAnotherTypeWithTheirErrorLine) {
    const double d = 0.25;
    const char *wrong = "d";
    const char *right = "lf\n";
    TempStream out;
    errno = 0;
    EXPECT_EQ(valio::print(out.get(), "d", d, wrong), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(valio::print(out.get(), "d", d, right), 9);
    EXPECT_EQ(VALIO_FPRINT(out.get(), "d", &d, wrong), -1);
    EXPECT_EQ(out.bytes(), "vpr ERROR\nd = 0.25\nvpr ERROR\n");

    char buf[16];
    EXPECT_EQ(valio::print_to(buf, sizeof buf, "d", d, "lf"), 8);
    EXPECT_STREQ(buf, "d = 0.25");
    EXPECT_EQ(VALIO_SNPRINT(buf, sizeof buf, "d", &d, wrong), -1);
    EXPECT_STREQ(buf, "vpr ERROR\n");

    double target = 1;
    char answer[40] = "x";
    TempStream in("7\n8\n"), shown;
    EXPECT_EQ(valio::prompt(in.get(), shown.get(), "t", target, wrong, 2, ""), -1);
    EXPECT_EQ(VALIO_FPROMPT(in.get(), shown.get(), "t", &target, "lf", 2, ""), 1);
    EXPECT_EQ(valio::prompt(in.get(), shown.get(), "s", answer, "s", 0, ""), 1);
    EXPECT_EQ(target, 7);
    EXPECT_STREQ(answer, "8");
    EXPECT_EQ(shown.bytes(), "VIN ERROR\nt [2] ? s [x] ? ");
}

// A literal spec is checked while compiling and a spec that fits passes the
// check when running: both print what the untyped calls print.
TEST(TypedStreams, SpecsThatFitPrintAsTheUntypedCalls) {
    const double d = 0.25;
    const char *right = "lf\n";
    TempStream out;
    EXPECT_EQ(valio::print(out.get(), "d", d, "lf\n"), 9);
    EXPECT_EQ(out.bytes(), "d = 0.25\n");
    char buf[16];
    EXPECT_EQ(valio::print_to(buf, sizeof buf, "d", d, right), 9);
    EXPECT_STREQ(buf, "d = 0.25\n");
    EXPECT_EQ(valio::print_to(nullptr, 0, "d", d, right), 9);
}

// No stream, or no buffer with room, is refused before the spec is looked
// at: -1 and EINVAL, nothing printed, nothing read or stored, whether the
// spec fits or not.  Measuring (no buffer, no room) a spec of another type
// counts its error line and gives -1, as with a buffer.
TEST(TypedStreams, NoStreamOrBufferIsRefusedWhateverTheSpec) {
    const double d = 0.25;
    double target = 1;
    TempStream in("7\n"), out;
    constexpr int floating = VALIO_KIND_FLOATING;
    struct Row {
        const char *what;
        std::function<int()> call;
    };
    const Row rows[] = {
        {"fprint, another type", [&] { return valio_fprint(nullptr, "d", &d, floating, 8, "d"); }},
        {"fprint, its type", [&] { return valio_fprint(nullptr, "d", &d, floating, 8, "lf"); }},
        {"snprint with room, another type",
         [&] { return valio_snprint(nullptr, 4, "d", &d, floating, 8, "d"); }},
        {"snprint measuring, another type",
         [&] { return valio_snprint(nullptr, 0, "d", &d, floating, 8, "d"); }},
        {"fprompt without input, another type",
         [&] { return valio_fprompt(nullptr, out.get(), "t", &target, floating, 8, "d", 2, ""); }},
        {"fprompt without output, another type",
         [&] { return valio_fprompt(in.get(), nullptr, "t", &target, floating, 8, "d", 2, ""); }},
        {"fprompt without output, its type",
         [&] { return valio_fprompt(in.get(), nullptr, "t", &target, floating, 8, "lf", 2, ""); }},
    };
    for (const Row &r : rows) {
        errno = 0;
        EXPECT_EQ(r.call(), -1) << r.what;
        EXPECT_EQ(errno, EINVAL) << r.what;
    }
    EXPECT_EQ(out.bytes(), "");
    EXPECT_EQ(target, 1);
    char rest[8] = "";
    EXPECT_STREQ(std::fgets(rest, sizeof rest, in.get()), "7\n") << "the answer stays unread";
}

}  // namespace
