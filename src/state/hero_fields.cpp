/*
 * Reads and writes component fields by name and finds behaviours by registered type name, so
 * callers need not include the classes concerned. Field helpers look at one object's own
 * components; behaviour searches also go down through its children. Both take the first match in
 * order and skip destroyed components. Nothing is cached, so each call searches afresh.
 */
#include "state/hero_fields.h"

#include "engine/core/type_registry.h"

namespace {
// Writes f(current value) into the first int field `field` declared on the hero's object.
template <typename F>
bool changeHeroInt(kb::SceneObject& hero, const std::string& field, F f) {
  const kb::TypeRegistry& reg = kb::TypeRegistry::instance();
  for (auto& c : hero.components()) {
    if (c->isDestroyed()) continue;
    const kb::TypeInfo* info = reg.typeOf(*c);
    const kb::FieldInfo* fi = info ? info->field(field) : nullptr;
    // A field with the right name but another kind, or a list, does not end the search; a later
    // component may still match.
    if (!fi || fi->kind != kb::FieldKind::Int || fi->isList) continue;
    const kb::FieldValue now = fi->get(*c);
    const int* value = now.as<int>();
    if (!value) continue;
    // The first match settles the call, and the result is whatever set reports.
    return fi->set(*c, kb::FieldValue(f(*value)));
  }
  return false;
}
}  // namespace

std::optional<bool> declaredBool(const kb::SceneObject& o, const std::string& field) {
  const kb::TypeRegistry& reg = kb::TypeRegistry::instance();
  for (const auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    const kb::TypeInfo* info = reg.typeOf(*c);
    const kb::FieldInfo* fi = info ? info->field(field) : nullptr;
    if (!fi || fi->kind != kb::FieldKind::Bool || fi->isList) continue;
    const kb::FieldValue now = fi->get(*c);
    if (const bool* value = now.as<bool>()) return *value;
  }
  return std::nullopt;
}

// The sum is written without limits: 3 plus -5 gives -2, so callers keep the stock in range. A
// negative amount takes away.
bool addToHeroStock(kb::SceneObject& hero, const std::string& field, int amount) {
  return changeHeroInt(hero, field, [amount](int v) { return v + amount; });
}

bool setHeroStock(kb::SceneObject& hero, const std::string& field, int value) {
  return changeHeroInt(hero, field, [value](int) { return value; });
}

namespace {
// Searches depth first: the object's own components, then each child's whole subtree in turn. isA
// also accepts derived types, and a match that is not a Behaviour is passed over.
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

// An unknown type name and a missing behaviour both give false. A behaviour that was already
// enabled still gives true.
bool enableBehaviourNamed(kb::SceneObject& root, const std::string& typeName) {
  const kb::TypeInfo* type = kb::TypeRegistry::instance().find(typeName);
  if (!type) return false;
  kb::Behaviour* b = findBehaviourNamed(root, *type);
  if (!b) return false;
  b->setEnabled(true);
  return true;
}

// Only roots are tried, since the search from a root already covers its children. It stops at the
// first success, so at most one behaviour is enabled.
bool enableBehaviourNamed(kb::World& world, const std::string& typeName) {
  for (const auto& o : world.objects())
    if (o->isLive() && !o->isDestroyed() && !o->parent() && enableBehaviourNamed(*o, typeName)) return true;
  return false;
}

// Resolves the type name once, before the loop, and leaves the behaviour's enabled state alone.
kb::Behaviour* findBehaviourNamed(kb::World& world, const std::string& typeName) {
  const kb::TypeInfo* type = kb::TypeRegistry::instance().find(typeName);
  if (!type) return nullptr;
  for (const auto& o : world.objects())
    if (o->isLive() && !o->isDestroyed() && !o->parent())
      if (kb::Behaviour* b = findBehaviourNamed(*o, *type)) return b;
  return nullptr;
}
