/*
 * Runs one endless routine, started in onStart, that turns a character towards the hero and then
 * cross-fades to a clip picked by spectatorClip from a fresh random draw.
 */
#include "npc/change_civillion_animations.h"

#include "engine/anim/clip_player.h"
#include "npc/civilian_rules.h"
#include "state/game_constants.h"

void ChangeCivillionAnimations::describe(kb::TypeBuilder<ChangeCivillionAnimations>& t) {
  t.field("pPlayer", &ChangeCivillionAnimations::pPlayer);
}

void ChangeCivillionAnimations::onStart() {
  ani_ = getComponent<kb::ClipPlayer>();
  startRoutine(cheer());
}

kb::Routine ChangeCivillionAnimations::cheer() {
  for (;;) {
    // The search is repeated each round until it succeeds, so a hero who appears late is still
    // faced.
    if (!pPlayer)
      if (kb::SceneObject* hero = world().find("Ninja")) pPlayer = &hero->transform();
    if (pPlayer) {
      glm::vec3 target = pPlayer->position();
      target.y = transform().position().y;
      if (glm::distance(target, transform().position()) > 1e-4f) transform().lookAt(target);
    }
    const int draw = world().random().range(0, 100000);
    const bool completed = GameConstants::currentGameState == GameState::LevelCompleted;
    if (ani_) ani_->crossFade(civilian_rules::spectatorClip(draw, completed));
    co_await delay;
  }
}
