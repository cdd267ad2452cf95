// What a conversion spec says besides its type: its conversion letter and its
// suffix.
#pragma once

namespace valio {

// The first of "eEfFgG" in text, or null.
const char *first_floating_letter(const char *text);

// True for a full spec: one that holds "%" and is itself the format.
bool is_full_spec(const char *spec);

// The spec's conversion letter (one of "eEfFgG"), or null when it has none.
// For a bare spec it is the leftmost such letter; for a full spec the leftmost
// after the "%" that opens its conversion ("%%" pairs are passed over).
const char *conversion_letter(const char *spec);

// The text after the conversion letter; empty when there is none.
const char *spec_suffix(const char *spec);

}  // namespace valio
