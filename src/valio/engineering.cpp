#include "valio/engineering.h"

namespace valio {

// Placeholder until the real stage lands: leaves the text as it is.
void engineering(const void *, std::int8_t, const char *, char *, char *) {}

}  // namespace valio
