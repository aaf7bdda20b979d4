#pragma once
// A shared off-screen GL context for render tests. Tests call GlTestContext::require() first; it
// skips the test (with the reason) only when no GL context can be made on this machine at all.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/gl_window.h"
#include "engine/render/renderer.h"

namespace kb::test {

class GlTestContext {
 public:
  static GlTestContext& instance() {
    static GlTestContext ctx;
    return ctx;
  }
  bool ok() const { return window_ != nullptr; }
  void makeCurrent() {
    if (window_) window_->makeCurrent();
  }
  const std::string& reason() const { return reason_; }

 private:
  GlTestContext() {
    GlWindowConfig c;
    c.width = 64;
    c.height = 64;
    c.offscreen = true;
    c.visible = false;
    c.vsync = false;
    window_ = GlWindow::open(c, &reason_);
  }
  std::unique_ptr<GlWindow> window_;
  std::string reason_;
};

#define KB_REQUIRE_GL()                                                                 \
  do {                                                                                  \
    auto& ctx_ = ::kb::test::GlTestContext::instance();                                 \
    if (!ctx_.ok()) GTEST_SKIP() << "no OpenGL context can be made: " << ctx_.reason(); \
    ctx_.makeCurrent();                                                                 \
  } while (0)

}  // namespace kb::test
