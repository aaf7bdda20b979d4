// The colour-blind-safe palette as a player switches it: taps on the pause panel's settings (the
// accessibility page) in level 7, then what the minimap's marks, the health bars and the marked
// strip show. Guards and townsfolk differ on the map by shape as well as colour.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_bar.h"
#include "engine/ui/image.h"
#include "state/palette_colour.h"
#include "state/settings_store.h"
#include "ui/cutscene/settings_level.h"
#include "ui/hud/hud.h"

namespace {

class Palette : public kbtest::SettingsLevel {
 protected:
  void SetUp() override {
    SettingsLevel::SetUp();
    load(7);
  }
  // The mark of a character of the level by name (asleep or not).
  kb::SceneObject* character(const char* name) const {
    kb::SceneObject* level = w.find("Level7");
    kb::Transform* t = level ? level->transform().find(name) : nullptr;
    return t ? &t->object() : nullptr;
  }
  const kb::MeshRenderer* mark(const char* name) const {
    kb::SceneObject* o = character(name);
    kb::Transform* m = o ? o->transform().find("MapMarker") : nullptr;
    return m ? m->object().getComponent<kb::MeshRenderer>() : nullptr;
  }
  glm::vec3 heroBar() const {
    kb::Transform* fill = hud->object().transform().find("Controls/Profile/Health/Fill Area/Fill");
    return fill ? glm::vec3(fill->object().getComponent<kb::Image>()->color) : glm::vec3(-1);
  }
  static glm::vec3 rgb(const char* role) { return glm::vec3(*safeColour(role)); }
};

TEST_F(Palette, TappedOnInTheSettingsItRepaintsTheMarksBarsAndStripAndBackAgain) {
  playFromLoad(throughAccessPage("5.0 tap PaletteUp\n") +
               "8.0 tap PauseButton\n8.5 tap SettingsButton\n9.0 tap AccessTab\n9.5 tap PaletteDown\n"
               "10.0 tap SettingsBackButton\n10.5 tap ResumeButton\n");
  // The sentry wakes for the check (the fixture keeps the guards still): a mark is painted in its
  // object's late step.
  ASSERT_NE(character("SentryWest"), nullptr);
  character("SentryWest")->setActive(true);
  const kb::MeshRenderer* guardMark = mark("SentryWest");
  const kb::MeshRenderer* townMark = mark("MarketFolk1");
  ASSERT_NE(guardMark, nullptr);
  ASSERT_NE(townMark, nullptr);
  EXPECT_EQ(guardMark->mesh, kb::MeshKind::Cylinder) << "a guard is a disc on the map";
  EXPECT_EQ(townMark->mesh, kb::MeshKind::Box) << "a townsperson is a square";
  runTo(3.0);
  const glm::vec3 guardOwn = guardMark->color(), townOwn = townMark->color(), heroOwn = heroBar();
  EXPECT_NE(guardOwn, rgb("enemy"));

  runTo(7.0);
  EXPECT_EQ(settings->get("palette"), "colour_safe");
  EXPECT_EQ(glm::vec3(guardMark->color()), rgb("enemy"));
  EXPECT_EQ(glm::vec3(townMark->color()), rgb("civilian"));
  EXPECT_EQ(heroBar(), rgb("hero_health"));
  // A guard led onto the marked strip (a set-up: the waves take a while) turns it blue, not green.
  kb::SceneObject* strip = w.find("GuardDetector");
  ASSERT_NE(strip, nullptr);
  kb::SceneObject* guard = guardMark->object().parent();
  guard->transform().setPosition(strip->transform().position());
  run(0.2f);
  EXPECT_EQ(glm::vec3(strip->getComponent<kb::MeshRenderer>()->color()), rgb("detector_guard_in"));

  runTo(11.5);
  EXPECT_EQ(settings->get("palette"), "standard");
  EXPECT_EQ(glm::vec3(guardMark->color()), guardOwn) << "the data's own colours come back";
  EXPECT_EQ(glm::vec3(townMark->color()), townOwn);
  EXPECT_EQ(heroBar(), heroOwn);
}

TEST(PaletteTable, SafeColoursTellGuardsFromTheHeroAndTownsfolkAndTheStripsTwoStates) {
  for (const char* role :
       {"enemy", "civilian", "hero_health", "guard_health", "detector_guard_in", "detector_guard_left"})
    EXPECT_TRUE(safeColour(role).has_value()) << role;
  EXPECT_FALSE(safeColour("green").has_value());
  EXPECT_NE(*safeColour("enemy"), *safeColour("civilian"));
  EXPECT_NE(*safeColour("detector_guard_in"), *safeColour("detector_guard_left"));
  EXPECT_NE(*safeColour("hero_health"), *safeColour("guard_health"));
}

}  // namespace
