// The screens of the game laid out on the window shapes players use (4:3, 16:9, 21:9, portrait
// phones): every picture and text of the main menu's screens, its quit question, the controls
// page, the cut-scene dialog (with its longest line) and the settings inside a level lies inside
// the window, and the settings inside a level read as large as the menu's.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/engine_setup.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "state/game_constants.h"
#include "ui/cutscene/cut_scene_controller.h"

namespace {

// Opens the screens of the shipped scenes and of the HUD and checks, for each window shape, that
// the graphics they show lie inside the window. SetUp starts the engine on an emptied store and
// sets the screen size; show() opens a screen by its path, and expectInside() rebuilds the shared
// layout and measures that screen's part of it. The layout holds the state of its last rebuild, so
// nodes are looked up only after expectInside() has run. A screen that slides in needs its frames
// run before it is measured.
struct Shape {
  const char* name;
  glm::vec2 pixels;
};

// GoogleTest finds this by argument lookup and prints the shape's name instead of its raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class ScreensFit : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    const std::string dir = std::string(KB_BINARY_DIR) + "/test-screens-fit/" + GetParam().name;
    std::filesystem::remove_all(dir);
    store_ = std::make_unique<kb::KeyValueStore>(dir);
    kb::KeyValueStore::setCurrent(store_.get());
    GameConstants::resetToInitialValues();
    kb::Settings::instance().clear();
    app::EngineSetup setup;
    setup.dataDir = KB_SOURCE_DIR "/data";
    app::installEngine(world, setup).setScreenSize(GetParam().pixels);
  }
  void TearDown() override {
    world.unloadScene();
    kb::KeyValueStore::setCurrent(nullptr);
  }

  // Opens each object along the path and returns the last one. The first name is looked up in the
  // world, each further one under the object before it; a missing step is recorded as a failure
  // and gives null.
  kb::SceneObject* show(const std::string& path) {
    kb::SceneObject* o = nullptr;
    // find() sees active objects only: walk down from the root, opening each step.
    std::string::size_type from = 0;
    while (from != std::string::npos) {
      const std::string::size_type slash = path.find('/', from);
      const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
      kb::Transform* t = o ? o->transform().find(name) : nullptr;
      o = o ? (t ? &t->object() : nullptr) : world.find(name);
      if (!o) {
        ADD_FAILURE() << "no " << path;
        return nullptr;
      }
      o->setActive(true);
      // With no slash left this becomes npos, which ends the loop; otherwise the next name starts
      // just after the slash.
      from = slash == std::string::npos ? slash : slash + 1;
    }
    return o;
  }

  // Every shown picture and text below `root` (itself included), in window pixels, is inside the
  // window (half a pixel for rounding).
  void expectInside(kb::SceneObject* root) {
    // A null from show() ends only this check, so the caller goes on to its other screens.
    ASSERT_NE(root, nullptr);
    layout.build(world, GetParam().pixels);
    const kb::PixelRect window{glm::vec2(-0.5f), GetParam().pixels + 0.5f};
    int seen = 0;
    for (const kb::UiNode& n : layout.nodes()) {
      bool below = false;
      // Climbs from the node itself through its parents, so the root counts as part of its own
      // screen.
      for (const kb::SceneObject* p = n.object; p && !below; p = p->parent()) below = p == root;
      if (!below || !n.object->activeInHierarchy() || !n.object->getComponent<kb::Graphic>()) continue;
      ++seen;
      const kb::PixelRect r = layout.pixelBounds(n);
      EXPECT_TRUE(r.inside(window)) << n.object->name() << " of " << root->name() << " at [" << r.min.x << ","
                                    << r.min.y << " - " << r.max.x << "," << r.max.y << "]";
    }
    // A screen with nothing shown would pass the loop without one check, so at least one graphic
    // must have been measured.
    EXPECT_GT(seen, 0) << root->name();
  }

  kb::World world;
  kb::UiLayout layout;

 private:
  std::unique_ptr<kb::KeyValueStore> store_;
};

TEST_P(ScreensFit, TheMenusScreensTheQuestionAndTheControlsPage) {
  world.scenes().loadNow("MainMenu");
  world.frame(1.0f / 60.0f);
  kb::SceneObject* main = show("Canvas/MainMenuPanel");
  // The controls page is reached through the target of its button's click, so the test opens the
  // object that the button refers to.
  kb::SceneObject* controls = show("Canvas/MainMenuPanel/ControlsButton")->getComponent<kb::Button>()->onClickTarget;
  ASSERT_NE(controls, nullptr);
  controls->setActive(true);
  kb::SceneObject* levels = show("Canvas/LevelSelectionPanel");
  kb::SceneObject* question = show("Canvas/QuitConfirmPanel");
  // 150 frames are 2.5 s, half a second more than the slide takes.
  for (int i = 0; i < 150; ++i) world.frame(1.0f / 60.0f);  // the level selection slides in over 2 s
  for (kb::SceneObject* screen : {main, levels, question, controls}) expectInside(screen);
}

TEST_P(ScreensFit, TheCutSceneDialogWithItsLongestLine) {
  world.scenes().loadNow("GamePlay");
  world.frame(1.0f / 60.0f);
  kb::SceneObject* dialog = show("CutSceneCanvas/CutSceneDialog");
  ASSERT_NE(dialog, nullptr);
  const CutSceneController* cut = world.findObjectOfType<CutSceneController>();
  ASSERT_NE(cut, nullptr);
  // Length is counted in bytes, and of two equally long lines the first is kept.
  std::string longest;
  for (const std::string& line : cut->cutSceneTexts)
    if (line.size() > longest.size()) longest = line;
  // No frame runs between this and the measuring, so the dialog's own script cannot replace the
  // line.
  show("CutSceneCanvas/CutSceneDialog/Line")->getComponent<kb::Text>()->text = longest;
  expectInside(dialog);
}

TEST_P(ScreensFit, TheSettingsInALevelFitAndReadAsLargeAsTheMenus) {
  world.scenes().loadNow("MainMenu");
  world.frame(1.0f / 60.0f);
  kb::SceneObject* menus = show("Canvas/SettingsPanel");
  ASSERT_TRUE(world.instantiate(*world.assets().get<kb::Template>("HUD"), {0, 0, 0}, glm::quat(1, 0, 0, 0)));
  kb::SceneObject* inLevel = show("HUD/Panels/SettingsPanel");
  expectInside(inLevel);
  // Both panels are open in the same world, so the one layout built by expectInside() holds a node
  // for each and their scales can be compared.
  const kb::UiNode* a = layout.nodeOf(inLevel);
  const kb::UiNode* b = layout.nodeOf(menus);
  ASSERT_TRUE(a && b);
  EXPECT_FLOAT_EQ(a->scale, b->scale) << "window pixels per unit of text";
}

// The two upright shapes differ in proportion: 720 by 1280 is 0.56 wide for its height, 1080 by
// 2400 only 0.45.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreensFit,
                         ::testing::Values(Shape{"4x3", {1024, 768}}, Shape{"16x9", {1280, 720}},
                                           Shape{"21x9", {2520, 1080}}, Shape{"portrait", {720, 1280}},
                                           Shape{"tall_phone", {1080, 2400}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
