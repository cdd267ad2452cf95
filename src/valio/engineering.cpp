#include "valio/valio.h"

// Placeholder until the real implementation lands.
