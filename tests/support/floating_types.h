// The two floating types that tests of both run over, as GoogleTest typed
// tests.  CTest names each run after its type: "Suite.Test<double>".
#pragma once

#include <gtest/gtest.h>

namespace testtypes {

using Floating = testing::Types<double, float>;

}  // namespace testtypes
