#pragma once
// TweenArgs: the named arguments of a tween, as callers write them:
//   kb::TweenArgs{{"x", 1280.0f}, {"time", 2.0f}, {"oncomplete", "hideObject"}}
//
// Keys: "x", "y", "z" (the coordinates to move to or from, or for rotate-by the turns about each
// axis; a missing one keeps its value), "time" (seconds, default 1), "delay" (seconds before it
// starts, default 0), "easetype" ("linear", "easeInQuad", "easeOutQuad", "easeInOutQuad",
// "easeOutExpo"; default "easeOutExpo"), "islocal" (move in the parent's space; default false:
// world space), "ignoretimescale" (run on real time; default false: slowed with the time scale)
// and "oncomplete" (an operation called on the tweened object when it ends, by name through
// kb::Actions, or a function). Any other key, or a value of the wrong kind, is rejected with
// std::invalid_argument naming the key.
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kb {

class TweenArgs {
 public:
  using Value = std::variant<float, bool, std::string, std::function<void()>>;
  struct Arg {
    std::string key;
    Value value;
    Arg(std::string k, float v) : key(std::move(k)), value(v) {}
    Arg(std::string k, double v) : key(std::move(k)), value(static_cast<float>(v)) {}
    Arg(std::string k, int v) : key(std::move(k)), value(static_cast<float>(v)) {}
    Arg(std::string k, bool v) : key(std::move(k)), value(v) {}
    Arg(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    Arg(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    Arg(std::string k, std::function<void()> v) : key(std::move(k)), value(std::move(v)) {}
  };

  TweenArgs() = default;
  TweenArgs(std::initializer_list<Arg> args);
  TweenArgs& set(Arg arg);

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  std::optional<float> number(const std::string& key) const;
  bool flag(const std::string& key, bool fallback) const;
  std::optional<std::string> text(const std::string& key) const;
  const std::function<void()>* function(const std::string& key) const;

 private:
  std::map<std::string, Value> values_;
};

}  // namespace kb
