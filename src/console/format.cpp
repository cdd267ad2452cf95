#include "console/format.h"

// Placeholder until the real implementation lands.
