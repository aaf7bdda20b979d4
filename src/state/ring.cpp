/*
 * Turns a verdict into effects: checkNextState gathers the kill counters, has a rule pick a
 * RingVerdict and applies its fields in a fixed order, ending with the ring's own destruction. The
 * timed ending sequence is a separate path that writes the completed state without asking for a
 * verdict.
 */
#include "state/ring.h"

#include "engine/anim/clip_player.h"
#include "engine/physics/rigid_body.h"
#include "state/game_constants.h"
#include "state/hero_fields.h"
#include "state/ring_verdict.h"

namespace {
constexpr int kSuccessSound = 15;  // item pick-up
}

void Ring::describe(kb::TypeBuilder<Ring>& t) {
  t.field("nextRing", &Ring::nextRing).field("totalEnemies", &Ring::totalEnemies);
}

// A total above 0 is kept for later calls; with 6 guards counted and 4 killed the result is 2. If
// the count finds no guard, the next call counts again.
int Ring::remainingGuards() {
  if (totalEnemies <= 0) totalEnemies = static_cast<int>(world().findAllWithTag("Enemy").size());
  return totalEnemies - GameConstants::EnemyDiedCounter;
}

void Ring::checkNextState(kb::Transform* player, const SoundSlotPlayer& pSoundManager) {
  if (GameConstants::currentGameState != GameState::GamePlay) return;
  const RingCounters counters{GameConstants::EnemyDiedCounter, GameConstants::EnemyDiedByArrowCounter,
                              GameConstants::EnemyDiedBySurrikenCounter};
  const auto remaining = [this] { return remainingGuards(); };
  // A challenge plays on a story level's layout but is judged by its own rule.
  const RingVerdict v = GameConstants::isDungeonModeActivated
                            ? judgeChallengeCheckpoint(remaining)
                            : judgeCheckpoint(GameConstants::currentLevel, nextRing != nullptr, counters, remaining);

  auto playSound = [&] {
    if (v.playSuccessSound && pSoundManager) pSoundManager(kSuccessSound);
  };
  // Just one of the two playSound calls runs, before or after the state write.
  if (!v.stateBeforeSound) playSound();
  if (v.newState) GameConstants::currentGameState = *v.newState;
  if (v.stateBeforeSound) playSound();

  // Without a player the hero's effects are skipped, but the next ring still opens and this one
  // still goes.
  if (player) {
    if (v.releaseHero)
      if (auto* body = player->object().getComponent<kb::RigidBody>()) body->setKinematic(false);
    if (v.addShurikens != 0) addToHeroStock(player->object(), "maxSurrikenContains", v.addShurikens);
  }
  if (v.openNext && nextRing) nextRing->setActive(true);
  // Comes last because the steps above still read nextRing from this object.
  if (v.destroyRing) world().destroy(&object());
}

void Ring::setLevelCompleteState() { startRoutine(levelCompleteSequence()); }

// The level completes 15 s after the start (2 + 13). A missing child or clip player skips its own
// step without stopping the sequence.
kb::Routine Ring::levelCompleteSequence() {
  co_await kb::wait(2.0f);
  kb::Transform& t = transform();
  if (kb::Transform* c0 = t.child(0))
    if (auto* clips = c0->object().getComponent<kb::ClipPlayer>()) clips->setEnabled(false);
  if (kb::Transform* c2 = t.child(2)) c2->object().setActive(true);
  co_await kb::wait(13.0f);
  GameConstants::currentGameState = GameState::LevelCompleted;
}
