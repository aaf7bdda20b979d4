// The level selection's nine tiles as the main menu builds them: each shows the picture of its
// level, read from data/pictures/levels/, and the locked ones look locked over it.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_list.h"
#include "state/game_constants.h"
#include "support/level_world.h"
#include "ui/main_menus.h"

namespace {

class MainMenuTiles : public kbtest::LevelWorld {};

TEST_F(MainMenuTiles, EachTileShowsItsLevelsPictureAndTheLockedOnesTheirLock) {
  GameConstants::isGamePlayVisited = true;  // progress in memory: levels 0 to 2 open
  GameConstants::unlockedLevel = 2;
  w.scenes().loadNow("MainMenu");
  w.frame(1.0f / 60.0f);
  auto* menu = w.findObjectOfType<MainMenus>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->levels, nullptr);
  ASSERT_EQ(menu->levels->transform().childCount(), 9);
  const kb::UiImage& atlas = kb::UiAtlases::instance().pictures();
  for (int level = 0; level < 9; ++level) {
    SCOPED_TRACE("tile " + std::to_string(level));
    kb::SceneObject& tile = menu->levels->transform().child(level)->object();
    const auto* image = tile.getComponent<kb::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name(), "levels/level" + std::to_string(level));
    EXPECT_EQ(image->sprite->atlas, kb::UiTexture::Pictures);
    ASSERT_GT(image->sprite->pixelSize.x, 100.0f);
    // A picture, not a blank: opaque, with more than a handful of colours in a row across it.
    const int y = static_cast<int>(image->sprite->pixelMin.y + image->sprite->pixelSize.y / 2);
    std::set<std::uint32_t> colours;
    for (int x = 0; x < static_cast<int>(image->sprite->pixelSize.x); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width) +
                             static_cast<std::size_t>(image->sprite->pixelMin.x) + static_cast<std::size_t>(x)) *
                            4u;
      EXPECT_EQ(atlas.rgba[i + 3], 255);
      colours.insert(atlas.rgba[i] | atlas.rgba[i + 1] << 8 | atlas.rgba[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 10u);
    kb::SceneObject& lock = tile.transform().child(0)->object();
    EXPECT_EQ(lock.activeSelf(), level > 2) << "the lock overlay";
  }
}

}  // namespace
