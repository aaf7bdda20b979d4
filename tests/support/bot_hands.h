#pragma once
// BotHands: a player's hands on the controls, shared by the bots that play levels. It owns what
// reaches the game: the movement stick and the camera pad (the same Input calls as the input
// script's `axis` and `pad` lines), the named buttons (`press`), and taps of the interface's
// buttons through the pointer path. A bot derived from it decides, at intervals of its choosing,
// where to go (`waypoint_`, `moving_`, `forward_`) and which buttons to press; every frame the
// hands turn the view towards the waypoint like a thumb on the pad and push the stick.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"

namespace kb {
class Input;
class World;
}  // namespace kb
class HeroCtrl;

namespace kbtest {

class BotHands : public kb::FrameSystem {
 public:
  static constexpr int kOrder = -1020;  // before the script player and Input: it feeds them

  BotHands() : FrameSystem(kOrder) {}
  ~BotHands() override;
  void install(kb::World& world);
  void beginFrame(kb::World& world) override;

  int taps() const { return taps_; }
  // Where the hero stood at each decision, for a report of where a bot got stuck.
  const std::vector<glm::vec3>& trail() const { return trail_; }

 protected:
  enum class Aim { Walk, Fine };
  // One decision: set the plan (waypoint, stick, aim) and queue presses. Returns the seconds until
  // the next decision.
  virtual double decide(kb::World& world, kb::Input& in) = 0;
  virtual void afterDecision(kb::World&) {}

  // Skip the cut scene, close the objective, resume a pause: true while a panel is in the way.
  bool handlePanels(kb::World& world, kb::Input& in);
  void tap(kb::World& world, kb::Input& in, const std::string& name);
  // Along the navigation mesh: aims at the first corner that is not underfoot; sidesteps when the
  // hero has pushed on without getting anywhere.
  void walkTo(kb::World& world, const glm::vec3& at, const glm::vec3& goal);
  // The weapon button cycles the weapons: pressed until the wanted one is in hand.
  void select(HeroCtrl& hero, int wantedWeapon);
  // Presses a named button now, held for `hold` seconds (one frame when 0); `next` := now + pause.
  void press(const char* button, double& next, double pause, double hold = 0.0);
  // The plan is reset at the start of each decision.
  void resetPlan();

  kb::World* world_ = nullptr;
  double now_ = 0.0;
  glm::vec3 waypoint_{0.0f};
  bool moving_ = false;
  Aim aim_ = Aim::Walk;
  float forward_ = 0.0f;
  float side_ = 0.0f;  // a sidestep while working free of a corner
  double sideUntil_ = 0.0;
  int sidestepTurn_ = 0;
  double nextTap_ = 0.0, nextSelect_ = 0.0;
  int taps_ = 0;
  std::vector<glm::vec3> trail_;
  std::string lastPath_;                                 // the last way planned, for the report
  std::vector<std::pair<std::string, double>> presses_;  // named buttons pressed, held until then

 private:
  void steer(kb::World& world, kb::Input& in);

  double nextDecision_ = 0.0;
  std::vector<std::pair<std::string, double>> held_;
  std::vector<std::pair<int, glm::vec2>> fingers_;  // tap fingers to lift this frame, where they went down
  int nextFinger_ = 2000;
};

}  // namespace kbtest
