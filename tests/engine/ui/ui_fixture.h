#pragma once
// A world with Input and UiSystem installed and helpers to build widgets in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/ui/ui.h"

namespace kb::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    static bool registered = [] {
      registerUiTypes(TypeRegistry::instance());
      return true;
    }();
    (void)registered;
    input.install(world);
    ui.install(world);
    canvasObject = world.createObject("Canvas");
    canvas = &canvasObject->addComponent<Canvas>();
    logSink = Log::instance().addSink([this](const std::string& line) { logged.push_back(line); });
  }
  ~UiFixture() override {
    Log::instance().removeSink(logSink);
    player.reset();
  }

  // A pending object with a RectTransform below `parent` (the canvas by default).
  SceneObject* widget(const std::string& name, glm::vec2 anchoredPos, glm::vec2 size, SceneObject* parent = nullptr,
                      glm::vec2 anchor = glm::vec2(0.5f)) {
    SceneObject* o = world.createObject(name, parent ? parent : canvasObject);
    auto& rt = o->addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    rt.setAnchoredPosition(anchoredPos);
    return o;
  }
  // Goes live and runs one frame so the layout exists.
  void start() {
    world.activate(*canvasObject);
    world.frame(1.0f / 60);
  }
  // Canvas units (reference layout, y up) to window pixels for the current screen.
  glm::vec2 px(glm::vec2 canvasPoint) const {
    const float s = canvas->scaleFor(input.screenSize());
    return {canvasPoint.x * s, input.screenSize().y - canvasPoint.y * s};
  }
  void touchTap(int id, glm::vec2 at) {
    input.touchBegin(id, at);
    world.frame(1.0f / 60);
    input.touchEnd(id, at);
    world.frame(1.0f / 60);
  }

  // Plays an input script from now on (its times count from the start of the run).
  void playScript(const std::string& text) {
    player.reset();
    player = std::make_unique<InputScriptPlayer>(InputScript::parse(text, "script.txt"), input);
    player->install(world);
  }
  // The script line `tap NAME` played now: the finger goes down in the next frame, lifts in the one
  // after.
  void scriptTap(const std::string& name) {
    playScript("0 tap " + name + "\n");
    world.frame(1.0f / 60);
    world.frame(1.0f / 60);
  }

  World world;
  Input input;
  UiSystem ui;
  std::unique_ptr<InputScriptPlayer> player;
  std::vector<std::string> logged;
  int logSink = 0;
  // The canvas px() measures with; a test that loads a scene (which unloads this one) points these
  // at the scene's canvas.
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace kb::test
