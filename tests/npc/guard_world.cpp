/*
 * Gives each guard test a fresh start: SetUp resets the shared game state and builds the clips,
 * which addClips then lends to a guard's player. It must run before addClips, which would
 * otherwise find no clips to add.
 */
#include "guard_world.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/core.h"
#include "npc/npc.h"
#include "state/game_constants.h"

namespace npc_test {

namespace {
const char* const kGuardClips[] = {"idle",      "walking",   "run",     "talking", "defend",    "punch01",   "punch02",
                                   "kicking01", "kicking02", "sword01", "sword02", "sitting01", "sitting02", "gothit01",
                                   "gothit02",  "death01",   "death02", "death03", "death04",   "death05"};
}  // namespace

void GuardWorld::SetUp() {
  GameConstants::resetToInitialValues();
  // The registry is one instance for the whole process, so later tests find the types there and
  // skip registering them again.
  kb::TypeRegistry& reg = kb::TypeRegistry::instance();
  if (!reg.find("EnemyAI")) registerNpcTypes(reg);
  if (!reg.find("NpcTestHero")) reg.add<StandInHero>("NpcTestHero");
  for (const char* name : kGuardClips) {
    auto clip = std::make_unique<kb::AnimationClip>();
    clip->clipName = name;
    clip->frameCount = 31;
    clip->loop = true;
    clips.push_back(std::move(clip));
  }
}

void GuardWorld::addClips(kb::ClipPlayer& player) const {
  // The player gets bare pointers; the fixture keeps ownership.
  for (const auto& c : clips) player.addClip(c.get());
}

StandInHero& GuardWorld::spawnHero(kb::World& w, glm::vec3 at) {
  kb::SceneObject* hero = w.spawn("Ninja");
  hero->setTag("Player");
  hero->transform().setPosition(at);
  return hero->addComponent<StandInHero>();
}

}  // namespace npc_test
