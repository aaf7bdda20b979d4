// Picture files as sprites: a PNG below the data folder's pictures/ packs into the pictures atlas,
// an icon name still means the icon, and a broken file is a data error naming it.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset.h"
#include "engine/core/data_error.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"

namespace kb {
namespace {

// Each test writes its pictures into a folder of its own and loads them through a fresh
// AssetLibrary. The atlases belong to the UiAtlases singleton and outlive a test, so checks on
// them have to be relative.
class PictureSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::string(KB_BINARY_DIR) + "/test-data/pictures-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run would otherwise still be found, such as a picture that a test
    // expects to be missing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/pictures/levels");
    assets.setDataDir(dir);
    registerUiAssets(assets);
  }
  // A picture of one colour, its first pixel marked.
  void png(const std::string& name, int w, int h, std::uint8_t shade) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), shade);
    // Only the red byte of the top-left pixel differs, so reading 7 at a sprite's (0, 0) shows
    // that its rectangle starts exactly at the picture's corner.
    rgba[0] = 7;
    ASSERT_TRUE(stbi_write_png((dir + "/pictures/" + name + ".png").c_str(), w, h, 4, rgba.data(), w * 4));
  }
  // The atlas pixel at a sprite's corner plus (x, y).
  static const std::uint8_t* at(const Sprite& s, int x, int y) {
    const UiImage& img = UiAtlases::instance().pictures();
    // pixelMin is the sprite's corner in atlas pixels: with a corner at (30, 10), the offset (2,
    // 1) reads column 32 of row 11.
    const int px = static_cast<int>(s.pixelMin.x) + x, py = static_cast<int>(s.pixelMin.y) + y;
    return &img.rgba[static_cast<std::size_t>((py * img.width + px) * 4)];
  }

  std::string dir;
  AssetLibrary assets;
};

TEST_F(PictureSprites, APictureFilePacksIntoThePicturesAtlasBesideTheOthers) {
  png("levels/a", 24, 16, 200);
  png("levels/b", 10, 30, 90);
  // Other tests in the same process may already have packed pictures, so only the growth from here
  // is compared: one step per new picture.
  const std::uint64_t before = UiAtlases::instance().pictures().version;
  const Sprite* a = assets.get<Sprite>("levels/a");
  const Sprite* b = assets.get<Sprite>("levels/b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->atlas, UiTexture::Pictures);
  EXPECT_EQ(a->pixelSize, glm::vec2(24, 16));
  EXPECT_EQ(b->pixelSize, glm::vec2(10, 30));
  EXPECT_EQ(UiAtlases::instance().pictures().version, before + 2);
  EXPECT_EQ(at(*a, 0, 0)[0], 7);
  // The last pixel of a 24x16 picture, which shows that the far edge was copied too. Green is read
  // because the mark changes only red.
  EXPECT_EQ(at(*a, 23, 15)[1], 200);
  EXPECT_EQ(at(*b, 0, 0)[0], 7);
  EXPECT_EQ(at(*b, 9, 29)[2], 90);
  // Apart: neither rectangle reaches into the other.
  const bool apart = a->pixelMin.x + a->pixelSize.x <= b->pixelMin.x ||
                     b->pixelMin.x + b->pixelSize.x <= a->pixelMin.x ||
                     a->pixelMin.y + a->pixelSize.y <= b->pixelMin.y || b->pixelMin.y + b->pixelSize.y <= a->pixelMin.y;
  // Two rectangles are apart when one ends at or before the other's start on at least one axis, so
  // touching edges are allowed.
  EXPECT_TRUE(apart);
  // A second request returns the same pointer, and the unchanged version below shows that nothing
  // was packed again.
  EXPECT_EQ(assets.get<Sprite>("levels/a"), a) << "read once";
  EXPECT_EQ(UiAtlases::instance().pictures().version, before + 2);
}

TEST_F(PictureSprites, AnIconNameIsTheIconAndANameWithNeitherIsUnknown) {
  const Sprite* lock = assets.get<Sprite>("lock");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->atlas, UiTexture::Icons);
  // A name without icon or file gives null and does not throw; the DataError is for a file that
  // exists but cannot be used.
  EXPECT_EQ(assets.get<Sprite>("levels/none"), nullptr);
}

TEST_F(PictureSprites, ABrokenOrOversizedPictureIsADataErrorNamingItsFile) {
  // The PNG signature is right and the rest is not, so the file is found but cannot be decoded.
  // The temporary stream closes at the end of the statement, which puts the bytes on disk before
  // the load.
  std::ofstream(dir + "/pictures/levels/torn.png") << "\x89PNG\r\n\x1a\nnot really";
  // Only 2200 pixels in all, so it is the limit per side that refuses it, not the area.
  png("levels/wide", 1100, 2, 50);
  struct Case {
    std::string name, says;
  };
  for (const Case& c : {Case{"levels/torn", "not a picture that can be read"},
                        Case{"levels/wide", "1100x2 pixels, more than 1024 on a side"}}) {
    SCOPED_TRACE(c.name);
    try {
      assets.get<Sprite>(c.name);
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      const std::string what = e.what();
      // rfind with position 0 matches only at the start, so the message has to begin with the
      // file's full path.
      EXPECT_EQ(what.rfind(dir + "/pictures/" + c.name + ".png: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace kb
