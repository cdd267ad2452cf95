// The two floating types that tests of both run over, as GoogleTest typed
// tests, named by their own names: "Suite/double", "Suite/float".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace testtypes {

using Floating = testing::Types<double, float>;

struct FloatingName {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, double> ? "double" : "float";
    }
};

}  // namespace testtypes
