/*
 * Turns pointers to members into named getters and setters that work on a plain Component.
 * TypeRegistry::add makes a TypeInfo and passes it in a TypeBuilder to T::describe, whose field
 * and property calls pick the FieldTraits for the member's type; the traits fill in the kind and
 * move values through FieldValue. After that, callers can work with FieldInfo alone and need not
 * know the concrete type. Register a base before the types that name it, because add looks the
 * base up at once.
 */
#pragma once
// The component registry: every component type declares its fields once, by name and member.
// That one declaration serves scene loading, copying templates, the trace and tests.
//
//   void Door::describe(TypeBuilder<Door>& t) {
//     t.field("isLocked", &Door::isLocked).field("doorAnimator", &Door::doorAnimator);
//   }
//   registry.add<Door>("Door");
//
// Supported member types: bool, int, float, std::string, glm::vec2/3/4, glm::quat (Euler degrees
// in data), registered enums, SceneObject* and Transform* (object references), pointers to
// components, pointers to const assets, and std::vector of any of these.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/field_value.h"

namespace kb {

// Describes a single element; a list keeps its element's kind and sets isList. SceneObject and
// Transform references both count as Object.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Enum, Object, Component, Asset };

// Pairs keep the order in which they were given. When two names share a number, nameOf returns the
// first.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* nameOf(int value) const;
  const int* valueOf(const std::string& name) const;
};

class TypeInfo;

// get and set cast the component to the declaring type without checking, so pass only components
// of that type or one derived from it.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  bool isList = false;
  std::type_index refType = typeid(void);  // component type, asset type or enum type
  std::string assetKind;                   // for FieldKind::Asset
  std::function<FieldValue(const kb::Component&)> get;
  // Returns false when the value does not fit the field (wrong kind, wrong component type).
  std::function<bool(kb::Component&, const FieldValue&)> set;
};

class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  // Null when the type names no base, or when that base was not registered yet.
  const TypeInfo* base = nullptr;
  // Empty for an abstract type, so test it before calling.
  std::function<std::unique_ptr<kb::Component>()> create;
  // fields() and field() hand out pointers into this vector; adding an entry later can invalidate
  // them.
  std::vector<FieldInfo> ownFields;

  // Own fields and those of every base, base first.
  std::vector<const FieldInfo*> fields() const;
  const FieldInfo* field(const std::string& n) const;
  bool isA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Registers T under `name`, with the fields T::describe declares. Base is the registered
  // type whose fields T inherits (optional).
  template <class T, class Base = void>
  TypeInfo& add(const std::string& name);
  // Numbers the names 0, 1, 2 and so on; use the other overload for enums with gaps or explicit
  // values.
  template <class E>
  void addEnum(const std::string& name, std::vector<std::string> names);
  template <class E>
  void addEnum(const std::string& name, std::vector<std::pair<std::string, int>> values);

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index t) const;
  // Looks up the exact dynamic type: a component whose own class is not registered gives null,
  // even if its base is.
  const TypeInfo* typeOf(const kb::Component& c) const { return find(typeid(c)); }
  const EnumInfo* findEnum(std::type_index t) const;
  std::vector<const TypeInfo*> all() const;

 private:
  // Owns the records. Each sits in its own allocation, so the pointers in byType_ stay good while
  // the map grows.
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, EnumInfo> enums_;
};

namespace detail {

template <class M>
struct IsVector : std::false_type {};
template <class M>
struct IsVector<std::vector<M>> : std::true_type {};

// Converts one member value to and from a FieldValue.
template <class M>
struct FieldTraits {
  // Lets TypeBuilder::field stop with a readable message for a member type without a
  // specialisation.
  static constexpr bool supported = false;
};
// The exact type is tried first and convert is the fallback, so only a mismatch reaches the
// conversion rules.
#define KB_PLAIN_FIELD(Type, Kind)                                   \
  template <>                                                        \
  struct FieldTraits<Type> {                                         \
    static constexpr bool supported = true;                          \
    static void describe(FieldInfo& f) { f.kind = FieldKind::Kind; } \
    static FieldValue get(const Type& v) { return FieldValue(v); }   \
    static bool set(Type& m, const FieldValue& v) {                  \
      if (auto* p = v.as<Type>()) {                                  \
        m = *p;                                                      \
        return true;                                                 \
      }                                                              \
      return convert(m, v);                                          \
    }                                                                \
    static bool convert(Type&, const FieldValue&);                   \
  };
KB_PLAIN_FIELD(bool, Bool)
KB_PLAIN_FIELD(int, Int)
KB_PLAIN_FIELD(float, Float)
KB_PLAIN_FIELD(std::string, String)
KB_PLAIN_FIELD(glm::vec2, Vec2)
KB_PLAIN_FIELD(glm::vec3, Vec3)
KB_PLAIN_FIELD(glm::vec4, Vec4)
KB_PLAIN_FIELD(glm::quat, Quat)
#undef KB_PLAIN_FIELD

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
  static constexpr bool supported = true;
  static void describe(FieldInfo& f) {
    f.kind = FieldKind::Enum;
    f.refType = typeid(E);
  }
  static FieldValue get(const E& v) { return FieldValue(static_cast<int>(v)); }
  static bool set(E& m, const FieldValue& v) {
    // Any int is taken, listed in EnumInfo or not; a name has to be turned into its number
    // beforehand.
    if (auto* p = v.as<int>()) {
      m = static_cast<E>(*p);
      return true;
    }
    return false;
  }
};

template <>
struct FieldTraits<SceneObject*> {
  static constexpr bool supported = true;
  static void describe(FieldInfo& f) { f.kind = FieldKind::Object; }
  static FieldValue get(SceneObject* v) { return FieldValue(v); }
  static bool set(SceneObject*& m, const FieldValue& v);
};
template <>
struct FieldTraits<Transform*> {
  static constexpr bool supported = true;
  static void describe(FieldInfo& f) { f.kind = FieldKind::Object; }
  static FieldValue get(Transform* v);
  static bool set(Transform*& m, const FieldValue& v);
};

template <class C>
requires std::is_base_of_v<kb::Component, C>
struct FieldTraits<C*> {
  static constexpr bool supported = true;
  static void describe(FieldInfo& f) {
    f.kind = FieldKind::Component;
    f.refType = typeid(C);
  }
  // Cast to the base pointer so that one FieldValue type covers references to all component
  // classes.
  static FieldValue get(C* v) { return FieldValue(static_cast<kb::Component*>(v)); }
  static bool set(C*& m, const FieldValue& v) {
    if (v.isEmpty()) {
      m = nullptr;
      return true;
    }
    auto* p = v.as<kb::Component*>();
    if (!p) return false;
    // Null has to be sorted out before the cast, since dynamic_cast answers null for a wrong type
    // as well.
    if (!*p) {
      m = nullptr;
      return true;
    }
    C* c = dynamic_cast<C*>(*p);
    if (!c) return false;
    m = c;
    return true;
  }
};

template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldTraits<const A*> {
  static constexpr bool supported = true;
  static void describe(FieldInfo& f) {
    f.kind = FieldKind::Asset;
    f.refType = typeid(A);
    f.assetKind = A::kAssetKind;
  }
  static FieldValue get(const A* v) { return FieldValue(static_cast<const Asset*>(v)); }
  static bool set(const A*& m, const FieldValue& v) {
    if (v.isEmpty()) {
      m = nullptr;
      return true;
    }
    auto* p = v.as<const Asset*>();
    if (!p) return false;
    if (!*p) {
      m = nullptr;
      return true;
    }
    // A wrong asset type is refused and the old reference stays.
    const A* a = dynamic_cast<const A*>(*p);
    if (!a) return false;
    m = a;
    return true;
  }
};

template <class M>
struct FieldTraits<std::vector<M>> {
  static constexpr bool supported = FieldTraits<M>::supported;
  static void describe(FieldInfo& f) {
    // The element's traits fill in kind and refType; only the list flag is added.
    FieldTraits<M>::describe(f);
    f.isList = true;
  }
  static FieldValue get(const std::vector<M>& v) {
    FieldList out;
    out.reserve(v.size());
    for (const M& e : v) out.push_back(FieldTraits<M>::get(e));
    return FieldValue(std::move(out));
  }
  static bool set(std::vector<M>& m, const FieldValue& v) {
    auto* list = v.as<FieldList>();
    if (!list) return false;
    // Filled apart and moved in at the end, so one bad element leaves the old list whole.
    std::vector<M> out(list->size());
    for (std::size_t i = 0; i < list->size(); ++i)
      if (!FieldTraits<M>::set(out[i], (*list)[i])) return false;
    m = std::move(out);
    return true;
  }
};

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const std::string& name, M T::*member) {
    using Traits = detail::FieldTraits<std::remove_cv_t<M>>;
    static_assert(Traits::supported, "unsupported field type");
    FieldInfo f;
    f.name = name;
    Traits::describe(f);
    // The closure keeps the member pointer, not an object, so one FieldInfo serves all instances
    // of T.
    f.get = [member](const kb::Component& c) { return Traits::get(static_cast<const T&>(c).*member); };
    f.set = [member](kb::Component& c, const FieldValue& v) { return Traits::set(static_cast<T&>(c).*member, v); };
    info_.ownFields.push_back(std::move(f));
    return *this;
  }

  // A field reached through a getter and a setter instead of a member.
  template <class M>
  TypeBuilder& property(const std::string& name, M (T::*getter)() const, void (T::*setter)(M)) {
    using V = std::remove_cvref_t<M>;
    using Traits = detail::FieldTraits<V>;
    FieldInfo f;
    f.name = name;
    Traits::describe(f);
    f.get = [getter](const kb::Component& c) { return Traits::get((static_cast<const T&>(c).*getter)()); };
    f.set = [setter](kb::Component& c, const FieldValue& v) {
      // The value is read into a temporary, so the setter does not run for a value that does not
      // fit.
      V tmp{};
      if (!Traits::set(tmp, v)) return false;
      (static_cast<T&>(c).*setter)(tmp);
      return true;
    };
    info_.ownFields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T, class Base>
TypeInfo& TypeRegistry::add(const std::string& name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(T);
  if constexpr (!std::is_void_v<Base>) info->base = find(typeid(Base));
  if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::make_unique<T>(); };
  TypeBuilder<T> builder(*info);
  // A type without a matching describe is still registered, with no fields of its own.
  if constexpr (requires { T::describe(builder); }) T::describe(builder);
  TypeInfo& ref = *info;
  // Has to come before the move below, which leaves info empty.
  byType_[typeid(T)] = info.get();
  byName_[name] = std::move(info);
  return ref;
}

template <class E>
void TypeRegistry::addEnum(const std::string& name, std::vector<std::string> names) {
  std::vector<std::pair<std::string, int>> values;
  // The names "Low" and "High" become Low = 0 and High = 1.
  for (std::size_t i = 0; i < names.size(); ++i) values.emplace_back(names[i], static_cast<int>(i));
  addEnum<E>(name, std::move(values));
}

template <class E>
void TypeRegistry::addEnum(const std::string& name, std::vector<std::pair<std::string, int>> values) {
  // Keyed by the C++ type, so registering an enum again replaces its former entry.
  enums_[typeid(E)] = EnumInfo{name, std::move(values)};
}

}  // namespace kb
