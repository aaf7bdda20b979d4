#pragma once
// GlProgram: one linked GLSL program with cached uniform locations. Internal to engine/render;
// needs a current GL context for everything but construction.
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/shader_library.h"

namespace kb {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Compiles and links; on failure returns false and puts the compiler's log in `error`.
  bool build(ShaderLibrary::Target target, const char* vertex, const char* fragment, const std::string& name,
             std::string* error);
  void use() const;
  unsigned id() const { return id_; }

  int location(const char* name);
  void set(const char* name, float v);
  void set(const char* name, int v);
  void set(const char* name, const glm::vec2& v);
  void set(const char* name, const glm::vec3& v);
  void set(const char* name, const glm::vec4& v);
  void set(const char* name, const glm::mat4& v);
  void setArray(const char* name, const glm::vec4* v, int count);

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace kb
