#pragma once
// The guards' small rules that depend on random draws and health, kept free of scene objects so
// that they can be checked directly: the parry, the strike pace, the strike moves, the death clip
// and the health bar's fill.
#include <string>

#include <glm/glm.hpp>

namespace guard_rules {

// A hit is parried when the draw (0..9999) modulo 4 is 3 and the weapon allows a parry.
bool isParried(int draw, bool isDefend);

// The strike pace T from a uniform value `u` in [hitDelayTime, 1.5 × hitDelayTime]: half of it.
float strikePace(float u);

struct StrikeMove {
  std::string clip;
  int effectSlot = 0;
};

// The move of a strike from the draws a (0..9999) and b (0..999): armed guards slash or kick,
// unarmed ones punch or kick.
StrikeMove chooseStrike(bool armed, int a, int b);

// "death01" .. "death05" from a draw (0..999 for guards, 0..9999 for civilians).
std::string deathClip(int draw);
// "gothit01" or "gothit02", and "sitting01" or "sitting02", from a draw in 0..9999.
std::string gotHitClip(int draw);
std::string sittingClip(int draw);

// Scale of the health bar's fill: (2, 2, share of health left). The share is a real fraction
// (the bar shrinks with every hit), clamped to 0..1; a guard without health shows an empty bar.
glm::vec3 healthBarFillScale(int totalHealth, int currentHealth);

}  // namespace guard_rules
