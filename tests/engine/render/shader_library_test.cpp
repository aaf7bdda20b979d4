// The shaders build as desktop GLSL 3.30 and as GLSL ES 3.00 (phones).
#include "engine/render/shader_library.h"

#include <gtest/gtest.h>

#include "engine/platform/gl_window.h"
#include "engine/render/renderer.h"
#include "gl_test_context.h"

namespace kb {
namespace {

TEST(ShaderLibrary, AllProgramsBuildOnDesktopGl) {
  KB_REQUIRE_GL();
  Renderer r;
  std::string error;
  EXPECT_TRUE(r.init(&error, false)) << error;
}

TEST(ShaderLibrary, AllProgramsBuildAsGles30) {
  KB_REQUIRE_GL();
  // A second, ES context of its own; the shared desktop context is restored afterwards by
  // the next test's context use.
  GlWindowConfig c;
  c.width = 16;
  c.height = 16;
  c.offscreen = true;
  c.visible = false;
  c.gles = true;
  c.vsync = false;
  std::string error;
  auto es = GlWindow::open(c, &error);
  if (!es) GTEST_SKIP() << "no GLES 3.0 context on this machine: " << error;
  Renderer r;
  EXPECT_TRUE(r.init(&error, true)) << error;
}

TEST(ShaderLibrary, VersionHeaders) {
  EXPECT_EQ(ShaderLibrary::versionHeader(ShaderLibrary::Target::Desktop33).rfind("#version 330 core", 0), 0u);
  std::string es = ShaderLibrary::versionHeader(ShaderLibrary::Target::Gles30);
  EXPECT_EQ(es.rfind("#version 300 es", 0), 0u);
  EXPECT_NE(es.find("precision highp float;"), std::string::npos);
}

}  // namespace
}  // namespace kb
