#include "console/screen.h"

// Placeholder until the real implementation lands.
