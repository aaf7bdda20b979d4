/*
 * Checks that kb::Random repeats its sequence for a seed and keeps integer and float draws within
 * their bounds.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"

using kb::Random;

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.range(0, 10000);
    EXPECT_EQ(x, b.range(0, 10000));
    // One differing draw is enough, since two seeds may agree now and then.
    differs |= x != c.range(0, 10000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, HalfOpenIntegerRanges) {
  Random r(7);
  const int bounds[] = {2, 100, 1000, 10000, 100000};
  for (int bound : bounds) {
    int lo = bound, hi = -1;
    for (int i = 0; i < 20000; ++i) {
      int v = r.range(0, bound);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, bound);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // 20000 draws practically surely hit both ends of up to 100 values, but can miss the ends of
    // 100000.
    if (bound <= 100) {
      EXPECT_EQ(lo, 0);
      EXPECT_EQ(hi, bound - 1);
    }
  }
  EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its start";
}

TEST(Random, FloatsStayInRange) {
  Random r(1);
  for (int i = 0; i < 10000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float w = r.range(-2.0f, 3.0f);
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 3.0f);
  }
}
