/*
 * Builds a template's objects in creation order, linking each one under its given parent, and
 * frees them in the reverse of that order.
 */
#include "engine/core/template.h"

namespace kb {

Template::~Template() {
  // Children before parents.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
}

SceneObject* Template::createObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(std::move(name), nullptr));
  SceneObject* o = objects_.back().get();
  if (parent) o->transform().setParent(&parent->transform(), false);
  return o;
}

}  // namespace kb
