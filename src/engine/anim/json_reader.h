#pragma once
// JsonReader: reads the module's data files with precise errors. Every fault throws DataError
// naming the file and the field path ("layers[0].states[3].transitions[1].to"). Internal to
// engine/anim: nothing of nlohmann-json shows in the public headers.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"

namespace kb::anim {

class JsonReader {
 public:
  using Json = nlohmann::json;
  // Parses the whole file; a missing or broken file throws DataError.
  static Json loadFile(const std::string& file);
  // The file's text; a missing file throws DataError.
  static std::string readText(const std::string& file);
  // Parses text, reporting a syntax fault against `file`.
  static Json parseText(const std::string& text, const std::string& file);

  explicit JsonReader(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  [[noreturn]] void fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }
  const Json& member(const Json& obj, const std::string& path, const char* key) const;
  const Json* optional(const Json& obj, const char* key) const;
  std::string string(const Json& v, const std::string& path) const;
  float number(const Json& v, const std::string& path) const;
  int integer(const Json& v, const std::string& path) const;
  bool boolean(const Json& v, const std::string& path) const;
  glm::vec2 vec2(const Json& v, const std::string& path) const;
  glm::vec3 vec3(const Json& v, const std::string& path) const;
  glm::vec4 vec4(const Json& v, const std::string& path) const;
  const Json& array(const Json& v, const std::string& path) const;
  std::vector<float> numbers(const Json& v, const std::string& path) const;
  // Rejects keys that are not in `known` (a typo in data is a fault, not a silent default).
  void onlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> known) const;

  static std::string join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
  }
  static std::string index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

 private:
  std::string file_;
};

}  // namespace kb::anim
