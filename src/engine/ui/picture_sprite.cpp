/*
 * Loads a named PNG from the data folder, checks its size and the room left, and adds it to the
 * shared pictures atlas, returning a sprite for its place there. A missing file gives nullptr,
 * while a file that cannot be used throws DataError.
 */
#include "engine/ui/picture_sprite.h"

#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/data_error.h"

namespace kb {

namespace {
constexpr int kMaxSide = 1024;  // the pictures atlas is 1024 pixels wide
constexpr int kMaxAtlasRows = 4096;
}  // namespace

std::unique_ptr<Sprite> loadPictureSprite(const std::string& dataDir, const std::string& name) {
  const std::string file = dataDir + "/pictures/" + name + ".png";
  std::error_code ec;
  // With the error code, a failed lookup counts as missing instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file's own channels.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) throw DataError(file + ": not a picture that can be read (" + stbi_failure_reason() + ")");
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  // Freed before the checks below, which may throw.
  stbi_image_free(pixels);
  if (w > kMaxSide || h > kMaxSide)
    throw DataError(file + ": " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                    std::to_string(kMaxSide) + " on a side");
  UiAtlases& atlases = UiAtlases::instance();
  // Counts the picture's full height on top of the rows already in use.
  if (atlases.pictures().height + h > kMaxAtlasRows)
    throw DataError(file + ": the pictures atlas is full (" + std::to_string(kMaxAtlasRows) + " rows)");
  auto sprite = std::make_unique<Sprite>();
  sprite->atlas = UiTexture::Pictures;
  sprite->pixelMin = atlases.addPicture(w, h, rgba);
  sprite->pixelSize = {static_cast<float>(w), static_cast<float>(h)};
  return sprite;
}

}  // namespace kb
