#include "console/number_text.h"

// Placeholder until the real implementation lands.
