/*
 * Stateless functions that turn draws and health numbers supplied by the caller into outcomes, so
 * equal inputs give equal results.
 */
#include "npc/guard_rules.h"

#include <algorithm>

namespace guard_rules {

bool isParried(int draw, bool isDefend) { return draw % 4 == 3 && isDefend; }

float strikePace(float u) { return 0.5f * u; }

StrikeMove chooseStrike(bool armed, int a, int b) {
  // Armed with a = 7 and b = 4: a is odd and 4 % 2 + 1 = 1, giving "sword01" with slot 2. An even
  // a kicks, armed or not.
  const std::string n = std::to_string(b % 2 + 1);
  if (a % 2 == 1) return armed ? StrikeMove{"sword0" + n, 2} : StrikeMove{"punch0" + n, 4};
  return StrikeMove{"kicking0" + n, 5};
}

// Draws must not be negative, because % keeps the sign: -1 % 5 + 1 is 0, outside the clip range.
std::string deathClip(int draw) { return "death0" + std::to_string(draw % 5 + 1); }
std::string gotHitClip(int draw) { return "gothit0" + std::to_string(draw % 2 + 1); }
std::string sittingClip(int draw) { return "sitting0" + std::to_string(draw % 2 + 1); }

glm::vec3 healthBarFillScale(int totalHealth, int currentHealth) {
  if (totalHealth <= 0) return {2.0f, 2.0f, 0.0f};
  // With 30 of 120 health left, lost is 0.75 and the fill 0.25; dividing as integers would give 0
  // until all health was gone.
  const float lost = static_cast<float>(totalHealth - currentHealth) / static_cast<float>(totalHealth);
  return {2.0f, 2.0f, std::clamp(1.0f - lost, 0.0f, 1.0f)};
}

}  // namespace guard_rules
