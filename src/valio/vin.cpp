// vin: prompt for one value, showing its default, and store what the answer
// gives (or the default when it gives nothing).
//
// The prompt, the unit and a text's current value are always printed as the
// arguments of a format, never as formats: any of them may hold a "%".
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numbers/float_bits.h"
#include "console/line_input.h"
#include "console/sink.h"
#include "console/stream_lock.h"
#include "floating/rounding_guard.h"
#include "engines/scan.h"
#include "valio/spec.h"
#include "valio/valio.h"
#include "valio/vpr.h"

namespace {

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "VT_FLOAT is an IEEE single");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "VT_DOUBLE is an IEEE double");

// The prompt suffix: a blank, the unit and "] ? ", or "] ? " alone.  With a
// 40-byte buffer that leaves 34 bytes for the unit; a longer unit is shown cut.
constexpr std::size_t suffix_cap = 40;
constexpr std::size_t unit_max = 34;
constexpr char bare_suffix[] = "] ? ";
static_assert(1 + unit_max + (sizeof bare_suffix - 1) + 1 == suffix_cap);

// One answer line without its newline; a longer line is refused.
constexpr std::size_t answer_cap = 40;
constexpr long answer_max = static_cast<long>(answer_cap) - 1;

// How a type's default is made and how its answer is scanned.
enum class Reading : unsigned char { Integer, Single, Double, Text };

struct TypeRow {
    Reading reading;
    unsigned char width;  // bytes written at the target
    engines::ScanTarget scan;
};

// Indexed by type code.
constexpr TypeRow type_rows[] = {
    {Reading::Integer, 1, engines::ScanTarget::Char},    // VT_CHAR
    {Reading::Text, 0, engines::ScanTarget::Char},       // VT_STRING: read whole, not scanned
    {Reading::Integer, 2, engines::ScanTarget::Int16},   // VT_SHORT
    {Reading::Integer, 2, engines::ScanTarget::Uint16},  // VT_USHORT
    {Reading::Integer, 2, engines::ScanTarget::Int16},   // VT_INT
    {Reading::Integer, 2, engines::ScanTarget::Uint16},  // VT_UINT
    {Reading::Integer, 4, engines::ScanTarget::Int32},   // VT_LONG
    {Reading::Integer, 4, engines::ScanTarget::Uint32},  // VT_ULONG
    {Reading::Single, 4, engines::ScanTarget::Float},    // VT_FLOAT
    {Reading::Double, 8, engines::ScanTarget::Double},   // VT_DOUBLE
};
static_assert(sizeof type_rows / sizeof type_rows[0] == VT_DOUBLE + 1);

// One value of any type but a text, aligned for each of them, so that its
// address can be handed to vpr as that type.
union AnyValue {
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    float f;
    double d;
};
static_assert(sizeof(AnyValue) == 8);

// dflt truncated toward zero to 64 bits.  Beyond the int64 range the
// conversion would be undefined, so it saturates there, and NaN gives 0.
// NaN is tested first: the ordered comparisons would raise "invalid" on it.
int64_t truncated_default(double dflt) {
    if (numbers::is_nan(dflt)) return 0;
    if (dflt >= 0x1p63) return std::numeric_limits<int64_t>::max();
    if (dflt < -0x1p63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(dflt);
}

// The default as a value of the row's type, which is not a text (a text's
// default is its current value): the low 8, 16 or 32 bits of the whole
// default in two's complement (the same bits serve the signed and the
// unsigned type), the nearest single, or dflt itself.
AnyValue default_value(const TypeRow &row, double dflt) {
    AnyValue v{};
    if (row.reading == Reading::Single) {
        v.f = numbers::narrowed(dflt);
    } else if (row.reading == Reading::Double) {
        v.d = dflt;
    } else {
        const auto bits = static_cast<uint64_t>(truncated_default(dflt));
        if (row.width == 1) v.u8 = static_cast<uint8_t>(bits);
        else if (row.width == 2) v.u16 = static_cast<uint16_t>(bits);
        else v.u32 = static_cast<uint32_t>(bits);
    }
    return v;
}

// Prints the prompt suffix: a blank, the unit (cut to unit_max bytes) and
// "] ? ", or "] ? " alone.
void print_suffix(console::Sink &out, const char *unit) {
    if (unit[0] != '\0') {
        out.write(" ");
        std::size_t n = 0;
        while (n < unit_max && unit[n] != '\0') ++n;
        out.write(unit, n);
    }
    out.write(bare_suffix);
}

// The two streams of one call, whose locks the call holds, and what it did.
struct Dialogue {
    console::Sink &out;
    std::FILE *in;
    int read_error = 0;  // errno of a read that failed
};

enum class Outcome { Refused, Default, Answer };

// Reads one line into answer and tells whether it is an answer at all: end of
// input and a line too long for the buffer count as none.  The answer is the
// text before the line's first zero byte.
bool read_answer(Dialogue &d, char (&answer)[answer_cap]) {
    d.out.flush();
    answer[0] = '\0';
    const long n = console::read_line(d.in, d.out, answer, sizeof answer, &d.read_error);
    return n >= 0 && n <= answer_max;
}

// The string branch: the current text is the default, and a non-empty answer
// replaces it whole.
Outcome read_text(Dialogue &d, char *target) {
    d.out.write(target);
    d.out.write(bare_suffix);
    char answer[answer_cap];
    if (!read_answer(d, answer) || answer[0] == '\0') return Outcome::Default;
    std::memcpy(target, answer, std::strlen(answer) + 1);
    return Outcome::Answer;
}

// The nine types other than a text: show the default, read, scan into the
// target, and store the default when the scan assigns nothing.
Outcome read_value(Dialogue &d, void *target, const TypeRow &row, const valio::Spec &spec, double dflt,
                   const char *unit) {
    const AnyValue shown = default_value(row, dflt);
    valio::print_value(d.out, "", &shown, spec);
    print_suffix(d.out, unit);
    char answer[answer_cap];
    if (read_answer(d, answer) && engines::scan_into(answer, row.scan, target) == 1) return Outcome::Answer;
    std::memcpy(target, &shown, row.width);
    return Outcome::Default;
}

Outcome refuse(Dialogue &d) {
    d.out.put_line("VIN ERROR");
    return Outcome::Refused;
}

Outcome prompt_call(Dialogue &d, const char *prompt, void *target, const char *spec, double dflt,
                    const char *unit) {
    if (prompt == nullptr || target == nullptr || unit == nullptr) return refuse(d);
    const floating::NearestRounding nearest;
    d.out.write(prompt);
    d.out.write(" [");
    const valio::Spec read = valio::read_spec_reporting(spec, d.out);
    if (read.code < VT_CHAR) return refuse(d);  // read_spec gives no code above VT_DOUBLE
    const TypeRow &row = type_rows[read.code];
    if (row.reading == Reading::Text) return read_text(d, static_cast<char *>(target));
    return read_value(d, target, row, read, dflt, unit);
}

}  // namespace

extern "C" void valio_vin(const char *prompt, void *target, const char *spec, double dflt,
                          const char *unit) {
    const console::StreamLock output(stdout);
    const console::StreamLock input(stdin);
    console::Sink out = console::Sink::standard_output(true);
    Dialogue d{out, stdin};
    prompt_call(d, prompt, target, spec, dflt, unit);
}

extern "C" int valio_fvin(FILE *in, FILE *out, const char *prompt, void *target, const char *spec,
                          double dflt, const char *unit) {
    if (in == nullptr || out == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // The output stream first, then the input stream, as every call takes them.
    const console::StreamLock output(out);
    const console::StreamLock input(in);
    console::Sink sink = console::Sink::held_stream(out);
    Dialogue d{sink, in};
    const Outcome outcome = prompt_call(d, prompt, target, spec, dflt, unit);
    if (sink.failed() || d.read_error != 0) {
        errno = sink.failed() ? sink.error() : d.read_error;
        return -1;
    }
    if (outcome == Outcome::Refused) {
        errno = EINVAL;
        return -1;
    }
    return outcome == Outcome::Answer ? 1 : 0;
}
