/*
 * Reaches two fields of the hero's controller by name instead of by its C++ type. bind searches
 * the components once and keeps the component with its field descriptors; the accessors then use
 * these on each call. Without a live bound component, reads give false or null and writes do
 * nothing.
 */
#include "npc/hero_link.h"

bool HeroLink::bind(kb::SceneObject& hero) {
  const kb::TypeRegistry& reg = kb::TypeRegistry::instance();
  for (auto& c : hero.components()) {
    // A search that finds nothing returns without touching the members, so an earlier binding
    // stays.
    if (c->isDestroyed()) continue;
    const kb::TypeInfo* info = reg.typeOf(*c);
    const kb::FieldInfo* died = info ? info->field("isDied") : nullptr;
    if (!died || died->kind != kb::FieldKind::Bool) continue;
    component_ = c.get();
    isDied_ = died;
    target_ = info->field("ememyForTarget");
    // A lock field of another kind counts as absent: the death flag still works, while lock reads
    // give null and writes are dropped.
    if (target_ && target_->kind != kb::FieldKind::Object) target_ = nullptr;
    return true;
  }
  return false;
}

bool HeroLink::isDied() const {
  if (!component_ || component_->isDestroyed()) return false;
  const kb::FieldValue v = isDied_->get(*component_);
  const bool* died = v.as<bool>();
  return died && *died;
}

kb::Transform* HeroLink::ememyForTarget() const {
  if (!component_ || !target_ || component_->isDestroyed()) return nullptr;
  kb::FieldValue v = target_->get(*component_);
  // The field stores the guard's object, not its transform, so an empty lock must be caught before
  // the dereference.
  if (auto* o = v.as<kb::SceneObject*>()) return *o ? &(*o)->transform() : nullptr;
  return nullptr;
}

void HeroLink::setEmemyForTarget(kb::Transform* guard) {
  if (!component_ || !target_ || component_->isDestroyed()) return;
  target_->set(*component_, guard ? kb::FieldValue(&guard->object()) : kb::FieldValue());
}
