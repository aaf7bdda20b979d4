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
      g.clearWay = true;  // the key's guards and the exit's stand between the hero and the checkpoints
      break;
    case 8:
      g.clearWay = true;  // the captains on the wall walk take arrows; reaching the King's door completes
      break;
    default:  // 0: reaching the checkpoint completes
      break;
  }
  g.useBow = g.arrowKills > 0;
  g.useShurikens = g.shurikenKills > 0;
  g.kills = std::max(g.kills, g.arrowKills);  // an arrow strike fells; a shuriken strike need not
  return g;
}

LevelBot::~LevelBot() {
  if (world_ && kb::World::currentOrNull() == world_) world_->removeSystem(this);
}

void LevelBot::install(kb::World& world) {
  world_ = &world;
  world.addSystem(this);
}

bool LevelBot::wantsArrowKills() const { return GameConstants::EnemyDiedByArrowCounter < goal_.arrowKills; }
bool LevelBot::wantsShurikenKills() const { return GameConstants::EnemyDiedBySurrikenCounter < goal_.shurikenKills; }
bool LevelBot::wantsKills(kb::World& world) const {
  if (goal_.allGuards) return livingGuard(world) != nullptr;
  return GameConstants::EnemyDiedCounter < goal_.kills || wantsArrowKills() || wantsShurikenKills();
}

void LevelBot::tap(kb::World& world, kb::Input& in, const std::string& name) {
  kb::ScreenLocator* locator = world.service<kb::ScreenLocator>();
  if (!locator || world.unscaledTime() < nextTap_) return;
  const kb::ScreenSpot spot = locator->locate(name);
  if (!spot.centre) return;
  const int finger = nextFinger_++;
  in.touchBegin(finger, *spot.centre);
  fingers_.emplace_back(finger, *spot.centre);
  nextTap_ = world.unscaledTime() + 0.5;
  ++taps_;
}

// The panels a player answers: skip the cut scene, close the objective, resume a pause. True while
// one is in the way of play.
bool LevelBot::handlePanels(kb::World& world, kb::Input& in) {
  if (kb::SceneObject* skip = world.find("SkipButton"); skip && skip->activeInHierarchy()) {
    tap(world, in, "SkipButton");
    return true;
  }
  switch (GameConstants::currentGameState) {
    case GameState::GamePlay:
      return false;
    case GameState::LevelObjective:
      for (kb::Button* b : world.findObjectsOfType<kb::Button>())
        if (b->onClick == "HUD.HideLevelObjective" && b->object().activeInHierarchy()) {
          tap(world, in, b->object().name());
          break;
        }
      return true;
    case GameState::LevelPaused:
      tap(world, in, "ResumeButton");
      return true;
    default:
      return true;  // the level is over
  }
}

// Every frame: the thumb on the pad turns the view towards the waypoint, the stick pushes on.
void LevelBot::steer(kb::World& world, kb::Input& in) {
  HeroCtrl* hero = heroOf(world);
  HeroCamera* camera = world.findObjectOfType<HeroCamera>();
  if (!hero || !camera || !moving_) {
    in.setVirtualAxis("Vertical", 0.0f, kb::InputSource::Script);
    in.setVirtualAxis("Horizontal", 0.0f, kb::InputSource::Script);
    return;
  }
  in.setVirtualAxis("Horizontal", side_, kb::InputSource::Script);
  // The view the player looks through: the hero camera's, else the main camera's object.
  const kb::SceneObject* mainCamera = world.find("MainCamera");
  const kb::Transform* view = camera->cam ? camera->cam : mainCamera ? &mainCamera->transform() : nullptr;
  const glm::vec3 look = view ? view->forward() : hero->object().transform().forward();
  const float viewYaw = glm::degrees(std::atan2(look.x, look.z));
  const float error = wrap(yawTo(hero->object().transform().position(), waypoint_) - viewYaw);
  // Walking, a thumb leaves a few degrees alone and swipes; aiming, it nudges.
  const float deadband = aim_ == Aim::Fine ? kAimDeadband : kThumbDeadband;
  const float maxTurn = aim_ == Aim::Fine ? kAimMaxTurn : kMaxTurn;
  float degrees = 0.0f;
  if (std::fabs(error) > deadband) degrees = std::clamp(error, -maxTurn, maxTurn);
  const float perUnit = camera->xSpeed * 0.02f;
  if (perUnit > 0.0f && degrees != 0.0f) {
    const float drag = std::round(degrees / perUnit * 2.0f) / 2.0f;  // a thumb moves in coarse steps
    in.addPadDrag({drag, 0.0f});
  }
  const float v = std::fabs(error) < 45.0f ? forward_ : forward_ * 0.2f;
  in.setVirtualAxis("Vertical", v, kb::InputSource::Script);
}

void LevelBot::beginFrame(kb::World& world) {
  world_ = &world;
  kb::Input* in = world.service<kb::Input>();
  if (!in) return;
  for (const auto& [finger, at] : fingers_) in->touchEnd(finger, at);
  fingers_.clear();
  // Buttons go up once their hold is over (a plain press: the frame after it went down).
  const double now = world.unscaledTime();
  std::erase_if(held_, [&](const std::pair<std::string, double>& b) {
    if (now < b.second) return false;
    in->setVirtualButton(b.first, false, kb::InputSource::Script);
    return true;
  });
  if (now >= nextDecision_) {
    nextDecision_ = now + kReaction;
    presses_.clear();
    decide(world, *in);
    if (HeroCtrl* hero = heroOf(world)) logDecision(world, *hero);
    for (const auto& b : presses_) {
      in->setVirtualButton(b.first, true, kb::InputSource::Script);
      held_.push_back(b);
    }
  }
  steer(world, *in);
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
