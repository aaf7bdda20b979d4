/*
 * Plays the game through the input a person has: touches, drags on the pad, the stick and named
 * buttons. beginFrame lifts old fingers, releases buttons that are due, lets decide make a plan
 * when its pause is over, presses what was queued and then steers. Helpers such as walkTo, select
 * and press only record a waypoint or queue a button; steer and beginFrame carry it out. Timing
 * uses unscaled time, so the bot doesn't stall when game time is stopped.
 */
#include "support/bot_hands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen_locator.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
#include "engine/ui/button.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "support/level_bot_view.h"

namespace kbtest {

using namespace botview;

BotHands::~BotHands() {
  // The world may be destroyed before the bot. Comparing the pointer with the current world avoids
  // calling into one that is gone.
  if (world_ && kb::World::currentOrNull() == world_) world_->removeSystem(this);
}

void BotHands::install(kb::World& world) {
  world_ = &world;
  world.addSystem(this);
}

void BotHands::resetPlan() {
  moving_ = false;
  forward_ = 0.0f;
  aim_ = Aim::Walk;
  // A sidestep outlasts the plan that began it; cleared at each new plan, it would end before
  // getting the hero round the obstacle.
  if (now_ >= sideUntil_) side_ = 0.0f;
}

void BotHands::tap(kb::World& world, kb::Input& in, const std::string& name) {
  kb::ScreenLocator* locator = world.service<kb::ScreenLocator>();
  if (!locator || world.unscaledTime() < nextTap_) return;
  const kb::ScreenSpot spot = locator->locate(name);
  // Leaves before the pause is set, so a button that can't be located yet is tried again without
  // the half-second wait.
  if (!spot.centre) return;
  const int finger = nextFinger_++;
  in.touchBegin(finger, *spot.centre);
  // Kept with its position so that the next beginFrame can lift the finger where it went down,
  // which makes the touch a tap and not a drag.
  fingers_.emplace_back(finger, *spot.centre);
  nextTap_ = world.unscaledTime() + 0.5;
  ++taps_;
}

// True means that the bot has no business moving the hero now: a panel is up or the level is over.
// That holds even when tap did nothing because its pause was still running. The skip button is
// looked for first, whatever the game state says.
bool BotHands::handlePanels(kb::World& world, kb::Input& in) {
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
void BotHands::steer(kb::World& world, kb::Input& in) {
  HeroCtrl* hero = heroOf(world);
  HeroCamera* camera = world.findObjectOfType<HeroCamera>();
  if (!hero || !camera || !moving_) {
    // A virtual axis keeps its last value, so without these zeros the hero would walk on after the
    // plan has ended.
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
  // Also keeps the division below from a camera speed of zero.
  if (perUnit > 0.0f && degrees != 0.0f) {
    // Rounds to half units. At 2 degrees per unit, a turn of 3.3 degrees is 1.65 units, becomes
    // 1.5 and turns the view by 3; the rest is left to later frames.
    const float drag = std::round(degrees / perUnit * 2.0f) / 2.0f;  // a thumb moves in coarse steps
    in.addPadDrag({drag, 0.0f});
  }
  // Facing more than 45 degrees away, he goes at a fifth of the speed, so that he turns nearly on
  // the spot instead of running a wide arc.
  const float v = std::fabs(error) < 45.0f ? forward_ : forward_ * 0.2f;
  in.setVirtualAxis("Vertical", v, kb::InputSource::Script);
}

void BotHands::beginFrame(kb::World& world) {
  world_ = &world;
  kb::Input* in = world.service<kb::Input>();
  if (!in) return;
  for (const auto& [finger, at] : fingers_) in->touchEnd(finger, at);
  fingers_.clear();
  // Buttons go up once their hold is over (a plain press: the frame after it went down).
  const double now = world.unscaledTime();
  // Releases come before the new decision, so a button that is due and chosen again goes up first
  // and then down.
  std::erase_if(held_, [&](const std::pair<std::string, double>& b) {
    if (now < b.second) return false;
    in->setVirtualButton(b.first, false, kb::InputSource::Script);
    return true;
  });
  if (now >= nextDecision_) {
    // The plan's clock: it stands still between decisions, and the timers set in walkTo and press
    // count from it.
    now_ = now;
    presses_.clear();
    // decide returns how many seconds to wait until it is asked again.
    nextDecision_ = now + decide(world, *in);
    afterDecision(world);
    for (const auto& b : presses_) {
      in->setVirtualButton(b.first, true, kb::InputSource::Script);
      held_.push_back(b);
    }
  }
  // Runs on frames without a decision too, following the last waypoint, so the view turns smoothly
  // between plans.
  steer(world, *in);
}

void BotHands::walkTo(kb::World& world, const glm::vec3& at, const glm::vec3& goal) {
  // The goal itself is the fallback when there is no mesh or no corner lies far enough away.
  waypoint_ = goal;
  if (kb::NavSystem* nav = kb::NavSystem::of(world); nav && nav->mesh()) {
    const kb::NavPath path = nav->mesh()->findPath(at, goal);
    lastPath_ = path.status == kb::NavPathStatus::Complete  ? "complete"
                : path.status == kb::NavPathStatus::Partial ? "partial"
                                                            : "no way";
    for (const glm::vec3& c : path.corners) {
      char buf[48];
      std::snprintf(buf, sizeof buf, " (%.1f %.1f %.1f)", c.x, c.y, c.z);
      lastPath_ += buf;
    }
    for (const glm::vec3& c : path.corners)
      if (flatDistance(c, at) > 0.8f) {
        waypoint_ = c;
        break;
      }
  }
  moving_ = true;
  forward_ = 1.0f;
  // Pushing on without getting anywhere (a corner, a crate's edge): a player steps aside and on.
  const std::size_t n = trail_.size();
  // Stuck means less than 0.3 between the newest trail point and the one six before it. Asking for
  // more than six points keeps n - 7 from wrapping round, and the time check lets a running
  // sidestep finish first.
  if (now_ >= sideUntil_ && n > 6 && glm::length(trail_[n - 1] - trail_[n - 7]) < 0.3f) {
    // Sides alternate, so if stepping right didn't help, the next attempt goes left.
    side_ = (sidestepTurn_++ % 2 == 0) ? 1.0f : -1.0f;
    sideUntil_ = now_ + 0.75;
  }
}

void BotHands::select(HeroCtrl& hero, int wanted) {
  using Weapon = HeroCtrl::WeaponState;
  const auto w = static_cast<Weapon>(wanted);
  // An empty hand counts as done only once the hero is back in his base state, not while he is
  // still busy with something else.
  if (hero.weaponState == w && (w != Weapon::None || hero.baseState == HeroCtrl::BaseState::Base)) return;
  if (!hero.canDrawHolster || now_ < nextSelect_) return;
  // Only asks for a change through the button, as a player must. The pause of 1.3 seconds gives it
  // time to show in weaponState before another press.
  press("SelectWeapon", nextSelect_, 1.3);
}

// Queues the button for beginFrame and moves the caller's own timer on. With the clock at 10, a
// pause of 1.3 and a hold of 0.5, the button is due up at 10.5 and `next` becomes 11.3. The timer
// isn't checked here, so callers must do that first.
void BotHands::press(const char* button, double& next, double pause, double hold) {
  presses_.emplace_back(button, now_ + hold);
  next = now_ + pause;
}

}  // namespace kbtest
