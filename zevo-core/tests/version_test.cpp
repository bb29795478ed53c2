/*
 * Pins the exact version text, so changing it fails here until updated.
 */
#include "zevo-core/version.hpp"

#include <gtest/gtest.h>

TEST(Version, IsTheReleaseText) {
    EXPECT_EQ(zevo::version_text, "0.3.1");
}
