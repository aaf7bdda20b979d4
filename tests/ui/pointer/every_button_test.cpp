// Every button of every scene and template of the shipped data: each one reaches its operation
// once its scene is built, and a tap on each one through the pointer path, with the panels that
// hold it shown and whatever its click hides, shows, opens or loads, leaves the game sound. This
// program is also built with AddressSanitizer (tests/ui/pointer/CMakeLists.txt), so a handler that
// pulls the interface from under the pointer pass fails it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/core/build_checks.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/data/object_spec.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/input/screen_locator.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "state/game_constants.h"
#include "support/scenario.h"

namespace {

const std::string kData = KB_SOURCE_DIR "/data";

// Every scene file, in the build order first.
std::vector<std::string> shippedScenes() {
  std::vector<std::string> out;
  const nlohmann::json order = kb::readJsonFile(kData + "/scenes/scenes.json");
  for (const auto& n : order["scenes"]) out.push_back(n);
  std::vector<std::string> rest;
  for (const auto& f : std::filesystem::directory_iterator(kData + "/scenes")) {
    const std::string name = f.path().stem().string();
    if (f.path().extension() == ".json" && name != "scenes" && std::find(out.begin(), out.end(), name) == out.end())
      rest.push_back(name);
  }
  std::sort(rest.begin(), rest.end());
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

std::vector<std::string> shippedTemplatesWithButtons() {
  std::vector<std::string> out;
  for (const auto& f : std::filesystem::directory_iterator(kData + "/templates")) {
    std::ifstream in(f.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find("\"Button\"") != std::string::npos) out.push_back(f.path().stem().string());
  }
  return out;
}

// The game as the program runs it, headless, on a throwaway store.
class ShippedWorld {
 public:
  explicit ShippedWorld(const std::string& saveDir) : store_(saveDir) {
    app::registerAllTypes();
    GameConstants::resetToInitialValues();
    kb::Settings::instance().clear();
    app::EngineSetup setup;
    setup.dataDir = kData;
    input_ = &app::installEngine(world, setup);
    kb::Settings::instance().set("headless", "true");
    kb::Settings::instance().set("adsVisible", "false");
    GameConstants::loadSettings();
    // The on-screen controls show as on a phone; in "auto" a first touch would only reveal them.
    store_.setString("touch_controls", "always");
    kb::KeyValueStore::setCurrent(&store_);
  }
  ~ShippedWorld() {
    player_.reset();
    world.unloadScene();
    kb::uninstallAnimation(world);
    kb::KeyValueStore::setCurrent(nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
  }
  // Every button below the live roots, active or not, by path.
  std::vector<kb::Button*> buttons() const {
    std::vector<kb::Button*> out;
    for (const auto& o : world.objects())
      if (!o->isDestroyed() && o->isLive())
        for (kb::Button* b : o->getComponents<kb::Button>()) out.push_back(b);
    return out;
  }
  kb::SceneObject* byPath(const std::string& path) const {
    for (const auto& o : world.objects())
      if (!o->isDestroyed() && o->isLive() && kb::BuildChecks::pathOf(*o) == path) return o.get();
    return nullptr;
  }
  // Runs frames until the object's centre is on screen and holds still (a panel's entrance
  // animation has ended), as a player waits before tapping; false when that never comes.
  bool settle(const std::string& path) {
    auto* locator = world.service<kb::ScreenLocator>();
    std::optional<glm::vec2> last;
    for (int i = 0; i < 120; ++i) {
      const std::optional<glm::vec2> now = locator->locate(path).centre;
      if (now && last && glm::distance(*last, *now) < 1.0f) return true;
      last = now;
      frames(1);
    }
    return false;
  }
  // The object whose button a finger at the object's centre would press: the one itself, or a
  // widget over it that takes the touch (a locked level tile's lock); null when off screen.
  const kb::SceneObject* takerAt(const std::string& path) {
    auto* ui = world.service<kb::UiSystem>();
    const std::optional<glm::vec2> centre = world.service<kb::ScreenLocator>()->locate(path).centre;
    if (!ui || !centre) return nullptr;
    for (const kb::SceneObject* o = ui->hitTest(*centre); o; o = o->parent())
      if (o->getComponent<kb::Button>()) return o;
    return nullptr;
  }
  // Runs frames until the scene loads that a click started are done, the loading scene's too.
  void finishLoads() {
    for (int i = 0; i < 600 && (world.scenes().hasPendingLoad() || world.scenes().activeSceneName() == "Loading"); ++i)
      frames(1);
  }
  // The input script line `tap PATH`, played from now: the finger lifts in the second frame.
  void tap(const std::string& path) {
    player_.reset();
    player_ = std::make_unique<kb::InputScriptPlayer>(kb::InputScript::parse("0 tap " + path + "\n", "sweep"), *input_);
    player_->install(world);
    frames(3);
  }

  kb::World world;

 private:
  kb::KeyValueStore store_;
  kb::Input* input_ = nullptr;
  std::unique_ptr<kb::InputScriptPlayer> player_;
};

// Taps every button of what `build` puts in the world, one after the other. Before each tap the
// objects' shown flags go back to how `build` left them and the button's panels are shown; a
// button whose click left for another scene gets a fresh build.
// Returns how many buttons it tapped. A button that is interactable and shows still on screen
// must click once.
int sweep(const std::string& what, const std::function<void(ShippedWorld&)>& build) {
  SCOPED_TRACE(what);
  ShippedWorld w(kbtest::scenarioRoot() + "every-button-" + what);
  std::vector<std::string> lines;
  const int sink = kb::Log::instance().addSink([&](const std::string& l) { lines.push_back(l); });
  std::vector<std::pair<kb::SceneObject*, bool>> shown;  // as the build left them
  auto fresh = [&] {
    w.world.unloadScene();
    GameConstants::resetToInitialValues();
    build(w);
    w.frames(2);
    shown.clear();
    for (const auto& o : w.world.objects())
      if (o->isLive() && !o->isDestroyed()) shown.emplace_back(o.get(), o->activeSelf());
  };
  // Objects a click destroyed are freed: only those still in the world are touched again.
  auto restoreShown = [&] {
    std::unordered_set<const kb::SceneObject*> live;
    for (const auto& o : w.world.objects())
      if (o->isLive() && !o->isDestroyed()) live.insert(o.get());
    for (auto& [obj, active] : shown)
      if (live.count(obj)) obj->setActive(active);
  };
  fresh();
  std::vector<std::string> paths;
  for (kb::Button* b : w.buttons()) paths.push_back(kb::BuildChecks::pathOf(b->object()));
  const std::string scene = w.world.scenes().activeSceneName();
  int verified = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    kb::SceneObject* o = w.byPath(path);
    if (!o || w.world.scenes().activeSceneName() != scene) {
      fresh();
      o = w.byPath(path);
    }
    if (!o) {
      ADD_FAILURE() << "gone after a fresh build";
      continue;
    }
    restoreShown();
    for (kb::SceneObject* a = o; a; a = a->parent()) a->setActive(true);
    GameConstants::currentGameState = GameState::GamePlay;  // no panel of its own over the button
    kb::Button* button = o->getComponent<kb::Button>();
    EXPECT_EQ(button->bindingProblem(), std::nullopt);
    int clicks = 0;
    const bool interactable = button->interactable;
    button->addListener([&clicks] { ++clicks; });
    // The game may hide a button by itself (the climb button outside a climb spot): then the tap
    // finds nothing to press, and says so in the log.
    const bool onScreen = w.settle(path);
    // A button the scene covers on purpose takes no tap through its cover.
    const kb::SceneObject* taker = onScreen ? w.takerAt(path) : nullptr;
    const bool covered = taker && taker != o;
    lines.clear();
    w.tap(path);
    if (interactable && onScreen && !covered) {
      ++verified;
      EXPECT_EQ(clicks, 1) << "the tap did not reach it; log: " << ::testing::PrintToString(lines);
    } else if (covered) {
      EXPECT_EQ(clicks, 0) << "clicked through " << kb::BuildChecks::pathOf(*taker);
    }
    w.finishLoads();
  }
  kb::Log::instance().removeSink(sink);
  if (!paths.empty()) {
    EXPECT_GT(verified, 0) << "no tap could be checked";
  }
  return static_cast<int>(paths.size());
}

TEST(EveryButton, EveryButtonOfEveryShippedSceneReachesItsOperationWhenTapped) {
  int total = 0;
  for (const std::string& scene : shippedScenes()) {
    // These two hand over to the next scene by themselves within their first frames.
    if (scene == "Splash" || scene == "Loading") {
      ShippedWorld w(kbtest::scenarioRoot() + "every-button-" + scene);
      w.world.scenes().loadNow(scene);
      EXPECT_TRUE(w.buttons().empty()) << scene << " has buttons: sweep it like the others";
      continue;
    }
    total += sweep(scene, [scene](ShippedWorld& w) { w.world.scenes().loadNow(scene); });
  }
  EXPECT_GT(total, 20);
}

TEST(EveryButton, EveryButtonOfEveryShippedTemplateReachesItsOperationWhenTapped) {
  const auto templates = shippedTemplatesWithButtons();
  EXPECT_FALSE(templates.empty());
  for (const std::string& name : templates)
    EXPECT_GT(sweep("template-" + name,
                    [name](ShippedWorld& w) {
                      const kb::Template* t = w.world.assets().get<kb::Template>(name);
                      ASSERT_NE(t, nullptr);
                      // A panel that scenes place below their own canvas gets one here.
                      kb::SceneObject* parent = nullptr;
                      if (t->root() && !t->root()->getComponent<kb::Canvas>() &&
                          t->root()->getComponent<kb::RectTransform>()) {
                        parent = w.world.spawn("Canvas");
                        parent->addComponent<kb::RectTransform>();
                        parent->addComponent<kb::Canvas>();
                      }
                      w.world.instantiate(*t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
                    }),
              0);
}

}  // namespace
