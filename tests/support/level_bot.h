#pragma once
// LevelBot: plays a level as a careful player would, only through the player's controls: the
// movement stick and the camera pad (the same Input calls as the input script's `axis` and `pad`
// lines), the named buttons (`press`), and taps of the interface's buttons through the pointer path.
// It sees the world as a player does on screen: where the hero, the guards, the pick-ups and the
// checkpoints are, which panel is open, the hero's weapon and ammunition. It never moves anything
// itself and never calls a game operation.
//
// It decides four times a second (a human's reaction time) and steers the camera like a thumb on
// the pad: a turn of a few degrees is left alone, and the drag comes in coarse steps. Each decision
// picks a target: the nearest guard while the level's rule still wants kills, else the nearest
// open checkpoint; the way there follows the navigation mesh. Near a guard it draws the sword and
// strikes; with the bow wanted and arrows left it stops at range, aims and shoots.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"

namespace kb {
class Input;
class SceneObject;
class World;
}  // namespace kb
class HeroCtrl;

namespace kbtest {

class LevelBot : public kb::FrameSystem {
 public:
  struct Goal {
    int kills = 0;        // guards the level's rule wants dead before its checkpoint
    int arrowKills = 0;   // of them, by arrow
    bool useBow = false;  // shoot where the bow reaches
  };
  static constexpr int kOrder = -1020;  // before the script player and Input: it feeds them
  static constexpr float kReaction = 0.25f;

  explicit LevelBot(Goal goal) : FrameSystem(kOrder), goal_(goal) {}
  ~LevelBot() override;
  void install(kb::World& world);

  void beginFrame(kb::World& world) override;

  // What it did, for the test's report.
  int taps() const { return taps_; }
  int strikes() const { return strikes_; }
  int shots() const { return shots_; }
  const std::string& lastTarget() const { return lastTarget_; }
  // Where the hero stood at each decision, for a report of where the bot got stuck.
  const std::vector<glm::vec3>& trail() const { return trail_; }
  std::string report() const;

 private:
  void decide(kb::World& world, kb::Input& in);
  bool handlePanels(kb::World& world, kb::Input& in);
  void tap(kb::World& world, kb::Input& in, const std::string& name);
  void steer(kb::World& world, kb::Input& in);
  kb::SceneObject* nearestGuard(kb::World& world, const glm::vec3& from) const;
  kb::SceneObject* nearestCheckpoint(kb::World& world, const glm::vec3& from) const;
  bool wantsKills() const;

  Goal goal_;
  kb::World* world_ = nullptr;
  double nextDecision_ = 0.0;
  // The plan of the last decision, followed until the next.
  glm::vec3 waypoint_{0.0f};
  bool moving_ = false;
  float forward_ = 0.0f;
  float side_ = 0.0f;  // a sidestep while working free of a corner
  double sideUntil_ = 0.0;
  int sidestepTurn_ = 0;
  float wantedPitch_ = 10.0f;
  bool aimPitch_ = false;
  std::vector<std::string> presses_;                // named buttons to press this frame
  std::vector<std::pair<int, glm::vec2>> fingers_;  // tap fingers to lift this frame, where they went down
  int nextFinger_ = 2000;
  double nextStrike_ = 0.0, nextShot_ = 0.0, nextSelect_ = 0.0, nextTap_ = 0.0;
  int taps_ = 0, strikes_ = 0, shots_ = 0;
  std::string lastTarget_;
  std::vector<glm::vec3> trail_;
  std::string lastPath_;  // the last way planned, for the report
  std::string lastHero_;  // the hero's state at the last decision, for the report
};

}  // namespace kbtest
