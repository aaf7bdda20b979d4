#pragma once
// LevelBot: plays a level as a careful player would, only through the player's controls: the
// movement stick and the camera pad (the same Input calls as the input script's `axis` and `pad`
// lines), the named buttons (`press`), and taps of the interface's buttons through the pointer path.
// It sees the world as a player does on screen: where the hero, the guards, the pick-ups and the
// checkpoints are, whether a guard runs at him or carries a shield, which panel is open, the hero's
// health, weapon and ammunition. It never moves anything itself and never calls a game operation.
//
// It decides four times a second (a human's reaction time) and steers the camera like a thumb on
// the pad: a turn of a few degrees is left alone while walking (finer while aiming), and the drag
// comes in coarse steps. Each decision picks one thing to do, in this order:
//   - answer an open panel (skip the cut scene, close the objective, resume a pause);
//   - heal when the health bar runs low and the HUD offers the heal pack;
//   - fight back a guard who runs at the hero or stands within reach (sword; the bow or shurikens
//     when the goal wants those kills and he is still far enough);
//   - shoot a lookout (a guard who ends the level on seeing the hero) in plain sight;
//   - pick up arrows lying near while the bow is of use;
//   - while the goal wants kills: fetch arrows if the bow is wanted and the quiver is empty, shoot
//     (or throw at) a guard in plain sight from out of his notice (any kills count: the arrows are
//     used while they last), else walk to the nearest guard who counts;
//   - walk into a chained checkpoint first where it hands out what the goal needs (the shuriken rack);
//   - on the way to the checkpoint, shoot the guards in sight with the arrows left where the level
//     puts guards between the hero and it;
//   - else walk into the nearest open checkpoint.
// The way anywhere follows the navigation mesh. Usage:
//
//   auto bot = std::make_shared<kbtest::LevelBot>(kbtest::LevelBot::goalFor(level, challenge));
//   options.beforeFirstFrame = [bot](kb::World& w) { bot->install(w); };
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "support/bot_hands.h"

namespace kb {
class Input;
class SceneObject;
class World;
}  // namespace kb
class HeroCtrl;

namespace kbtest {

class LevelBot : public BotHands {
 public:
  struct Goal {
    int kills = 0;              // guards the level's rule wants dead before its checkpoint
    int arrowKills = 0;         // of them, by arrow
    bool useBow = false;        // shoot where the bow reaches
    int shurikenKills = 0;      // of them, by shuriken
    bool useShurikens = false;  // throw where a shuriken reaches
    bool allGuards = false;     // every guard of the level (a challenge)
    bool clearWay = false;      // the goal met, shoot the guards in sight on the way with the arrows left
    bool ringFirst = false;     // walk into a chained checkpoint first: it gives what the goal needs
    bool namedGuards = false;   // the guards an open checkpoint waits for (its objective names them) fall first
  };
  // What the checkpoint rule of a story level (or a challenge, played on level 0) asks for.
  static Goal goalFor(int level, bool challenge = false);

  static constexpr float kReaction = 0.25f;

  explicit LevelBot(Goal goal) : goal_(goal) {}

  // What it did, for the test's report.
  int strikes() const { return strikes_; }
  int shots() const { return shots_; }
  int throws() const { return throws_; }
  int heals() const { return heals_; }
  const std::string& lastTarget() const { return lastTarget_; }
  std::string report() const;

 private:
  double decide(kb::World& world, kb::Input& in) override;
  void afterDecision(kb::World& world) override;
  void plan(kb::World& world, kb::Input& in);
  void logDecision(kb::World& world, const HeroCtrl& hero) const;
  // The plans of one decision; each sets the waypoint, the stick and the buttons.
  void fight(kb::World& world, HeroCtrl& hero, kb::SceneObject& guard);
  bool shoot(kb::World& world, HeroCtrl& hero, kb::SceneObject& guard);
  bool throwAt(kb::World& world, HeroCtrl& hero, kb::SceneObject& guard);

  kb::SceneObject* threat(kb::World& world, const glm::vec3& at, float range, bool outrunWaves) const;
  kb::SceneObject* nearestLookout(kb::World& world, const glm::vec3& at) const;
  kb::SceneObject* nearestGuard(kb::World& world, const glm::vec3& at, bool missileTarget) const;
  kb::SceneObject* nearestNamed(kb::World& world, const glm::vec3& at, const char* part) const;
  kb::SceneObject* nearestCheckpoint(kb::World& world, const glm::vec3& at) const;
  kb::SceneObject* namedGuard(kb::World& world, const glm::vec3& at) const;
  kb::SceneObject* chainedCheckpoint(kb::World& world) const;
  bool inPlainSight(kb::World& world, const glm::vec3& eye, const kb::SceneObject& guard) const;
  glm::vec3 lead(const kb::SceneObject& guard, float seconds) const;
  bool wantsKills(kb::World& world) const;
  bool wantsArrowKills() const;
  bool wantsShurikenKills() const;
  bool bowUseful() const;

  Goal goal_;
  double nextStrike_ = 0.0, nextShot_ = 0.0, nextThrow_ = 0.0;
  int strikes_ = 0, shots_ = 0, throws_ = 0, heals_ = 0;
  // Where each guard stood at the last decision: a player sees which way one walks.
  std::vector<std::pair<const kb::SceneObject*, glm::vec3>> seen_, seenBefore_;
  std::string lastTarget_;
  std::string lastHero_;  // the hero's state at the last decision, for the report
};

}  // namespace kbtest
