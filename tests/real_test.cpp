/*
 * Checks that a Real takes up exactly six bytes.
 */
#include <gtest/gtest.h>

#include "common/real.h"

TEST(RealPlaceholder, Builds) { EXPECT_EQ(sizeof(Real), 6u); }
