/*
 * Runs a real game world in fixed steps of a sixtieth of a second and feeds it scripted input.
 * SetUp resets the global game state, installs the engine and loads level 0; load finds the hero
 * whose pointers the other methods use unchecked, so it must have succeeded first. The place, aim
 * and stick methods set things up, and frames, run and runUntil let the game act on them.
 */
#include "support/arena_play.h"

#include <cmath>

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_wave_controller.h"
#include "state/game_constants.h"
#include "support/in_play.h"

namespace kbtest {

void ArenaPlay::SetUpTestSuite() { app::registerAllTypes(); }

void ArenaPlay::SetUp() {
  // GameConstants outlives a test, so the level and counters of the previous one would carry over.
  GameConstants::resetToInitialValues();
  app::EngineSetup setup;
  setup.dataDir = KB_SOURCE_DIR "/data";
  app::installEngine(w, setup);
  input = w.service<kb::Input>();
  ASSERT_NE(input, nullptr);
  load(0);
}

void ArenaPlay::TearDown() {
  w.unloadScene();
  kb::uninstallAnimation(w);
}

void ArenaPlay::load(int level, bool keepGuards) {
  // A hero pointer doubles as the sign that a scene is loaded; it is still null on the first call
  // from SetUp.
  if (heroObj) w.unloadScene();
  // Must come before loadNow, because the scene is built for the current level.
  GameConstants::currentLevel = level;
  w.scenes().loadNow(scene);
  GameConstants::currentGameState = GameState::GamePlay;  // as after the objective panel
  // The level is in play: its opening (cut scene, then the objective panel, which stops the hero)
  // is over, and so is the camera flight that hands play over.
  skipOpening(w);
  heroObj = w.find("Ninja");
  ASSERT_NE(heroObj, nullptr);
  hero = heroObj->getComponent<HeroCtrl>();
  ASSERT_NE(hero, nullptr);
  if (!keepGuards) {
    for (kb::SceneObject* guard : w.findAllWithTag("Enemy")) guard->setActive(false);
    // Guards still waiting in a wave would come out later, awake: their controllers sleep too.
    for (EnemyWaveController* waves : w.findObjectsOfType<EnemyWaveController>()) waves->object().setActive(false);
  }
  frames(2);  // the hero's set-up and the first grounded ray
}

void ArenaPlay::place(const glm::vec3& position, float yawDegrees) {
  const glm::quat facing = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  // Body and transform get the same pose, so that neither drags the hero back to where he was.
  // Zero velocity keeps an earlier fall or run from carrying on at the new spot.
  if (auto* body = heroObj->getComponent<kb::RigidBody>()) {
    body->setPosition(position);
    body->setRotation(facing);
    body->setVelocity(glm::vec3(0.0f));
  }
  heroObj->transform().setPosition(position);
  heroObj->transform().setRotation(facing);
  aim(yawDegrees, 0.0f);
  frames(1);
}

void ArenaPlay::aim(float yawDegrees, float pitchDegrees) {
  if (auto* camera = heroObj->getComponent<HeroCamera>()) {
    camera->xAngl = yawDegrees;
    camera->yAngl = pitchDegrees;
  }
}

void ArenaPlay::stick(float h, float v) {
  input->setVirtualAxis("Horizontal", h, kb::InputSource::Script);
  input->setVirtualAxis("Vertical", v, kb::InputSource::Script);
}

void ArenaPlay::press(const char* button) {
  input->setVirtualButton(button, true, kb::InputSource::Script);
  frames(1);
  // The release is set after the frame has run, so the game sees it on the next one.
  input->setVirtualButton(button, false, kb::InputSource::Script);
}

void ArenaPlay::hold(const char* button, bool held) { input->setVirtualButton(button, held, kb::InputSource::Script); }

void ArenaPlay::frames(int n) {
  for (int i = 0; i < n; ++i) w.frame(kStep);
}

// Rounded, not cut off: 2 seconds should be 120 frames, and a quotient a hair below that would
// lose one.
void ArenaPlay::run(float seconds) { frames(static_cast<int>(std::lround(seconds / kStep))); }

// Asks before each frame, so a condition that already holds costs no time, and once more after the
// last frame. A limit of 1 second means up to 60 frames and 61 checks.
bool ArenaPlay::runUntil(const std::function<bool()>& done, float maxSeconds) {
  const int limit = static_cast<int>(std::lround(maxSeconds / kStep));
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    w.frame(kStep);
  }
  return done();
}

kb::SceneObject& ArenaPlay::object(const std::string& path) {
  kb::SceneObject* o = w.find(path);
  if (!o) {
    ADD_FAILURE() << "no object " << path;
    static kb::SceneObject* none = nullptr;
    return *none;
  }
  return *o;
}

glm::vec3 ArenaPlay::heroPosition() const { return heroObj->transform().position(); }

}  // namespace kbtest
