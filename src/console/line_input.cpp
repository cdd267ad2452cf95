#include "console/line_input.h"

// Placeholder until the real implementation lands.
