#pragma once
// For tests of what happens in play rather than of a level's start: puts a freshly built gameplay
// (or arena) scene where the player's way through its opening leaves it: the opening cut scene
// and the camera flight over, the controls shown, the level in the player's hands. The tests of
// the start itself play the opening through the input script instead.
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "state/game_constants.h"

namespace kbtest {

// The player's way through a level's opening, as the input script taps it: the cut scene skipped
// at 2.3 s, its objective closed at 2.8 s; play (no control reaches the hero before) is on from
// kPlayFrom. afterOpening(script) is that, then `script` with its times counted from kPlayFrom.
inline constexpr float kPlayFrom = 3.0f;
inline constexpr const char* kOpening = "2.3 tap SkipButton\n2.8 tap ObjectiveButton\n";
inline std::string afterOpening(const std::string& script) {
  std::istringstream lines(script);
  std::ostringstream out;
  out << kOpening;
  for (std::string line; std::getline(lines, line);) {
    std::size_t end = 0;
    const double t = std::stod(line, &end);
    out << t + kPlayFrom << line.substr(end) << "\n";
  }
  return out.str();
}

inline void skipOpening(kb::World& w) {
  if (kb::SceneObject* opening = w.find("CutScene")) opening->setActive(false);
  if (kb::SceneObject* flight = w.find("CutSceneCamera")) flight->setActive(false);
  if (kb::SceneObject* controls = w.find("HUD/Controls")) controls->setActive(true);
  GameConstants::isLevelOpening = false;
}

// An afterSceneLoad hook for runScenario: the gameplay and arena scenes come up in play, then
// `next` (a fixture's own set-up) runs.
inline std::function<void(kb::World&, const std::string&)> inPlay(
    std::function<void(kb::World&, const std::string&)> next = {}) {
  return [next](kb::World& w, const std::string& scene) {
    if (scene == "GamePlay" || scene == "Arena") skipOpening(w);
    if (next) next(w, scene);
  };
}

}  // namespace kbtest
