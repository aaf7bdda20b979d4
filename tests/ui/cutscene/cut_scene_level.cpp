/*
 * Drives the gameplay scene frame by frame for cut-scene tests and records the sounds and log
 * lines it produces. Setup hooks up both recorders, then loads level 0; each load empties the
 * records and restarts the clock that sound times and script times are measured from. Tests then
 * queue taps, step frames and query the records.
 */
#include "ui/cutscene/cut_scene_level.h"

#include <cmath>
#include <sstream>

#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "state/game_constants.h"
#include "ui/cutscene/cut_scene_controller.h"
#include "ui/cutscene/cut_scene_text.h"
#include "ui/hud/hud.h"

namespace kbtest {

void CutSceneLevel::SetUp() {
  LevelWorld::SetUp();
  kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& fields) {
    if (ev != "sound") return;
    SoundAt s{now(), "", -1};
    for (const kb::TraceField& f : fields) {
      if (f.key == "kind") s.kind = std::get<std::string>(f.value);
      if (f.key == "slot") s.slot = std::get<int>(f.value);
    }
    heard.push_back(s);
  });
  logSink_ = kb::Log::instance().addSink([this](const std::string& line) { log.push_back(line); });
  load(0);
}

void CutSceneLevel::TearDown() {
  // The script player holds a reference to the world's input, so it goes before the base class
  // tears down.
  script_.reset();
  kb::Trace::setSink({});
  kb::Log::instance().removeSink(logSink_);
  LevelWorld::TearDown();
}

void CutSceneLevel::load(int level) {
  // Both pointers are null on the first load, when there is no scene to unload yet.
  if (controller || sequence) w.unloadScene();
  GameConstants::currentLevel = level;
  heard.clear();
  log.clear();
  // Taken before the scene loads, so sounds made while loading are already timed from this load.
  loadedAt_ = w.time();
  w.scenes().loadNow("GamePlay");
  for (kb::SceneObject* guard : w.findAllWithTag("Enemy")) guard->setActive(false);
  controller = w.findObjectOfType<CutSceneController>();
  sequence = w.findObjectOfType<CutSceneText>();
  hud = w.findObjectOfType<HUD>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(sequence, nullptr);
  ASSERT_NE(hud, nullptr);
}

void CutSceneLevel::run(float seconds) {
  // Rounds to whole frames: 0.05 s gives 3, and a negative time runs none.
  const int n = static_cast<int>(std::lround(seconds / kStep));
  for (int i = 0; i < n; ++i) w.frame(kStep);
}

void CutSceneLevel::play(const std::string& script) {
  script_ =
      std::make_unique<kb::InputScriptPlayer>(kb::InputScript::parse(script, "test script"), *w.service<kb::Input>());
  script_->install(w);
}

double CutSceneLevel::now() const { return w.time() - loadedAt_; }

std::vector<SoundAt> CutSceneLevel::sounds(const std::string& kind, int slot) const {
  std::vector<SoundAt> out;
  for (const SoundAt& s : heard)
    if (s.kind == kind && s.slot == slot) out.push_back(s);
  return out;
}

void CutSceneLevel::playFromLoad(const std::string& script) {
  std::istringstream lines(script);
  std::ostringstream out;
  // The unscaled time at the load, provided both clocks have advanced equally since. At unscaled
  // 12 with now() at 2, base is 10, and "2.5 tap SkipButton" becomes "12.5 tap SkipButton".
  const double base = w.unscaledTime() - now();
  for (std::string line; std::getline(lines, line);) {
    std::size_t end = 0;
    const double t = std::stod(line, &end);
    out << base + t << line.substr(end) << "\n";
  }
  play(out.str());
}

bool CutSceneLevel::logged(const std::string& line) const {
  for (const std::string& l : log)
    if (l == line) return true;
  return false;
}

bool CutSceneLevel::active(const std::string& path) const {
  const kb::SceneObject* o = w.find(path);
  // A path that finds nothing counts as inactive.
  return o && o->activeInHierarchy();
}

}  // namespace kbtest
