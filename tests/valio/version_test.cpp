// The library's version call agrees with its header's macros.
#include <gtest/gtest.h>

#include <string>

#include "valio/valio.h"

TEST(Version, LibraryAndHeaderAgree) {
    const std::string header = std::to_string(VALIO_VERSION_MAJOR) + "." + std::to_string(VALIO_VERSION_MINOR) +
                               "." + std::to_string(VALIO_VERSION_PATCH);
    EXPECT_EQ(header, "1.1.0");
    EXPECT_STREQ(valio_version(), header.c_str());
}
