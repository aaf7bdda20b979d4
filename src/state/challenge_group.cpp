/*
 * Wakes the objects of one bonus challenge and tells the checkpoint how many guards belong to it.
 * onCreate checks all three lists whatever the mode; onStart acts only in challenge mode, where
 * listFor picks the list and countGuards walks the level. Waking must come before counting,
 * because the count depends on which objects are active.
 */
#include "state/challenge_group.h"

#include <algorithm>
#include <string>

#include "engine/core/data_error.h"
#include "state/game_constants.h"
#include "state/ring.h"

namespace {
constexpr const char* kListNames[] = {"dungeonLevel0", "dungeonLevel1", "dungeonLevel2"};

// The walk starts at the object itself, so a guard named directly in a list counts as below
// itself.
bool isBelow(const kb::SceneObject& o, const kb::SceneObject& ancestor) {
  for (const kb::SceneObject* at = &o; at; at = at->parent())
    if (at == &ancestor) return true;
  return false;
}

// Collects parents before children. A destroyed object cuts off its whole subtree, but activity is
// not tested here, since waiting guards must be found too.
void collectGuards(kb::SceneObject& o, std::vector<kb::SceneObject*>& out) {
  if (o.isDestroyed()) return;
  if (o.compareTag("Enemy")) out.push_back(&o);
  for (kb::Transform* c : o.transform().children()) collectGuards(c->object(), out);
}
}  // namespace

void ChallengeGroup::describe(kb::TypeBuilder<ChallengeGroup>& t) {
  t.field("dungeonLevel0", &ChallengeGroup::dungeonLevel0)
      .field("dungeonLevel1", &ChallengeGroup::dungeonLevel1)
      .field("dungeonLevel2", &ChallengeGroup::dungeonLevel2)
      .field("checkpoint", &ChallengeGroup::checkpoint);
}

const std::vector<kb::SceneObject*>& ChallengeGroup::listFor(int n) const {
  // Clamping sends -1 to list 0 and 7 to list 2, so the default case only ever serves 2.
  switch (std::clamp(n, 0, 2)) {
    case 0:
      return dungeonLevel0;
    case 1:
      return dungeonLevel1;
    default:
      return dungeonLevel2;
  }
}

void ChallengeGroup::onCreate() {
  const std::string where = "ChallengeGroup on \"" + object().name() + "\": ";
  if (!checkpoint) throw kb::DataError(where + "checkpoint: no Ring to judge the challenge");
  for (int n = 0; n < 3; ++n) {
    const auto& list = listFor(n);
    if (list.empty()) throw kb::DataError(where + kListNames[n] + ": wakes nothing");
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!list[i]) throw kb::DataError(where + kListNames[n] + "[" + std::to_string(i) + "]: no object");
  }
}

void ChallengeGroup::onStart() {
  // In a story level the checkpoint keeps its own totalEnemies and challengeGuards_ stays 0.
  if (!GameConstants::isDungeonModeActivated) return;
  for (kb::SceneObject* o : listFor(GameConstants::currentDungeonLevel))
    if (o && !o->isDestroyed()) o->setActive(true);
  challengeGuards_ = countGuards();
  if (checkpoint && !checkpoint->isDestroyed()) checkpoint->totalEnemies = challengeGuards_;
  kb::Log::write("Challenge:" + std::to_string(challengeGuards_));
}

// Every guard of the level now in play, and every guard waiting below a woken object (a wave's
// guards stay inactive until their wave). Guards of the other challenges' lists stay out.
int ChallengeGroup::countGuards() const {
  // The count covers the tree this group stands in, up to its topmost parent; guards under a
  // different root are not seen.
  kb::SceneObject* root = &object();
  while (root->parent()) root = root->parent();
  std::vector<kb::SceneObject*> guards;
  collectGuards(*root, guards);
  const auto& woken = listFor(GameConstants::currentDungeonLevel);
  int n = 0;
  for (kb::SceneObject* g : guards) {
    // Two active guards plus a woken wave controller with three inactive guards below it give 2 +
    // 3 = 5. The woken object must itself be active in the hierarchy, so one left under an
    // inactive parent adds no waiting guards. A guard below two woken objects still adds only one.
    const bool waiting = std::any_of(
        woken.begin(), woken.end(), [&](kb::SceneObject* w) { return w && w->activeInHierarchy() && isBelow(*g, *w); });
    if (g->activeInHierarchy() || waiting) ++n;
  }
  return n;
}
