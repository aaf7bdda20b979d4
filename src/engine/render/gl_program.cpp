/*
 * Compiles a vertex and a fragment shader, links them and sets uniforms by name. A new program
 * replaces the old one only after linking succeeds, so a failed build leaves the previous program
 * usable. Uniform locations are looked up once per name and kept until the next successful build.
 */
#include "engine/render/gl_program.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace kb {
namespace {

GLuint compile(GLenum type, const std::string& source, std::string* log) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the closing null; one character is the least, so an empty log
    // still has a valid buffer.
    std::string text(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, text.data());
    if (log) *log = text;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(ShaderLibrary::Target target, const char* vertex, const char* fragment, const std::string& name,
                      std::string* error) {
  // The header goes in front because GLSL wants its version line before any other code.
  std::string header = ShaderLibrary::versionHeader(target);
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, header + vertex, &log);
  if (!vs) {
    if (error) *error = name + " vertex shader: " + log;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragment, &log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = name + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here and go away with the program, so this holds
  // for a failed link too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string text(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(p, len, nullptr, text.data());
    glDeleteProgram(p);
    if (error) *error = name + " link: " + text;
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  // Locations belong to one linked program and may differ in the next.
  locations_.clear();
  return true;
}

void GlProgram::use() const { glUseProgram(id_); }

int GlProgram::location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name);
  // A missing uniform is cached as -1, which the glUniform calls silently ignore.
  locations_.emplace(name, loc);
  return loc;
}

// These setters write to the program in use, so call use() on this one first.
void GlProgram::set(const char* name, float v) { glUniform1f(location(name), v); }
void GlProgram::set(const char* name, int v) { glUniform1i(location(name), v); }
void GlProgram::set(const char* name, const glm::vec2& v) { glUniform2fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, const glm::vec3& v) { glUniform3fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, const glm::vec4& v) { glUniform4fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, const glm::mat4& v) {
  glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void GlProgram::setArray(const char* name, const glm::vec4* v, int count) {
  // The elements must lie one after another, at least count of them, as GL reads them from the
  // first address.
  glUniform4fv(location(name), count, glm::value_ptr(v[0]));
}

}  // namespace kb
