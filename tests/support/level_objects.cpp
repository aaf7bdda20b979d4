/*
 * Looks objects up by walking the transform tree depth first from the level's root, each name in a
 * path narrowing the search to the subtree found before it.
 */
#include "support/level_objects.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "state/game_constants.h"

namespace kbtest {

kb::SceneObject* below(kb::SceneObject& parent, const std::string& name) {
  for (kb::Transform* c : parent.transform().children()) {
    if (c->object().name() == name && !c->object().isDestroyed()) return &c->object();
    if (kb::SceneObject* deeper = below(c->object(), name)) return deeper;
  }
  return nullptr;
}

kb::SceneObject* inLevel(kb::World& w, const std::string& path) {
  kb::SceneObject* at = w.find("Level" + std::to_string(GameConstants::currentLevel));
  for (std::size_t from = 0; at && from <= path.size();) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    // The first match for a part is final: if the next part is not below it the answer is nullptr,
    // even where a later namesake would fit.
    at = below(*at, path.substr(from, to - from));
    from = to + 1;
  }
  return at;
}

}  // namespace kbtest
