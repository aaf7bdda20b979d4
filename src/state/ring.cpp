/*
 * Carries out what the rule functions decide when the hero reaches a checkpoint. checkNextState
 * gathers the kill counters and the named guards still standing, gets a verdict, then applies its
 * parts in a fixed order: sound and state, hero, next checkpoint, removal. A separate routine runs
 * the timed ending and writes the completed state itself.
 */
#include "state/ring.h"

#include <string>
#include <unordered_set>

#include "engine/anim/clip_player.h"
#include "engine/core/data_error.h"
#include "engine/physics/rigid_body.h"
#include "state/game_constants.h"
#include "state/hero_fields.h"
#include "state/ring_verdict.h"

namespace {
constexpr int kSuccessSound = 15;  // item pick-up
}

void Ring::describe(kb::TypeBuilder<Ring>& t) {
  t.field("nextRing", &Ring::nextRing)
      .field("totalEnemies", &Ring::totalEnemies)
      .field("guardsToKill", &Ring::guardsToKill);
}

void Ring::onCreate() {
  for (std::size_t i = 0; i < guardsToKill.size(); ++i) {
    const std::string where = "Ring on \"" + object().name() + "\": guardsToKill[" + std::to_string(i) + "]: ";
    const kb::SceneObject* g = guardsToKill[i];
    // Null is ruled out first, since the tag check and its message both read the object.
    if (!g) throw kb::DataError(where + "no object");
    if (!g->compareTag("Enemy")) throw kb::DataError(where + "\"" + g->name() + "\" is not a guard (tag Enemy)");
  }
}

int Ring::guardsStanding() const {
  // A guard removed from the level is freed with it: look for his address before touching him.
  std::unordered_set<const kb::SceneObject*> listed(guardsToKill.begin(), guardsToKill.end());
  int standing = 0;
  for (const auto& o : world().objects())
    if (listed.contains(o.get()) && !o->isDestroyed() && !declaredBool(*o, "isDied").value_or(false)) ++standing;
  return standing;
}

// A positive count is kept, so later calls only subtract: 5 guards with 2 dead leave 3. A count of
// 0 is looked up again at the next call.
int Ring::remainingGuards() {
  if (totalEnemies <= 0) totalEnemies = static_cast<int>(world().findAllWithTag("Enemy").size());
  return totalEnemies - GameConstants::EnemyDiedCounter;
}

void Ring::checkNextState(kb::Transform* player, const SoundSlotPlayer& pSoundManager) {
  if (GameConstants::currentGameState != GameState::GamePlay) return;
  const RingCounters counters{GameConstants::EnemyDiedCounter, GameConstants::EnemyDiedByArrowCounter,
                              GameConstants::EnemyDiedBySurrikenCounter, guardsStanding()};
  // Passed as a function, so the guards are counted only if the chosen rule asks.
  const auto remaining = [this] { return remainingGuards(); };
  // A challenge plays on a story level's layout but is judged by its own rule.
  const RingVerdict v = GameConstants::isDungeonModeActivated
                            ? judgeChallengeCheckpoint(remaining)
                            : judgeCheckpoint(GameConstants::currentLevel, nextRing != nullptr, counters, remaining);

  auto playSound = [&] {
    if (v.playSuccessSound && pSoundManager) pSoundManager(kSuccessSound);
  };
  // The sound plays on one side of the state change, never both, as the verdict's flag says.
  if (!v.stateBeforeSound) playSound();
  if (v.newState) GameConstants::currentGameState = *v.newState;
  if (v.stateBeforeSound) playSound();

  if (player) {
    if (v.releaseHero)
      if (auto* body = player->object().getComponent<kb::RigidBody>()) body->setKinematic(false);
    if (v.addShurikens != 0) addToHeroStock(player->object(), "maxSurrikenContains", v.addShurikens);
  }
  // nextRing is a member of this object, so it is opened before the object is destroyed.
  if (v.openNext && nextRing) nextRing->setActive(true);
  if (v.destroyRing) world().destroy(&object());
}

void Ring::setLevelCompleteState() { startRoutine(levelCompleteSequence()); }

kb::Routine Ring::levelCompleteSequence() {
  co_await kb::wait(2.0f);
  kb::Transform& t = transform();
  if (kb::Transform* c0 = t.child(0))
    if (auto* clips = c0->object().getComponent<kb::ClipPlayer>()) clips->setEnabled(false);
  if (kb::Transform* c2 = t.child(2)) c2->object().setActive(true);
  // This wait starts after the first one, so completion comes 15 s after the start.
  co_await kb::wait(13.0f);
  GameConstants::currentGameState = GameState::LevelCompleted;
}
