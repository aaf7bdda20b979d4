#include "state/level_loader.h"

#include <string>

#include "engine/nav/nav_system.h"
#include "state/game_constants.h"
#include "state/hero_fields.h"

void LevelLoader::describe(kb::TypeBuilder<LevelLoader>& t) {
  t.field("levelsArray", &LevelLoader::levelsArray)
      .field("currentPlayer", &LevelLoader::currentPlayer)
      .field("playerPositionForEachLevel", &LevelLoader::playerPositionForEachLevel);
}

void LevelLoader::onCreate() {
  const int n = GameConstants::currentLevel;
  const std::string where = "LevelLoader on \"" + object().name() + "\"";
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

  level_ = world().instantiate(*levelsArray[static_cast<std::size_t>(n)], glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  // The level's walkable ground is in place now; without a navigation system this does nothing.
  kb::NavSystem::build(world());
}
