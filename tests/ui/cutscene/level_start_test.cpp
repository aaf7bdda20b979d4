// The start of a level as a player meets it in the real gameplay scene, driven by the input
// script's taps and keys: what the opening lets through, what it waits for, and what play starts
// with.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/minimap/minimap.h"
#include "ui/cutscene/cut_scene_level.h"
#include "ui/hud/hud.h"

namespace {

class LevelStart : public kbtest::CutSceneLevel {
 protected:
  const kb::Sprite* mapButtonPicture() const {
    kb::Image* img = hud->showCamBtn->object().getComponent<kb::Image>();
    return img ? img->sprite : nullptr;
  }
};

TEST_F(LevelStart, TheMinimapShowsFromTheStartAndItsButtonShowsWhatATapDoes) {
  playFromLoad("2.5 tap SkipButton\n4.0 tap ObjectiveButton\n14.0 tap MapButton\n15.0 tap MapButton\n");
  ASSERT_NE(hud->mMap, nullptr);
  ASSERT_EQ(hud->mapCamBtnSprites.size(), 2u);
  const kb::Sprite* close = hud->mapCamBtnSprites[0];
  const kb::Sprite* open = hud->mapCamBtnSprites[1];
  runTo(0.5);
  EXPECT_TRUE(hud->mMap->visible);
  EXPECT_EQ(mapButtonPicture(), close) << "a tap would close the map";
  runTo(4.2);
  EXPECT_TRUE(hud->mMap->visible) << "closing the objective leaves the map shown";
  EXPECT_EQ(mapButtonPicture(), close);
  runTo(13.9);
  EXPECT_TRUE(active("HUD/Controls/MapButton")) << "play is on";
  runTo(14.2);
  EXPECT_FALSE(hud->mMap->visible);
  EXPECT_EQ(mapButtonPicture(), open) << "a tap would open it again";
  runTo(15.2);
  EXPECT_TRUE(hud->mMap->visible);
  EXPECT_EQ(mapButtonPicture(), close);
}

}  // namespace
