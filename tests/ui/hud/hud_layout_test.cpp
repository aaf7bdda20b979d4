// The shipped HUD laid out on the window shapes players use (4:3, 16:9, 21:9, a portrait phone),
// with the touch controls at their smallest, usual and largest size (60, 100, 150 %): the minimap and the arrow
// camera's inset stay in the top-right corner, clear of every control, the health panel, the
// warning strip and the banner's strip; the house banner fits the strip kept for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/services/ad_services.h"
#include "engine/platform/services/house_ad_presenter.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_joystick.h"
#include "engine/ui/touch_pad.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/virtual_button.h"
#include "state/game_constants.h"

namespace kb {
// Found by argument lookup when a check prints a rectangle.
void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "[" << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y << "]";
}
std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
  PrintTo(r, &os);
  return os;
}
}  // namespace kb

namespace {

struct Shape {
  const char* name;
  glm::vec2 pixels;
  int controlsSize;  // touch_controls_size, percent
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << "_" << s.controlsSize; }

class HudLayout : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    const std::string dir = std::string(KB_BINARY_DIR) + "/test-hud-layout/" + name();
    std::filesystem::remove_all(dir);
    store_ = std::make_unique<kb::KeyValueStore>(dir);
    store_->setString("touch_controls", "always");
    store_->setInt("touch_controls_size", GetParam().controlsSize);
    kb::KeyValueStore::setCurrent(store_.get());
    GameConstants::resetToInitialValues();
    kb::Settings::instance().clear();
    app::EngineSetup setup;
    setup.dataDir = KB_SOURCE_DIR "/data";
    input_ = &app::installEngine(world, setup);
    input_->setScreenSize(GetParam().pixels);
    kb::AdServicesConfig ads;
    ads.visible = true;
    auto& services = kb::AdServices::install(world, ads);
    hud = world.instantiate(*world.assets().get<kb::Template>("HUD"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    services.openCard(kb::AdCard::Kind::Banner, "network", true);
    for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
    layout.build(world, GetParam().pixels);
  }
  void TearDown() override {
    world.unloadScene();
    kb::KeyValueStore::setCurrent(nullptr);
  }
  static std::string name() {
    std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : n)
      if (c == '/') c = '_';
    return n;
  }

  // An object of the HUD by its path from the HUD ("HUD/Controls/MapFrame"), shown or not.
  kb::SceneObject* at(const std::string& path) const {
    if (path == "HUD") return hud;
    kb::Transform* t = hud->transform().find(path.substr(4));
    return t ? &t->object() : nullptr;
  }
  const kb::UiNode& node(const std::string& path) {
    kb::SceneObject* o = at(path);
    EXPECT_NE(o, nullptr) << path;
    const kb::UiNode* n = o ? layout.nodeOf(o) : nullptr;
    EXPECT_NE(n, nullptr) << path << " is not laid out";
    static const kb::UiNode none;
    return n ? *n : none;
  }
  kb::PixelRect rect(const std::string& path) { return layout.pixelBounds(node(path)); }
  // The window, with half a pixel for rounding at its edges.
  kb::PixelRect screen() const { return {glm::vec2(-0.5f), GetParam().pixels + 0.5f}; }
  // Canvas units of the HUD in window pixels.
  float unit() { return node("HUD").scale; }

  // Every shown object of the HUD a player touches or must read: controls, buttons, the health
  // panel, the badges, the warning strip and the two camera frames (the layers are not).
  std::vector<const kb::UiNode*> vital() {
    std::vector<const kb::UiNode*> out;
    for (const kb::UiNode& n : layout.nodes()) {
      const kb::SceneObject* o = n.object;
      bool top = false;
      for (const kb::SceneObject* p = o; p; p = p->parent()) top = top || p == hud;
      if (!top || !o->activeInHierarchy()) continue;
      const std::string& nm = o->name();
      const bool interactive = o->getComponent<kb::Button>() || o->getComponent<kb::VirtualButton>() ||
                               o->getComponent<kb::TouchJoystick>() || o->getComponent<kb::TouchPad>();
      if (interactive || nm == "Profile" || nm == "ArrowBadge" || nm == "SurrikenBadge" || nm == "MessageStrip" ||
          nm == "MapFrame" || nm == "ArrowCamFrame")
        out.push_back(&n);
    }
    return out;
  }

  kb::World world;
  kb::SceneObject* hud = nullptr;
  kb::UiLayout layout;

 private:
  std::unique_ptr<kb::KeyValueStore> store_;
  kb::Input* input_ = nullptr;
};

TEST_P(HudLayout, MinimapAndInsetSitInTheTopRightCornerClearOfEverythingElse) {
  // The warning strip shows only while a warning types; it must fit as well.
  at("HUD/MessageStrip")->setActive(true);
  layout.build(world, GetParam().pixels);
  const kb::PixelRect map = rect("HUD/Controls/MapFrame"), inset = rect("HUD/Controls/ArrowCamFrame");
  const kb::PixelRect s = screen();
  EXPECT_TRUE(map.inside(s)) << map;
  EXPECT_TRUE(inset.inside(s)) << inset;
  // In the corner: near the right and top edges, in the top-right quarter.
  const float margin = 130.0f * unit();
  EXPECT_LE(s.max.x - map.max.x, margin) << map;
  // A portrait window is too narrow for the round buttons beside the banner's strip: their row
  // goes under it, and the map under the row.
  const bool portrait = GetParam().pixels.y > GetParam().pixels.x;
  EXPECT_LE(map.min.y - s.min.y, portrait ? 180.0f * unit() : margin) << map;
  EXPECT_GE(inset.min.x, s.max.x * 0.5f) << inset;
  EXPECT_LE(inset.max.y, s.max.y * 0.5f) << inset;
  // Beside the map, level with it, not over it.
  EXPECT_FALSE(inset.overlaps(map));
  EXPECT_LE(map.min.x - inset.max.x, 30.0f * unit());
  EXPECT_NEAR(inset.min.y, map.min.y, 1.0f);
  for (const kb::UiNode* n : vital()) {
    const std::string path = n->object->name();
    if (path == "MapFrame" || path == "ArrowCamFrame" || path == "TouchPad") continue;
    EXPECT_FALSE(map.overlaps(layout.pixelBounds(*n))) << "the minimap covers " << path;
    EXPECT_FALSE(inset.overlaps(layout.pixelBounds(*n))) << "the arrow camera covers " << path;
  }
  for (const char* named :
       {"HUD/Controls/Profile", "HUD/Controls/PauseButton", "HUD/MessageStrip", "HUD/Controls/BannerStrip"}) {
    EXPECT_FALSE(map.overlaps(rect(named))) << named;
    EXPECT_FALSE(inset.overlaps(rect(named))) << named;
  }
}

TEST_P(HudLayout, NothingToTouchOrReadLiesUnderTheBannerStripAndTheBannerFitsIt) {
  at("HUD/MessageStrip")->setActive(true);
  layout.build(world, GetParam().pixels);
  const kb::PixelRect strip = rect("HUD/Controls/BannerStrip");
  EXPECT_TRUE(strip.inside(screen())) << strip;
  for (const kb::UiNode* n : vital())
    EXPECT_FALSE(strip.overlaps(layout.pixelBounds(*n))) << n->object->name() << " lies under the banner";
  kb::SceneObject* banner = world.find("HouseAdBanner/Strip");
  ASSERT_NE(banner, nullptr) << "the house banner was not drawn";
  const kb::PixelRect b = layout.pixelBounds(*layout.nodeOf(banner));
  EXPECT_TRUE(b.inside(strip)) << "banner " << b << " strip " << strip;
  EXPECT_NEAR(b.size().x, kb::HouseAdPresenter::kBannerSize.x * unit(), 1.0f);
}

TEST_P(HudLayout, TouchControlsKeepClearOfOneAnother) {
  // Every control shown at once, the ones that come and go included (climb spots, an empty stock).
  at("HUD/Controls/TouchControls/ClimbButton")->setActive(true);
  at("HUD/Controls/TouchControls/WeaponSwitch")->setActive(true);
  layout.build(world, GetParam().pixels);
  std::vector<const kb::UiNode*> controls;
  for (kb::Transform* t : at("HUD/Controls/TouchControls")->transform().children())
    controls.push_back(layout.nodeOf(&t->object()));
  ASSERT_GE(controls.size(), 10u);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const kb::PixelRect a = layout.pixelBounds(*controls[i]);
    EXPECT_TRUE(a.inside(screen())) << controls[i]->object->name() << " " << a;
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(a.overlaps(layout.pixelBounds(*controls[j])))
          << controls[i]->object->name() << " and " << controls[j]->object->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayout,
                         ::testing::Values(Shape{"4x3", {1024, 768}, 100}, Shape{"16x9", {1280, 720}, 100},
                                           Shape{"16x9_hd", {1920, 1080}, 100}, Shape{"21x9", {2520, 1080}, 100},
                                           Shape{"portrait", {720, 1280}, 100}, Shape{"4x3", {1024, 768}, 150},
                                           Shape{"16x9", {1280, 720}, 150}, Shape{"21x9", {2520, 1080}, 150},
                                           Shape{"portrait", {1080, 1920}, 150}, Shape{"16x9", {1280, 720}, 60}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::string(i.param.name) + "_" + std::to_string(i.param.controlsSize);
                         });

}  // namespace
