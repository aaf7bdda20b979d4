/*
 * Looks up registered types, fields and enum names, and converts field values that are not of the
 * member's exact type. A failed lookup gives a null pointer, and a refused conversion gives false
 * with the member unchanged. Field and isA queries walk the base chain, so a derived type also
 * answers for what its bases declare.
 */
#include "engine/core/type_registry.h"

#include "engine/core/scene_object.h"

namespace kb {

const std::string* EnumInfo::nameOf(int value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const int* EnumInfo::valueOf(const std::string& name) const {
  for (auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::fields() const {
  std::vector<const FieldInfo*> out;
  if (base) out = base->fields();
  for (auto& f : ownFields) out.push_back(&f);
  return out;
}

// Own fields come first, so a field declared again under a base's name hides the base's.
const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (auto& f : ownFields)
    if (f.name == n) return &f;
  return base ? base->field(n) : nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index t) const {
  auto it = enums_.find(t);
  return it == enums_.end() ? nullptr : &it->second;
}

// Comes out sorted by name, the order of the map.
std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

namespace detail {

// Numbers convert between int and float; nothing else converts.
bool FieldTraits<bool>::convert(bool&, const FieldValue&) { return false; }
bool FieldTraits<int>::convert(int& m, const FieldValue& v) {
  // Accepts a float only when it is whole: 3.0 becomes 3, while 2.5 would turn into 2 and is
  // refused.
  if (auto* f = v.as<float>(); f && static_cast<float>(static_cast<int>(*f)) == *f) {
    m = static_cast<int>(*f);
    return true;
  }
  return false;
}
bool FieldTraits<float>::convert(float& m, const FieldValue& v) {
  if (auto* i = v.as<int>()) {
    // Above 2^24 not every int has an exact float, so large numbers can round.
    m = static_cast<float>(*i);
    return true;
  }
  return false;
}
bool FieldTraits<std::string>::convert(std::string&, const FieldValue&) { return false; }
bool FieldTraits<glm::vec2>::convert(glm::vec2&, const FieldValue&) { return false; }
bool FieldTraits<glm::vec3>::convert(glm::vec3&, const FieldValue&) { return false; }
bool FieldTraits<glm::vec4>::convert(glm::vec4&, const FieldValue&) { return false; }
bool FieldTraits<glm::quat>::convert(glm::quat&, const FieldValue&) { return false; }

// Both an empty value and a held null pointer clear the reference.
bool FieldTraits<SceneObject*>::set(SceneObject*& m, const FieldValue& v) {
  if (v.isEmpty()) {
    m = nullptr;
    return true;
  }
  if (auto* p = v.as<SceneObject*>()) {
    m = *p;
    return true;
  }
  return false;
}

// A transform travels as its owning object, and set turns the object back into its transform.
FieldValue FieldTraits<Transform*>::get(Transform* v) { return FieldValue(v ? &v->object() : nullptr); }

bool FieldTraits<Transform*>::set(Transform*& m, const FieldValue& v) {
  if (v.isEmpty()) {
    m = nullptr;
    return true;
  }
  if (auto* p = v.as<SceneObject*>()) {
    m = *p ? &(*p)->transform() : nullptr;
    return true;
  }
  return false;
}

}  // namespace detail
}  // namespace kb
