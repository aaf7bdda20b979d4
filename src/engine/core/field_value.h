#pragma once
// FieldValue: the value of one declared component field, as loading, copying and the trace see it.
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb {

class SceneObject;
class Component;
class Asset;
struct FieldValue;
using FieldList = std::vector<FieldValue>;

struct FieldValue : std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4,
                                 glm::quat, SceneObject*, Component*, const Asset*, FieldList> {
  using variant::variant;
  template <class T>
  const T* as() const {
    return std::get_if<T>(this);
  }
  bool isEmpty() const { return std::holds_alternative<std::monostate>(*this); }
};

}  // namespace kb
