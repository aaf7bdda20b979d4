#pragma once
// Actions: operations that data can call by name ("HUD.PauseLevel"), registered by game code.
//
// Scene buttons bind their on-click to an operation by name, and animation clip events call one
// with an argument; both resolve the name here at run time. An operation belongs to a component
// type: "Type.Operation" names it exactly, and a bare "Operation" is looked up on the components
// of the target object in their order. Without a target of its own, a caller resolves from its
// own object (resolveFrom): there, or for "Type.Operation" on the first active component of that
// type in the world. The argument is the text the data gives; typed
// registrations convert it (int, float, bool or string) and reject text that does not fit.
//
// It lives in core so that every module (ui buttons, animation events, tweens) reaches it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace kb {

class Actions {
 public:
  using Operation = std::function<void(Component& target, const std::string& argument)>;
  using ArgumentCheck = std::function<std::optional<std::string>(const std::string& argument)>;

  static Actions& instance();

  // Registers `Type.operation` for components of C (found with dynamic_cast, so derived types
  // match too). `check` returns an error text when an argument does not fit; none accepts all.
  template <class C>
  void add(const std::string& typeName, const std::string& operation, std::function<void(C&, const std::string&)> fn,
           ArgumentCheck check = {}) {
    Entry e;
    e.find = [](SceneObject& o) -> Component* { return o.getComponent<C>(); };
    e.findAny = [](World& w) -> Component* { return w.findObjectOfType<C>(); };
    e.call = [fn](Component& c, const std::string& arg) { fn(static_cast<C&>(c), arg); };
    e.check = std::move(check);
    e.type = typeid(C);
    entries_[typeName + "." + operation] = std::move(e);
  }
  // Typed shorthands for member functions: no argument, or one int, float, bool or string.
  template <class C>
  void add(const std::string& typeName, const std::string& op, void (C::*fn)()) {
    add<C>(typeName, op, std::function<void(C&, const std::string&)>([fn](C& c, const std::string&) { (c.*fn)(); }));
  }
  template <class C>
  void add(const std::string& typeName, const std::string& op, void (C::*fn)(int)) {
    add<C>(typeName, op, std::function<void(C&, const std::string&)>([fn](C& c, const std::string& a) {
             (c.*fn)(parseInt(a).value_or(0));
           }),
           [](const std::string& a) {
             return parseInt(a) ? std::nullopt
                                : std::optional<std::string>("expected a whole number, got \"" + a + "\"");
           });
  }
  template <class C>
  void add(const std::string& typeName, const std::string& op, void (C::*fn)(float)) {
    add<C>(typeName, op, std::function<void(C&, const std::string&)>([fn](C& c, const std::string& a) {
             (c.*fn)(parseFloat(a).value_or(0.0f));
           }),
           [](const std::string& a) {
             return parseFloat(a) ? std::nullopt : std::optional<std::string>("expected a number, got \"" + a + "\"");
           });
  }
  template <class C>
  void add(const std::string& typeName, const std::string& op, void (C::*fn)(bool)) {
    add<C>(typeName, op, std::function<void(C&, const std::string&)>([fn](C& c, const std::string& a) {
             (c.*fn)(a == "true" || a == "1");
           }),
           [](const std::string& a) {
             return a == "true" || a == "false" || a == "1" || a == "0"
                        ? std::nullopt
                        : std::optional<std::string>("expected true or false, got \"" + a + "\"");
           });
  }
  template <class C>
  void add(const std::string& typeName, const std::string& op, void (C::*fn)(const std::string&)) {
    add<C>(typeName, op, std::function<void(C&, const std::string&)>([fn](C& c, const std::string& a) { (c.*fn)(a); }));
  }

  // A resolved call: the component and the operation. Empty when nothing matches.
  struct Binding {
    Component* target = nullptr;
    const Operation* call = nullptr;
    explicit operator bool() const { return target && call; }
  };
  // Resolves `name` on `target` (a bare name or "Type.Operation"); with no target, "Type.Operation"
  // is looked up on the first active component of that type in `world`.
  Binding resolve(std::string_view name, SceneObject* target, World& world) const;
  // Resolves on `own`; a "Type.Operation" that `own` does not carry falls back to the first
  // active component of that type in `world` (a panel button calling "HUD.ResumeLevel").
  Binding resolveFrom(std::string_view name, SceneObject& own, World& world) const;
  // Every live component of `target` that offers the bare operation `name` (for each, the first
  // of its type and base types that does), in component order.
  std::vector<Binding> resolveEach(std::string_view name, SceneObject& target) const;
  // Calls it; false when nothing matches.
  bool invoke(std::string_view name, SceneObject* target, World& world, const std::string& argument = {}) const;

  // Whether a name is registered at all, and whether an argument fits it (error text if not).
  bool has(std::string_view name) const;
  std::optional<std::string> checkArgument(std::string_view name, const std::string& argument) const;

  void remove(const std::string& qualifiedName) { entries_.erase(qualifiedName); }
  std::vector<std::string> names() const;

  static std::optional<int> parseInt(const std::string& s);
  static std::optional<float> parseFloat(const std::string& s);

 private:
  struct Entry {
    std::function<Component*(SceneObject&)> find;
    std::function<Component*(World&)> findAny;
    Operation call;
    ArgumentCheck check;
    std::type_index type = typeid(void);
  };
  const Entry* entry(std::string_view qualified) const;

  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace kb
