#include "state/hero_fields.h"

#include "engine/core/type_registry.h"

bool addToHeroStock(kb::SceneObject& hero, const std::string& field, int amount) {
  const kb::TypeRegistry& reg = kb::TypeRegistry::instance();
  for (auto& c : hero.components()) {
    if (c->isDestroyed()) continue;
    const kb::TypeInfo* info = reg.typeOf(*c);
    const kb::FieldInfo* f = info ? info->field(field) : nullptr;
    if (!f || f->kind != kb::FieldKind::Int || f->isList) continue;
    const kb::FieldValue now = f->get(*c);
    const int* value = now.as<int>();
    if (!value) continue;
    return f->set(*c, kb::FieldValue(*value + amount));
  }
  return false;
}

namespace {
kb::Behaviour* findBehaviourNamed(kb::SceneObject& o, const kb::TypeInfo& type) {
  const kb::TypeRegistry& reg = kb::TypeRegistry::instance();
  for (auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    const kb::TypeInfo* info = reg.typeOf(*c);
    if (info && info->isA(type))
      if (auto* b = dynamic_cast<kb::Behaviour*>(c.get())) return b;
  }
  for (kb::Transform* child : o.transform().children())
    if (kb::Behaviour* b = findBehaviourNamed(child->object(), type)) return b;
  return nullptr;
}
}  // namespace

bool enableBehaviourNamed(kb::SceneObject& root, const std::string& typeName) {
  const kb::TypeInfo* type = kb::TypeRegistry::instance().find(typeName);
  if (!type) return false;
  kb::Behaviour* b = findBehaviourNamed(root, *type);
  if (!b) return false;
  b->setEnabled(true);
  return true;
}

bool enableBehaviourNamed(kb::World& world, const std::string& typeName) {
  for (const auto& o : world.objects())
    if (o->isLive() && !o->isDestroyed() && !o->parent() && enableBehaviourNamed(*o, typeName)) return true;
  return false;
}
