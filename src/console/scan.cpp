#include "console/scan.h"

// Placeholder until the real implementation lands.
