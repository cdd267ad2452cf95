// The formatted scan with arbitrary text under each conversion (and under
// arbitrary formats, which must be refused without a write).  The target sits
// in a guarded buffer: only the conversion's width may change, and only when
// the scan reports an assignment.  Values are checked against a reading of
// the grammar done here: integers wrap modulo 2^64 to their width, floating
// values agree bit for bit with the C library's conversion of the decimal
// prefix we validated; parse_double and parse_float must stop at that prefix.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engines/scan.h"
#include "fuzz_input.h"
#include "scan_reference.h"

namespace {

using namespace fz;

struct Conversion {
    const char *fmt;
    std::size_t width;
    char kind;  // 'c', 'i' signed, 'u' unsigned, 'f' float, 'd' double
};

constexpr Conversion conversions[] = {
    {"%c", 1, 'c'},   {"%hd", 2, 'i'},  {"%d", 2, 'i'},   {"%hu", 2, 'u'},  {"%u", 2, 'u'},
    {"%ld", 4, 'i'},  {"%lu", 4, 'u'},  {"%e", 4, 'f'},   {"%E", 4, 'f'},   {"%f", 4, 'f'},
    {"%F", 4, 'f'},   {"%g", 4, 'f'},   {"%G", 4, 'f'},   {"%le", 8, 'd'},  {"%lE", 8, 'd'},
    {"%lf", 8, 'd'},  {"%lF", 8, 'd'},  {"%lg", 8, 'd'},  {"%lG", 8, 'd'},
};
constexpr std::size_t conversion_count = sizeof conversions / sizeof conversions[0];

std::string what(const Conversion &c, const std::string &text) {
    return std::string(c.fmt) + " on \"" + fz::printable(text) + "\"";
}

void check_conversion(const Conversion &c, const std::string &text) {
    fz::Guarded<8> target(c.width);
    int r = engines::scan(text.c_str(), c.fmt, target.bytes);
    FZ_CHECK(target.guard_intact(), what(c, text) + ": wrote past the target");
    FZ_CHECK(r == 1 || r == 0 || r == engines::scan_eof, what(c, text));
    if (r != 1) FZ_CHECK(target.untouched_from(0), what(c, text) + ": wrote without assigning");

    if (c.kind == 'c') {
        FZ_CHECK(r == (text.empty() ? engines::scan_eof : 1), what(c, text));
        if (r == 1) FZ_CHECK(target.bytes[0] == static_cast<unsigned char>(text[0]), what(c, text));
        return;
    }
    std::size_t start = skip_space(text);
    if (start == text.size()) {
        FZ_CHECK(r == engines::scan_eof, what(c, text) + ": white space only");
        return;
    }
    bool floating = c.kind == 'f' || c.kind == 'd';
    std::size_t n = floating ? decimal_length(text, start) : integer_length(text, start);
    FZ_CHECK(r == (n ? 1 : 0), what(c, text) + " returned " + std::to_string(r));
    if (!n) return;
    std::string number = text.substr(start, n);
    unsigned char want[8] = {};
    if (floating) {
        if (c.kind == 'f') {
            float f = std::strtof(number.c_str(), nullptr);
            std::memcpy(want, &f, 4);
        } else {
            double d = std::strtod(number.c_str(), nullptr);
            std::memcpy(want, &d, 8);
        }
    } else {
        std::uint64_t v = wrapped(number);
        std::memcpy(want, &v, c.width);  // little endian: the low bytes
    }
    FZ_CHECK(std::memcmp(want, target.bytes, c.width) == 0, what(c, text) + ": wrong value");
}

void check_parse(const std::string &text) {
    std::size_t start = skip_space(text);
    std::size_t n = decimal_length(text, start);
    std::string number = text.substr(start, n);
    const char *end = nullptr;
    double d = engines::parse_double(text.c_str(), &end);
    std::size_t read = n ? start + n : 0;
    FZ_CHECK(end == text.c_str() + read, "parse_double stopped wrong on \"" + fz::printable(text) + "\"");
    float f = engines::parse_float(text.c_str(), &end);
    FZ_CHECK(end == text.c_str() + read, "parse_float stopped wrong on \"" + fz::printable(text) + "\"");
    if (!n) {  // scan.h: "... or at text when nothing was (the value is then 0)"
        FZ_CHECK(d == 0 && f == 0, "parse of \"" + fz::printable(text) + "\" read nothing but gave a value");
        return;
    }
    double wd = std::strtod(number.c_str(), nullptr);
    float wf = std::strtof(number.c_str(), nullptr);
    FZ_CHECK(std::memcmp(&d, &wd, sizeof d) == 0, "parse_double(\"" + fz::printable(number) + "\")");
    FZ_CHECK(std::memcmp(&f, &wf, sizeof f) == 0, "parse_float(\"" + fz::printable(number) + "\")");
}

void check_foreign_format(const std::string &fmt, const std::string &text) {
    for (const Conversion &c : conversions)
        if (fmt == c.fmt) return;
    fz::Guarded<8> target(0);
    int r = engines::scan(text.c_str(), fmt.c_str(), target.bytes);
    FZ_CHECK(r == 0, "scan accepted the format \"" + fz::printable(fmt) + "\"");
    FZ_CHECK(target.untouched_from(0), "scan wrote for the format \"" + fz::printable(fmt) + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fz::Input in(data, size);
    std::size_t pick = in.byte() % (conversion_count + 1);
    if (pick == conversion_count) {
        std::string fmt = in.text(8);
        check_foreign_format(fmt, in.text(64));
        return 0;
    }
    std::string text = in.text(2048);
    check_conversion(conversions[pick], text);
    check_parse(text);
    return 0;
}
