#pragma once
// Settings: deployment settings of the run (store links, the splash video, ad identifiers, ...),
// read from data/settings.json at start-up and overridable from the command line. Values are kept
// as text; the typed getters fall back to the default when a value is missing or does not parse
// (a number out of the type's range, or not finite, does not parse).
#include <map>
#include <string>

namespace kb {

class Settings {
 public:
  static Settings& instance();

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  std::string get(const std::string& key, const std::string& fallback = "") const;
  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  bool getBool(const std::string& key, bool fallback = false) const;
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  void clear() { values_.clear(); }
  const std::map<std::string, std::string>& all() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace kb
