/*
 * Moves the priest in `update` until he is close to his target, then hands over to a timed routine
 * for the effects. Two flags make the background switch and the stop happen once each, and both
 * are registered fields, so a scene can preset them.
 */
#include "ui/priest_menu_controller.h"

#include <glm/glm.hpp>

#include "engine/anim/clip_player.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "ui/main_menus.h"

void PriestMenuController::describe(kb::TypeBuilder<PriestMenuController>& t) {
  t.field("target", &PriestMenuController::target)
      .field("speed", &PriestMenuController::speed)
      .field("mMainMenu", &PriestMenuController::mMainMenu)
      .field("animations", &PriestMenuController::animations)
      .field("isStopWalking", &PriestMenuController::isStopWalking)
      .field("isBGVisible", &PriestMenuController::isBGVisible);
}

void PriestMenuController::onCreate() { mAnimat = getComponent<kb::ClipPlayer>(); }

void PriestMenuController::switchBackground() {
  if (!mMainMenu) return;
  kb::Transform& menu = mMainMenu->object().transform();
  // Child 8 is the ninth child, so at least nine are needed; a smaller menu is left as it is.
  if (menu.childCount() <= 8) return;
  kb::Transform* backgrounds = menu.child(8);
  if (backgrounds->childCount() < 2) return;
  backgrounds->child(0)->object().setActive(false);
  backgrounds->child(1)->object().setActive(true);
}

void PriestMenuController::update() {
  if (!target) return;
  kb::Transform& me = transform();
  const glm::vec3 goal = target->transform().position();
  const float distance = glm::length(goal - me.position());
  if (distance > 1.0f && !isStopWalking) {
    const float step = speed * world().deltaTime();
    // With 5 units to go, speed 1 and a 0.02 s frame he moves 0.02 units. A step that would reach
    // or pass the goal lands on it. Dividing by `distance` is possible because it exceeds 1 here.
    me.setPosition(step >= distance ? goal : me.position() + (goal - me.position()) / distance * step);
    // Measured again after the move, so a step that ends within 1 unit still switches the
    // background in this frame.
    if (glm::length(goal - me.position()) < 1.25f && !isBGVisible) {
      isBGVisible = true;
      switchBackground();
    }
  } else if (mAnimat && mAnimat->isPlaying("walking") && !isStopWalking) {
    isStopWalking = true;
    mAnimat->crossFade("dua");
    startRoutine(StartDuaAnimations());
  }
}

kb::Routine PriestMenuController::StartDuaAnimations() {
  co_await kb::wait(3.0f);
  if (!animations.empty() && animations[0]) animations[0]->setActive(true);
  co_await kb::wait(2.0f);
  if (animations.size() > 1 && animations[1]) animations[1]->setActive(true);
  co_await kb::wait(2.0f);
}
