/*
 * Keeps operations in one map keyed by "Type.Operation" and turns a name into a component plus the
 * function to call on it. A dot in the name picks the path: a dotted name is a direct key lookup,
 * while a bare one is tried against the type and base types of the target's live components. A
 * Binding points at the function stored in the map, so it must not be used once that entry is
 * removed.
 */
#include "engine/core/actions.h"

#include <charconv>
#include <cmath>

#include "engine/core/decimal_text.h"
#include "engine/core/type_registry.h"

namespace kb {

Actions& Actions::instance() {
  static Actions a;
  return a;
}

const Actions::Entry* Actions::entry(std::string_view qualified) const {
  auto it = entries_.find(qualified);
  return it == entries_.end() ? nullptr : &it->second;
}

bool Actions::has(std::string_view name) const {
  if (name.find('.') != std::string_view::npos) return entry(name) != nullptr;
  // The dot must sit right before the match: "Level" does not find "HUD.PauseLevel". The size test
  // comes first so that the index of the dot cannot underflow.
  for (const auto& [key, e] : entries_)
    if (key.size() > name.size() && key.compare(key.size() - name.size(), name.size(), name) == 0 &&
        key[key.size() - name.size() - 1] == '.')
      return true;
  return false;
}

Actions::Binding Actions::resolve(std::string_view name, SceneObject* target, World& world) const {
  if (name.find('.') != std::string_view::npos) {
    const Entry* e = entry(name);
    if (!e) return {};
    Component* c = target ? e->find(*target) : e->findAny(world);
    return c ? Binding{c, &e->call} : Binding{};
  }
  if (!target) return {};
  // A bare operation: the first component of the target whose registered type offers it.
  std::vector<Binding> each = resolveEach(name, *target);
  return each.empty() ? Binding{} : each.front();
}

Actions::Binding Actions::resolveFrom(std::string_view name, SceneObject& own, World& world) const {
  // The own object wins; a bare name never leaves it.
  if (Binding b = resolve(name, &own, world)) return b;
  return name.find('.') != std::string_view::npos ? resolve(name, nullptr, world) : Binding{};
}

std::vector<Actions::Binding> Actions::resolveEach(std::string_view name, SceneObject& target) const {
  std::vector<Binding> out;
  const TypeRegistry& reg = TypeRegistry::instance();
  for (const auto& comp : target.components()) {
    if (comp->isDestroyed()) continue;
    // Walks from the component's own type towards its bases and stops at the first hit, so a
    // derived operation hides the base one and a component is listed once.
    for (const TypeInfo* t = reg.typeOf(*comp); t; t = t->base)
      if (const Entry* e = entry(t->name + "." + std::string(name))) {
        out.push_back(Binding{comp.get(), &e->call});
        break;
      }
  }
  return out;
}

bool Actions::invoke(std::string_view name, SceneObject* target, World& world, const std::string& argument) const {
  Binding b = resolve(name, target, world);
  if (!b) return false;
  (*b.call)(*b.target, argument);
  return true;
}

std::optional<std::string> Actions::checkArgument(std::string_view name, const std::string& argument) const {
  std::vector<const Entry*> candidates;
  if (name.find('.') != std::string_view::npos) {
    if (const Entry* e = entry(name)) candidates.push_back(e);
  } else {
    for (const auto& [key, e] : entries_)
      if (key.size() > name.size() && key.compare(key.size() - name.size(), name.size(), name) == 0 &&
          key[key.size() - name.size() - 1] == '.')
        candidates.push_back(&e);
  }
  if (candidates.empty()) return "unknown operation \"" + std::string(name) + "\"";
  // A bare name can belong to several types and the target is not known here, so one candidate
  // that accepts the argument is enough. If all refuse, the first in key order supplies the error.
  for (const Entry* e : candidates)
    if (!e->check || !e->check(argument)) return std::nullopt;
  return candidates.front()->check(argument);
}

std::vector<std::string> Actions::names() const {
  std::vector<std::string> out;
  for (const auto& [key, e] : entries_) out.push_back(key);
  return out;
}

std::optional<int> Actions::parseInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops quietly at the first character it cannot use, so "12a" is caught by the end
  // pointer; a value beyond int sets ec.
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<float> Actions::parseFloat(const std::string& s) { return parseDecimalFloat(s); }

}  // namespace kb
