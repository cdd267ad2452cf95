#include "console/output.h"

// Placeholder until the real implementation lands.
