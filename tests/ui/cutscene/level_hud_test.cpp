// Each level's own HUD wiring (LevelHud in its data) as a player meets it: the level is started
// and played through the input script's taps and presses, and the test reads what the HUD shows.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/minimap/minimap.h"
#include "ui/cutscene/cut_scene_level.h"
#include "ui/hud/hud.h"

namespace {

class LevelHudWiring : public kbtest::CutSceneLevel {
 protected:
  // Skips the opening and closes the objective as a player does: play begins at 4 s.
  static constexpr const char* kIntoPlay = "2.5 tap SkipButton\n4.0 tap ObjectiveButton\n";
  bool mapShown() const { return hud->mMap && hud->mMap->visible; }
  bool mapButtonSays(std::size_t picture) const {
    const kb::Image* img = hud->showCamBtn->object().getComponent<kb::Image>();
    return img && picture < hud->mapCamBtnSprites.size() && img->sprite == hud->mapCamBtnSprites[picture];
  }
};

TEST_F(LevelHudWiring, TheFirstLevelBringsItsMapButtonFourSecondsIntoPlay) {
  playFromLoad(kIntoPlay);
  runTo(4.3);
  ASSERT_TRUE(active("HUD/Controls")) << "play is on";
  EXPECT_FALSE(active("HUD/Controls/MapButton")) << "the first seconds show the moving controls alone";
  EXPECT_TRUE(mapShown()) << "the map itself shows from the start";
  runTo(7.8);
  EXPECT_FALSE(active("HUD/Controls/MapButton"));
  runTo(8.3);
  EXPECT_TRUE(active("HUD/Controls/MapButton")) << "4 s after play began";
  EXPECT_TRUE(mapButtonSays(0)) << "a tap would close the shown map";
}

TEST_F(LevelHudWiring, TheLastLevelClosesItsMapSixSecondsIntoPlayAndTheButtonBringsItBack) {
  load(8);
  playFromLoad(std::string(kIntoPlay) + "11.5 tap MapButton\n");
  runTo(4.3);
  ASSERT_TRUE(active("HUD/Controls")) << "play is on";
  EXPECT_TRUE(active("HUD/Controls/MapButton"));
  EXPECT_TRUE(mapShown());
  const int clicks = count("effect", 0);
  runTo(9.9);
  EXPECT_TRUE(mapShown());
  runTo(10.3);
  EXPECT_FALSE(mapShown()) << "6 s after play began";
  EXPECT_TRUE(mapButtonSays(1)) << "a tap would open it again";
  EXPECT_EQ(count("effect", 0), clicks) << "nobody tapped: no click";
  runTo(11.8);
  EXPECT_TRUE(mapShown()) << "the player's tap opens it again";
  EXPECT_EQ(count("effect", 0), clicks + 1);
}

TEST_F(LevelHudWiring, LevelsWithoutWiringKeepTheMapAndItsButton) {
  load(3);
  playFromLoad(kIntoPlay);
  runTo(4.3);
  ASSERT_TRUE(active("HUD/Controls"));
  EXPECT_TRUE(active("HUD/Controls/MapButton"));
  runTo(14.0);
  EXPECT_TRUE(mapShown());
  EXPECT_TRUE(active("HUD/Controls/MapButton"));
}

// The last arrow loosed with the bow drawn offers the refill; the switch button comes with it
// except on the levels whose checkpoints count one weapon's strikes.
struct SwitchCase {
  int level;
  bool switchShows;
};

class WeaponSwitchWiring : public LevelHudWiring, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(WeaponSwitchWiring, TheLastArrowOffersTheSwitchButtonWhereTheLevelAllowsIt) {
  load(GetParam().level);
  std::string script = kIntoPlay;
  // Sword, then bow; five arrows loosed two seconds apart.
  script += "5.0 press SelectWeapon\n6.0 press SelectWeapon\n";
  for (int i = 0; i < 12; ++i) script += std::to_string(8 + 2 * i) + " press Punch\n";
  playFromLoad(script);
  for (double t = 8; t < 34 && !hud->panelShowing(HUD::GP_Menus::BuyArrowSurriken); t += 0.5) runTo(t);
  ASSERT_TRUE(hud->panelShowing(HUD::GP_Menus::BuyArrowSurriken)) << "the refill is offered";
  EXPECT_EQ(hud->weaponSwitchBtn->object().activeSelf(), GetParam().switchShows);
}

INSTANTIATE_TEST_SUITE_P(Levels, WeaponSwitchWiring,
                         ::testing::Values(SwitchCase{2, true}, SwitchCase{6, false}, SwitchCase{7, false}));

}  // namespace
