#include "console/fpstop.h"

// Placeholder until the real implementation lands.
