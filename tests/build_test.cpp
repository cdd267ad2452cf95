#include <gtest/gtest.h>

#include "valio/valio.h"

// The public header is plain C: its type codes are what callers switch on.
TEST(ValioHeader, TypeCodes) {
    EXPECT_EQ(VT_CHAR, 0);
    EXPECT_EQ(VT_DOUBLE, 9);
}
