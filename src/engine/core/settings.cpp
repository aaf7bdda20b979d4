/*
 * Reads typed values out of stored strings. A missing key, or text that does not parse completely
 * as the type asked for, gives the caller's fallback instead of an error.
 */
#include "engine/core/settings.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kb {

Settings& Settings::instance() {
  static Settings s;
  return s;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  // A stored empty string is returned as it is, while the numeric getters treat it as missing.
  return it == values_.end() ? fallback : it->second;
}

int Settings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so a stale value would reject a good
  // number.
  errno = 0;
  long v = std::strtol(it->second.c_str(), &end, 10);
  // Trailing text fails the whole value: "12px" gives the fallback, not 12. The int bounds matter
  // where long is wider than int.
  if (errno || *end || v < INT_MIN || v > INT_MAX) return fallback;
  return static_cast<int>(v);
}

float Settings::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(it->second.c_str(), &end);
  // strtof accepts "inf" and "nan", so those are turned away separately.
  return (*end || errno || !std::isfinite(v)) ? fallback : v;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (it->second == "true" || it->second == "1") return true;
  if (it->second == "false" || it->second == "0") return false;
  return fallback;
}

}  // namespace kb
