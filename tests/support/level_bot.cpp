#include "support/level_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen_locator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_hit.h"
#include "engine/ui/button.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"
#include "state/ring.h"
#include "support/level_bot_view.h"

namespace kbtest {

using namespace botview;

LevelBot::Goal LevelBot::goalFor(int level, bool challenge) {
  Goal g;
  if (challenge) {
    g.allGuards = true;
    return g;
  }
  // The checkpoint rules: the counters each level's last checkpoint completes at.
  switch (level) {
    case 1:
      g.arrowKills = 2;
      break;
    case 2:
      g.arrowKills = 4;
      break;
    case 3:
      g.kills = 6;
      g.clearWay = true;  // the last group stands before the checkpoint
      break;
    case 5:
      g.kills = 9;
      break;
    case 6:
      // Eight shuriken strikes (two fell a guard), with the fifty shurikens the rack's checkpoint gives.
      g.shurikenKills = 8;
      g.ringFirst = true;
      break;
    case 7:
      g.arrowKills = 10;
      break;
    case 4:
      g.clearWay = true;     // the key's guards and the exit's stand between the hero and the checkpoints
      g.namedGuards = true;  // "eliminate all the guards on the way": the exit waits for every one
      break;
    case 8:
      g.clearWay = true;     // the captains on the wall walk take arrows
      g.namedGuards = true;  // the captains and the King, whose seat ends the level
      break;
    default:  // 0: reaching the checkpoint completes
      break;
  }
  g.useBow = g.arrowKills > 0;
  g.useShurikens = g.shurikenKills > 0;
  g.kills = std::max(g.kills, g.arrowKills);  // an arrow strike fells; a shuriken strike need not
  return g;
}

bool LevelBot::wantsArrowKills() const { return GameConstants::EnemyDiedByArrowCounter < goal_.arrowKills; }
bool LevelBot::wantsShurikenKills() const { return GameConstants::EnemyDiedBySurrikenCounter < goal_.shurikenKills; }
bool LevelBot::wantsKills(kb::World& world) const {
  if (goal_.allGuards) return livingGuard(world) != nullptr;
  if (goal_.namedGuards && namedGuard(world, glm::vec3(0.0f))) return true;
  return GameConstants::EnemyDiedCounter < goal_.kills || wantsArrowKills() || wantsShurikenKills();
}

double LevelBot::decide(kb::World& world, kb::Input& in) {
  plan(world, in);
  return kReaction;
}

void LevelBot::afterDecision(kb::World& world) {
  if (HeroCtrl* hero = heroOf(world)) logDecision(world, *hero);
}

std::string LevelBot::report() const {
  std::string s = "target " + lastTarget_ + ", " + std::to_string(strikes_) + " strikes, " + std::to_string(shots_) +
                  " shots, " + std::to_string(throws_) + " throws, " + std::to_string(heals_) + " heals, " +
                  std::to_string(taps_) + " taps; hero every 5 s:";
  for (std::size_t i = 0; i < trail_.size(); i += 20) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%.1f %.1f %.1f)", trail_[i].x, trail_[i].y, trail_[i].z);
    s += buf;
  }
  return s + "; last way: " + lastPath_ + "; hero: " + lastHero_;
}

}  // namespace kbtest
