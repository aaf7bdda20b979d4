#pragma once
// The one seedable random generator of a run (xoshiro128** seeded by splitmix64), so that the
// same seed gives the same game.
#include <cstdint>

namespace kb {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  std::uint32_t next();
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  int range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  float value();

 private:
  std::uint32_t s_[4];
};

}  // namespace kb
