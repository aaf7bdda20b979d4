#pragma once
// ShaderLibrary: the GLSL sources of the renderer. Every source is written in the common subset
// of GLSL 3.30 core and GLSL ES 3.00; versionHeader() prepends the line (and the precision
// statements) of the target.
#include <string>

namespace kb {

class ShaderLibrary {
 public:
  enum class Target { Desktop33, Gles30 };
  static std::string versionHeader(Target target);
  // Lines put before a fragment source to build a cheaper variant: plain surfaces (no procedural
  // patterns, clouds or ripples) and no shadow lookups. The rasteriser on the CPU runs every
  // branch of a shader, so leaving code out is what saves the time, not a uniform switch.
  static std::string variantDefines(bool surfaceDetail, bool shadows);

  static const char* sceneVertex();
  static const char* sceneFragment();
  static const char* shadowVertex();
  static const char* shadowFragment();
  static const char* skyVertex();
  static const char* skyFragment();
  static const char* waterVertex();
  static const char* waterFragment();
  static const char* effectVertex();
  static const char* effectFragment();
  static const char* uiVertex();
  static const char* uiFragment();
};

}  // namespace kb
