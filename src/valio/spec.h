// A conversion spec read once, in one pass, into what cf, prec, vpr, vin and
// the engineering and grouping stages need of it; the routines hand this
// value on and none of them reads the text again.
//
// A bare spec holds no "%"; a full spec holds one and is the format itself.
// The conversion letter of a bare spec is its leftmost floating letter; that
// of a full spec the leftmost floating letter after the "%" that opens its
// conversion, "%%" pairs before it passed over.  The suffix is the text after
// the conversion letter, empty when there is none: "le mm" has " mm",
// "%8.3le\n" has "\n", "Rate %lf" has "".
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/sink.h"

namespace valio {

struct Spec {
    const char *text;
    std::size_t length;          // of text
    std::int8_t code;            // cf's type code; negative when unrecognised
    bool full;                   // holds "%"
    bool line_feed;              // holds "\n"
    const char *first_floating;  // the first of "eEfFgG" anywhere in it, or null
    const char *letter;          // the conversion letter, or null
    const char *suffix;          // after the letter; the text's end without one
    std::size_t suffix_length;
};

// A null text reads as the empty one.
Spec read_spec(const char *text);

// Prints cf's line "cf ERROR", for a spec that names no type.
void report_no_type(console::Sink &out);

// read_spec(), printing that line when the spec names no type, as every
// routine that classifies a spec does.
inline Spec read_spec_reporting(const char *text, console::Sink &out) {
    Spec spec = read_spec(text);
    if (spec.code < 0) report_no_type(out);
    return spec;
}

}  // namespace valio
