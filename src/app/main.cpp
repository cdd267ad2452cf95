#include "valio/valio.h"

int main() { return 0; }
