/*
 * Spreads a 64-bit seed over four 32-bit words of state, which next() advances one step per draw.
 * The range() overloads and value() all draw through next(), so adding or removing one draw shifts
 * every later result for the same seed.
 */
#include "engine/core/random.h"

namespace kb {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must lie in 1 to 31; with 0 the right shift would be by 32, which is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    std::uint64_t v = splitmix(x);
    s_[i] = static_cast<std::uint32_t>(v);
    s_[i + 1] = static_cast<std::uint32_t>(v >> 32);
  }
}

std::uint32_t Random::next() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Rejection sampling keeps the draw exactly uniform.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // The largest multiple of span that fits in 2^32. With span 10 it is 4294967290, so the six
  // highest draws are repeated; otherwise the remainders 0 to 5 would come up slightly more often.
  const std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

// Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215/16777216.
float Random::value() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace kb
