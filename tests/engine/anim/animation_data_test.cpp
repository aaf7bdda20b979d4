#include <gtest/gtest.h>
TEST(AnimationData, Placeholder) {}
