#include "state/level_loader.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/portable_math.h"
#include "engine/core/settings.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "state/fall_floor.h"
#include "state/game_constants.h"
#include "state/hero_fields.h"
#include "state/ring.h"

namespace {
// A checkpoint the hero can reach: an object whose name holds "Ring", with a Ring and a trigger
// collider. Chained checkpoints wait switched off, so inactive objects count too.
bool hasCheckpoint(kb::SceneObject& o) {
  if (o.name().find("Ring") != std::string::npos && o.getComponent<Ring>()) {
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<kb::Collider*>(c.get()); col && col->isTrigger()) return true;
  }
  for (kb::Transform* child : o.transform().children())
    if (hasCheckpoint(child->object())) return true;
  return false;
}

// Whether the object list `field` of `c` has a place for index n; the place may be empty (a level
// without an opening cut scene goes straight to its objective).
// The first object named `name` at or below `o`, switched-off ones too.
kb::SceneObject* findNamed(kb::SceneObject& o, const std::string& name) {
  if (o.name() == name) return &o;
  for (kb::Transform* child : o.transform().children())
    if (kb::SceneObject* found = findNamed(child->object(), name)) return found;
  return nullptr;
}

bool listCovers(const kb::Component& c, const std::string& field, int n) {
  const kb::TypeInfo* info = kb::TypeRegistry::instance().typeOf(c);
  const kb::FieldInfo* f = info ? info->field(field) : nullptr;
  if (!f || !f->isList || f->kind != kb::FieldKind::Object) return false;
  const kb::FieldValue v = f->get(c);
  const kb::FieldList* list = v.as<kb::FieldList>();
  return list && n >= 0 && n < static_cast<int>(list->size());
}
}  // namespace

void LevelLoader::describe(kb::TypeBuilder<LevelLoader>& t) {
  t.field("levelsArray", &LevelLoader::levelsArray)
      .field("currentPlayer", &LevelLoader::currentPlayer)
      .field("playerPositionForEachLevel", &LevelLoader::playerPositionForEachLevel);
}

void LevelLoader::onCreate() {
  const int n = GameConstants::currentLevel;
  const std::string& scene = world().scenes().activeSceneName();
  const std::string where =
      (scene.empty() ? "" : "scenes/" + scene + ".json: ") + "LevelLoader on \"" + object().name() + "\"";
  auto fault = [&](const std::string& field, const std::string& what) {
    return kb::DataError(where + ": " + field + ": " + what);
  };
  if (!currentPlayer) throw fault("currentPlayer", "no hero object");
  if (!playerPositionForEachLevel) throw fault("playerPositionForEachLevel", "no start-point parent");
  kb::Transform* start = playerPositionForEachLevel->child(n);
  if (!start)
    throw fault("playerPositionForEachLevel", "has " + std::to_string(playerPositionForEachLevel->childCount()) +
                                                  " start points, none for level " + std::to_string(n));
  if (n < 0 || n >= static_cast<int>(levelsArray.size()) || !levelsArray[static_cast<std::size_t>(n)])
    throw fault("levelsArray", "has no template for level " + std::to_string(n));

  currentPlayer->setLocalEulerAngles(start->localEulerAngles());
  currentPlayer->setLocalPosition(start->localPosition());
  // The camera rides the hero's object or, when the scene keeps it apart, any other object.
  if (!enableBehaviourNamed(currentPlayer->object(), "HeroCamera")) enableBehaviourNamed(world(), "HeroCamera");
  currentPlayer->object().setActive(true);

  const kb::Template& chosen = *levelsArray[static_cast<std::size_t>(n)];
  level_ = world().instantiate(chosen, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  // A level that cannot be won is a fault of its data, found at once rather than at its end.
  if (level_ && !hasCheckpoint(*level_))
    throw kb::DataError("templates/" + chosen.name() + ".json", "checkpoint",
                        "no object whose name holds \"Ring\" has a Ring and a trigger collider (" + where +
                            ", levelsArray[" + std::to_string(n) + "])");
  // Whatever edge a level leaves open, a fall from it ends the level rather than going on for ever.
  if (level_) FallFloor::ensure(*level_);
  // A development start: `--set dev_start=NAME` puts the hero 1.5 m short of the level's object NAME
  // (a checkpoint, say), facing it, so a picture or a quick try needs no walk across the level. It
  // is a story level's: a challenge accepted on that level's completed panel starts where it starts.
  const std::string dev = kb::Settings::instance().get("dev_start");
  if (!dev.empty() && level_ && GameConstants::isDungeonModeActivated)
    kb::Log::write("LevelLoader: no development start in a challenge");
  else if (!dev.empty() && level_) {
    kb::SceneObject* mark = findNamed(*level_, dev);
    if (!mark)
      throw kb::DataError("templates/" + chosen.name() + ".json", "dev_start",
                          "no object named \"" + dev + "\" (--set dev_start)");
    const glm::vec3 target = mark->transform().position();
    glm::vec3 back = start->position() - target;
    back.y = 0.0f;
    back = glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
    currentPlayer->setPosition(glm::vec3(target.x, start->position().y, target.z) + back * 1.5f);
    currentPlayer->setRotation(kb::pmath::angleAxis(kb::pmath::atan2(-back.x, -back.z), glm::vec3(0.0f, 1.0f, 0.0f)));
    kb::Log::write("LevelLoader: development start before " + dev);
  }
  // A scene with opening cut scenes says for every level which one it opens with, if any.
  if (kb::Behaviour* cut = findBehaviourNamed(world(), "CutSceneController"))
    if (!listCovers(*cut, "cutScenes", n))
      throw kb::DataError(where + ": cut scene: CutSceneController on \"" + cut->object().name() +
                          "\" has no cutScenes entry for level " + std::to_string(n));
  // The level's walkable ground is in place now; without a navigation system this does nothing.
  // The tools bake each level's mesh ahead (kb_navbake); a stale bake is rebuilt with a warning.
  kb::NavSystem::build(world(), world().assets().dataDir() + "/navmesh/" + chosen.name() + ".navmesh");
}
