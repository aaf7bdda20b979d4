#pragma once
// The parsed, validated form of a scene or template file, before any object exists.
// Internal to engine/data.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_value.h"
#include "engine/core/type_registry.h"

namespace kb {

class AssetLibrary;
class Template;

struct FieldSpec {
  const FieldInfo* field = nullptr;
  std::string path;     // for error messages
  FieldValue value;     // converted value (all kinds but references)
  nlohmann::json refs;  // object and component references, resolved when building
  bool isRef = false;
};

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  std::string path;
  std::optional<bool> enabled;
  std::vector<FieldSpec> fields;
};

struct OverrideSpec {
  std::string objectPath;  // relative to the instance root; "" is the root
  std::string path;
  std::vector<ComponentSpec> components;
};

struct ObjectSpec {
  std::string path;
  std::optional<std::string> name, tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<glm::vec3> position, rotation, scale;  // rotation in Euler degrees
  const Template* fromTemplate = nullptr;
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
  std::vector<OverrideSpec> overrides;
};

// Parses one object (and its children) from `j`; `path` is its field path in the file.
class SpecParser {
 public:
  SpecParser(std::string file, AssetLibrary& assets) : file_(std::move(file)), assets_(assets) {}
  ObjectSpec parseObject(const nlohmann::json& j, const std::string& path);
  [[noreturn]] void fail(const std::string& path, const std::string& what) const;
  const std::string& file() const { return file_; }

 private:
  ComponentSpec parseComponent(const nlohmann::json& j, const std::string& path);
  FieldSpec parseField(const FieldInfo& f, const nlohmann::json& v, const std::string& path);
  FieldValue convert(const FieldInfo& f, const nlohmann::json& v, const std::string& path, bool element);
  glm::vec3 vec3(const nlohmann::json& v, const std::string& path);
  // A number that fits a float / a whole number that fits an int, else a fault naming `path`.
  float number(const nlohmann::json& v, const std::string& path) const;
  int whole(const nlohmann::json& v, const std::string& path) const;

  std::string file_;
  AssetLibrary& assets_;
};

// Reads a JSON file; a syntax error names the file, line and column.
nlohmann::json readJsonFile(const std::string& file);
// A short description of a JSON value for error messages: a number, "far", an object...
std::string describeJson(const nlohmann::json& v);

}  // namespace kb
