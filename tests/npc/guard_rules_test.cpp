/*
 * Checks the rules guards decide by as plain functions: random draws come in as integers, so
 * outcomes can be pinned down without a world or a generator.
 */
#include "npc/guard_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace guard_rules;

TEST(GuardRules, ParryNeedsDrawThreeModuloFourAndAParryableWeapon) {
  // 9999 leaves 3 when divided by 4 and parries; 9998 leaves 2 and does not. The last two rows
  // show that isDefend = false overrules a matching draw.
  struct Case {
    int draw;
    bool isDefend;
    bool parried;
  } cases[] = {{3, true, true},  {7, true, true},     {9999, true, true}, {0, true, false},    {1, true, false},
               {2, true, false}, {9998, true, false}, {3, false, false},  {9999, false, false}};
  for (const Case& c : cases) EXPECT_EQ(isParried(c.draw, c.isDefend), c.parried) << c.draw << " " << c.isDefend;
  // One draw in four parries.
  int parried = 0;
  for (int d = 0; d < 10000; ++d) parried += isParried(d, true);
  EXPECT_EQ(parried, 2500);
}

TEST(GuardRules, StrikePaceIsHalfTheDrawSoDefaultGuardsStrikeEveryTwoToThreeSeconds) {
  const float hitDelayTime = 2.0f;
  EXPECT_FLOAT_EQ(strikePace(hitDelayTime), 1.0f);
  EXPECT_FLOAT_EQ(strikePace(1.5f * hitDelayTime), 1.5f);
  EXPECT_FLOAT_EQ(2.0f * strikePace(1.25f * hitDelayTime), 2.5f);
}

TEST(GuardRules, StrikeMovesByDrawAndArmament) {
  // In these rows an odd a gives the sword or, unarmed, a punch, and an even a gives a kick; the
  // parity of b picks 01 or 02. The slot follows the kind of move, not its variant.
  struct Case {
    bool armed;
    int a, b;
    const char* clip;
    int slot;
  } cases[] = {
      {true, 1, 0, "sword01", 2},    {true, 9999, 999, "sword02", 2},  {true, 0, 4, "kicking01", 5},
      {true, 2, 5, "kicking02", 5},  {false, 1, 0, "punch01", 4},      {false, 3, 1, "punch02", 4},
      {false, 0, 0, "kicking01", 5}, {false, 9998, 1, "kicking02", 5},
  };
  for (const Case& c : cases) {
    const StrikeMove m = chooseStrike(c.armed, c.a, c.b);
    EXPECT_EQ(m.clip, c.clip) << c.armed << " " << c.a << " " << c.b;
    EXPECT_EQ(m.effectSlot, c.slot) << c.clip;
  }
}

TEST(GuardRules, FiveDeathsTwoHitsTwoSittingPoses) {
  // Comparing whole sets proves both that each clip can be drawn and that no other name turns up.
  std::set<std::string> deaths, hits, sits;
  for (int d = 0; d < 1000; ++d) deaths.insert(deathClip(d));
  for (int d = 0; d < 10000; ++d) {
    hits.insert(gotHitClip(d));
    sits.insert(sittingClip(d));
  }
  EXPECT_EQ(deaths, (std::set<std::string>{"death01", "death02", "death03", "death04", "death05"}));
  EXPECT_EQ(hits, (std::set<std::string>{"gothit01", "gothit02"}));
  EXPECT_EQ(sits, (std::set<std::string>{"sitting01", "sitting02"}));
}

TEST(GuardRules, HealthBarFillShrinksWithEveryHit) {
  // Negative health is clamped, so -40 gives 0 and not -0.4, and a total of 0 gives 0 in place of
  // a division by zero.
  struct Case {
    int total, current;
    float z;
  } cases[] = {{100, 100, 1.0f}, {100, 80, 0.8f},  {100, 50, 0.5f},         {100, 1, 0.01f},
               {100, 0, 0.0f},   {100, -40, 0.0f}, {150, 100, 2.0f / 3.0f}, {0, 0, 0.0f}};
  for (const Case& c : cases) {
    const glm::vec3 s = healthBarFillScale(c.total, c.current);
    EXPECT_FLOAT_EQ(s.x, 2.0f);
    EXPECT_FLOAT_EQ(s.y, 2.0f);
    EXPECT_NEAR(s.z, c.z, 1e-6f) << c.total << " " << c.current;
  }
}

}  // namespace
