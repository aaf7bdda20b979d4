/*
 * Walks built object trees and hands their live components to the registered checks, turning the
 * first fault into a DataError that carries the object's path. On one component the checks run in
 * order of their names, the order of the map.
 */
#include "engine/core/build_checks.h"

#include "engine/core/component.h"
#include "engine/core/data_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kb {

BuildChecks& BuildChecks::instance() {
  static BuildChecks checks;
  return checks;
}

std::string BuildChecks::pathOf(const SceneObject& object) {
  std::string p = object.name();
  // Parents go in front: for C under B under A, "C" becomes "B/C", then "A/B/C".
  for (const SceneObject* a = object.parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

void BuildChecks::run(const std::vector<SceneObject*>& roots, World& world, const std::string& file) const {
  if (checks_.empty()) return;
  // Depth first in file order, so the fault reported is the first one the file holds.
  std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
    // Returning here leaves out the children too.
    if (o.isDestroyed()) return;
    for (const auto& c : o.components()) {
      if (c->isDestroyed()) continue;
      for (const auto& [name, check] : checks_)
        if (auto fault = check(*c, world)) throw DataError(file, pathOf(o) + ": " + fault->field, fault->what);
    }
    for (const Transform* child : o.transform().children()) visit(child->object());
  };
  for (const SceneObject* root : roots)
    if (root) visit(*root);
}

}  // namespace kb
