/*
 * Runs the newcomer's decisions one plan behind: each look yields a plan that is stored, while the
 * one stored at the previous look goes into the fields the hands work from. The rest bends an aim
 * by the current error, writes the decision log and sums up the run. Reaction times come from a
 * generator seeded once, so their draws depend on the seed and on how many were made before.
 */
#include "support/person_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "support/level_bot_view.h"

namespace kbtest {

using namespace botview;

PersonBot::PersonBot(std::uint64_t seed, std::string logPath) : rng_(seed * 7919 + 17), logPath_(std::move(logPath)) {}

PersonBot::~PersonBot() {
  if (log_) std::fclose(log_);
}

// A plan is carried out one reaction time after the look it was made from: the plan made at the
// last decision goes to the hands now, and the look taken now makes the next.
double PersonBot::decide(kb::World& world, kb::Input& in) {
  std::uniform_real_distribution<double> reaction(kReactionMin, kReactionMax);
  const double next = reaction(rng_);
  // Taken out before pending_ is overwritten below. At the first decision it is a default Plan,
  // not moving and with no presses, so the hands rest until the second.
  Plan previous = std::move(pending_);
  presses_.clear();
  resetPlan();
  doing_.clear();
  think(world, in);
  // doing_ is not put back with the other fields, so the log and report() name the newest plan,
  // one decision before it is carried out.
  pending_ = {waypoint_, moving_, aim_, forward_, side_, presses_, doing_};
  logLine(world, doing_);
  waypoint_ = previous.waypoint;
  moving_ = previous.moving;
  aim_ = previous.aim;
  forward_ = previous.forward;
  side_ = previous.side;
  presses_ = std::move(previous.presses);
  return next;
}

// Turns the aim about the vertical through `from`, keeping distance and height: with an error of
// 2.5 degrees, a target 10 m along +z shifts about 0.44 m towards +x.
glm::vec3 PersonBot::aimed(const glm::vec3& from, const glm::vec3& to) {
  const float a = glm::radians(aimError_);
  const glm::vec3 d = to - from;
  return from + glm::vec3(d.x * std::cos(a) + d.z * std::sin(a), d.y, -d.x * std::sin(a) + d.z * std::cos(a));
}

void PersonBot::logLine(kb::World& world, const std::string& what) {
  if (logPath_.empty()) return;
  if (!log_) log_ = std::fopen(logPath_.c_str(), "w");
  if (!log_) return;
  // The same doing again (waiting out the opening, the level over) is written every 2 s.
  if (what == lastLogged_ && now_ - lastLogAt_ < 2.0) return;
  lastLogged_ = what;
  lastLogAt_ = now_;
  const HeroCtrl* hero = heroOf(world);
  const glm::vec3 at = hero ? hero->object().transform().position() : glm::vec3(0.0f);
  int onScreen = 0, onMap = 0, fallen = 0;
  for (const SeenGuard& g : eyes_.guards()) {
    onScreen += g.onScreen;
    // A guard both in view and on the minimap counts as seen only, so the two totals never
    // overlap.
    onMap += g.onMap && !g.onScreen;
    fallen += g.fallen;
  }
  std::string progress;
  if (auto p = eyes_.progress()) progress = " progress " + std::to_string(p->first) + "/" + std::to_string(p->second);
  std::fprintf(
      log_,
      "%7.2f %-10s hero (%.1f %.1f %.1f) hp %.2f a%d s%d w%d | sees %d, map %d, fallen %d, gates %zu%s | %s%s%s\n",
      now_, std::string(gameStateName(GameConstants::currentGameState)).c_str(), at.x, at.y, at.z, eyes_.health(),
      eyes_.arrows(), eyes_.shurikens(), hero ? static_cast<int>(hero->weaponState) : -1, onScreen, onMap, fallen,
      eyes_.gates().size(), progress.c_str(), what.c_str(),
      eyes_.message().empty() ? "" : " | message: ", eyes_.message().c_str());
}

std::string PersonBot::report() const {
  std::string s = "person bot: " + std::to_string(strikes_) + " strikes, " + std::to_string(shots_) + " shots, " +
                  std::to_string(throws_) + " throws, " + std::to_string(taps()) + " taps, " +
                  std::to_string(eyes_.guards().size()) + " guards seen, last: " + doing_;
  if (!logPath_.empty()) s += "; log " + logPath_;
  return s;
}

}  // namespace kbtest
