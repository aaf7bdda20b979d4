/*
 * Checks and stores named tween arguments. Every value enters through set, which compares it with
 * a table of known keys and kinds, so the getters can rely on the stored type. A missing key is
 * reported as an empty result or the caller's fallback.
 */
#include "engine/ui/tween/tween_args.h"

#include <array>
#include <stdexcept>

namespace kb {

namespace {
enum class Kind { Number, Flag, Text, TextOrFunction };
struct KeyKind {
  const char* key;
  Kind kind;
};
// A new argument needs a row here, or set rejects it.
constexpr std::array<KeyKind, 9> kKeys = {{{"x", Kind::Number},
                                           {"y", Kind::Number},
                                           {"z", Kind::Number},
                                           {"time", Kind::Number},
                                           {"delay", Kind::Number},
                                           {"easetype", Kind::Text},
                                           {"islocal", Kind::Flag},
                                           {"ignoretimescale", Kind::Flag},
                                           {"oncomplete", Kind::TextOrFunction}}};

// The match is exact: an int is already a float by the time it is stored in an Arg, so {"islocal",
// 1} is refused.
bool fits(Kind k, const TweenArgs::Value& v) {
  switch (k) {
    case Kind::Number:
      return std::holds_alternative<float>(v);
    case Kind::Flag:
      return std::holds_alternative<bool>(v);
    case Kind::Text:
      return std::holds_alternative<std::string>(v);
    case Kind::TextOrFunction:
      return std::holds_alternative<std::string>(v) || std::holds_alternative<std::function<void()>>(v);
  }
  return false;
}
}  // namespace

TweenArgs::TweenArgs(std::initializer_list<Arg> args) {
  for (const Arg& a : args) set(a);
}

TweenArgs& TweenArgs::set(Arg arg) {
  for (const KeyKind& k : kKeys) {
    if (arg.key != k.key) continue;
    if (!fits(k.kind, arg.value))
      throw std::invalid_argument("tween argument \"" + arg.key + "\": wrong kind of value");
    // Setting a key again replaces its earlier value.
    values_[arg.key] = std::move(arg.value);
    return *this;
  }
  throw std::invalid_argument("unknown tween argument \"" + arg.key + "\"");
}

std::optional<float> TweenArgs::number(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Ask only for Number keys here; std::get throws std::bad_variant_access for another type.
  return std::get<float>(it->second);
}

bool TweenArgs::flag(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : std::get<bool>(it->second);
}

std::optional<std::string> TweenArgs::text(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Under "oncomplete" there may be a function instead, which counts as no text.
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

const std::function<void()>* TweenArgs::function(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  // The pointer refers into this object's map, so it must not outlive the arguments or a later set
  // of the same key.
  return std::get_if<std::function<void()>>(&it->second);
}

}  // namespace kb
